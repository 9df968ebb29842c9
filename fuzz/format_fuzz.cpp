// The number display on any single and any pattern of the form the screens use:
// it never crashes, shows at most 7 significant digits unformatted, and a formatted
// value keeps the pattern's width unless it overflows with its "%".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "frame/format.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < sizeof(float) + 3) return 0;
  float value;
  std::memcpy(&value, data, sizeof value);
  const std::string text = zq::number_text(value);
  require(!text.empty() && (text[0] == ' ' || text[0] == '-'));
  std::size_t digits = 0;
  for (std::size_t i = 0; i < text.size() && text[i] != 'E'; ++i) digits += text[i] >= '0' && text[i] <= '9';
  require(digits <= 7);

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
  return 0;
}
