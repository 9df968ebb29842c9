/*
 * Records tones in a list under a mutex, and the sound on top waits until its queue is quiet
 * before it reads or empties that list, so no queued tone is missed.
 */
#include "platform/sound/silent_output.h"

namespace zq {

void SilentOutput::emit(const Tone& tone) {
  std::lock_guard lock(mutex_);
  heard_.push_back(tone);
}

std::vector<Tone> SilentOutput::heard() const {
  std::lock_guard lock(mutex_);
  return heard_;
}

void SilentOutput::forget() {
  std::lock_guard lock(mutex_);
  heard_.clear();
}

SilentSound::SilentSound()
    : Sound(std::make_unique<SilentOutput>(), 0.0), silent_(static_cast<SilentOutput&>(output())) {}

std::vector<Tone> SilentSound::heard() {
  wait_until_quiet();
  return silent_.heard();
}

void SilentSound::forget() {
  wait_until_quiet();
  silent_.forget();
}

}  // namespace zq
