#pragma once
// The silent sound: where there is no sound device, and in the tests, which
// read back the tones a program played.

#include <mutex>
#include <vector>

#include "sound/sound.h"

namespace zq {

// Plays nothing and keeps every tone it was given, in order.
class SilentOutput : public ToneOutput {
 public:
  void emit(const Tone& tone) override;
  std::vector<Tone> heard() const;
  void forget();

 private:
  mutable std::mutex mutex_;
  std::vector<Tone> heard_;
};

// The sound of the tests: silent, takes no time, and tells what it played.
class SilentSound : public Sound {
 public:
  SilentSound();
  // Every tone played so far, once the queue has run out.
  std::vector<Tone> heard();
  void forget();

 private:
  SilentOutput& silent_;
};

}  // namespace zq
