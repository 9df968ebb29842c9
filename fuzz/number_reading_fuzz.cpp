// The number reader on any typed text: it never crashes, a reading without a
// problem is a finite number, and an integer reading stays in its 16 bits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "frame/number_reading.h"

namespace {
void require(bool holds) {
  if (!holds) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto single = zq::read_single_text(text);
  if (single.problem == zq::NumberProblem::none) require(std::isfinite(single.value));
  else require(single.value == 0);
  const auto integer = zq::read_integer_text(text);
  if (integer.problem == zq::NumberProblem::none) {
    // An integer is read from the same digits: it is the single's value rounded.
    require(single.problem == zq::NumberProblem::none);
    require(std::fabs(static_cast<double>(integer.value) - single.value) <= 0.5 + std::fabs(single.value) * 1e-6);
  }
  return 0;
}
