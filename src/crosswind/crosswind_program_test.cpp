/*
 * Runs the off-centreline program against scripted keys and checks its screens, the record it
 * leaves and the program it hands over to. A run goes from the introduction to the grid, the plume
 * question and the recalculate-or-stop question; the number of scripted keys decides how far it
 * gets, and a run whose keys run out stops at the screen then waiting. Checks of the text on the
 * harness therefore see the last screen, while ever_showed also searches the earlier ones.
 */
#include "crosswind/crosswind_program.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

#include "screen/colours.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq::crosswind {
namespace {

using testing::Ending;
using testing::Harness;

constexpr std::string_view introduction =
    "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.";
constexpr std::string_view plume = "Do you want to display plume location and travel?";

// As ZQPROJ hands over after a result: 50, 100, 0, 20 and 10 ppm; the hard disk, no printer.
void after_a_result(SharedRecord& r) {
  // This record prints nothing, so the grid's key leads straight on to the plume question.
  testing::crosswind_after_result(r);
  r.printer_flag = "OK";
}

TEST(CrosswindProgram, IntroductionUnlessBackFromHelpOrRecalculating) {
  struct Case {
    std::string_view help_return, recalc_start;
    bool shown;
  };
  // With "N", codes "1" to "4" skip the introduction, while "0" and "5" do not; "Y" skips it even
  // with code "0".
  const Case cases[] = {{"N", "0", true},  {"N", "", true},   {"Y", "0", false}, {"N", "1", false},
                        {"N", "2", false}, {"N", "3", false}, {"N", "4", false}, {"N", "5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.help_return << " " << c.recalc_start);
    Harness h;
    after_a_result(h.record);
    h.record.help_return_flag = c.help_return;
    h.record.recalc_start = c.recalc_start;
    // No key is scripted, so the run stops at its first wait: the introduction when shown,
    // otherwise the grid.
    h.run<CrosswindProgram>();
    EXPECT_EQ(h.keys.ever_showed(6, 6, introduction), c.shown);
    // Without the introduction the program goes on to the grid and waits there.
    EXPECT_EQ(h.text_at(2, 20, 20) == "      OFF-CENTERLINE", !c.shown);
  }
  Harness h;
  after_a_result(h.record);
  h.run<CrosswindProgram>();
  EXPECT_EQ(h.text_at(8, 6, 68), "IF YOU WANT TO KNOW WHY THIS IS OF IMPORTANCE, USE THE HELP ROUTINE.");
  EXPECT_EQ(h.text_at(10, 7, 69), "PRESS THE FUNCTION KEY `F1' FOR HELP.  OTHERWISE, PRESS THE SPACE BAR");
  EXPECT_EQ(h.text_at(12, 6, 41), "                             TO CONTINUE.");
  EXPECT_EQ(h.text_at(2, 2, 1), "┌");
}

TEST(CrosswindProgram, F1HandsOverToHelpFromAnyScreen) {
  // No key leaves the run at the introduction, one at the grid and two at the plume question.
  for (int keys_before : {0, 1, 2}) {
    Harness h;
    after_a_result(h.record);
    for (int i = 0; i < keys_before; ++i) h.keys.press(' ');
    h.keys.press(key_f1);
    const auto outcome = h.run<CrosswindProgram>();
    EXPECT_EQ(outcome.next, ProgramId::guide) << keys_before;
    EXPECT_EQ(h.record.caller_module, "ZQCROSS");
  }
}

TEST(CrosswindProgram, CopiesTheCentrelineAndShowsThePlainGrid) {
  Harness h;
  after_a_result(h.record);
  h.keys.press(' ');
  h.run<CrosswindProgram>();
  EXPECT_EQ(h.record.prev_conc, (Concentrations{50, 100, 0, 20, 10}));
  // Built in a loop rather than with std::string(67, c), since the line character takes three
  // bytes in UTF-8 and does not fit one char.
  const std::string edge = "  ├" + [] {
    std::string s;
    for (int i = 0; i < 67; ++i) s += "─";
    return s;
  }() + "┤";
  struct Text {
    int row, column;
    std::string text;
  };
  // Each value takes 11 columns from column 5 on, so 1 mile starts at 16, 2 miles at 27 and 10
  // miles at 5 + 4 × 11 = 49. The rows go in half miles around the centreline on row 13, which
  // puts one mile out on rows 11 and 15.
  const Text texts[] = {
      {1, 3, "06-15-1994"},
      {1, 60, "14:15 "},
      {2, 20, "      OFF-CENTERLINE"},
      {3, 23, "AHF CHEMICAL EXPOSURE"},
      {4, 20, std::string(27, '-')},
      {5, 1, "  0     .5          1          2          5          10    (miles)"},
      {6, 1, edge},
      {7, 1, " 3│"},
      {7, 65, "(ppm) │"},
      {8, 1, " ½│"},
      {8, 65, "      │"},
      {11, 1, " 1│"},
      // A mile out: 100 ppm at 1 mile gives 0.708; 10 ppm at 10 miles 7.65; the 2-mile column is 0.
      {11, 16, " 7.08E-01  "},
      {11, 27, " 0.00E+00  "},
      {11, 49, " 7.65E+00  "},
      {13, 1, "CL┤  5.00E+01   1.00E+02   0.00E+00   2.00E+01   1.00E+01  "},
      {15, 1, " 1│"},
      {15, 16, " 7.08E-01  "},
      {19, 1, " 3│"},
      {19, 65, "      │"},
      {20, 1, edge},
      {21, 3, " `CL' indicates plume centerline. `½' indicates half mile increments."},
      {23, 19, "***  PRESS ANY KEY TO CONTINUE  ***"},
  };
  for (const Text& t : texts)
    EXPECT_EQ(h.text_under(t.row, t.column, t.text), t.text) << t.row << "," << t.column;
  EXPECT_EQ(h.text_at(2, 2, 1), " ");  // no frame
}

TEST(CrosswindProgram, ColourGrid) {
  Harness h;
  after_a_result(h.record);
  // Chooses the colour layout, whose grid lies two columns further right: values start at 7
  // instead of 5, so the 1-mile value moves from 16 to 18.
  h.record.monitor_flag = "GOOD";
  h.console.set_colour(pc::brown, pc::blue);
  h.keys.press(' ');
  h.run<CrosswindProgram>();
  struct Text {
    int row, column;
    std::string_view text;
    int colour;
  };
  const Text texts[] = {
      {1, 3, "Date: ", pc::brown},
      {1, 10, "06-15-1994", pc::cyan},
      {1, 65, "Time: ", pc::brown},
      {1, 72, "14:15", pc::cyan},
      {2, 20, "      OFF-CENTERLINE", pc::yellow},
      {3, 23, "AHF CHEMICAL EXPOSURE", pc::yellow},
      {4, 20, "---------------------------", pc::brown},
      {5, 3, "  0     .5", pc::brown},
      {6, 3, "  ├─", pc::brown},
      {13, 3, "CL┤  5.00E+01   1.00E+02", pc::brown},
      {11, 18, " 7.08E-01", pc::brown},
      {7, 67, "(ppm) │", pc::brown},
      {21, 5, " `CL' indicates plume centerline.", pc::yellow},
      {23, 20, "***  PRESS ANY KEY TO CONTINUE  ***", pc::grey},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(h.text_under(t.row, t.column, t.text), t.text) << t.row << "," << t.column;
    EXPECT_EQ(h.cell(t.row, t.column + 1).foreground, t.colour) << t.row << "," << t.column;
  }
  // Brown again for what follows the grid.
  Harness after;
  after_a_result(after.record);
  after.record.monitor_flag = "GOOD";
  after.keys.type("  ");
  after.run<CrosswindProgram>();
  EXPECT_EQ(after.text_at(11, 15, 49), plume);
  EXPECT_EQ(after.cell(11, 15).foreground, pc::brown);
}

// Past the introduction and the grid, at the plume question.
void at_the_plume_question(Harness& h) {
  after_a_result(h.record);
  h.keys.type("  ");
}

TEST(CrosswindProgram, PlumeQuestionStartsTheTrackAtOnceInEveryArrangement) {
  for (std::string_view arrangement : {"1", "2", "3"}) {
    for (Key yes : {Key{'Y'}, Key{'y'}}) {
      SCOPED_TRACE(::testing::Message() << arrangement << " " << static_cast<char>(yes));
      Harness h;
      at_the_plume_question(h);
      h.record.disk_arrangement = arrangement;
      h.keys.press(yes);
      const auto outcome = h.run<CrosswindProgram>();
      EXPECT_EQ(outcome.next, ProgramId::track);
      // Set by the run itself after the grid, before the question is asked.
      EXPECT_EQ(h.record.help_return_flag, "N");
      // Arrangement "1" also goes on without the disk-swap prompt here, unlike on the way to help
      // or a recalculation.
      EXPECT_FALSE(h.keys.ever_showed(6, 20, "Please remove Disk 2 and insert Disk 1."));
    }
  }
}

TEST(CrosswindProgram, PlumeQuestionRefusesOtherKeys) {
  Harness h;
  at_the_plume_question(h);
  // The refused key leaves the question open, so the run ends waiting at it again.
  h.keys.type("x");
  h.run<CrosswindProgram>();
  EXPECT_EQ(h.text_at(11, 15, 49), plume);
  EXPECT_EQ(h.text_at(13, 17, 27), "                    (Y/N) ?");
  EXPECT_EQ(h.text_at(2, 2, 1), "┌");
  EXPECT_TRUE(h.keys.ever_showed(15, 27, "INCORRECT INPUT, TRY AGAIN"));
  // The message is 26 characters long and has been overwritten with as many blanks by the time the
  // next key is awaited.
  EXPECT_EQ(h.text_at(15, 27, 26), std::string(26, ' '));
  EXPECT_EQ(h.keys.beeps(), 1);
}

TEST(CrosswindProgram, RecalculationHandsOverToTheMeteorology) {
  for (std::string_view arrangement : {"2", "3"}) {
    for (Key r : {Key{'R'}, Key{'r'}}) {
      Harness h;
      at_the_plume_question(h);
      h.record.disk_arrangement = arrangement;
      // With "Y" the introduction is skipped, so the first of the two scripted spaces passes the
      // grid and the second is refused at the plume question before 'n' answers it. The run must
      // still reset the flag to "N".
      h.record.help_return_flag = "Y";
      h.keys.press('n').press(r);
      EXPECT_EQ(h.run<CrosswindProgram>().next, ProgramId::meteo);
      EXPECT_EQ(h.record.pass_flag, "2");
      EXPECT_EQ(h.record.help_return_flag, "N");
    }
  }
}

TEST(CrosswindProgram, OneFloppyDriveAsksForDiskOneBeforeHelpAndRecalculation) {
  for (ProgramId next : {ProgramId::meteo, ProgramId::guide}) {
    Harness h;
    at_the_plume_question(h);
    h.record.disk_arrangement = "1";
    // F1 is pressed at the plume question itself; for the recalculation, "n" declines the plume
    // and "r" answers the question after it.
    if (next == ProgramId::guide)
      h.keys.press(key_f1);
    else
      h.keys.type("nr");
    h.keys.press('x').press(' ');  // only the space bar goes on
    EXPECT_EQ(h.run<CrosswindProgram>().next, next);
    EXPECT_TRUE(h.keys.ever_showed(6, 20, "Please remove Disk 2 and insert Disk 1."));
    EXPECT_TRUE(h.keys.ever_showed(8, 20, "Press the Space Bar when you're ready to go on."));
    EXPECT_TRUE(h.keys.ever_showed(2, 2, "┌"));
    EXPECT_EQ(h.keys.beeps(), 1);
  }
}

TEST(CrosswindProgram, AnyOtherKeyEndsTheRunWithTheClosingTwinkle) {
  for (Key key : {Key{'S'}, Key{'s'}, key_enter, Key{'x'}}) {
    for (bool colour : {false, true}) {
      SCOPED_TRACE(::testing::Message() << key << (colour ? " colour" : " plain"));
      Harness h;
      at_the_plume_question(h);
      if (colour) h.record.monitor_flag = "GOOD";
      h.keys.press('n').press(key);
      // The pauses are measured on the scripted keyboard's clock and must add up to 4 × 690 × 1 ms
      // = 2.76 s.
      const SteadyTime before = h.keys.now();
      EXPECT_EQ(h.run<CrosswindProgram>().ending, Ending::program_ended);
      // 690 rounds of four 1-ms frames, all drawn (the run's only pauses); the terminal is
      // shown at most one each 1/60 s.
      EXPECT_NEAR(std::chrono::duration<double>(h.keys.now() - before).count(), 4 * 690 * 1e-3, 1e-3);
      const auto& screens = h.keys.screens();
      const auto recalculate = std::ranges::find_if(screens, [](const Screen& s) {
        return s.text_at(12, 23, 38) == "Press `R' to recalculate, `S' to stop.";
      });
      // Asserted rather than expected, because the iterator is dereferenced below.
      ASSERT_NE(recalculate, screens.end());
      if (colour) {
        // The text starts at column 23, so column 30 is the R and column 31 the quote mark after
        // it.
        EXPECT_EQ(recalculate->at(12, 30).foreground, pc::white);
        EXPECT_EQ(recalculate->at(12, 31).foreground, pc::brown);
      }
      const auto twinkles = std::ranges::count_if(screens, [](const Screen& s) {
        const std::string line = s.text_at(16, 35, 10);
        return line == "*-*-*-*-*-" || line == "-*-*-*-*-*";
      });
      EXPECT_GE(twinkles, 2);
      // 2760 ms at one screen each 16.667 ms gives 165.6, and one more is allowed for the first:
      // at most 166.
      EXPECT_LE(twinkles, 4 * 690 / 16.667 + 1);
      // The last screen is the blank one left at the end, so the closing message is on the one
      // before it.
      const Screen& closing = screens[screens.size() - 2];
      EXPECT_EQ(closing.text_at(10, 15, 54), "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER.");
      EXPECT_EQ(closing.text_at(15, 35, 10), "THANK YOU!");
      if (colour) {
        EXPECT_EQ(closing.at(10, 15).foreground, pc::white);
        EXPECT_EQ(closing.at(15, 35).foreground, pc::cyan);
      }
      for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
    }
  }
}

TEST(CrosswindProgram, WithoutAPrinterNothingIsPrinted) {
  Harness h;
  at_the_plume_question(h);
  h.run<CrosswindProgram>();
  EXPECT_EQ(h.text_at(11, 15, 49), plume);
  EXPECT_EQ(h.printed(), "");
}

// The arithmetic fault is not one of ZQCROSS's restart errors: the unrecoverable screen, and after
// each key the calculation again, which meets the same value; no grid is shown.
TEST(CrosswindProgram, ACentrelineNoSingleHoldsShowsTheUnrecoverableScreenAgainAfterEachKey) {
  Harness h;
  after_a_result(h.record);
  h.record.conc[2] = std::numeric_limits<float>::infinity();  // at 2 miles
  h.keys.press(' ').press(' ').press(' ');                    // the introduction's, then two error screens'
  // The guarded calculation is tried again after each error key and meets infinity again, so the
  // run ends here for lack of keys.
  EXPECT_EQ(h.run<CrosswindProgram>().ending, Ending::script_ran_out);
  const std::string unrecoverable = "U N R E C O V E R A B L E  E R R O R";
  // Both error keys were taken and a third is waited for, on the same screen.
  EXPECT_TRUE(h.keys.script_done());
  EXPECT_EQ(h.text_under(18, 22, unrecoverable), unrecoverable);
  // The scale line stands on row 5 of the grid page, so its absence from the screens shows that no
  // grid was drawn.
  EXPECT_FALSE(
      h.keys.ever_showed(5, 1, "  0     .5          1          2          5          10    (miles)"));
}

}  // namespace
}  // namespace zq::crosswind
