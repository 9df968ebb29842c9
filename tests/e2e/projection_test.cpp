// A whole first assessment on a real terminal: start-up, default meteorology,
// a design-basis accident, its result on screen and on paper, and the stop.
#include <gtest/gtest.h>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

TEST(ProjectionE2e, AhfTransferBreakFromStartUpToThePrintedResultAndTheStop) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_method_menu(session, "2", "y"));
  ASSERT_TRUE(answer(session, "1.  Design Basis Accidents", "1"));
  ASSERT_TRUE(answer(session, "1.  AHF Transfer Break", "1"));
  ASSERT_TRUE(session.wait_for_text("AHF TRANSFER BREAK (ELEVATED RELEASE)")) << session.screen_dump();
  EXPECT_TRUE(session.screen_contains("RELEASE RATE:  93 lb/sec"));
  EXPECT_TRUE(session.screen_contains("RELEASE DURATION:  17 minutes"));
  session.send(" ");

  ASSERT_TRUE(session.wait_for_text("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"))
      << session.screen_dump();
  // Class C at 4 mph: every distance above the IDLH of 20 ppm, and a release under 2.5 hours.
  EXPECT_EQ(session.text_at(8, 2, 9), " .3  MILE");
  for (int row : {8, 10, 12, 14, 16}) {
    EXPECT_EQ(session.text_at(row, 19, 2), "E+") << session.screen_dump();
    EXPECT_EQ(session.text_at(row, 26, 10), "  Shelter ") << row;
    EXPECT_EQ(session.colours_at(row, 28).foreground, ansi[pc_red]) << row;
  }
  EXPECT_EQ(session.text_at(18, 64, 6), "  0.28");
  EXPECT_TRUE(session.screen_contains("│ IDLH for AHF is 20 ppm in 30 minutes."));
  session.send(" ");

  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "n"));
  ASSERT_TRUE(answer(session, "Do you want to display plume location and travel?", "n"));
  ASSERT_TRUE(answer(session, "' to recalculate, `", "s"));
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();
  EXPECT_FALSE(session.in_alternate_screen());

  const std::string printed = session.printed();
  EXPECT_NE(printed.find("METEOROLOGICAL INFORMATION"), std::string::npos);
  EXPECT_NE(printed.find("\x0e"
                         "DOSE CALCULATION INFORMATION\r\n"),
            std::string::npos);
  EXPECT_NE(printed.find("\x0e"
                         "FOR ELEVATED RELEASE USING DEFAULT VALUE\r\n"),
            std::string::npos);
  // The screen copy: the result table as the operator saw it.
  EXPECT_NE(printed.find(" .3  MILE    2.26E+03     Shelter"), std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 3), "\x0c\r\n");
}

}  // namespace
}  // namespace zq::e2e
