// The terminal backend on terminals other than the usual one, through the
// start-up program: another locale, fewer colours, a termination signal, idling.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <fstream>
#include <thread>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// The start-up program with some of its environment changed.
PtySession zqstart_with(const std::string& settings, TerminalSize size = {}) {
  return PtySession("/bin/sh", {"-c", settings + " exec '" + zqstart + "'"}, size);
}

TEST(TerminalE2e, PlainLocaleDrawsBoxesWithTheLineSet) {
  PtySession session = zqstart_with("LANG=C LC_ALL=C");
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  // The emulator shows the terminal's line-drawing characters as their Unicode forms.
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(session.text_at(row, 1, 40), welcome_box[row - 1]) << row;
  session.send("é");  // no character in this locale: ignored, and no hold on the next keys
  answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", " ");
  EXPECT_TRUE(session.wait_for_text("Are these correct? (Y/N)")) << session.screen_dump();
}

TEST(TerminalE2e, EightColourTerminalShowsTheSameColours) {
  PtySession session = zqstart_with("TERM=xterm");
  go_to_title(session);
  EXPECT_EQ(session.colours_at(5, 24).foreground, ansi[pc_red]);
  EXPECT_EQ(session.colours_at(5, 38).foreground, ansi[pc_white]);
  EXPECT_EQ(session.colours_at(1, 3).foreground, ansi[pc_brown]);
  EXPECT_EQ(session.colours_at(1, 3).background, ansi[pc_blue]);
}

TEST(TerminalE2e, TerminationSignalEndsTheRunAndRestoresTheTerminal) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  kill(session.pid(), SIGTERM);
  EXPECT_EQ(session.wait_for_exit(), 128 + SIGTERM);
  EXPECT_FALSE(session.in_alternate_screen());
  EXPECT_TRUE(session.cursor_visible());
}

long processor_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 13; ++i) stat >> field;  // the name holds no spaces here
  long user = 0, system = 0;
  stat >> user >> system;
  return user + system;
}

TEST(TerminalE2e, WaitingForAKeyTakesNoProcessorTime) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("***  PRESS SPACE BAR TO CONTINUE  ***")) << session.screen_dump();
  long before = processor_ticks(session.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(processor_ticks(session.pid()) - before, sysconf(_SC_CLK_TCK) / 20);  // at most 5%
}

}  // namespace
}  // namespace zq::e2e
