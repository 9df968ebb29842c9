#include "text/number_reading.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

namespace zq {

namespace {

// A typed number as its digits with the point taken out: value = ±digits × 10^exponent.
struct TypedNumber {
  bool negative = false;
  std::string digits;
  long exponent = 0;
};

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Exponents this far out are beyond any float or double; saturating keeps the sums from overflowing.
constexpr long exponent_limit = 100000;

std::optional<TypedNumber> parse_number(std::string_view text) {
  std::size_t i = 0, end = text.size();
  while (i < end && is_blank(text[i])) ++i;
  while (end > i && is_blank(text[end - 1])) --end;
  TypedNumber n;
  if (i < end && (text[i] == '+' || text[i] == '-')) n.negative = text[i++] == '-';
  for (; i < end && is_digit(text[i]); ++i) n.digits += text[i];
  if (i < end && text[i] == '.') {
    for (++i; i < end && is_digit(text[i]); ++i) {
      n.digits += text[i];
      --n.exponent;
    }
  }
  if (n.digits.empty()) return std::nullopt;
  if (i < end && std::string_view("EeDd").find(text[i]) != std::string_view::npos) {
    ++i;
    bool negative_power = false;
    if (i < end && (text[i] == '+' || text[i] == '-')) negative_power = text[i++] == '-';
    if (i == end || !is_digit(text[i])) return std::nullopt;
    long power = 0;
    for (; i < end && is_digit(text[i]); ++i) power = std::min(power * 10 + (text[i] - '0'), exponent_limit);
    n.exponent += negative_power ? -power : power;
  }
  if (i != end) return std::nullopt;
  return n;
}

// The nearest F, or nothing when the number is beyond F's range; a number too small for F is 0.
template <class F>
std::optional<F> to_floating(const TypedNumber& n) {
  const auto first = n.digits.find_first_not_of('0');
  if (first == std::string::npos) return F{0};
  const std::string text = n.digits.substr(first) + "e" + std::to_string(n.exponent);
  F value{};
  const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    const long leading_power = static_cast<long>(n.digits.size() - first) + n.exponent;
    if (leading_power > 0) return std::nullopt;
    value = 0;
  }
  return n.negative ? -value : value;
}

template <class T>
NumberReading<T> problem(NumberProblem p) {
  NumberReading<T> reading;
  reading.problem = p;
  return reading;
}

}  // namespace

NumberReading<float> read_single_text(std::string_view text) {
  const auto typed = parse_number(text);
  if (!typed) return problem<float>(NumberProblem::not_a_number);
  const auto value = to_floating<float>(*typed);
  if (!value) return problem<float>(NumberProblem::out_of_range);
  return {*value};
}

NumberReading<int16_t> read_integer_text(std::string_view text) {
  const auto typed = parse_number(text);
  if (!typed) return problem<int16_t>(NumberProblem::not_a_number);
  const auto value = to_floating<double>(*typed);
  if (!value) return problem<int16_t>(NumberProblem::out_of_range);
  const double whole = std::rint(*value);  // halves to even in the default rounding mode
  if (whole < INT16_MIN || whole > INT16_MAX) return problem<int16_t>(NumberProblem::out_of_range);
  return {static_cast<int16_t>(whole)};
}

}  // namespace zq
