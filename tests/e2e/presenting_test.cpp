// What reaches the terminal and when: an animation sends no more frames than a display shows and
// keeps its length; what a program wrote is on the terminal while a stalled printer holds it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "printer_pipe.h"
#include "start_dialogue.h"

namespace zq::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// The inputs box: 732 rounds of three 1-ms frames, each changing the marks at row 17.
TEST(PresentingE2e, AnAnimationKeepsItsLengthAndSendsAtMostAFrameADisplayFrame) {
  PtySession session(zqstart, {}, {}, {}, 1.0);
  std::vector<Step> to_the_printer_question = start_up_steps("2", "n");
  to_the_printer_question.resize(4);
  ASSERT_TRUE(walk(session, to_the_printer_question));
  ASSERT_TRUE(session.wait_for_text("CHOICE (Y/N) ?")) << session.screen_dump();
  session.count_writes_at(17, 48);
  const auto start = Clock::now();
  session.send("n");
  double length = -1;
  ASSERT_TRUE(session.wait_until([&] {
    if (length < 0 && session.screen_contains("*** PRESS SPACE BAR TO CONTINUE. ***"))
      length = std::chrono::duration<double>(Clock::now() - start).count();
    return length >= 0;
  })) << session.screen_dump();
  const double nominal = 2196e-3;
  EXPECT_GE(length, nominal);
  EXPECT_LT(length, nominal * 1.15);  // room for a loaded machine; the deadlines do not drift
  // Every frame reaching the terminal would change the mark 2196 times.
  EXPECT_GE(session.writes_counted(), 10);
  EXPECT_LE(session.writes_counted(), length * 60 + 3);
}

// From start-up with a printer through the default meteorology to the method menu, the printer
// taking every byte.
void to_the_method_menu(PtySession& session) { ASSERT_TRUE(go_to_method_menu(session, "2", "y")); }

void to_a_result(PtySession& session) {
  ASSERT_NO_FATAL_FAILURE(to_the_method_menu(session));
  ASSERT_TRUE(answer(session, "1.  Design Basis Accidents", "1"));
  ASSERT_TRUE(answer(session, "1.  AHF Transfer Break", "1"));
  ASSERT_TRUE(answer(session, "AHF TRANSFER BREAK (ELEVATED RELEASE)", " "));
  ASSERT_TRUE(session.wait_for_text("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"));
}

// A program that has written a screen and starts printing to a printer that takes nothing: until
// the printer's timeout, the terminal shows the screen as written, not the one before.
TEST(PresentingE2e, WhatWasWrittenIsOnTheTerminalWhileAStalledPrinterHoldsAReport) {
  struct Case {
    const char* program;
    std::function<void(PtySession&)> walk;  // up to the key that prints
    std::string key;
    std::function<bool(const PtySession&)> shown;
  };
  const Case cases[] = {
      {"ZQMETEO",
       [](PtySession& s) {
         ASSERT_TRUE(go_to_title(s, "2", "y"));
         s.send(" ");
         ASSERT_TRUE(answer(s, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "));
         ASSERT_TRUE(s.wait_for_text("** DEFAULT VALUES **"));
       },
       "y", [](const PtySession& s) { return s.screen_contains("** DEFAULT VALUES **"); }},
      {"ZQPROJ", to_a_result, " ",
       [](const PtySession& s) {
         return s.screen_contains("OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE") &&
                s.text_at(23, 24, 35) == std::string(35, ' ');
       }},
      {"ZQFIELD",
       [](PtySession& s) {
         ASSERT_NO_FATAL_FAILURE(to_the_method_menu(s));
         ASSERT_TRUE(answer(s, "4.  Field Sampling", "4"));
         ASSERT_TRUE(answer(s, "Do you have Field Sampling Team data?", "y"));
         ASSERT_TRUE(answer(s, "TYPE  ?", "1"));
         ASSERT_TRUE(answer(s, "Choose one of the following Offsite Monitoring methods.", "1"));
         ASSERT_TRUE(answer(s, "PPM ?", "10\r"));
         ASSERT_TRUE(answer(s, "DISTANCE ?", "1\r"));
         ASSERT_TRUE(answer(s, "Is the duration of the release known?", "n"));
         ASSERT_TRUE(answer(s, "INPUT TYPE ?", "2\r"));
         ASSERT_TRUE(s.wait_for_text("***  PRESS ANY KEY TO CONTINUE  ***"));
       },
       " ",
       [](const PtySession& s) {
         return s.screen_contains("FIELD SAMPLING ANALYSIS DATA") &&
                s.text_at(23, 23, 35) == std::string(35, ' ');
       }},
      {"ZQCROSS",
       [](PtySession& s) {
         ASSERT_NO_FATAL_FAILURE(to_a_result(s));
         s.send(" ");
         ASSERT_TRUE(answer(s, "Do you want to calculate off-centerline dose rates?", "y"));
         ASSERT_TRUE(answer(s, "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.", " "));
         ASSERT_TRUE(s.wait_for_text("***  PRESS ANY KEY TO CONTINUE  ***"));
       },
       " ",
       [](const PtySession& s) {
         return s.screen_contains("OFF-CENTERLINE") && !s.screen_contains("PRESS ANY KEY");
       }},
      {"ZQTRACK",
       [](PtySession& s) {
         ASSERT_NO_FATAL_FAILURE(to_a_result(s));
         s.send(" ");
         ASSERT_TRUE(answer(s, "Do you want to calculate off-centerline dose rates?", "n"));
         ASSERT_TRUE(answer(s, "Do you want to display plume location and travel?", "y"));
         ASSERT_TRUE(answer(s, "THIS PROGRAM INDICATES PLUME LOCATION AND TRAVEL.", " "));
         ASSERT_TRUE(s.wait_for_text("At what time did the release start or is expected to start?"));
       },
       "12:00\r",
       [](const PtySession& s) {
         return s.screen_contains("ELEVATED RELEASE PLUME LOCATION DISPLAY") &&
                s.screen_contains("Time Release Started:") && !s.screen_contains("At what time");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    PtySession session(zqstart);
    PrinterPipe printer(session.printer_file());  // nothing printed yet: the pipe takes the file's place
    c.walk(session);
    if (::testing::Test::HasFatalFailure()) return;
    printer.stall();
    const auto stalled = Clock::now();
    session.send(c.key);
    EXPECT_TRUE(session.wait_until([&] { return c.shown(session); }, std::chrono::milliseconds(3000)))
        << session.screen_dump();
    EXPECT_LT(Clock::now() - stalled, std::chrono::seconds(5));  // seen within the stall, not after it
    EXPECT_FALSE(session.screen_contains("PRINTER")) << session.screen_dump();
  }
}

// ZQCROSS says to wait before it calculates the grid.
TEST(PresentingE2e, TheCrosswindProgramsPleaseWaitReachesTheTerminal) {
  PtySession session(zqstart);
  ASSERT_NO_FATAL_FAILURE(to_a_result(session));
  session.send(" ");
  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "y"));
  ASSERT_TRUE(answer(session, "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS.", ""));
  session.count_writes_at(9, 22);
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("***  PRESS ANY KEY TO CONTINUE  ***")) << session.screen_dump();
  // The quote mark that opens "`PLEASE WAIT WHILE CALCULATING VALUES.'" was written, then the grid.
  EXPECT_GE(session.writes_counted(), 2);
}

}  // namespace
}  // namespace zq::e2e
