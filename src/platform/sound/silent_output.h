#pragma once
// The silent sound: a run's where there is no sound device, and the tests', which read back the
// tones a program played.

#include <mutex>
#include <vector>

#include "sound/sound.h"

namespace zq {

// A silent run's output: plays nothing and keeps nothing, however long the run.
class Silence : public ToneOutput {
 public:
  void emit(const Tone&) override {}
};

// Plays nothing and keeps every tone it was given, in order, for a test to read back.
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
