// The meteorology program on a real terminal, reached from the start-up.
#include <gtest/gtest.h>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// Follows the defaults from the summary screen to the printed report and on to the next program's
// screen, so one keystroke is checked at both ends.
TEST(MeteoE2e, DefaultsConfirmedArePrintedAndHandedToTheDoseProjection) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session, "2", "y"));
  session.send(" ");
  ASSERT_TRUE(answer(session, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "));
  ASSERT_TRUE(session.wait_for_text("** DEFAULT VALUES **")) << session.screen_dump();
  // Positions are row, column and width. The field starts with a blank at column 34, so the colour
  // check below looks at column 35, the first digit.
  EXPECT_EQ(session.text_at(9, 34, 5), " 22.5");
  EXPECT_EQ(session.colours_at(9, 35).foreground, ansi[pc_red]);
  EXPECT_EQ(session.text_at(13, 35, 3), "N/A");
  // Both stability fields are 21 columns wide and right-aligned: 12 blanks before the 9 characters
  // of D/NEUTRAL, 2 before the 19 of the other.
  EXPECT_EQ(session.text_at(15, 19, 21), "            D/NEUTRAL");
  EXPECT_EQ(session.text_at(15, 60, 21), "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(session.text_at(17, 35, 3), "NNE");
  EXPECT_EQ(session.text_at(21, 60, 8), " 62   °F");
  session.send("y");
  // Waiting for the next program's screen comes first, so that the report is complete when the
  // printer output is read.
  ASSERT_TRUE(session.wait_for_text("THIS SECTION ALLOWS YOU TO SELECT")) << session.screen_dump();
  const std::string printed = session.printed();
  EXPECT_NE(printed.find("METEOROLOGICAL INFORMATION"), std::string::npos);
  EXPECT_NE(printed.find("\x1b"
                         "S0o\x1bT"),
            std::string::npos);
  // The output must end with the form feed and line end that close a page, with nothing printed
  // after them.
  EXPECT_EQ(printed.substr(printed.size() - 3), "\x0c\r\n");
}

// Started on its own, the program offers the recalculation and hands over as the drive file says.
TEST(MeteoE2e, StartedDirectlyItHandsOverUnderTheDriveFilesArrangement) {
  PtySession session(ZQ_BIN_DIR "/zqmeteo");
  ASSERT_TRUE(answer(session, "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "3"));
  EXPECT_TRUE(session.wait_for_text("1.  AHF Transfer Break")) << session.screen_dump();
  // Absence means something only once the awaited menu is on the screen.
  EXPECT_FALSE(session.screen_contains("Press the Space Bar")) << session.screen_dump();
}

TEST(MeteoE2e, MonochromeSummaryAndACorrection) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session, "1"));
  session.send(" ");
  ASSERT_TRUE(answer(session, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "));
  ASSERT_TRUE(session.wait_for_text("** DEFAULT VALUES **")) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 1, 6), "Date: ");
  EXPECT_EQ(session.text_at(23, 22, 42), "  IS THE DATA LISTED ABOVE CORRECT? (Y/N) ");
  // The same cell whose foreground is red in the colour run.
  EXPECT_EQ(session.colours_at(9, 35).background, ansi[pc_black]);
  session.send("n");
  ASSERT_TRUE(answer(session, "CHOICE ?", "2"));
  ASSERT_TRUE(session.wait_for_text("MPH AT 20 M ?")) << session.screen_dump();
  session.send("0\r");  // no wind at all is refused, and the speed is asked again
  // Typed ahead without waiting: had the zero been accepted, this entry would go to a later prompt
  // and the summary would not show 12.
  session.send("12\r");
  ASSERT_TRUE(session.wait_for_text("IS THE DATA LISTED ABOVE CORRECT?")) << session.screen_dump();
  EXPECT_EQ(session.text_at(11, 75, 4), " 12 ");
  // One corrected value is enough to take the default heading off the summary.
  EXPECT_FALSE(session.screen_contains("** DEFAULT VALUES **"));
}

}  // namespace
}  // namespace zq::e2e
