/*
 * Makes samples of a tone and its gap, carrying phase and rounding over between calls.
 */
#include "platform/sound/square_wave.h"

#include <cmath>

namespace zq {

std::vector<int16_t> SquareWave::samples(const Tone& tone) {
  std::vector<int16_t> out;
  append(out, tone.sound_s, tone.frequency_hz);
  append(out, tone.gap_s, 0);
  return out;
}

void SquareWave::append(std::vector<int16_t>& out, double seconds, float frequency_hz) {
  // 0.4375 s is 19293.75 samples: 19293 are made and 0.75 carried. A gap of 0.0625 s then gives
  // 2756.25 + 0.75 = 2757, so the sum stays exact.
  const double exact = seconds * sample_rate_hz + carried_;
  const long count = std::lround(std::floor(exact));
  carried_ = exact - static_cast<double>(count);
  // Nothing above half the sample rate can be a square wave: it is silence.
  const bool sounding = frequency_hz > 0 && frequency_hz < sample_rate_hz / 2.0;
  const double step = sounding ? frequency_hz / static_cast<double>(sample_rate_hz) : 0;
  for (long i = 0; i < count; ++i) {
    if (!sounding) {
      out.push_back(0);
      continue;
    }
    out.push_back(phase_ < 0.5 ? amplitude : static_cast<int16_t>(-amplitude));
    phase_ += step;
    phase_ -= std::floor(phase_);
  }
}

}  // namespace zq
