#pragma once
// The sound card through ALSA: square-wave tones played in real time. Built
// only when ALSA's headers are found; the library is loaded when the output is made.

#include <string>

#include "platform/sound/square_wave.h"
#include "sound/sound.h"

struct _snd_pcm;  // NOLINT(bugprone-reserved-identifier): the sound library's own name

namespace zq {

class AlsaOutput : public ToneOutput {
 public:
  // Opens the default playback device; throws std::runtime_error when there is none.
  AlsaOutput();
  ~AlsaOutput() override;
  AlsaOutput(const AlsaOutput&) = delete;
  AlsaOutput& operator=(const AlsaOutput&) = delete;

  void emit(const Tone& tone) override;
  void cut() override;
  bool plays_in_real_time() const override { return true; }

 private:
  _snd_pcm* pcm_ = nullptr;
  SquareWave wave_;
};

}  // namespace zq
