// Bad keys at every question of an assessment and bad lines at a number prompt, on a
// real terminal: an escape sequence, a function key the system does not use, a
// control byte or a byte that is not UTF-8 is never an answer, nor is any piece of a
// sequence; nothing of them is echoed raw; a refused line stores nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// Keys that answer no question; each holds a byte that would answer one if it were taken alone.
const std::vector<std::string_view> bad_keys = {
    "\x1b[2J",  // clear screen: "2" chooses at menus
    "\x1b[D",
    "\x1b[A",            // cursor left and up: stability classes D and A
    "\x1b[1;5A",         // Ctrl and cursor up
    "\x1b]0;title\x07",  // a window title: "0" chooses correction item 0
    "\x1bP1$r\x1b\\",    // a device control string, "1" inside
    "\x1b[24~",          // F12
    "\x01",
    "\x0b",
    "\x1f",  // control bytes
    "\xff",
    "\xfe\xfe",  // not UTF-8
};

// Raw pieces of the sequences above, none of which may reach the screen.
const std::vector<std::string_view> raw_pieces = {"[2J", "[1;5A", "title", "$r", "[24~"};

void expect_no_raw_pieces(const PtySession& session) {
  for (std::string_view piece : raw_pieces)
    EXPECT_FALSE(session.screen_contains(piece)) << "\"" << piece << "\" echoed\n" << session.screen_dump();
}

// A first assessment and a recalculation up to the wind-speed correction.
std::vector<Step> questions() {
  std::vector<Step> steps = first_assessment_steps("2", "n");
  steps.insert(steps.end(), {
                                {"' to recalculate, `", "r", true},  // every key but R stops
                                {"CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", "2"},
                                {"IS THE DATA LISTED ABOVE CORRECT? (Y/N)", "n"},
                                {"Enter the number corresponding to the data to be corrected.", "2"},
                            });
  return steps;
}
constexpr std::string_view wind_prompt = "MPH AT 20 M ?";

// Walks the questions, trying every bad key at each that refuses them.
void answer_all_questions_through_bad_keys(PtySession& session) {
  for (const Step& question : questions()) {
    ASSERT_TRUE(session.wait_for_text(question.prompt)) << "waiting for \"" << question.prompt << "\"\n"
                                                        << session.screen_dump();
    if (!question.any_key_answers)
      for (std::string_view key : bad_keys) {
        session.send(key);
        session.settle();
        ASSERT_TRUE(session.screen_contains(question.prompt))
            << "the key \"" << key << "\" answered \"" << question.prompt << "\"\n"
            << session.screen_dump();
        expect_no_raw_pieces(session);
      }
    session.send(question.keys);
  }
  ASSERT_TRUE(session.wait_for_text(wind_prompt)) << session.screen_dump();
}

TEST(BadInputE2e, NoBadKeyAnswersAnyQuestion) {
  PtySession session(zqstart);
  answer_all_questions_through_bad_keys(session);
}

// The text typed after the prompt, as echoed.
std::string typed_after_prompt(const PtySession& session) {
  for (int row = 1; row <= 25; ++row) {
    const std::string text = session.row_text(row);
    const std::size_t at = text.find(wind_prompt);
    if (at == std::string::npos) continue;
    std::string typed = text.substr(at + wind_prompt.size());
    typed.erase(0, typed.find_first_not_of(' '));
    typed.erase(typed.find_last_not_of(" │") + 1);
    return typed;
  }
  return "(no prompt)";
}

TEST(BadInputE2e, AWindSpeedLineIsRefusedOrReadWithoutThePiecesOfASequence) {
  const struct {
    std::string_view typed;
    std::string_view echoed;
    std::string_view stored;  // the wind speed the summary shows, empty when refused
  } lines[] = {
      {"abc", "abc", ""},
      {"12a", "12a", ""},
      {"1,5", "1,5", ""},
      {"-5", "-5", ""},
      {"0", "0", ""},
      {"1e-45", "1e-45", ""},  // above 0, but no speed in m/s as a single
      {"1e-40", "1e-40", ""},
      {"4E38", "4E38", ""},
      {"NaN", "NaN", ""},
      {"inf", "inf", ""},
      {"\xff\xfe", "", ""},
      {"\x1b[2J7", "7", "7"},
      {"\x1b]0;12\x07"
       "5",
       "5", "5"},
      {"\x1b[D9", "9", "9"},
      {"\x01"
       "6",
       "6", "6"},
      {"1\x7f"
       "8",
       "8", "8"},
  };
  PtySession session(zqstart);
  ASSERT_NO_FATAL_FAILURE(answer_all_questions_through_bad_keys(session));
  for (const auto& line : lines) {
    SCOPED_TRACE(line.typed);
    session.send(line.typed);
    session.settle();
    EXPECT_EQ(typed_after_prompt(session), line.echoed) << session.screen_dump();
    expect_no_raw_pieces(session);
    session.send("\r");
    if (line.stored.empty()) {
      session.settle();
      ASSERT_TRUE(session.screen_contains(wind_prompt)) << "the line was taken\n" << session.screen_dump();
      EXPECT_EQ(typed_after_prompt(session), "") << session.screen_dump();
      continue;
    }
    ASSERT_TRUE(session.wait_for_text("IS THE DATA LISTED ABOVE CORRECT? (Y/N)")) << session.screen_dump();
    EXPECT_TRUE(
        session.screen_contains("Wind Speed at 20 M level:         " + std::string(line.stored) + " "))
        << session.screen_dump();
    session.send("n");
    ASSERT_TRUE(answer(session, "Enter the number corresponding to the data to be corrected.", "2"));
    ASSERT_TRUE(session.wait_for_text(wind_prompt)) << session.screen_dump();
  }
}

}  // namespace
}  // namespace zq::e2e
