// The harness itself, against a shell: what the tests of the programs rely on.
#include <gtest/gtest.h>

#include "pty_session.h"

namespace zq::e2e {
namespace {

std::vector<std::string> shell(const std::string& script) { return {"-c", script}; }

TEST(PtySessionTest, ReadsTextColoursAndExitCode) {
  // `read` holds the shell until the test has looked at the screen.
  PtySession session("/bin/sh",
                     shell("printf 'plain \\033[31;44mred on blue\\033[0m ┌─┐\\n'; read line; exit 3"));
  ASSERT_TRUE(session.wait_for_text("red on blue")) << session.screen_dump();
  // The text fills 21 cells; the other four were never written and read as spaces.
  EXPECT_EQ(session.text_at(1, 1, 25), "plain red on blue ┌─┐    ");
  CellColours red = session.colours_at(1, 7);
  // SGR 31 and 44 are palette entries 1 and 4. Column 7 is the first red letter, after the six
  // cells of "plain ".
  EXPECT_EQ(red.foreground, 1);
  EXPECT_EQ(red.background, 4);
  EXPECT_EQ(session.colours_at(1, 1).foreground, std::nullopt);
  // The terminal turns the carriage return into the newline that `read` waits for.
  session.send("\r");
  EXPECT_EQ(session.wait_for_exit(), 3);
}

TEST(PtySessionTest, RunsInACopyOfTheRunDirectoryWithItsOwnSettings) {
  PtySession session("/bin/sh", shell("ls; echo \"$TERM $ZEPHRAX_TIME_SCALE\"; sleep 5"));
  ASSERT_TRUE(session.wait_for_text("xterm-256color 0")) << session.screen_dump();
  EXPECT_TRUE(session.screen_contains("DRIVE.ZQX"));
  EXPECT_TRUE(std::filesystem::exists(session.work_directory() / "DRIVE.ZQX"));
  PtySession timed("/bin/sh", shell("echo \"scale $ZEPHRAX_TIME_SCALE\"; sleep 5"), {}, {}, 0.5);
  EXPECT_TRUE(timed.wait_for_text("scale 0.5")) << timed.screen_dump();
}

TEST(PtySessionTest, ResizeReachesTheProgram) {
  // The shell runs a trap only between commands, so short sleeps let it answer the resize quickly.
  PtySession session("/bin/sh", shell("trap 'stty size' WINCH; echo ready; while :; do sleep 0.05; done"),
                     TerminalSize{30, 100});
  ASSERT_TRUE(session.wait_for_text("ready"));
  session.resize({24, 80});
  EXPECT_TRUE(session.wait_for_text("24 80")) << session.screen_dump();
}

TEST(PtySessionTest, KillsAHangingProgramWhenDestroyed) {
  auto started = std::chrono::steady_clock::now();
  {
    // With HUP and TERM ignored, only SIGKILL can end the loop.
    PtySession session("/bin/sh", shell("trap '' HUP TERM; echo ready; while :; do sleep 1; done"));
    ASSERT_TRUE(session.wait_for_text("ready"));
    // A timeout leaves the program running, so the destructor has to end it.
    EXPECT_EQ(session.wait_for_exit(milliseconds(100)), std::nullopt);
  }
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

}  // namespace
}  // namespace zq::e2e
