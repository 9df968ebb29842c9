// The help program on a real terminal: called by F1, paged through, and left for its caller.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "start_dialogue.h"
#include "testing/file_contents.h"

namespace zq::e2e {
namespace {

constexpr std::string_view f1 = "\x1bOP";
constexpr std::string_view help_menu = "* * *   H E L P   M E N U   * * *";

TEST(GuideE2e, HelpFromTheMeteorologySummaryReturnsToItWithoutTheIntroduction) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session, "2", "y"));
  session.send(" ");
  ASSERT_TRUE(answer(session, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "));
  ASSERT_TRUE(answer(session, "** DEFAULT VALUES **", f1));

  ASSERT_TRUE(answer(session, help_menu, "2"));
  ASSERT_TRUE(session.wait_for_text("* * *   UNDERSTANDING METEOROLOGY   * * *")) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 20, 41), "* * *   UNDERSTANDING METEOROLOGY   * * *");
  EXPECT_EQ(session.text_at(21, 25, 32), "PRESS THE SPACE BAR TO CONTINUE.");
  EXPECT_EQ(session.text_at(1, 1, 2), "┌─");
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("* *   UNDERSTANDING METEOROLOGY (Cont'd)  * *"))
      << session.screen_dump();
  EXPECT_EQ(session.text_at(21, 18, 47), "PRESS THE SPACE BAR TO RETURN TO THE HELP MENU.");
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text(help_menu)) << session.screen_dump();
  EXPECT_EQ(session.colours_at(3, 23).background, ansi[pc_blue]);

  // Back in the meteorology program, straight at its summary: the introduction would wait for a key.
  session.send(" ");
  ASSERT_TRUE(session.wait_for_text("** DEFAULT VALUES **")) << session.screen_dump();
  EXPECT_FALSE(session.screen_contains("THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT."));
  EXPECT_TRUE(session.screen_contains("IS THE DATA LISTED ABOVE CORRECT?"));
}

uint32_t little_endian_32(const std::string& bytes, std::size_t at) {
  uint32_t v = 0;
  for (int i = 3; i >= 0; --i) v = v << 8 | static_cast<uint8_t>(bytes[at + i]);
  return v;
}

// The demonstration runs to its end and back to the menu; its sweeps land in the sound file. At a
// twentieth of its speed it lasts some seven seconds, and its title stays up for five of them.
TEST(GuideE2e, TheDemonstrationRunsThroughWithItsSoundsInASoundFile) {
  const testing::TemporaryDirectory directory{"zephrax-e2e-wav"};
  const std::filesystem::path wav = directory / "demonstration.wav";
  ::setenv("ZEPHRAX_SOUND", ("wav:" + wav.string()).c_str(), 1);
  {
    PtySession session(zqstart, {}, {}, {}, 0.05);
    ::unsetenv("ZEPHRAX_SOUND");
    ASSERT_TRUE(go_to_title(session, "2", "n"));
    session.send(std::string(f1));
    ASSERT_TRUE(answer(session, help_menu, "7"));
    ASSERT_TRUE(
        session.wait_for_text("A CHEMICAL PROCESSING PLANT ACCIDENT SEQUENCE", std::chrono::seconds(20)))
        << session.screen_dump();
    ASSERT_TRUE(session.wait_for_text(help_menu, std::chrono::seconds(20))) << session.screen_dump();
    session.send(" ");  // back to the start-up, which called for help
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  }
  const std::string bytes = testing::file_contents(wav);
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(little_endian_32(bytes, 40), bytes.size() - 44);
  // At least the siren's 288 and the hiss's 255 tones of about 10 ms, 16-bit samples at 44100 a second.
  EXPECT_GE(bytes.size() - 44, (288u + 255u) * 440u * 2u);
}

}  // namespace
}  // namespace zq::e2e
