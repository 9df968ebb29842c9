/*
 * Checks typed texts against the reading expected of them, as a single and as a 16-bit integer.
 * Each row gives the text, the problem and the value, and both results are compared, so a refused
 * text must also leave the value at 0. A failure prints the text in quotes, which makes blanks and
 * the empty text visible.
 */
#include "text/number_reading.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace zq {
namespace {

constexpr auto none = NumberProblem::none;
constexpr auto not_a_number = NumberProblem::not_a_number;
constexpr auto out_of_range = NumberProblem::out_of_range;

// The long exponent of 1E999999999999 saturates at 100000 while it is parsed and is then out of
// range. 0E999 is 0 because digits that are all zero return before the exponent is used.
TEST(NumberReading, SingleTexts) {
  const struct {
    std::string_view text;
    NumberProblem problem;
    float value;
  } cases[] = {
      {"62", none, 62},
      {"  22.5  ", none, 22.5f},
      {"+4", none, 4},
      {"-3.5", none, -3.5f},
      {".5", none, 0.5f},
      {"5.", none, 5},
      {"007", none, 7},
      {"1E3", none, 1000},
      {"2.5e-2", none, 0.025f},
      {"1.5D+2", none, 150},
      {"1d2", none, 100},
      {"0.447", none, 0.447f},
      {"3.4E38", none, 3.4e38f},
      {"1E-60", none, 0},  // too small for a single: zero
      {"0E999", none, 0},
      {"4E38", out_of_range, 0},
      {"-1E39", out_of_range, 0},
      {"1E999999999999", out_of_range, 0},
      {"", not_a_number, 0},
      {"   ", not_a_number, 0},
      {".", not_a_number, 0},
      {"-", not_a_number, 0},
      {"abc", not_a_number, 0},
      {"12a", not_a_number, 0},
      {"1,000", not_a_number, 0},
      {"1 000", not_a_number, 0},
      {"1.2.3", not_a_number, 0},
      {"1E", not_a_number, 0},
      {"1E+", not_a_number, 0},
      {"E5", not_a_number, 0},
      {"- 5", not_a_number, 0},
      {"--5", not_a_number, 0},
      {"inf", not_a_number, 0},
      {"0x10", not_a_number, 0},
  };
  for (const auto& c : cases) {
    const auto reading = read_single_text(c.text);
    EXPECT_EQ(reading.problem, c.problem) << '"' << c.text << '"';
    EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
  }
}

TEST(NumberReading, IntegerTexts) {
  const struct {
    std::string_view text;
    NumberProblem problem;
    int16_t value;
  } cases[] = {
      {"3", none, 3},
      {" -17 ", none, -17},
      {"2.4", none, 2},
      {"2.6", none, 3},
      {"2.5", none, 2},  // halves go to the even neighbour
      {"3.5", none, 4},
      {"-0.5", none, 0},
      {"1E2", none, 100},
      {"32767", none, 32767},
      {"32767.4", none, 32767},
      {"-32768", none, -32768},
      {"-32768.5", none, -32768},
      {"32767.5", out_of_range, 0},
      {"32768", out_of_range, 0},
      {"-32769", out_of_range, 0},
      {"1E400", out_of_range, 0},
      {"", not_a_number, 0},
      {"Y", not_a_number, 0},
  };
  for (const auto& c : cases) {
    const auto reading = read_integer_text(c.text);
    EXPECT_EQ(reading.problem, c.problem) << '"' << c.text << '"';
    EXPECT_EQ(reading.value, c.value) << '"' << c.text << '"';
  }
}

}  // namespace
}  // namespace zq
