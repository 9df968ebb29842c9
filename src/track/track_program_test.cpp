/*
 * Runs TrackProgram against scripted keys and a set clock, then checks the screen, the paper, the
 * beeps and the record. plume_display_source() fills the record, to_display() queues the keys that
 * lead to the display, and further keys are queued before run() starts. A test that queues no way
 * out ends when the script runs out, which leaves the display on the screen to be examined. What
 * has since been overwritten is looked up with ever_showed(). Unless a test sets another clock,
 * the time is 14:15.
 */
#include "track/track_program.h"

#include <gtest/gtest.h>

#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"
#include "track/track_printout.h"

namespace zq::track {
namespace {

using testing::Ending;
using testing::Harness;
using testing::plume_display_source;

// std::string(n, c) can repeat a single char only, and this dot takes several bytes in UTF-8.
const std::string dots(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "∙";
  return s;
}

// Past the introduction with a start time of 14:00: the display is drawn next.
void to_display(Harness& h, std::string_view start = "14:00") { h.keys.press(' ').type(start).enter(); }

// The space leaves the introduction, 0:00 is refused, and the script then runs out at the second
// reading of the answer. The screen is therefore caught with the box drawn again and empty.
TEST(TrackProgram, IntroductionThenTheStartTimeQuestionWithItsRefusal) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  h.keys.press(' ').type("0:00").enter();
  EXPECT_EQ(h.run<TrackProgram>().ending, Ending::script_ran_out);
  EXPECT_TRUE(h.keys.ever_showed(6, 15, "THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL."));
  EXPECT_TRUE(h.keys.ever_showed(12, 15, "   OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."));
  for (const auto& [row, text] : {std::pair{7, "At what time did the release start or is expected to start?"},
                                  std::pair{10, "     (Enter in the form of military `hours:minutes'.)"},
                                  std::pair{11, "         (For example, 2:00 pm would be 14:00.)"}})
    EXPECT_EQ(h.text_under(row, 10, text), text);
  // The answer starts at column 35: the cursor is put at 33 and the prompt given to read_line() is
  // two blanks.
  EXPECT_TRUE(h.keys.ever_showed(15, 35, "0:00"));
  // Refused: a beep, the answer blanked and the box drawn again, no message.
  EXPECT_EQ(h.keys.beeps(), 1);
  EXPECT_EQ(h.text_at(14, 32, 11), "┌─────────┐");
  // The blanked stretch, columns 30 to 45, with the box sides back at columns 32 and 42.
  EXPECT_EQ(h.text_at(15, 30, 16), "  │         │   ");
  EXPECT_EQ(h.text_at(16, 32, 11), "└─────────┘");
  EXPECT_EQ(h.text_at(25, 1, 30), std::string(30, ' '));  // the label line is the start-up's to show
  // The labels are indexed from 0, so entry 1 belongs to F2 and entry 2 to F3.
  EXPECT_EQ(h.console.screen().key_labels[1], "ADVANCE");
  EXPECT_EQ(h.console.screen().key_labels[2], "PRINT");
}

// During the introduction F1 leaves for the guide and records this program as the caller. In the
// second part the introduction is skipped, and F1 is pressed before, during and after the answer;
// reaching the display shows that none of these presses left the program or spoiled the typed
// time.
TEST(TrackProgram, HelpKeyOnlyDuringTheIntroduction) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  h.keys.press(key_f1);
  const auto outcome = h.run<TrackProgram>();
  EXPECT_EQ(outcome.next, ProgramId::guide);
  EXPECT_EQ(h.record.caller_module, "ZQTRACK");

  for (const char* recalc_start : {"1", "4"}) {
    Harness later;
    plume_display_source(later.record, ReleaseLevel::ground, Style::plain);
    later.record.recalc_start = recalc_start;  // no introduction
    later.keys.press(key_f1).type("14:00").press(key_f1).enter().press(key_f1);
    EXPECT_EQ(later.run<TrackProgram>().ending, Ending::script_ran_out);
    EXPECT_EQ(later.text_at(1, 10, 43), "GROUND LEVEL RELEASE PLUME LOCATION DISPLAY") << recalc_start;
  }
}

// The clock stands at 14:15 and the release began at 14:00, so the first picture already holds 15
// minutes of plume. Current and display time agree until the first advance.
TEST(TrackProgram, GroundDisplay) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  to_display(h);
  h.run<TrackProgram>();
  EXPECT_EQ(h.text_at(1, 10, 43), "GROUND LEVEL RELEASE PLUME LOCATION DISPLAY");
  EXPECT_EQ(h.text_at(2, 10, 43), std::string(43, '='));
  EXPECT_EQ(h.text_at(2, 55, 26), "┌────────────────────────┐");
  EXPECT_EQ(h.text_at(3, 55, 26), "│ Wind Speed:     4 mph  │");
  EXPECT_EQ(h.text_at(4, 55, 26), "│ Wind Direction: SSW    │");
  EXPECT_EQ(h.text_at(5, 55, 26), "└────────────────────────┘");
  // A quarter of an hour of the release at 4 mph: 8 dots from the release point.
  EXPECT_EQ(h.row(9), "╔" + dots(8) + std::string(71, ' '));
  EXPECT_EQ(h.text_at(10, 1, 2), "█ ");
  EXPECT_EQ(h.row(11), "█" + std::string(79, '_'));
  EXPECT_EQ(h.row(12), "│  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │");
  EXPECT_EQ(h.row(13), "0 .5   1  1.5  2  2.5  3  3.5  4  4.5  5  5.5  6  6.5  7  7.5  8  8.5  9  9.5 10");
  EXPECT_EQ(h.text_at(14, 30, 7), "(Miles)");
  EXPECT_EQ(
      h.text_at(15, 2, 75), "┌" + [] {
        // The box runs from column 2 to column 76, which leaves 73 line characters between its
        // corners.
        std::string s;
        for (int i = 0; i < 73; ++i) s += "─";
        return s;
      }() + "┐");
  EXPECT_EQ(h.row(16), " │  Time Release Started:       14:00            Current Time:  14:15      │    ");
  EXPECT_EQ(h.row(17), " │  Expected Release Duration:  0.5     hour(s)  Display Time:  14:15      │    ");
  // Row 19 belongs to the touchdown note, which a ground release does not have.
  EXPECT_EQ(h.row(19), std::string(80, ' '));
  EXPECT_EQ(h.text_at(20, 4, 64), "     (Each . of the plume represents 1/8th of a mile in length.)");
  EXPECT_EQ(h.text_at(21, 4, 69), "***  Press Function Key `F2' To Project Plume's Future Location.  ***");
  EXPECT_EQ(h.text_at(22, 4, 68), " (Otherwise the display will automatically advance every 5 seconds.)");
  EXPECT_EQ(h.text_at(23, 15, 48), "***  Press The Space Bar Twice To Continue.  ***");
}

// The record holds another wind for the upper level, 8 mph from S instead of 4 mph from SSW, so
// this also shows that the fields of the right level are taken. At 8 columns to the mile, the
// touchdown at 0.625 mile puts the T in column 5.
TEST(TrackProgram, ElevatedDisplay) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::elevated, Style::plain);
  to_display(h);
  h.run<TrackProgram>();
  EXPECT_EQ(h.text_at(1, 13, 39), "ELEVATED RELEASE PLUME LOCATION DISPLAY");
  EXPECT_EQ(h.text_at(2, 13, 39), std::string(39, '='));
  EXPECT_EQ(h.text_at(3, 55, 26), "│ Wind Speed:     8 mph  │");
  EXPECT_EQ(h.text_at(4, 55, 26), "│ Wind Direction: S      │");
  // 8 mph for a quarter of an hour: 16 dots.
  EXPECT_EQ(h.row(6), "╔" + dots(16) + std::string(63, ' '));
  EXPECT_EQ(h.text_at(7, 1, 2), "║ ");
  EXPECT_EQ(h.text_at(8, 1, 3), "╚╗ ");
  EXPECT_EQ(h.text_at(9, 1, 3), "█╝ ");
  EXPECT_EQ(h.text_at(10, 1, 2), "█ ");
  // Class F touches down at 0.625 mile.
  EXPECT_EQ(h.row(11), "█___T" + std::string(75, '_'));
  EXPECT_EQ(h.text_at(15, 2, 1), "┌");
  EXPECT_EQ(h.text_at(19, 13, 55), "`T' Indicates the point where the plume touches ground.");
}

TEST(TrackProgram, ColoursOfBothDisplays) {
  Harness ground;
  plume_display_source(ground.record, ReleaseLevel::ground, Style::colour);
  to_display(ground);
  ground.run<TrackProgram>();
  struct Place {
    int row, column, colour;
  };
  // The dots at row 9, column 2 are brown (6) although the scale written just before them ends in
  // yellow (14), which holds only if the drawing code sets brown again in between.
  for (const Place& p :
       {Place{1, 10, 14}, Place{2, 10, 11}, Place{2, 55, 6}, Place{3, 57, 6}, Place{9, 1, 12},
        Place{10, 1, 5}, Place{11, 1, 5}, Place{11, 2, 10}, Place{12, 1, 6}, Place{13, 1, 14}, Place{9, 2, 6},
        Place{14, 30, 7}, Place{16, 5, 6}, Place{23, 15, 6}})
    EXPECT_EQ(ground.cell(p.row, p.column).foreground, p.colour) << p.row << "," << p.column;
  // The colour ground display draws its box of times with plain characters.
  EXPECT_EQ(ground.text_at(15, 2, 3), " --");
  EXPECT_EQ(ground.text_at(16, 2, 1), "|");
  EXPECT_EQ(ground.text_at(17, 76, 1), "|");
  EXPECT_EQ(ground.text_at(18, 75, 2), "- ");

  Harness elevated;
  plume_display_source(elevated.record, ReleaseLevel::elevated, Style::colour);
  to_display(elevated);
  elevated.run<TrackProgram>();
  // The T at row 11, column 5 has the light blue (9) of the touchdown note, because it is written
  // right after the note. The instructions from row 20 on are back in brown (6).
  for (const Place& p : {Place{1, 13, 14}, Place{6, 1, 12}, Place{7, 1, 12}, Place{8, 2, 12}, Place{9, 1, 5},
                         Place{9, 2, 12}, Place{11, 5, 9}, Place{19, 13, 9}, Place{20, 4, 6}, Place{6, 2, 6}})
    EXPECT_EQ(elevated.cell(p.row, p.column).foreground, p.colour) << p.row << "," << p.column;
  // Colour alone does not bring in the plain box characters; an elevated release keeps its
  // corners.
  EXPECT_EQ(elevated.text_at(15, 2, 1), "┌");

  // The plain displays keep the colour in force.
  Harness plain;
  plume_display_source(plain.record, ReleaseLevel::elevated, Style::plain);
  plain.console.set_colour(3);
  to_display(plain);
  plain.run<TrackProgram>();
  // In the colour style, column 13 of rows 1, 6, 11, 13 and 19 would be 14, 6, 10, 14 and 9, so a
  // colour set by mistake in the plain style shows up here.
  for (int row : {1, 6, 11, 13, 19, 23}) EXPECT_EQ(plain.cell(row, 13).foreground, 3) << row;
}

// Five steps of 5 minutes lead from 14:15 to 14:40. The release lasts 0.5 hours, so its plume is
// at most 0.5 h * 4 mph = 2 miles long, or 16 dots, and from 14:30 on it moves without growing.
TEST(TrackProgram, FiveF2PressesAdvanceTwentyFiveMinutes) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  to_display(h);
  for (int i = 0; i < 5; ++i) h.keys.press(key_f2);
  h.run<TrackProgram>();
  EXPECT_EQ(h.text_at(17, 65, 5), "14:40");
  EXPECT_EQ(h.text_at(16, 65, 5), "14:15");  // the clock itself
  // Ended at 14:30: the whole half hour of plume, blown 10 minutes on (5 columns).
  EXPECT_EQ(h.row(9), "╔   " + dots(16) + std::string(60, ' '));
}

// key_tick in the script stands for the timer running out. Two ticks lead to 14:25, when the plume
// is 25/60 h * 4 mph = 1.67 miles long; at 8 dots to the mile that is 13.3, drawn as 13.
TEST(TrackProgram, TimerAdvancesWithoutAKey) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  to_display(h);
  h.keys.press(key_tick).press(key_tick);
  h.run<TrackProgram>();
  EXPECT_EQ(h.text_at(17, 65, 5), "14:25");
  EXPECT_EQ(h.row(9), "╔" + dots(13) + std::string(66, ' '));
}

// The release lasts from 13:00 to 14:00. At 14:15 its tail is 0.25 h * 20 mph = 5 miles out and
// the dots run on to the end of the scale; at 14:30 the tail is 10 miles out and nothing is left
// to draw.
TEST(TrackProgram, PlumeLeavesTheScaleWithoutADotBehind) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::elevated, Style::plain);
  h.record.release_duration_h = 1;
  h.record.wind_speed_20m = 20;
  to_display(h, "13:00");
  // 20 mph: the tail leaves the release point at 14:00 and passes column 79 half an hour later.
  for (int i = 0; i < 3; ++i) h.keys.press(key_f2);
  h.run<TrackProgram>();
  EXPECT_EQ(h.text_at(17, 65, 5), "14:30");
  // Proves that a dot once stood in the last plume column, so that the empty row checked next
  // means it was erased, not that it was never drawn.
  EXPECT_TRUE(h.keys.ever_showed(6, 79, "∙"));
  EXPECT_EQ(h.row(6), "╔" + std::string(79, ' '));
}

TEST(TrackProgram, DisplayTimeCarriesIntoTheHourWithBlanksBeforeSingleDigits) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  // The clock is set 43 minutes past the usual 14:15, so that the first F2 crosses the hour: 14:58
  // plus 5 minutes is 15:03, shown with a blank in place of the zero.
  h.clock = RunClock(43 * 60, testing::fixed_now);  // 14:58
  to_display(h);
  h.keys.press(key_f2).press(key_f2);
  h.run<TrackProgram>();
  EXPECT_TRUE(h.keys.ever_showed(17, 65, "14:58"));
  EXPECT_TRUE(h.keys.ever_showed(17, 65, "15: 3"));
  EXPECT_EQ(h.text_at(17, 65, 5), "15: 8");
}

TEST(TrackProgram, SpaceBarTwiceLeavesTheDisplay) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::elevated, Style::colour);
  to_display(h);
  h.keys.press('x').press('y');
  h.run<TrackProgram>();
  EXPECT_TRUE(h.keys.ever_showed(22, 28, "INCORRECT INPUT, TRY AGAIN"));
  // The message lies over part of the instruction in row 22. Blanking it leaves columns 28 to 55
  // empty, since that instruction is not written again after a refusal.
  EXPECT_EQ(h.text_at(22, 28, 28), std::string(28, ' '));
  EXPECT_EQ(h.keys.beeps(), 1);

  // After a refusal two presses are needed again; the first may be any key.
  Harness again;
  plume_display_source(again.record, ReleaseLevel::ground, Style::plain);
  to_display(again);
  // The first pair, space and n, is refused although it contains a space. The second pair, a and
  // space, is accepted, which takes the program to the closing question.
  again.keys.press(' ').press('n').press('a').press(' ');
  const auto outcome = again.run<TrackProgram>();
  EXPECT_EQ(outcome.ending, Ending::script_ran_out);
  EXPECT_EQ(again.text_at(12, 23, 38), "Print `R' to recalculate, `S' to stop.");
  EXPECT_EQ(again.keys.beeps(), 1);
}

TEST(TrackProgram, ClosingQuestionAndScreen) {
  Harness plain;
  plume_display_source(plain.record, ReleaseLevel::ground, Style::plain);
  to_display(plain);
  plain.keys.type("  ");
  plain.console.set_colour(3);
  plain.keys.press('s');
  EXPECT_EQ(plain.run<TrackProgram>().ending, Ending::program_ended);
  EXPECT_TRUE(plain.keys.ever_showed(12, 23, "Print `R' to recalculate, `S' to stop."));
  // The farewell has to be looked up among the earlier screens because the screen is cleared when
  // the program ends. The predicate asks for all its parts on one and the same screen, here in
  // colour 3, which was in force before the run.
  EXPECT_TRUE(plain.keys.ever_showed([](const Screen& s) {
    return s.text_at(10, 15, 54) == "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER." &&
           s.text_at(15, 35, 10) == "THANK YOU!" && s.text_at(16, 35, 10) == "-*-*-*-*-*" &&
           s.at(10, 15).foreground == 3 && s.at(15, 35).foreground == 3 && s.text_at(2, 2, 1) == "┌";
  }));
  EXPECT_EQ(plain.row(10), std::string(80, ' '));  // cleared at the end

  Harness colour;
  plume_display_source(colour.record, ReleaseLevel::ground, Style::colour);
  to_display(colour);
  // Enter ends the program just as s does above.
  colour.keys.type("  ").press(key_enter);
  EXPECT_EQ(colour.run<TrackProgram>().ending, Ending::program_ended);
  EXPECT_TRUE(colour.keys.ever_showed([](const Screen& s) {
    // The colour style words the question with Press where the plain one has Print. Columns 30 and
    // 50 hold the letters R and S, which stand out in colour 7 against the 6 of the quotes after
    // them.
    return s.text_at(12, 23, 38) == "Press `R' to recalculate, `S' to stop." &&
           s.at(12, 30).foreground == 7 && s.at(12, 31).foreground == 6 && s.at(12, 50).foreground == 7 &&
           s.at(12, 51).foreground == 6;
  }));
  EXPECT_TRUE(colour.keys.ever_showed([](const Screen& s) {
    return s.text_at(15, 35, 10) == "THANK YOU!" && s.at(10, 15).foreground == 7 &&
           s.at(15, 35).foreground == 3;
  }));

  // Both cases of the letter lead back to the meteo program, with the pass flag set to 2 in the
  // record.
  for (Key r : {'R', 'r'}) {
    Harness recalculate;
    plume_display_source(recalculate.record, ReleaseLevel::elevated, Style::plain);
    to_display(recalculate);
    recalculate.keys.type("  ").press(r);
    const auto outcome = recalculate.run<TrackProgram>();
    EXPECT_EQ(outcome.next, ProgramId::meteo);
    EXPECT_EQ(recalculate.record.pass_flag, "2");
  }
}

// plume_display_source() is called here without the final true that the printing tests give it, so
// the record has no printer. F3, the heading and the final copy must then all be passed over, and
// the program must still reach its closing question.
TEST(TrackProgram, NoPrinterNoPaper) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain);
  to_display(h);
  h.keys.press(key_f3).type("  ");
  h.run<TrackProgram>();
  EXPECT_EQ(h.printed(), "");
  EXPECT_EQ(h.text_at(12, 23, 38), "Print `R' to recalculate, `S' to stop.");
}

// The screen rows as they go to paper.
std::string printed_rows(const std::vector<std::string>& rows) {
  std::string bytes;
  for (const std::string& row : rows) {
    // The row is converted before it is padded because a CP437 character is one byte. Padding the
    // UTF-8 text to 80 would count the bytes of the box characters and leave the row short.
    std::string cp437 = utf8_to_cp437(row);
    cp437.resize(80, ' ');
    bytes += cp437 + "\r\n";
  }
  return bytes;
}

// Takes the heading from heading_lines() itself, so the tests here check that it is printed and
// where, not its content. The date has to be the one the harness clock gives.
std::string heading_bytes(ReleaseLevel kind) {
  std::string bytes;
  for (const PrintLine& line : heading_lines(kind, "06-15-1994")) bytes += line.bytes() + "\r\n";
  return bytes;
}

// The script asks for a copy at 14:15, an advance to 14:20, a second copy, and then leaves the
// display, which brings the final copy. The paper is compared as one string, so the order of the
// parts is checked along with their content.
TEST(TrackProgram, PaperHoldsTheHeadingTheCopiesAndTheFinalCopy) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::ground, Style::plain, true);
  to_display(h);
  h.keys.press(key_f3).press(key_f2).press(key_f3).type("  ");
  h.run<TrackProgram>();
  // After each copy the display is whole again.
  for (std::string_view display_time : {"14:15", "14:20"})
    EXPECT_TRUE(h.keys.ever_showed([&](const Screen& s) {
      return s.text_at(17, 65, 5) == display_time &&
             s.text_at(1, 10, 43) == "GROUND LEVEL RELEASE PLUME LOCATION DISPLAY" &&
             s.text_at(2, 10, 1) == "=" && s.text_at(3, 55, 26) == "│ Wind Speed:     4 mph  │" &&
             s.text_at(5, 55, 1) == "└" && s.text_at(21, 4, 10) == "***  Press" &&
             s.text_at(22, 5, 10) == "(Otherwise" && s.text_at(23, 15, 10) == "***  Press";
    })) << display_time;

  std::string box_rule;
  for (int i = 0; i < 73; ++i) box_rule += "─";
  // The 25 screen rows, with index 0 for row 1. Rows 1 to 8 are empty because the titles and the
  // wind box are blanked for the copy, while the note on the dots in row 20 is kept.
  const std::vector<std::string> copy = {
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "",
      "╔" + dots(8),
      "█",
      "█" + std::string(79, '_'),
      "│  │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │   │",
      "0 .5   1  1.5  2  2.5  3  3.5  4  4.5  5  5.5  6  6.5  7  7.5  8  8.5  9  9.5 10",
      "                             (Miles)",
      " ┌" + box_rule + "┐",
      " │  Time Release Started:       14:00            Current Time:  14:15      │",
      " │  Expected Release Duration:  0.5     hour(s)  Display Time:  14:15      │",
      " └" + box_rule + "┘",
      "",
      "        (Each . of the plume represents 1/8th of a mile in length.)",
      "",
      "",
      "",
      "",
      "",
  };
  std::vector<std::string> second_copy = copy;
  // Index 8 is row 9. At 14:20 the plume is 20/60 h * 4 mph = 1.33 miles long; 8 times that is
  // 10.7, drawn as 11 dots.
  second_copy[8] = "╔" + dots(11);
  second_copy[16] = " │  Expected Release Duration:  0.5     hour(s)  Display Time:  14:20      │";
  std::vector<std::string> final_copy = second_copy;
  // The final copy also loses the note in row 20. Nothing else differs from the second copy, since
  // the display has not advanced in between.
  final_copy[19] = "";
  const std::string expected = heading_bytes(ReleaseLevel::ground) + printed_rows(copy) +
                               printed_rows(second_copy) + printed_rows(final_copy) + "  \x0e" +
                               std::string(39, '-') + "\r\n\x0c\r\n";
  EXPECT_EQ(h.printed(), expected);
}

// F3 is not pressed, so the paper holds the heading, one copy and the closing lines, and the copy
// can be cut out by the length of the heading.
TEST(TrackProgram, ElevatedHeadingAndFinalCopyBlanks) {
  Harness h;
  plume_display_source(h.record, ReleaseLevel::elevated, Style::colour, true);
  to_display(h);
  h.keys.type("  ");
  h.run<TrackProgram>();
  // The titles were blanked and written again in their colours as the heading went out.
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(1, 12, 41) == " ELEVATED RELEASE PLUME LOCATION DISPLAY " &&
           s.at(1, 13).foreground == 14 && s.at(2, 13).foreground == 11 && s.at(20, 4).foreground == 6 &&
           s.text_at(20, 9, 5) == "(Each";
  }));
  const std::string printed = h.printed();
  const std::string heading = heading_bytes(ReleaseLevel::elevated);
  ASSERT_EQ(printed.substr(0, heading.size()), heading);
  const std::string copy = printed.substr(heading.size());
  // A row is 80 characters and CR LF, 82 bytes. The closing rule adds 2 blanks, the wide code, 39
  // dashes and CR LF, which is 44, and the form feed with its CR LF adds 3.
  ASSERT_EQ(copy.size(), 25u * 82 + 44 + 3);
  // Rows 1 to 5 and 20 to 23 blank; the picture and the touchdown note stay.
  for (int row : {1, 2, 3, 4, 5, 20, 21, 22, 23})
    EXPECT_EQ(copy.substr((row - 1) * 82, 80), std::string(80, ' ')) << row;
  // Row 19, column 13: 18 whole rows of 82 bytes and 12 more characters come before it.
  EXPECT_EQ(copy.substr(18 * 82 + 12, 55), "`T' Indicates the point where the plume touches ground.");
  // 0xDB is the full block in CP437, the foot of the release point in row 11.
  EXPECT_EQ(copy.substr(10 * 82, 5), "\xdb___T");
}

}  // namespace
}  // namespace zq::track
