#pragma once
// Tone output: music strings and tones of a frequency and duration, used by
// the help program's demonstration. The short beep of wrong answers is the
// console's (the terminal bell).

#include <string_view>

namespace zq {

class Sound {
 public:
  virtual ~Sound() = default;
  // Plays a music string (tempo, note length, octave and note commands).
  virtual void play(std::string_view music) = 0;
  // A tone of the frequency in hertz for the duration in clock ticks (18.2 a second).
  virtual void tone(float frequency_hz, float duration_ticks) = 0;
};

class SilentSound : public Sound {
 public:
  void play(std::string_view) override {}
  void tone(float, float) override {}
};

}  // namespace zq
