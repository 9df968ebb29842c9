// The number formatter on any single and any pattern: it never crashes, writes
// no control character, and a finite number written without a format reads back
// as itself to its seven significant digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "frame/format.h"
#include "frame/number_reading.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

void require_printable(const std::string& text) {
  for (unsigned char c : text) require(c >= 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  if (size < sizeof(float)) return 0;
  float v;
  std::memcpy(&v, data, sizeof v);
  // Patterns are the programs' own, never typed: keep them to a line's length.
  const std::string_view pattern(reinterpret_cast<const char*>(data) + sizeof v, std::min<std::size_t>(size - sizeof v, 80));

  const std::string text = zq::number_text(v);
  require_printable(text);
  require(zq::number_item(v) == text + " ");
  if (std::isfinite(v)) {
    const auto back = zq::read_single_text(text);
    require(back.problem == zq::NumberProblem::none);
    require(std::fabs(static_cast<double>(back.value) - v) <= std::fabs(static_cast<double>(v)) * 1e-6);
  }
  bool printable_pattern = true;
  for (unsigned char c : pattern) printable_pattern = printable_pattern && c >= 0x20;
  const std::string formatted = zq::format_using(pattern, v);
  if (printable_pattern) require_printable(formatted);
  return 0;
}
