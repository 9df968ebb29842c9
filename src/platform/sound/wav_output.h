#pragma once
// A sound file of the tones (WAV, 16-bit mono PCM, square waves), so that the
// tunes can be listened to and measured. The header is brought up to date
// after every tone: the file is whole whenever the run stops.

#include <filesystem>

#include "platform/files/file_descriptor.h"
#include "platform/sound/square_wave.h"
#include "sound/sound.h"

namespace zq {

class WavOutput : public ToneOutput {
 public:
  // Creates or empties the file; throws std::runtime_error when it cannot.
  explicit WavOutput(const std::filesystem::path& path);
  WavOutput(const WavOutput&) = delete;
  WavOutput& operator=(const WavOutput&) = delete;

  void emit(const Tone& tone) override;

 private:
  void write_header();

  FileDescriptor fd_;
  uint32_t data_bytes_ = 0;
  SquareWave wave_;
};

}  // namespace zq
