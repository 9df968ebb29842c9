// The number readers on any typed text: a reading is a number or a stated problem,
// a single is finite, an integer is what the text rounds to, and what is read shows
// again as a number that reads back to within its seven digits.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/format.h"
#include "text/number_reading.h"

namespace {

void require(bool holds) {
  if (!holds) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const zq::NumberReading<float> single = zq::read_single_text(text);
  if (single.problem == zq::NumberProblem::none) {
    require(std::isfinite(single.value));
    const std::string shown = zq::number_text(single.value);
    const zq::NumberReading<float> again = zq::read_single_text(shown);
    require(again.problem == zq::NumberProblem::none);
    require(std::fabs(static_cast<double>(again.value) - single.value) <= std::fabs(single.value) * 1e-6);
  }
  const zq::NumberReading<int16_t> integer = zq::read_integer_text(text);
  if (integer.problem == zq::NumberProblem::none && single.problem == zq::NumberProblem::none)
    require(std::fabs(static_cast<double>(integer.value) - single.value) <=
            0.5 + std::fabs(single.value) * 1e-6);
  return 0;
}
