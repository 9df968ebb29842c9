#pragma once
// Square-wave synthesis of tones, the PC speaker's own sound, for the outputs
// that take samples (the sound file and the sound card).

#include <cstdint>
#include <vector>

#include "sound/music.h"

namespace zq {

inline constexpr int sample_rate_hz = 44100;

class SquareWave {
 public:
  static constexpr int16_t amplitude = 8000;

  // 16-bit mono samples of the tone and the silence after it. The wave runs on
  // from tone to tone, and so does the rounding of lengths to whole samples.
  std::vector<int16_t> samples(const Tone& tone);

 private:
  void append(std::vector<int16_t>& out, double seconds, float frequency_hz);

  double phase_ = 0;    // 0..1 within the current period
  double carried_ = 0;  // fraction of a sample left over by the last length
};

}  // namespace zq
