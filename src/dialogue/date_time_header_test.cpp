#include "dialogue/date_time_header.h"

#include <gtest/gtest.h>

#include "screen/colours.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

TEST(DateTimeHeader, LabelsAndValuesAtTheirPlacesInTheirStyle) {
  Harness colour;
  colour.console.set_colour(pc::yellow);
  write_date_and_time(colour.console, Style::colour, colour.clock,
                      {.row = 1,
                       .date_label_column = 1,
                       .date_label = " Date: ",
                       .date_column = 8,
                       .time_label_column = 65,
                       .time_label = "Time: ",
                       .time_column = 72,
                       .label_colour = pc::brown,
                       .value_colour = pc::cyan});
  EXPECT_EQ(colour.text_at(1, 1, 17), " Date: 06-15-1994");
  EXPECT_EQ(colour.text_at(1, 65, 12), "Time:  14:15");
  EXPECT_EQ(colour.cell(1, 2).foreground, pc::brown);
  EXPECT_EQ(colour.cell(1, 8).foreground, pc::cyan);
  EXPECT_EQ(colour.cell(1, 65).foreground, pc::brown);
  EXPECT_EQ(colour.cell(1, 72).foreground, pc::cyan);
  EXPECT_EQ(colour.console.screen().foreground, pc::brown);

  // Values without labels, in the colour in force.
  Harness plain;
  plain.console.set_colour(pc::yellow);
  write_date_and_time(plain.console, Style::plain, plain.clock,
                      {.row = 1,
                       .date_label_column = 1,
                       .date_label = "",
                       .date_column = 3,
                       .time_label_column = 1,
                       .time_label = "",
                       .time_column = 60,
                       .label_colour = pc::brown,
                       .value_colour = pc::cyan});
  EXPECT_EQ(plain.row(1), "  06-15-1994" + std::string(47, ' ') + "14:15" + std::string(16, ' '));
  EXPECT_EQ(plain.cell(1, 3).foreground, pc::yellow);
  EXPECT_EQ(plain.console.screen().foreground, pc::yellow);
}

TEST(DateTimeHeader, PrintedDateAndTimeLines) {
  const std::vector<PrintLine> lines = printed_date_and_time("06-15-1994", "14:15:00");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].bytes(), std::string(59, ' ') +
                                  "Date: \x1br\x01"
                                  "06-15-1994");
  EXPECT_EQ(lines[1].bytes(), "");
  EXPECT_EQ(lines[2].bytes(), std::string(59, ' ') + "\x1br" + std::string(1, '\0') +
                                  "Time: \x1br\x01"
                                  "14:15");
}

}  // namespace
}  // namespace zq
