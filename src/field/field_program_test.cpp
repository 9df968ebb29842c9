#include "field/field_program.h"

#include <gtest/gtest.h>

#include "field/field_table.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

namespace zq::field {
namespace {

using testing::Ending;
using testing::Harness;

// An air sample of 10 ppm one mile out, duration not known, ground release.
constexpr std::string_view air_sample_answers =
    "1"
    "10\r"
    "1\r"
    "n"
    "2\r";

TEST(FieldProgram, AirSampleBackCalculatesAndHandsBackTheGroundRecomputation) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.keys.type(air_sample_answers).press(' ');
  const auto outcome = h.run<FieldProgram>();
  EXPECT_EQ(outcome.ending, Ending::hand_over);
  EXPECT_EQ(outcome.next, ProgramId::projection);
  EXPECT_NEAR(h.record.release_rate_gps, 233.24f, 0.005f);
  EXPECT_NEAR(h.record.conc[1], 10.0f, 1e-4f);
  EXPECT_EQ(h.record.source_method, "2");
  EXPECT_EQ(h.record.air_sample_mark, "1");
  EXPECT_EQ(h.record.draeger_mark, "1");
  EXPECT_EQ(h.record.release_duration_h, 0.5f);
  EXPECT_EQ(h.record.recalc_start, "4");  // only the recompute-only entry writes it
  ASSERT_TRUE(h.record.field_table);
  EXPECT_EQ(*h.record.field_table, built_in_field_table);
  EXPECT_EQ(h.printed(), "");  // no printer
}

TEST(FieldProgram, AirSampleScreensRefuseOutOfRangeValuesAtTheirPlaces) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.keys.type("x").press(key_f1).type("1");             // a wrong key; F1 does nothing
  h.keys.type("0\r").type("-3\r").type("10\r");         // readings: 0 and below refused
  h.keys.type("10.01\r").type("-0.1\r").type("1\r");    // distances: outside 0 to 10 refused
  h.keys.type("n").type("3\r").type("2\r").press(' ');  // release type 3 refused
  const auto outcome = h.run<FieldProgram>();
  EXPECT_EQ(outcome.next, ProgramId::projection);
  EXPECT_EQ(h.keys.beeps(), 6);
  struct Seen {
    int row, column;
    std::string_view text;
  };
  const Seen seen[] = {
      {6, 15, "Choose one of the following Offsite Monitoring methods."},
      {14, 26, "        SELECTION ?"},
      {19, 29, "INCORRECT INPUT, TRY AGAIN"},
      {9, 21, "What was the air sample analysis reading?"},
      {12, 15, "                       PPM ? "},
      {20, 24, "INPUT EXCEEDS RANGE, TRY AGAIN"},
      {10, 13, "What is the Field Sampling Team's distance from the plant?"},
      {15, 10, "                          DISTANCE ? "},
      {18, 20, "INPUT DATA EXCEEDS RANGE, TRY AGAIN"},
      {10, 23, "Is the duration of the release known?"},
      {12, 24, "              Y/N ?"},
      {3, 23, "FIELD SAMPLING ANALYSIS DATA"},
      {22, 27, "INCORRECT INPUT, TRY AGAIN"},
  };
  for (const Seen& s : seen) EXPECT_TRUE(h.keys.ever_showed(s.row, s.column, s.text)) << s.text;
  EXPECT_NEAR(h.record.release_rate_gps, 233.24f, 0.005f);
}

TEST(FieldProgram, AirSampleResultScreen) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.keys.type(air_sample_answers);  // stops at the continue prompt
  EXPECT_EQ(h.run<FieldProgram>().ending, Ending::script_ran_out);
  struct Text {
    int row, column;
    std::string_view text;
  };
  const Text texts[] = {
      {1, 1, "Date:  06-15-1994"},
      {1, 65, "Time:  14:15"},
      {3, 23, "FIELD SAMPLING ANALYSIS DATA"},
      {4, 21, std::string_view("--------------------------------")},
      {7, 16, "Projected release duration: "},
      {7, 50, " 0.50        hours"},
      {9, 16, "Distance from plant:  "},
      {9, 50, " 1           miles"},
      {11, 16, "Concentration at distance:    "},
      {11, 50, " 10          ppm"},
      {13, 16, "Back-calculated Source Strength: "},
      {13, 50, " 23.32E+01   gm/sec"},
      {16, 16, std::string_view("------------------------------------------------------")},
      {17, 18, "What type of release is it?"},
      {18, 20, "   1.  Elevated"},
      {18, 50, "  INPUT TYPE ? 2"},
      {19, 20, "   2.  Ground"},
      {23, 23, "***  PRESS ANY KEY TO CONTINUE  ***"},
  };
  for (const Text& t : texts) EXPECT_EQ(h.text_under(t.row, t.column, t.text), t.text) << t.text;
  EXPECT_EQ(h.text_at(2, 2, 1), " ");  // no frame
}

TEST(FieldProgram, DetectorTubePathAndItsResultScreen) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.keys.type("2").type("11\r").type("10\r");  // 11 miles refused; 10 accepted (band 7)
  h.keys.type("0\r").type("5\r");              // a reading of 0 refused
  h.keys.type("n").type("1\r");
  EXPECT_EQ(h.run<FieldProgram>().ending, Ending::script_ran_out);
  struct Text {
    int row, column;
    std::string_view text;
  };
  const Text texts[] = {
      {2, 2, "Date:  06-15-1994"},
      {2, 65, "Time:  14:15"},
      {4, 25, "FIELD SAMPLING DRAEGER TEST DATA"},
      {5, 21, std::string_view("-----------------------------------------")},
      {9, 16, "Distance from plant: "},
      {9, 50, " 10          miles"},
      {11, 16, "Concentration at distance: "},
      {11, 50, " 5           ppm"},
      {23, 20, "  ***   PRESS ANY KEY TO CONTINUE   ***"},
  };
  for (const Text& t : texts) EXPECT_EQ(h.text_under(t.row, t.column, t.text), t.text) << t.text;
  const Text seen[] = {
      {8, 16, "Enter the downwind distance of the Sampling Team."},
      {10, 20, "           (In miles < 10.)"},
      {15, 20, "            DISTANCE ? "},
      {18, 20, "INPUT DATA EXCEEDS RANGE, TRY AGAIN"},
      {10, 21, "Input the Draeger gas tube survey reading."},
      {13, 20, "                   PPM ? "},
      {20, 23, "INPUT EXCEEDS RANGE, TRY AGAIN"},
  };
  for (const Text& t : seen) EXPECT_TRUE(h.keys.ever_showed(t.row, t.column, t.text)) << t.text;
  EXPECT_EQ(h.record.air_sample_mark, "2");
  EXPECT_EQ(h.record.draeger_mark, "2");
  EXPECT_EQ(h.record.source_method, "1");
  // 5 ppm of M 20 at band 7, class D (2.8E-6), 2 m/s.
  EXPECT_NEAR(h.record.release_rate_gps, 5.0f / 1000 * 20 / 24.5f * 2 / 2.8E-6f, 0.01f);
}

TEST(FieldProgram, DurationQuestion) {
  struct Case {
    std::string_view answers;
    float duration_h;
    int refusals;
  };
  const Case cases[] = {
      {"n", 0.5f, 0},       {"N", 0.5f, 0}, {"?y5\r0\r", 5.0f, 1}, {"Y4\r61\r0\r90\r", 1.5f, 1},
      {"y0\r0\r", 0.0f, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answers);
    Harness h;
    testing::field_sampling_source(h.record);
    h.keys
        .type(
            "1"
            "10\r"
            "1\r")
        .type(c.answers)
        .type("2\r")
        .press(' ');
    EXPECT_EQ(h.run<FieldProgram>().ending, Ending::hand_over);
    EXPECT_FLOAT_EQ(h.record.release_duration_h, c.duration_h);
    EXPECT_EQ(h.keys.beeps(), c.refusals);
  }
  Harness h;
  testing::field_sampling_source(h.record);
  h.keys.type(
      "1"
      "10\r"
      "1\r"
      "x"
      "y4\r61\r");
  h.run<FieldProgram>();
  EXPECT_TRUE(h.keys.ever_showed(19, 26, "INCORRECT INPUT, TRY AGAIN"));
  EXPECT_TRUE(h.keys.ever_showed(19, 26, "INPUT DATA EXCEEDS RANGE, TRY AGAIN"));
  EXPECT_EQ(h.text_at(16, 27, 6), "HOURS:");
  EXPECT_EQ(h.text_at(16, 41, 8), "MINUTES:");
  EXPECT_EQ(h.text_at(19, 26, 38), std::string(38, ' '));
  // Both values are cleared for the next answer, inside the frame.
  EXPECT_EQ(h.text_at(16, 35, 6), std::string(6, ' '));
  EXPECT_EQ(h.text_at(16, 51, 28), std::string(27, ' ') + "│");
}

TEST(FieldProgram, WithAPrinterTheResultScreenIsCopiedWithoutItsPrompt) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.record.printer_flag = "";
  h.keys.type(air_sample_answers).press('x');
  EXPECT_EQ(h.run<FieldProgram>().ending, Ending::hand_over);
  EXPECT_EQ(h.text_at(23, 23, 35), std::string(35, ' '));
  std::string expected;
  for (int row = 1; row <= 25; ++row) expected += utf8_to_cp437(h.row(row)) + "\r\n";
  expected += "\f\r\n";
  EXPECT_EQ(h.printed(), expected);
  EXPECT_NE(expected.find("FIELD SAMPLING ANALYSIS DATA"), std::string::npos);
}

TEST(FieldProgram, ReleaseTypeInTheRecordOnlyRecomputes) {
  for (std::string_view method : {"1", "2"}) {
    SCOPED_TRACE(method);
    Harness h;
    testing::field_sampling_source(h.record);
    h.record.source_method = std::string(method);
    h.record.recalc_start = "2";
    h.record.release_rate_gps = 233.24f;
    const auto outcome = h.run<FieldProgram>();
    EXPECT_EQ(outcome.next, ProgramId::projection);
    EXPECT_TRUE(h.keys.screens().empty());
    EXPECT_EQ(h.record.recalc_start, "0");
    EXPECT_EQ(h.record.source_method, method);
    EXPECT_FALSE(h.record.field_table);
    // Ground: 10 ppm at 1 mile; elevated: table_b class C at 1 mile (2.1E-5) at 1.788 m/s.
    EXPECT_NEAR(h.record.conc[1], method == "2" ? 10.0f : 2.1E-5f / 1.788f * 233.24f * 1.225f * 1000, 1e-3f);
  }
}

TEST(FieldProgram, AZeroWindSpeedEndsTheProgramThroughTheRestartScreen) {
  Harness h;
  testing::field_sampling_source(h.record);
  h.record.source_method = "1";
  h.record.wind_speed_20m_ms = 0;
  h.keys.press(' ');
  EXPECT_EQ(h.run<FieldProgram>().ending, Ending::program_ended);
  EXPECT_TRUE(h.keys.ever_showed(22, 23, "R E S T A R T  P R O G R A M"));
}

// A reading whose mass concentration, or whose back-calculated rate, no single holds: the restart
// screen ends the program before the result screen shows a value for it.
TEST(FieldProgram, ABackCalculationNoSingleHoldsEndsTheProgramThroughTheRestartScreen) {
  const struct {
    const char* what;
    float molecular_weight;
  } cases[] = {
      {"the concentration", 1E30f},  // 9E19 ppm: 3.7E48 g/m3
      {"the rate", 1E20f},           // 3.7E35 g/m3; a mile out at 2 m/s in class D: 1E40 g/s
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    testing::field_sampling_source(h.record);
    h.record.molecular_weight = c.molecular_weight;
    const float rate_before = h.record.release_rate_gps;
    h.keys
        .type(
            "1"
            "9E19\r"
            "1\r"
            "n")
        .press(' ');
    EXPECT_EQ(h.run<FieldProgram>().ending, Ending::program_ended);
    EXPECT_TRUE(h.keys.ever_showed(22, 23, "R E S T A R T  P R O G R A M"));
    EXPECT_FALSE(h.keys.ever_showed(13, 16, "Back-calculated Source Strength: "));
    EXPECT_EQ(h.record.release_rate_gps, rate_before);
    EXPECT_TRUE(h.keys.script_done());
  }
}

}  // namespace
}  // namespace zq::field
