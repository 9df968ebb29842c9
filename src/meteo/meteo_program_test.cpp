/*
 * These tests run the whole meteorology program on scripted keys and check the screen, the shared
 * record, the printed text and the program that comes next. Each one takes a fresh Harness, puts
 * the record in the state of a first assessment or of a recalculation, queues the keys and then
 * calls run. A run ends by a hand-over to another program, or when the script runs out while a
 * question waits. The second ending leaves the last screen standing, so a short script is the way
 * to stop at a given screen and look at it.
 */
#include "meteo/meteo_program.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

namespace zq::meteo {
namespace {

using testing::Ending;
using testing::Harness;

// As the start-up program hands over: a first assessment, colour, no printer, hard disk.
void first_assessment(Harness& h) {
  // This goes first, so that the fields set below it stand whatever it puts in them.
  testing::first_pass(h.record);
  h.record.help_return_flag = "N";
  // With "OK" here nothing is printed; tests that want a printer clear this field again.
  h.record.printer_flag = "OK";
  h.console.show_key_labels(true);  // switched on by the start-up program
}

// As a result program hands over when a recalculation is asked for.
void recalculation(Harness& h) {
  first_assessment(h);
  h.record.pass_flag = "2";
  // A value the program itself has no use for, so a test can tell whether the field was written
  // during the run.
  h.record.help_return_flag = "unchanged";
  // This and the source method differ from what start points 1 and 4 store, so a change made by
  // the menu is visible.
  h.record.field_data_flag = "YES";
  h.record.source_method = "1";
}

bool banner_shown(const Harness& h) { return h.text_at(6, 31, 20) == "** DEFAULT VALUES **"; }

TEST(MeteoProgram, IntroductionThenTheTablesAndTheDefaultSummary) {
  Harness h;
  first_assessment(h);
  h.record.delta_t_20m = 0.5f;  // not touched by the defaults
  h.keys.type("q");             // any key goes on
  // The one key is spent on the introduction, so the script runs out at the summary question and
  // the summary is what text_at reads below.
  EXPECT_EQ(h.run<MeteoProgram>().ending, Ending::script_ran_out);
  // The introduction has been replaced by the end of the run, so it is looked for among the
  // screens shown earlier.
  EXPECT_TRUE(h.keys.ever_showed(6, 7, "       THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT."));
  EXPECT_TRUE(
      h.keys.ever_showed(8, 7, "IF YOU WANT TO REVIEW THE METEOROLOGICAL SECTION OF THE HELP ROUTINE,"));
  EXPECT_TRUE(
      h.keys.ever_showed(10, 6, "PRESS FUNCTION KEY `F1'.  OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."));
  EXPECT_TRUE(h.keys.ever_showed(2, 1, " ┌─"));
  EXPECT_EQ(h.text_at(25, 1, 7), "1HELP  ");

  ASSERT_TRUE(h.record.table_a && h.record.table_b);
  // A few entries from the first and last rows stand for the whole of both tables.
  EXPECT_EQ((*h.record.table_a)[0][0], 5.9E-6f);
  EXPECT_EQ((*h.record.table_a)[6][0], 2.2E-3f);
  EXPECT_EQ((*h.record.table_b)[6][0], 9.8E-4f);
  EXPECT_EQ((*h.record.table_b)[6][14], 3.2E-5f);

  EXPECT_TRUE(banner_shown(h));
  // The blanks around the number are compared too, so a digit left beside it would fail the test.
  EXPECT_EQ(h.text_at(9, 34, 6), " 22.5 ");
  EXPECT_EQ(h.text_at(13, 34, 4), " N/A");
  EXPECT_EQ(h.text_at(15, 60, 21), "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(h.text_at(21, 60, 4), " 62 ");
  // The value is still in the record although row 13 shows N/A: the summary goes by which
  // measurements are in use, not by what is stored.
  EXPECT_EQ(h.record.delta_t_20m, 0.5f);
}

TEST(MeteoProgram, DefaultsConfirmedAtOnceGoToTheProjection) {
  Harness h;
  first_assessment(h);
  // The space leaves the introduction and y confirms the summary.
  h.keys.type(" y");
  const auto outcome = h.run<MeteoProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::projection);
  const SharedRecord& r = h.record;
  // The defaults hold 22.5 in all four fields, whereas an entered direction gives a to-direction
  // 180 degrees away from it, as in item 4 below, where 191 gives 11.
  for (float direction : {r.wind_from_20m, r.wind_from_3m, r.wind_to_20m, r.wind_to_3m})
    EXPECT_EQ(direction, 22.5f);
  EXPECT_EQ(r.sector_elevated, "NNE");
  EXPECT_EQ(r.sector_ground, "NNE");
  EXPECT_EQ(r.wind_speed_3m, 2.0f);
  EXPECT_EQ(r.wind_speed_20m, 4.0f);
  EXPECT_EQ(r.wind_speed_3m_ms, 2 * 0.447f);
  // 4 mph times 0.447 is 1.788. Multiplying by a power of two is exact in binary floating point,
  // so the literal can be compared for equality.
  EXPECT_EQ(r.wind_speed_20m_ms, 1.788f);
  EXPECT_EQ(r.stability_elevated, "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(r.stability_ground, "            D/NEUTRAL");
  EXPECT_EQ(r.ambient_temp_f, 62.0f);
  EXPECT_EQ(r.help_return_flag, "N");
  EXPECT_EQ(r.pass_flag, "1");
}

TEST(MeteoProgram, OneFloppyDriveAsksForTheSecondDisk) {
  Harness h;
  first_assessment(h);
  h.record.disk_arrangement = "1";
  // Space for the introduction, y for the summary, then x, which the disk question refuses with
  // the one beep counted below, and the space that it waits for.
  h.keys.type(" yx ");
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  EXPECT_TRUE(h.keys.ever_showed(6, 20, "Remove Disk 1 and insert Disk 2."));
  EXPECT_TRUE(h.keys.ever_showed(8, 20, "Press the Space Bar when you're ready to go on."));
  EXPECT_EQ(h.keys.beeps(), 1);
}

TEST(MeteoProgram, TheBannerOnlyOnTheFirstDrawing) {
  Harness h;
  first_assessment(h);
  // The n opens the correction menu, 8 is the ambient temperature, and after Enter the summary is
  // drawn a second time, now without the banner.
  h.keys.type(" n8").type("70").enter();
  h.run<MeteoProgram>();
  EXPECT_FALSE(banner_shown(h));
  EXPECT_EQ(h.text_at(21, 60, 4), " 70 ");
}

// Each item changes its own values only, and says which measurements the summary shows.
TEST(MeteoProgram, EachCorrectionItem) {
  struct Case {
    Key key;
    const char* typed;
    std::function<void(const SharedRecord&)> check;
    // Whether the summary shows a figure instead of N/A in the temperature difference row and in
    // the wind deviation row.
    bool delta_t_shown, sigma_theta_shown;
  };
  // Typed numbers end with a carriage return. Item 9 has none, because its two answers are single
  // keys.
  const Case cases[] = {
      {'0', "0.5\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.delta_t_20m, 0.5f);
         // 0.5 over the 20 m difference gives class F for the elevated release; the ground class
         // keeps its default D.
         EXPECT_EQ(r.stability_elevated, "  F/MODERATELY STABLE");
         EXPECT_EQ(r.stability_ground, "            D/NEUTRAL");
       },
       true, false},
      {'1', "-0.1\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.delta_t_10m, -0.1f);
         // The 10 m difference sets the ground class alone.
         EXPECT_EQ(r.stability_ground, "   C/SLIGHTY UNSTABLE");
         EXPECT_EQ(r.stability_elevated, "  C/SLIGHTLY UNSTABLE");
       },
       true, false},
      {'2', "10\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.wind_speed_20m, 10.0f);
         EXPECT_EQ(r.wind_speed_20m_ms, 10 * 0.447f);
         EXPECT_EQ(r.wind_speed_3m, 2.0f);
       },
       false, false},
      {'3', "5\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.wind_speed_3m, 5.0f);
         EXPECT_EQ(r.wind_speed_3m_ms, 5 * 0.447f);
         EXPECT_EQ(r.wind_speed_20m, 4.0f);
       },
       false, false},
      {'4', "191\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.wind_from_20m, 191.0f);
         // 191 - 180 = 11, which lies within 11.25 degrees of north, half a 22.5 degree sector, so
         // the sector is still N.
         EXPECT_EQ(r.wind_to_20m, 11.0f);
         EXPECT_EQ(r.sector_elevated, "N");
         EXPECT_EQ(r.sector_ground, "NNE");
       },
       false, false},
      {'5', "0\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.wind_from_3m, 0.0f);
         // Below 180 the half turn is added: 0 + 180 = 180, sector S. The 0 is stored as typed,
         // not as 360.
         EXPECT_EQ(r.wind_to_3m, 180.0f);
         EXPECT_EQ(r.sector_ground, "S");
         EXPECT_EQ(r.wind_from_20m, 22.5f);
       },
       false, false},
      {'6', "13\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.sigma_theta_20m, 13.0f);
         EXPECT_EQ(r.stability_elevated, "  C/SLIGHTLY UNSTABLE");
       },
       false, true},
      {'7', "2\r",
       [](const SharedRecord& r) {
         EXPECT_EQ(r.sigma_theta_3m, 2.0f);
         // A small deviation means a steady wind and a stable class: 2 gives G, where 13 in the
         // case above gives C.
         EXPECT_EQ(r.stability_ground, "   G/EXTREMELY STABLE");
       },
       false, true},
      {'8', "-40\r", [](const SharedRecord& r) { EXPECT_EQ(r.ambient_temp_f, -40.0f); }, false, false},
      {'9', "ay",
       [](const SharedRecord& r) {
         // The a picks the elevated class and y takes the same one for the ground.
         EXPECT_EQ(r.stability_elevated, " A/EXTREMELY UNSTABLE");
         EXPECT_EQ(r.stability_ground, " A/EXTREMELY UNSTABLE");
       },
       false, false},
  };
  // A new harness for each case means the values a case must leave alone can be compared with the
  // defaults.
  for (const Case& c : cases) {
    Harness h;
    first_assessment(h);
    h.keys.type(" n").press(c.key).type(c.typed);
    EXPECT_EQ(h.run<MeteoProgram>().ending, Ending::script_ran_out) << c.key;
    c.check(h.record);
    // After an accepted correction the program is back at the summary and waits for a new
    // confirmation.
    EXPECT_EQ(h.text_at(23, 24, 39), "IS THE DATA LISTED ABOVE CORRECT? (Y/N)") << c.key;
    // The same cell is read for items 0 and 1, and the same one in row 19 for items 6 and 7: an
    // entry at either level brings the figure there into view.
    EXPECT_EQ(h.text_at(13, 35, 3) != "N/A", c.delta_t_shown) << c.key;
    EXPECT_EQ(h.text_at(19, 35, 3) != "N/A", c.sigma_theta_shown) << c.key;
  }
}

TEST(MeteoProgram, TitleSelectionHidesTheMeasurementsAgain) {
  Harness h;
  first_assessment(h);
  // First a temperature difference of 1, which puts figures in row 13; then n again, item 9, title
  // D, and y for the same ground class.
  h.keys.type(" n0").type("1").enter().type("n9dy");
  h.run<MeteoProgram>();
  EXPECT_EQ(h.text_at(13, 35, 3), "N/A");
  EXPECT_EQ(h.text_at(13, 76, 3), "N/A");
  // Choosing by title takes the measurement off the summary but does not erase it from the record.
  EXPECT_EQ(h.record.delta_t_20m, 1.0f);
}

TEST(MeteoProgram, CorrectionMenuInItsTallFrame) {
  Harness h;
  first_assessment(h);
  // The script stops at the correction menu, so its drawing is the last screen.
  h.keys.type(" n");
  h.run<MeteoProgram>();
  // The frame closes on row 23, two rows below that of the entry screens, which makes room for
  // five pairs of items and the prompt.
  const struct {
    int row, column;
    std::string text;
  } expected[] = {
      {4, 12, " Enter the number corresponding to the data to be corrected."},
      {5, 12, " -----------------------------------------------------------"},
      {7, 10, "0.  Temp. Diff. at 20M - 3M"},
      {7, 44, "1.  Temp. Diff. at 10M - 3M"},
      {10, 10, "2.  Wind Speed at 20M"},
      {10, 44, "3.  Wind Speed at 3M"},
      {13, 10, "4.  Wind Direction at 20M"},
      {13, 44, "5.  Wind Direction at 3M"},
      {16, 10, "6.  Wind Deviation at 20M"},
      {16, 44, "7.  Wind Deviation at 3M"},
      {19, 10, "8.  Average Ambient Temperature"},
      {19, 44, "9.  Wind Stability by Title"},
      {21, 40, "CHOICE ?"},
      {2, 1, " ┌─"},
      {2, 77, "─┐"},
      {22, 2, "│"},
      {22, 78, "│"},
      {23, 2, "└─"},
      {23, 77, "─┘"},
  };
  for (const auto& e : expected) EXPECT_EQ(h.text_under(e.row, e.column, e.text), e.text) << e.row;
}

TEST(MeteoProgram, ARefusedCorrectionKeyLeavesTheMenuWhole) {
  Harness h;
  first_assessment(h);
  h.keys.type(" nx");
  h.run<MeteoProgram>();
  EXPECT_EQ(h.keys.beeps(), 1);
  // The message takes two lines in the gap between the items on rows 10 and 13, and it is gone
  // again by the end of the run.
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(11, 13, 16) == "INCORRECT INPUT," && s.text_at(12, 16, 9) == "TRY AGAIN";
  }));
  // Both gap rows must be alike, frame sides included, and the 75 cells from column 3 to 77 blank.
  // The items above and below must have kept their text.
  EXPECT_EQ(h.row(11), h.row(12));
  EXPECT_EQ(h.text_at(11, 3, 75), std::string(75, ' '));
  EXPECT_EQ(h.text_at(10, 10, 21), "2.  Wind Speed at 20M");
  EXPECT_EQ(h.text_at(13, 10, 25), "4.  Wind Direction at 20M");
  EXPECT_EQ(h.text_at(21, 40, 8), "CHOICE ?");
}

// ---- recalculation --------------------------------------------------------------

TEST(MeteoProgram, RecalculationMenu) {
  Harness h;
  recalculation(h);
  h.console.set_colour(6);
  h.run<MeteoProgram>();
  EXPECT_EQ(h.text_at(4, 15, 54), "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.");
  // The heading has colour 7 and the items have 6, the colour in force when the program starts.
  EXPECT_EQ(h.cell(4, 15).foreground, 7);
  EXPECT_EQ(h.cell(8, 12).foreground, 6);
  const std::pair<int, std::string> lines[] = {
      {5, "   ------------------------------------------------------"},
      {8, "1.  Update all parameters before recalculating."},
      {10, "2.  Update the meteorological parameters only and use"},
      {11, "    the same source strength data to perform recalculations."},
      {13, "3.  Using the same meteorology to perform recalculations"},
      {14, "    based on SAR design basis accident default values."},
      {16, "4.  Using the same meteorology to perform recalculations"},
      {17, "    based on an elevated, ground or field sample source"},
      {18, "    strength method."},
  };
  // These lines are plain ASCII, so the byte count of a string is also its width in cells.
  for (const auto& [row, text] : lines)
    EXPECT_EQ(h.text_at(row, 12, static_cast<int>(text.size())), text) << row;
  EXPECT_EQ(h.text_at(20, 10, 34), "                          CHOICE ?");
  EXPECT_EQ(h.text_at(21, 2, 1), "└");
  EXPECT_FALSE(h.record.table_a.has_value());  // a recalculation keeps the tables it has
}

TEST(MeteoProgram, MonochromeRecalculationMenuSetsNoColour) {
  Harness h;
  recalculation(h);
  // An empty monitor flag stands for a monochrome screen: the heading then keeps colour 3, set
  // beforehand, instead of changing to 7.
  h.record.monitor_flag.clear();
  h.console.set_colour(3);
  h.run<MeteoProgram>();
  EXPECT_EQ(h.cell(4, 15).foreground, 3);
}

TEST(MeteoProgram, TheFourStartPoints) {
  // The record starts with "YES" and "1". Key 2 keeps both, key 3 changes only the field data
  // flag, and keys 1 and 4 change both.
  const struct {
    Key key;
    const char* field_data_flag;
    const char* source_method;
    bool to_summary;
  } cases[] = {
      {'1', "NO", "3", true},
      {'2', "YES", "1", true},
      {'3', "NO", "1", false},
      {'4', "NO", "3", false},
  };
  for (const auto& c : cases) {
    Harness h;
    recalculation(h);
    h.record.printer_flag.clear();  // a printer: only a confirmed summary prints
    h.keys.press(c.key);
    const auto outcome = h.run<MeteoProgram>();
    // The record keeps the pressed key itself as a one-character string.
    EXPECT_EQ(h.record.recalc_start, std::string(1, static_cast<char>(c.key)));
    EXPECT_EQ(h.record.field_data_flag, c.field_data_flag) << c.key;
    EXPECT_EQ(h.record.source_method, c.source_method) << c.key;
    // This field is rewritten when the summary is confirmed, and none of the four runs gets that
    // far.
    EXPECT_EQ(h.record.help_return_flag, "unchanged") << c.key;
    EXPECT_EQ(h.printed(), "") << c.key;
    if (c.to_summary) {
      EXPECT_EQ(outcome.ending, Ending::script_ran_out) << c.key;
      EXPECT_EQ(h.text_at(4, 29, 25), "METEOROLOGICAL INPUT DATA") << c.key;
      EXPECT_FALSE(banner_shown(h)) << c.key;
    } else {
      // Start points 3 and 4 keep the meteorology as it is and go straight to the projection,
      // without showing the summary.
      EXPECT_EQ(outcome.ending, Ending::hand_over) << c.key;
      EXPECT_EQ(outcome.next, ProgramId::projection) << c.key;
    }
  }
}

TEST(MeteoProgram, ARecalculationConfirmedPrintsAndGoesOn) {
  Harness h;
  recalculation(h);
  h.record.printer_flag.clear();
  // Start point 2 leads to the summary and y confirms it, which also prints the report.
  h.keys.type("2y");
  EXPECT_EQ(h.run<MeteoProgram>().next, ProgramId::projection);
  // The confirmation has replaced the marker "unchanged" from the set-up.
  EXPECT_EQ(h.record.help_return_flag, "N");
  EXPECT_NE(h.printed().find("METEOROLOGICAL INFORMATION"), std::string::npos);
}

TEST(MeteoProgram, OnlyTheFourDigitsAreStartPoints) {
  Harness h;
  recalculation(h);
  h.keys.type("5a");
  h.run<MeteoProgram>();
  EXPECT_EQ(h.keys.beeps(), 2);
  EXPECT_TRUE(h.keys.ever_showed(22, 27, "INCORRECT INPUT, TRY AGAIN"));
  // The message is 26 characters long; the 27 blanks show that its place was cleared entirely.
  EXPECT_EQ(h.text_at(22, 27, 27), std::string(27, ' '));
  // A refused key is not stored.
  EXPECT_EQ(h.record.recalc_start, "");
}

// ---- help -----------------------------------------------------------------------

TEST(MeteoProgram, F1GoesToHelpFromEveryScreen) {
  // The keys lead to the screen named in front of them; F1 is pressed there. The typed entry is
  // left with 12 standing unfinished, and the title selection at the question about the ground
  // class.
  const struct {
    const char* where;
    bool first;
    const char* keys;
  } cases[] = {
      {"introduction", true, ""},
      {"summary", true, " "},
      {"correction menu", true, " n"},
      {"typed entry", true,
       " n2"
       "12"},
      {"title selection", true, " n9c"},
      {"recalculation menu", false, ""},
  };
  for (const auto& c : cases) {
    Harness h;
    c.first ? first_assessment(h) : recalculation(h);
    h.keys.type(c.keys).press(key_f1);
    const auto outcome = h.run<MeteoProgram>();
    EXPECT_EQ(outcome.next, ProgramId::guide) << c.where;
    // F1 leaves this program's name in the record before handing over.
    EXPECT_EQ(h.record.caller_module, "ZQMETEO") << c.where;
  }
}

TEST(MeteoProgram, BackFromHelpTheDefaultsAndTheBannerAgainWithoutTheIntroduction) {
  Harness before_help;
  first_assessment(before_help);
  before_help.keys.type(" n8").type("70").enter().press(key_f1);
  EXPECT_EQ(before_help.run<MeteoProgram>().next, ProgramId::guide);
  // The correction was already in the record when F1 was pressed, so its disappearance below is
  // the work of the second run.
  EXPECT_EQ(before_help.record.ambient_temp_f, 70.0f);

  Harness h;
  // Only the record passes from one program to the next. A new harness and a new program object
  // stand for the return, so whatever the first object remembered is lost.
  h.record = before_help.record;
  h.record.help_return_flag = "Y";  // as the help program hands back
  // No key is queued: the run must reach the summary by itself, which it can do only if the
  // introduction is left out.
  EXPECT_EQ(h.run<MeteoProgram>().ending, Ending::script_ran_out);
  EXPECT_FALSE(h.keys.ever_showed(6, 7, "       THIS NEXT SECTION"));
  EXPECT_TRUE(banner_shown(h));
  // The defaults are set again on this way in, so the 70 typed before the help gives way to 62.
  EXPECT_EQ(h.text_at(21, 60, 4), " 62 ");
  EXPECT_EQ(h.record.ambient_temp_f, 62.0f);
  EXPECT_EQ(h.record.table_a, before_help.record.table_a);
}

}  // namespace
}  // namespace zq::meteo
