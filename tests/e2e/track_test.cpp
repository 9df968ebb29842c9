// The plume display on a real terminal: from a result through the display,
// advanced twice with F2 and copied to paper with F3, to the closing screen.
#include <gtest/gtest.h>

#include <cstdio>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

constexpr std::string_view f2 = "\x1bOQ";
constexpr std::string_view f3 = "\x1bOR";

// The display time "HH:MM" (a blank before a single digit) moved on by some minutes.
std::string later_by(const std::string& shown, int minutes) {
  const int total = std::stoi(shown.substr(0, 2)) * 60 + std::stoi(shown.substr(3, 2)) + minutes;
  char text[16];
  std::snprintf(text, sizeof text, "%2d:%2d", total / 60, total % 60);
  return text;
}

TEST(TrackE2e, FromAResultThroughThePlumeDisplayToTheClosingScreen) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_method_menu(session, "2", "y"));
  ASSERT_TRUE(answer(session, "1.  Design Basis Accidents", "1"));
  ASSERT_TRUE(answer(session, "1.  AHF Transfer Break", "1"));
  ASSERT_TRUE(answer(session, "AHF TRANSFER BREAK (ELEVATED RELEASE)", " "));
  ASSERT_TRUE(answer(session, "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES", " "));
  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "n"));
  ASSERT_TRUE(answer(session, "Do you want to display plume location and travel?", "y"));
  ASSERT_TRUE(answer(session, "THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL.", " "));
  ASSERT_TRUE(answer(session, "At what time did the release start or is expected to start?", "0:00\r"));
  // Refused with a beep: the box is drawn again, empty.
  ASSERT_TRUE(session.wait_until([&] { return session.text_at(15, 33, 9) == "         "; }))
      << session.screen_dump();
  session.send("12:00\r");

  ASSERT_TRUE(session.wait_for_text("ELEVATED RELEASE PLUME LOCATION DISPLAY")) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 57, 21), "Wind Speed:     4 mph");
  EXPECT_EQ(session.text_at(4, 57, 19), "Wind Direction: NNE");
  EXPECT_EQ(session.text_at(11, 3, 1), "T");  // class C
  EXPECT_EQ(session.text_at(16, 5, 33), "Time Release Started:       12:00");
  EXPECT_EQ(session.text_at(6, 1, 1), "╔");
  EXPECT_EQ(session.text_at(25, 1, 22), "1HELP   2ADVANC 3PRINT");
  const std::string shown = session.text_at(17, 65, 5);

  session.send(f2);
  session.send(f2);
  const std::string advanced = later_by(shown, 10);
  ASSERT_TRUE(session.wait_until([&] { return session.text_at(17, 65, 5) == advanced; }))
      << shown << " -> " << advanced << "\n"
      << session.screen_dump();
  session.send(f3);
  ASSERT_TRUE(session.wait_until([&] {
    return session.printed().find("Display Time:  " + advanced) != std::string::npos &&
           session.text_at(23, 15, 10) == "***  Press";
  })) << session.screen_dump();

  // Without delays the timer moves the display on once in every wait: here, for the second press.
  session.send(" ");
  const std::string last = later_by(shown, 15);
  ASSERT_TRUE(session.wait_until([&] { return session.text_at(17, 65, 5) == last; }))
      << session.screen_dump();
  session.send(" ");
  ASSERT_TRUE(answer(session, "' to recalculate, `", "s"));
  ASSERT_TRUE(session.wait_for_text("THANK YOU!")) << session.screen_dump();
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();

  // On paper after the result: the heading, the F3 copy and the final copy with its rule and form feed.
  const std::string printed = session.printed();
  const std::size_t heading = printed.find(
      "\x0e\x1br\x02"
      "ELEVATED RELEASE\r\n\r\n\r\n");
  ASSERT_NE(heading, std::string::npos);
  const std::size_t copy = printed.find("Display Time:  " + advanced, heading);
  const std::size_t final_copy = printed.find("Display Time:  " + last, copy);
  EXPECT_NE(copy, std::string::npos);
  EXPECT_NE(final_copy, std::string::npos);
  EXPECT_EQ(printed.substr(printed.size() - 47), "  \x0e" + std::string(39, '-') + "\r\n\x0c\r\n");
}

}  // namespace
}  // namespace zq::e2e
