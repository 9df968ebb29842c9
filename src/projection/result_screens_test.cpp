#include "projection/result_screens.h"

#include <gtest/gtest.h>

#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"
#include "text/cp437.h"

// The plain layout of rows 4 to 21 is compared cell for cell in the printed screen copy (report_test).

namespace zq::projection {
namespace {

using testing::Ending;
using testing::Harness;

constexpr int brown = 6, red = 4, cyan = 3, white = 7, yellow = 14;

int colour_at(const Harness& h, int row, int column) { return h.cell(row, column).foreground; }

TEST(ResultScreens, TitleVariantFieldDataFirstThenDefaultValues) {
  struct Case {
    const char* air_sample;
    const char* draeger;
    const char* user_source;
    TitleVariant expected;
  };
  const Case cases[] = {
      {"1", "1", "NO", TitleVariant::field_data},
      {"2", "2", "NO", TitleVariant::field_data},
      {"2", "1", "NO", TitleVariant::default_values},
      {"2", "1", "YES", TitleVariant::plain},
      {"", "", "", TitleVariant::plain},
  };
  for (const Case& c : cases) {
    SharedRecord record;
    record.air_sample_mark = c.air_sample;
    record.draeger_mark = c.draeger;
    record.user_source_flag = c.user_source;
    EXPECT_EQ(title_variant(record), c.expected) << c.air_sample << c.draeger << c.user_source;
  }
}

TEST(ResultScreens, SixTitlesInBothStyles) {
  struct Case {
    ReleaseLevel height;
    TitleVariant variant;
    std::string_view title;
    int plain_column, colour_column;
    int leading_blanks, dashes;
  };
  const Case cases[] = {
      {ReleaseLevel::elevated, TitleVariant::field_data,
       "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING FIELD DATA", 9, 9, 0, 61},
      {ReleaseLevel::elevated, TitleVariant::default_values,
       "  OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", 6, 6, 2, 65},
      {ReleaseLevel::elevated, TitleVariant::plain, "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE", 21, 19, 0,
       44},
      {ReleaseLevel::ground, TitleVariant::field_data,
       "OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA", 10, 10, 0, 59},
      {ReleaseLevel::ground, TitleVariant::default_values,
       "  OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES", 6, 6, 2, 63},
      {ReleaseLevel::ground, TitleVariant::plain, "OFFSITE DOSE PROJECTION FOR GROUND RELEASE", 20, 21, 0,
       42},
  };
  for (const Case& c : cases) {
    for (bool colour : {false, true}) {
      SCOPED_TRACE(::testing::Message() << c.title << (colour ? " colour" : " plain"));
      Harness h;
      testing::projected_result(h.record, c.height, c.variant);
      if (colour) h.record.monitor_flag = "GOOD";
      EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::script_ran_out);
      const int column = colour ? c.colour_column : c.plain_column;
      EXPECT_EQ(h.text_under(3, column, c.title), c.title);
      EXPECT_EQ(h.text_at(3, column - 1, 1), " ");
      const std::string underline = std::string(c.leading_blanks, ' ') + std::string(c.dashes, '-');
      EXPECT_EQ(h.text_under(4, column, underline), underline);
      EXPECT_EQ(h.text_at(4, column + static_cast<int>(underline.size()), 1), " ");
      if (colour) {
        EXPECT_EQ(colour_at(h, 3, column + c.leading_blanks), yellow);
        EXPECT_EQ(colour_at(h, 4, column + c.leading_blanks), brown);
      }
    }
  }
}

TEST(ResultScreens, PlainHeaderTableAndContinueLine) {
  Harness h;
  testing::projected_result(h.record, ReleaseLevel::elevated, TitleVariant::default_values);
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.text_at(1, 1, 18), "Date:  06-15-1994 ");
  EXPECT_EQ(h.text_at(1, 64, 13), " Time:  14:15");
  EXPECT_EQ(h.text_at(23, 24, 35), "***  PRESS ANY KEY TO CONTINUE  ***");
  // Each integer of the panel with its sign space and a trailing space.
  EXPECT_EQ(h.text_at(8, 38, 39), "│ IDLH for AHF is 20 ppm in 30 minutes.");
  EXPECT_EQ(h.text_at(9, 38, 37), "│ Its STEL is  3  ppm for 15 minutes.");
  EXPECT_EQ(h.text_at(10, 38, 37), "│ Its TLV-TWA is  3  ppm for 8 hours.");
  EXPECT_EQ(h.text_at(8, 14, 9), " 5.50E+03");
  EXPECT_EQ(h.text_at(18, 64, 5), " 0.28");
  for (int column : {1, 2, 78}) EXPECT_NE(h.text_at(2, column, 1), "┌");  // no frame
  EXPECT_EQ(colour_at(h, 8, 14), 7);
}

TEST(ResultScreens, ColourStyle) {
  for (ReleaseLevel height : {ReleaseLevel::elevated, ReleaseLevel::ground}) {
    const bool elevated = height == ReleaseLevel::elevated;
    SCOPED_TRACE(elevated ? "elevated" : "ground");
    Harness h;
    testing::projected_result(h.record, height, TitleVariant::default_values);
    h.record.monitor_flag = "GOOD";
    h.run<ProjectionProgram>();
    EXPECT_EQ(h.text_at(1, 1, 17), " Date: 06-15-1994");
    EXPECT_EQ(colour_at(h, 1, 8), cyan);
    EXPECT_EQ(h.text_at(1, 65, 12), "Time:  14:15");
    EXPECT_EQ(colour_at(h, 1, 65), brown);
    EXPECT_EQ(colour_at(h, 1, 72), cyan);
    // Headings and distances brown; concentrations, actions and the panel red; the bottom rule brown.
    EXPECT_EQ(colour_at(h, 5, 3), brown);
    EXPECT_EQ(colour_at(h, 7, 38), brown);
    EXPECT_EQ(colour_at(h, 16, 2), brown);
    for (int row : {8, 10, 12, 14, 16}) {
      EXPECT_EQ(colour_at(h, row, 15), red) << row;
      EXPECT_EQ(colour_at(h, row, 28), red) << row;
    }
    EXPECT_EQ(h.text_at(8, 26, 10), "  Shelter ");
    for (int row = 8; row <= 16; ++row) EXPECT_EQ(colour_at(h, row, 38), red) << row;
    EXPECT_EQ(h.text_at(17, 1, 2), "└─");
    EXPECT_EQ(h.text_at(17, 79, 1), "┘");
    EXPECT_EQ(colour_at(h, 17, 1), brown);
    // Data lines: labels brown at their plain places, values yellow at their own places.
    const std::string wind_from = " 22.5";
    const std::string wind_to = " 202.5";
    const std::string speed = elevated ? " 4" : " 2";
    const std::string rate = elevated ? " 4.23E+04" : " 3.41E+05";
    const std::string duration = elevated ? " 0.28" : " 0.02";
    struct Value {
      int row, column;
      std::string text;
    };
    const Value values[] = {{18, 32, wind_from},
                            {19, 32, wind_to},
                            {20, 33, "SSW"},
                            {21, 32, speed},
                            {18, 65, duration},
                            {19, 64, rate},
                            {20, 58, "            D/NEUTRAL"},
                            {21, 64, " 62"}};
    for (const Value& v : values) {
      SCOPED_TRACE(v.text);
      EXPECT_EQ(h.text_under(v.row, v.column, v.text), v.text);
      EXPECT_EQ(colour_at(h, v.row, v.column + static_cast<int>(v.text.size()) - 1), yellow);
    }
    EXPECT_EQ(h.text_at(18, 8, 23), "Wind Direction (From): ");
    EXPECT_EQ(colour_at(h, 18, 8), brown);
    EXPECT_EQ(h.text_at(21, 40, 16), "Ambient Temp. (°");
    const std::string temperature_label = elevated ? "F):  " : "F): ";
    EXPECT_EQ(h.text_under(21, 56, temperature_label), temperature_label);
    EXPECT_EQ(colour_at(h, 21, 56), brown);
    EXPECT_EQ(colour_at(h, 23, 24), white);
    EXPECT_EQ(h.console.screen().foreground, brown);
  }
}

TEST(ResultScreens, ConcentrationFormatsAndActions) {
  struct Case {
    float ppm;
    std::string_view shown;
    std::string_view action;
  };
  // IDLH 20 ppm.
  const Case cases[] = {{5502.7f, " 5.50E+03", "  Shelter "},
                        {20, " 2.00E+01", "  Shelter "},  // equal to the IDLH counts as reaching it
                        {19.99f, " 2.00E+01", "   None   "},
                        {-30, "-3.00E+01", "   None   "},
                        {0, " 0.00E+00", "   None   "}};
  for (float duration_h : {0.283f, 2.5f}) {
    Harness h;
    testing::projected_result(h.record, ReleaseLevel::elevated, TitleVariant::field_data);
    h.record.release_duration_h = duration_h;
    for (int d = 0; d < 5; ++d) h.record.conc[d] = cases[d].ppm;
    h.run<ProjectionProgram>();
    const char* labels[] = {" .3  MILE", " 1  MILE", " 2  MILES", " 5  MILES", "10  MILES"};
    for (int d = 0; d < 5; ++d) {
      const int row = 8 + 2 * d;
      EXPECT_EQ(h.text_under(row, 2, labels[d]), labels[d]);
      EXPECT_EQ(h.text_at(row, 14, 9), cases[d].shown) << d;
      std::string_view action = cases[d].action;
      if (duration_h == 2.5f && action == "  Shelter ") action = " Evacuate ";
      EXPECT_EQ(h.text_under(row, 26, action), action) << d << " at " << duration_h << " h";
    }
    EXPECT_EQ(h.text_at(18, 64, 5), duration_h == 2.5f ? " 2.50" : " 0.28");
  }
}

TEST(ResultScreens, AmmoniaPanel) {
  Harness h;
  testing::projected_result(h.record, ReleaseLevel::ground, TitleVariant::plain);
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.text_at(8, 38, 40), "│ IDLH for NH3 is 500 ppm in 30 minutes.");
  EXPECT_EQ(h.text_at(9, 38, 38), "│ Its STEL is  50  ppm for 15 minutes.");
  EXPECT_EQ(h.text_at(10, 38, 38), "│ Its TLV-TWA is  25  ppm for 8 hours.");
  EXPECT_EQ(h.text_at(12, 38, 36), "│ If individual gets exposed to NH3:");
  EXPECT_EQ(h.text_at(15, 38, 42), "│ Remove penetrated clothes and flush skin");
  EXPECT_EQ(h.text_at(5, 14, 9), "NH3 Conc.");
  EXPECT_EQ(h.text_at(8, 14, 9), " 1.15E+05");
  EXPECT_EQ(h.text_at(16, 14, 9), " 9.34E+03");
}

// A long typed abbreviation runs under the "Protective" head, and a long value at the left of a data
// line under the label at column 40: those are written after them and stand whole.
TEST(ResultScreens, HeadsAndLabelsWrittenAfterALongTextStandWhole) {
  for (bool colour : {false, true}) {
    SCOPED_TRACE(colour ? "colour" : "plain");
    Harness h;
    testing::projected_result(h.record, ReleaseLevel::elevated, TitleVariant::field_data);
    if (colour) h.record.monitor_flag = "GOOD";
    h.record.chemical_abbrev = "CHLORINE";
    h.record.wind_from_20m = 123.4567f;
    h.record.wind_speed_20m = 12.34567f;
    h.run<ProjectionProgram>();
    EXPECT_EQ(h.text_at(5, 14, 22), "CHLORINE ConProtective");
    EXPECT_EQ(h.text_at(18, 40, 24), "Release Duration (hrs): ");
    EXPECT_EQ(h.text_at(21, 40, 16), "Ambient Temp. (°");
    // The values themselves up to column 39.
    const int value_column = colour ? 32 : 31;
    const int width = 40 - value_column;
    EXPECT_EQ(h.text_at(18, value_column, width), std::string(" 123.4567").substr(0, width));
    EXPECT_EQ(h.text_at(21, value_column, width), std::string(" 12.34567").substr(0, width));
  }
}

TEST(ResultScreens, WithoutAPrinterNothingIsPrinted) {
  Harness h;
  testing::projected_result(h.record, ReleaseLevel::elevated, TitleVariant::plain);
  h.keys.press(' ');
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.printed(), "");
  EXPECT_EQ(h.text_at(11, 14, 51), "Do you want to calculate off-centerline dose rates?");
}

}  // namespace
}  // namespace zq::projection
