#include "dialogue/closing.h"

#include <gtest/gtest.h>

#include "screen/colours.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

constexpr RecalculateOrStop track_like{"Print `", 3};

TEST(Closing, RecalculateOrStopInBothStylesAndItsAnswers) {
  struct Case {
    Style style;
    Key key;
    std::string_view line;
    bool recalculates;
  };
  for (const Case& c : {Case{Style::plain, 'r', "Print `R' to recalculate, `S' to stop.", true},
                        Case{Style::plain, 'S', "Print `R' to recalculate, `S' to stop.", false},
                        Case{Style::colour, 'R', "Press `R' to recalculate, `S' to stop.", true},
                        Case{Style::colour, key_enter, "Press `R' to recalculate, `S' to stop.", false}}) {
    Harness h;
    h.console.set_colour(pc::brown);
    h.keys.press(c.key);
    EXPECT_EQ(asks_recalculation(h.console, c.style, track_like), c.recalculates);
    EXPECT_EQ(h.text_at(12, 23, 38), c.line);
    EXPECT_EQ(h.text_at(2, 2, 1), "┌");
    const int r_colour = c.style == Style::colour ? pc::white : pc::brown;
    EXPECT_EQ(h.cell(12, 30).foreground, r_colour);
    EXPECT_EQ(h.cell(12, 50).foreground, r_colour);
    EXPECT_EQ(h.cell(12, 23).foreground, pc::brown);
    EXPECT_EQ(h.cell(12, 51).foreground, pc::brown);
  }
}

TEST(Closing, TheThanksTwinkleThenTheClearedScreen) {
  Harness h;
  h.console.set_colour(pc::brown);
  // Long enough for the display to show both patterns.
  show_closing(h.console, Style::colour, RecalculateOrStop{"Print `", 690});
  EXPECT_TRUE(h.keys.ever_showed(10, 15, "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER."));
  EXPECT_TRUE(h.keys.ever_showed(16, 35, "-*-*-*-*-*"));
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(15, 35, 10) == "THANK YOU!" && s.at(15, 35).foreground == pc::cyan &&
           s.at(10, 15).foreground == pc::white && s.text_at(16, 35, 10) == "*-*-*-*-*-";
  }));
  for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
}

}  // namespace
}  // namespace zq
