/*
 * Runs the whole projection program on scripted keys, from an elevated result with default values
 * through the two follow-up questions to the recalculate-or-stop screen and the closing. Each test
 * first calls after_a_result, which prepares the record and queues the key that leaves the result;
 * the keys typed next therefore answer the questions. The checks read the run's outcome, the
 * record it leaves and the screens it showed.
 */
#include "projection/projection_program.h"
#include "projection/result_screens.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "projection/projection_program.h"
#include "testing/harness.h"
#include "testing/records.h"

namespace zq::projection {
namespace {

using testing::Ending;
using testing::Harness;

constexpr std::string_view off_centerline = "Do you want to calculate off-centerline dose rates?";
constexpr std::string_view plume = "Do you want to display plume location and travel?";

// At a plain elevated result with the default values, the result's key already pressed.
void after_a_result(Harness& h) {
  testing::projected_result(h.record, ReleaseLevel::elevated, TitleVariant::default_values);
  h.keys.press(' ');
}

TEST(AfterResult, YesHandsOverToTheFollowUpDisplay) {
  struct Case {
    std::string_view answers;
    ProgramId next;
  };
  // A leading n refuses the first question, so the y after it answers the plume question and leads
  // to track. Both letter cases must work.
  for (const Case& c : {Case{"y", ProgramId::crosswind}, Case{"Y", ProgramId::crosswind},
                        Case{"ny", ProgramId::track}, Case{"NY", ProgramId::track}}) {
    SCOPED_TRACE(c.answers);
    Harness h;
    after_a_result(h);
    // Starts from "Y", so that the "N" checked below can only come from the run.
    h.record.help_return_flag = "Y";
    h.keys.type(c.answers);
    const auto outcome = h.run<ProjectionProgram>();
    EXPECT_EQ(outcome.ending, Ending::hand_over);
    EXPECT_EQ(outcome.next, c.next);
    EXPECT_EQ(h.record.help_return_flag, "N");
  }
}

TEST(AfterResult, QuestionsAndTheirRefusal) {
  Harness h;
  after_a_result(h);
  h.keys.type("x");
  h.run<ProjectionProgram>();
  EXPECT_EQ(h.text_at(11, 14, 51), off_centerline);
  EXPECT_EQ(h.text_at(13, 17, 27), "                    (Y/N) ?");
  EXPECT_EQ(h.text_at(2, 2, 1), "┌");
  // The message is gone by the end, so it is looked for among the screens shown during the run;
  // the 27 blanks checked next prove it was wiped.
  EXPECT_TRUE(h.keys.ever_showed(15, 27, "INCORRECT INPUT, TRY AGAIN"));
  EXPECT_EQ(h.text_at(15, 27, 27), std::string(27, ' '));
  EXPECT_EQ(h.keys.beeps(), 1);

  // A new harness, so that the message found below belongs to the second question and not to the
  // first.
  Harness second;
  after_a_result(second);
  second.keys.type("n?");
  second.run<ProjectionProgram>();
  EXPECT_EQ(second.text_at(11, 15, 49), plume);
  EXPECT_TRUE(second.keys.ever_showed(15, 27, "INCORRECT INPUT, TRY AGAIN"));
}

TEST(AfterResult, RecalculateHandsBackToTheMeteorology) {
  for (Key r : {'R', 'r'}) {
    Harness h;
    after_a_result(h);
    h.keys.press('N').press('n').press(r);
    const auto outcome = h.run<ProjectionProgram>();
    EXPECT_EQ(outcome.ending, Ending::hand_over);
    EXPECT_EQ(outcome.next, ProgramId::meteo);
    // The flag tells the two endings apart: "2" after recalculating, "1" after stopping.
    EXPECT_EQ(h.record.pass_flag, "2");
  }
}

TEST(AfterResult, RecalculateOrStopScreenInBothStyles) {
  Harness plain;
  after_a_result(plain);
  plain.keys.type("nn");
  plain.run<ProjectionProgram>();
  EXPECT_EQ(plain.text_at(12, 23, 38), "Press `R' to recalculate, `S' to stop.");

  Harness colour;
  after_a_result(colour);
  colour.record.monitor_flag = "GOOD";
  colour.keys.type("nn");
  colour.run<ProjectionProgram>();
  EXPECT_EQ(colour.text_at(12, 23, 38), "Press `R' to recalculate, `S' to stop.");
  // The text starts at column 23, so R is at column 30 and S at 50. These key letters are white
  // (7); their quotes and the other sampled columns are brown (6).
  const std::pair<int, int> colours[] = {{23, 6}, {29, 6}, {30, 7}, {31, 6},
                                         {49, 6}, {50, 7}, {51, 6}, {60, 6}};
  for (auto [column, expected] : colours) EXPECT_EQ(colour.cell(12, column).foreground, expected) << column;
}

TEST(AfterResult, AnyOtherKeyStopsWithTheClosingTwinkle) {
  for (Key key : {Key{'S'}, Key{'s'}, key_enter, key_space, Key{'x'}}) {
    for (bool colour : {false, true}) {
      SCOPED_TRACE(::testing::Message() << key << (colour ? " colour" : " plain"));
      Harness h;
      after_a_result(h);
      if (colour) h.record.monitor_flag = "GOOD";
      h.keys.type("nn").press(key);
      const SteadyTime before = h.keys.now();
      EXPECT_EQ(h.run<ProjectionProgram>().ending, Ending::program_ended);
      // 630 rounds of four 1-ms frames, all drawn (the run's only pauses); the terminal is
      // shown at most one each 1/60 s.
      EXPECT_NEAR(std::chrono::duration<double>(h.keys.now() - before).count(), 2520 * 1e-3, 1e-3);
      const auto& screens = h.keys.screens();
      // Both phases of the pattern count as a twinkle.
      const auto twinkles = std::ranges::count_if(screens, [](const Screen& s) {
        const std::string line = s.text_at(16, 35, 10);
        return line == "*-*-*-*-*-" || line == "-*-*-*-*-*";
      });
      EXPECT_GE(twinkles, 2);
      // 2520 ms at one screen each 16.667 ms make about 151, and one more is allowed for the
      // start: at most 152.
      EXPECT_LE(twinkles, 2520 / 16.667 + 1);
      const Screen& closing = screens[screens.size() - 2];  // then the cleared screen, the run's last
      EXPECT_EQ(closing.text_at(10, 15, 54), "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER.");
      EXPECT_EQ(closing.text_at(15, 35, 10), "THANK YOU!");
      EXPECT_EQ(closing.text_at(2, 2, 1), "┌");
      if (colour) {
        EXPECT_EQ(closing.at(10, 15).foreground, 7);
        EXPECT_EQ(closing.at(15, 35).foreground, 3);
        EXPECT_EQ(closing.at(16, 35).foreground, 3);
      }
      for (int row = 1; row <= 24; ++row) EXPECT_EQ(h.row(row), std::string(80, ' ')) << row;
      EXPECT_EQ(h.record.pass_flag, "1");
    }
  }
}

}  // namespace
}  // namespace zq::projection
