#include "dialogue/questions.h"

#include <gtest/gtest.h>

#include "dialogue/box.h"
#include "screen/colours.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

constexpr KeyQuestion menu{{20, 10, "CHOICE ?"},
                           "12",
                           {11, 13, "INCORRECT INPUT,", 1600, 17, pc::grey, {12, 16, "TRY AGAIN", 10}},
                           pc::brown};

TEST(KeyQuestion, OtherKeysAreRefusedUntilAnAcceptedOne) {
  Harness h;
  h.keys.press('3').press(key_f2).press(key_enter).press('2');
  EXPECT_EQ(ask_key(h.console, menu), '2');
  EXPECT_EQ(h.keys.beeps(), 3);
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(11, 13, 16) == "INCORRECT INPUT," && s.text_at(12, 16, 9) == "TRY AGAIN";
  }));
  EXPECT_EQ(h.text_at(11, 13, 17), std::string(17, ' '));
  EXPECT_EQ(h.text_at(12, 16, 10), std::string(10, ' '));
  EXPECT_EQ(h.text_at(20, 10, 8), "CHOICE ?");
}

TEST(KeyQuestion, TheColourStyleShowsTheMessageInItsColourAndReadsInTheAnswerColour) {
  Harness h;
  h.console.set_colour(pc::yellow);
  h.keys.press('x').press('1');
  EXPECT_EQ(ask_key(h.console, Style::colour, menu), '1');
  EXPECT_TRUE(h.keys.ever_showed(
      [](const Screen& s) { return s.text_at(11, 13, 3) == "INC" && s.at(11, 13).foreground == pc::grey; }));
  EXPECT_EQ(h.cell(11, 13).foreground, pc::brown);  // blanked in the answer colour
  EXPECT_EQ(h.console.screen().foreground, pc::brown);
}

TEST(NumberQuestion, ARefusedAnswerIsBlankedAndAskedAgain) {
  static constexpr PlacedText lines[] = {{9, 16, "How fast?"}};
  constexpr NumberQuestion below{
      lines, 12, 20, " MPH ", true, refusal_of_message(17, 24, range_message, 1434), 77};
  Harness h;
  clear_and_frame(h.console);
  h.keys.type("123456").enter().type("5").enter();
  EXPECT_EQ(ask_number(h.console, below, [](float x) { return x < 100; }), 5.0f);
  EXPECT_TRUE(h.keys.ever_showed([](const Screen& s) {
    return s.text_at(17, 24, 35) == range_message && s.text_at(12, 27, 6) == "123456";
  }));
  EXPECT_EQ(h.text_at(9, 16, 9), "How fast?");
  EXPECT_EQ(h.text_at(12, 20, 12), " MPH ? 5    ");
  EXPECT_EQ(h.text_at(12, 78, 1), "│");
  EXPECT_EQ(h.text_at(17, 24, 35), std::string(35, ' '));

  // A message on the answer's row stands alone where the answer was.
  constexpr NumberQuestion in_place{{}, 16, 28, " ", false, {16, 29, "MUST BE ABOVE ZERO", 7043, 52}, 80};
  Harness p;
  p.keys.type("-12345678901234567890").enter().type("17").enter();
  EXPECT_EQ(ask_number(p.console, in_place, [](float x) { return x > 0; }), 17.0f);
  EXPECT_TRUE(p.keys.ever_showed(16, 28, " MUST BE ABOVE ZERO   "));
  EXPECT_EQ(p.text_at(16, 28, 5), " 17  ");
}

}  // namespace
}  // namespace zq
