// The number display on any single: it never crashes, shows at most 7 significant
// digits unformatted, and a finite value so shown reads back as itself to those
// digits. With a pattern of the form the screens use, a formatted value keeps the
// pattern's width unless it overflows with its "%"; with any other pattern, it
// still writes no control character.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "text/format.h"
#include "text/number_reading.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void require_printable(const std::string& text) {
  for (unsigned char c : text) require(c >= 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < sizeof(float) + 3) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  const std::string text = zq::number_text(value);
  require(!text.empty() && (text[0] == ' ' || text[0] == '-'));
  require_printable(text);
  std::size_t digits = 0;
  for (std::size_t i = 0; i < text.size() && text[i] != 'E'; ++i) digits += text[i] >= '0' && text[i] <= '9';
  require(digits <= 7);
  require(zq::number_item(value) == text + " ");
  if (std::isfinite(value)) {
    const auto back = zq::read_single_text(text);
    require(back.problem == zq::NumberProblem::none);
    require(std::fabs(static_cast<double>(back.value) - value) <=
            std::fabs(static_cast<double>(value)) * 1e-6);
  }

  // A pattern: "#" positions, an optional point and decimals, optional "^^^^", then spaces.
  const int before = 1 + data[4] % 6, decimals = data[5] % 5, trailing = data[6] % 3;
  const bool exponent = size > 7 && (data[7] & 1);
  std::string pattern(static_cast<std::size_t>(before), '#');
  if (decimals > 0) pattern += "." + std::string(static_cast<std::size_t>(decimals), '#');
  if (exponent) pattern += "^^^^";
  pattern += std::string(static_cast<std::size_t>(trailing), ' ');
  const std::string shown = zq::format_using(pattern, value);
  require(shown.size() >= pattern.size() || shown[0] == '%');
  if (shown[0] != '%') require(shown.size() == pattern.size());

  // The bytes after the value as a pattern of any characters (a line's length at most).
  const std::string_view any_pattern(reinterpret_cast<const char*>(data) + sizeof value,
                                     std::min<std::size_t>(size - sizeof value, 80));
  bool printable_pattern = true;
  for (unsigned char c : any_pattern) printable_pattern = printable_pattern && c >= 0x20;
  const std::string any_shown = zq::format_using(any_pattern, value);
  if (printable_pattern) require_printable(any_shown);
  return 0;
}
