// The start-up program on a real terminal: its dialogue, colours and the
// terminal backend's handling of size, border and interruption.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>

#include "start_dialogue.h"
#include "testing/file_contents.h"

namespace zq::e2e {
namespace {

// The libraries the running process has mapped, one path a line.
std::string mapped_files(pid_t pid) {
  return testing::file_contents("/proc/" + std::to_string(pid) + "/maps");
}

// The ALSA library is loaded by a run that asks for the sound card, and by no other.
TEST(StartE2e, TheSoundLibraryIsLoadedOnlyWhenTheSoundCardIsAskedFor) {
  for (const char* sound : {"", "silent", "alsa"}) {
    SCOPED_TRACE(sound);
    ::setenv("ZEPHRAX_SOUND", sound, 1);
    PtySession session(zqstart);
    ::unsetenv("ZEPHRAX_SOUND");
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
    const bool loaded = mapped_files(session.pid()).find("libasound") != std::string::npos;
    // Where the machine has the library (a build with ALSA's headers has it).
    static const bool there = dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL) != nullptr;
    EXPECT_EQ(loaded, std::string(sound) == "alsa" && there);
  }
}

TEST(StartE2e, WelcomeBoxOnTheFirstRows) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(session.text_at(row, 1, 40), welcome_box[row - 1]) << row;
  EXPECT_EQ(session.text_at(8, 1, 37), "***  PRESS SPACE BAR TO CONTINUE  ***");
  EXPECT_EQ(session.colours_at(2, 6).foreground, ansi[pc_cyan]);  // cyan on black from the start
  EXPECT_EQ(session.text_at(25, 1, 7), "1HELP  ");
}

TEST(StartE2e, DialogueToTheColourTitle) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session));
  EXPECT_EQ(session.text_at(1, 3, 77), std::string(77, '*'));
  EXPECT_EQ(session.text_at(3, 24, 40), "┌──────────────────────────────────────┐");
  EXPECT_EQ(session.text_at(5, 38, 11), "` ZEPHRAX '");
  EXPECT_EQ(session.text_at(7, 24, 40), "│      TOXIC CHEMICAL ATMOSPHERIC      │");
  EXPECT_EQ(session.text_at(16, 3, 19), "**    │    4.0    │");
  EXPECT_EQ(session.text_at(23, 32, 26), "Press any key to continue.");

  struct Expected {
    int row, column, foreground, background;
  };
  constexpr int no_foreground = -1;  // a blank shows only its background
  const Expected cases[] = {
      {1, 3, pc_brown, pc_blue},                                     // asterisks
      {3, 24, pc_red, pc_blue},                                      // box line
      {5, 24, pc_red, pc_blue},                                      // the name's side bars
      {5, 63, pc_red, pc_blue},         {5, 38, pc_white, pc_blue},  // the name
      {5, 48, pc_white, pc_blue},       {12, 63, pc_red, pc_blue},   {7, 24, pc_red, pc_blue},
      {9, 63, pc_red, pc_blue},         {15, 13, pc_brown, pc_blue},  // version box
      {23, 40, pc_white, pc_blue},                                    // the prompt
      {24, 40, no_foreground, pc_blue},                               // cleared on blue
  };
  for (const Expected& c : cases) {
    CellColours colours = session.colours_at(c.row, c.column);
    if (c.foreground != no_foreground) {
      EXPECT_EQ(colours.foreground, ansi[c.foreground]) << c.row << "," << c.column;
    }
    EXPECT_EQ(colours.background, ansi[c.background]) << c.row << "," << c.column;
  }
}

TEST(StartE2e, MonochromeTitle) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session, "1"));
  EXPECT_EQ(session.text_at(5, 24, 40), "│             ` ZEPHRAX '              │");
  EXPECT_EQ(session.text_at(18, 3, 19), "**    └───────────┘");
  EXPECT_EQ(session.colours_at(1, 3).background, ansi[pc_black]);
}

TEST(StartE2e, LargerTerminalCentresTheScreenInTheBorderColour) {
  const TerminalSize size{30, 100};
  const Origin at = origin_of(size);
  PtySession session(zqstart, {}, size);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  EXPECT_EQ(session.text_at(at.row + 2, at.column + 1, 40), welcome_box[1]);
  ASSERT_TRUE(go_to_title(session));
  EXPECT_EQ(session.text_at(at.row + 5, at.column + 38, 11), "` ZEPHRAX '");
  // Every side of the surround, corners included, is green; the screen itself is blue.
  const std::pair<int, int> surround[] = {
      {1, 1},       {1, 100},          {30, 1},         {30, 100},
      {at.row, 50}, {at.row + 26, 50}, {15, at.column}, {15, at.column + 81}};
  for (auto [row, column] : surround)
    EXPECT_EQ(session.colours_at(row, column).background, ansi[pc_green]) << row << "," << column;
  EXPECT_EQ(session.colours_at(at.row + 1, at.column + 1).background, ansi[pc_blue]);
  EXPECT_EQ(session.colours_at(at.row + 25, at.column + 80).background, ansi[pc_white]);  // F10's label
}

TEST(StartE2e, TooSmallTerminalAsksToBeEnlargedUntilResized) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  session.resize({24, 80});
  ASSERT_TRUE(session.wait_for_text("needs a terminal of at least 80 x 25")) << session.screen_dump();
  EXPECT_FALSE(session.screen_contains("W E L C O M E"));
  session.resize({25, 79});
  session.settle();
  EXPECT_TRUE(session.screen_contains("ZEPHRAX needs a terminal")) << session.screen_dump();
  session.resize({25, 80});
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  EXPECT_FALSE(session.screen_contains("needs a terminal"));
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(session.text_at(row, 1, 40), welcome_box[row - 1]) << row;
  // The dialogue goes on where it was.
  ASSERT_TRUE(answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", " "));
  EXPECT_TRUE(session.wait_for_text("Are these correct? (Y/N)")) << session.screen_dump();
}

TEST(StartE2e, CtrlCEndsTheRunAndRestoresTheTerminal) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  EXPECT_TRUE(session.in_alternate_screen());
  session.send("\x03");
  EXPECT_EQ(session.wait_for_exit(), 130);
  EXPECT_FALSE(session.in_alternate_screen());
  EXPECT_TRUE(session.cursor_visible());
}

TEST(StartE2e, ClosedTerminalEndsTheRun) {
  PtySession session(zqstart);
  ASSERT_TRUE(answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", " "));
  ASSERT_TRUE(session.wait_for_text("Are these correct? (Y/N)")) << session.screen_dump();
  session.hang_up();
  EXPECT_EQ(session.wait_for_exit(), 1);
}

}  // namespace
// A walk stops at the first prompt that does not come and names it, so a test fails there and
// does not wait again at every later prompt.
TEST(StartE2e, AWalkFailsAtItsFirstMissingPromptAndNamesIt) {
  PtySession session(zqstart);
  std::vector<Step> steps = start_up_steps();
  steps.insert(steps.begin() + 1, Step{"NO SUCH PROMPT", " "});
  const auto start = std::chrono::steady_clock::now();
  const ::testing::AssertionResult walked = walk(session, steps);
  EXPECT_FALSE(walked);
  EXPECT_NE(std::string(walked.message()).find("waiting for \"NO SUCH PROMPT\""), std::string::npos);
  EXPECT_LT(std::chrono::steady_clock::now() - start, 2 * default_timeout);  // one wait, not one per step
}

}  // namespace zq::e2e
