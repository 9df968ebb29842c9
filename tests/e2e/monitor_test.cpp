// The monochrome monitor on a real terminal: the plain style shows every screen
// in start-up's one colour, whatever colours the colour style gives its texts.
#include <gtest/gtest.h>

#include <string>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// The text rows' cells that hold a character, each cyan on black; the key labels' row is the
// terminal's own.
::testing::AssertionResult all_in_the_plain_colours(const PtySession& session) {
  for (int row = 1; row <= 24; ++row) {
    for (int column = 1; column <= 80; ++column) {
      const CellColours c = session.colours_at(row, column);
      const bool blank = session.text_at(row, column, 1) == " ";
      if (c.background.value_or(ansi[pc_black]) != ansi[pc_black] ||
          (!blank && c.foreground != ansi[pc_cyan]) || c.blink)
        return ::testing::AssertionFailure() << "at " << row << "," << column << "\n"
                                             << session.screen_dump();
    }
  }
  return ::testing::AssertionSuccess();
}

TEST(MonitorE2e, AMonochromeMonitorShowsEveryScreenInThePlainColours) {
  PtySession session(zqstart);
  std::vector<Step> steps = first_assessment_steps("1", "n");
  steps.push_back({"' to recalculate, `", "s"});
  for (const Step& step : steps) {
    ASSERT_TRUE(session.wait_for_text(step.prompt)) << step.prompt << "\n" << session.screen_dump();
    EXPECT_TRUE(all_in_the_plain_colours(session)) << step.prompt;
    session.send(step.keys);
  }
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();
}

}  // namespace
}  // namespace zq::e2e
