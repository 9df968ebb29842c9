#include "text/format.h"

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace zq {

namespace {

// A magnitude as decimal digits: |v| = 0.d1d2d3... × 10^point, so `point` digits stand before the
// decimal point (none, or a negative count of zeros after it, for small values).
struct Decimal {
  bool negative = false;
  std::string digits;  // significant digits, no leading or trailing zeros; empty for zero
  int point = 0;
};

void drop_trailing_zeros(Decimal& d) {
  while (!d.digits.empty() && d.digits.back() == '0') d.digits.pop_back();
}

// The 7 significant digits a single shows, from its exact binary value. Singles have no infinities
// or NaNs here: an overflow stays at the largest single, as the classic interpreters do.
Decimal seven_digits(float v) {
  if (std::isnan(v)) v = 0;
  if (std::isinf(v)) v = std::copysign(FLT_MAX, v);
  Decimal d;
  d.negative = v < 0;
  if (v == 0) return d;
  char text[32];
  // "d.dddddde±xx"
  const auto end =
      std::to_chars(text, text + sizeof text, std::fabs(v), std::chars_format::scientific, 6).ptr;
  d.digits = std::string(1, text[0]) + std::string(text + 2, text + 8);
  d.point = std::atoi(std::string(text + 9, end).c_str()) + 1;
  drop_trailing_zeros(d);
  return d;
}

// Keeps the first `keep` significant digits, rounding halves away from zero; a carry out of the
// first digit adds a digit in front. A value that rounds away entirely keeps its sign.
Decimal rounded(Decimal d, int keep) {
  if (keep >= static_cast<int>(d.digits.size())) return d;
  if (keep < 0) keep = -1;  // rounds to zero whatever the digits
  const bool up = keep >= 0 && d.digits[keep] >= '5';
  d.digits.resize(std::max(keep, 0));
  if (up) {
    int i = keep - 1;
    for (; i >= 0 && d.digits[i] == '9'; --i) d.digits[i] = '0';
    if (i >= 0) {
      ++d.digits[i];
    } else {
      d.digits.insert(0, "1");
      ++d.point;
    }
  }
  drop_trailing_zeros(d);
  if (d.digits.empty()) d.point = 0;
  return d;
}

// Digit positions `from` up to `to` of 0.d1d2..., zeros outside the significant digits.
std::string digits_between(const Decimal& d, int from, int to) {
  std::string text;
  for (int i = from; i < to; ++i) text += i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
  return text;
}

std::string exponent_text(int exponent) {
  std::string digits = std::to_string(std::abs(exponent));
  if (digits.size() < 2) digits.insert(0, "0");
  return std::string("E") + (exponent < 0 ? '-' : '+') + digits;
}

std::string point_and(const std::string& fraction) { return fraction.empty() ? "" : "." + fraction; }

struct Pattern {
  int before = 0;  // digit positions before the point
  bool has_point = false;
  int decimals = 0;
  bool exponent = false;
  std::string_view after;  // copied as it is
};

Pattern parse_pattern(std::string_view text) {
  Pattern p;
  std::size_t i = 0;
  auto count_digits = [&] {
    int n = 0;
    for (; i < text.size() && text[i] == '#'; ++i) ++n;
    return n;
  };
  p.before = count_digits();
  if (i < text.size() && text[i] == '.') {
    ++i;
    p.has_point = true;
    p.decimals = count_digits();
  }
  if (text.substr(i, 4) == "^^^^") {
    p.exponent = true;
    i += 4;
  }
  p.after = text.substr(i);
  return p;
}

std::string fixed_using(const Pattern& p, const Decimal& value) {
  const Decimal d = rounded(value, value.point + p.decimals);
  const std::string sign = d.negative ? "-" : "";
  std::string whole = d.point > 0 ? digits_between(d, 0, d.point) : "0";
  if (whole == "0" && static_cast<int>(sign.size()) + 1 > p.before) whole.clear();  // no room for it
  std::string number = sign + whole;
  const int width = static_cast<int>(number.size());
  if (p.has_point) number += "." + digits_between(d, d.point, d.point + p.decimals);
  if (width > p.before) return "%" + number;
  return std::string(p.before - width, ' ') + number;
}

// The first position holds the sign; the exponent is chosen so that the digits fill the other
// positions before the point.
std::string exponent_using(const Pattern& p, const Decimal& value) {
  const int whole_digits = std::max(p.before - 1, 0);
  const Decimal d = rounded(value, whole_digits + p.decimals);
  const bool zero = d.digits.empty();
  std::string text = d.negative ? "-" : p.before > 0 ? " " : "";
  if (zero)
    text += whole_digits > 0 ? std::string(whole_digits - 1, ' ') + "0" : "";
  else
    text += digits_between(d, 0, whole_digits);
  if (p.has_point) text += "." + digits_between(d, whole_digits, whole_digits + p.decimals);
  return text + exponent_text(zero ? 0 : d.point - whole_digits);
}

}  // namespace

// A single is written unscaled when its seven significant digits need no more than seven digit
// places that way (9999999, .0000001, .0001234), scaled with an exponent otherwise (1E+07, 1E-08,
// 1.234E-05): the unscaled form is then no less accurate and no wider.
std::string number_text(float v) {
  const Decimal d = seven_digits(v);
  const std::string sign = d.negative ? "-" : " ";
  if (d.digits.empty()) return sign + "0";
  const int size = static_cast<int>(d.digits.size());
  const int unscaled_places = d.point > 0 ? std::max(d.point, size) : size - d.point;
  if (unscaled_places <= 7)
    return sign + digits_between(d, 0, d.point) + point_and(digits_between(d, d.point, size));
  return sign + d.digits.substr(0, 1) + point_and(d.digits.substr(1)) + exponent_text(d.point - 1);
}

std::string number_item(float v) { return number_text(v) + " "; }

std::string format_using(std::string_view pattern, float v) {
  const Pattern p = parse_pattern(pattern);
  const Decimal d = seven_digits(v);
  return (p.exponent ? exponent_using(p, d) : fixed_using(p, d)) + std::string(p.after);
}

}  // namespace zq
