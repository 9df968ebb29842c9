#pragma once
// Reading a typed text as a number.

#include <cstdint>
#include <string_view>

namespace zq {

enum class NumberProblem { none, not_a_number, out_of_range };

template <class T>
struct NumberReading {
  T value{};
  NumberProblem problem = NumberProblem::none;
};

// A number is typed as: blanks, an optional sign, digits with an optional decimal point (at least one
// digit), an optional exponent ("E", "e", "D" or "d", an optional sign and digits), blanks.
// No thousands separators.

// A single; out of range beyond the largest single (values too small for a single read as 0).
NumberReading<float> read_single_text(std::string_view text);
// A 16-bit integer: the value rounded to the nearest integer, halves to the even one; out of range
// outside -32768 to 32767.
NumberReading<int16_t> read_integer_text(std::string_view text);

}  // namespace zq
