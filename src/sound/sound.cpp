#include "sound/sound.h"

#include <chrono>

namespace zq {

Sound::Sound(std::unique_ptr<ToneOutput> output, double time_scale)
    : output_(std::move(output)), time_scale_(time_scale), player_([this] { play_queue(); }) {}

Sound::~Sound() {
  {
    std::lock_guard lock(mutex_);
    quitting_ = true;
    queue_.clear();
  }
  changed_.notify_all();
  player_.join();
}

void Sound::play(std::string_view music) {
  Music parsed = parse_music(music, settings_);
  settings_ = parsed.settings;
  enqueue(parsed.tones, settings_.background);
}

void Sound::tone(float frequency_hz, float duration_ticks) {
  enqueue({tone_for_ticks(frequency_hz, duration_ticks)}, settings_.background);
}

void Sound::enqueue(const std::vector<Tone>& tones, bool background) {
  std::unique_lock lock(mutex_);
  for (const Tone& tone : tones) {
    changed_.wait(lock, [&] { return queue_.size() < queue_capacity; });
    queue_.push_back(tone);
    changed_.notify_all();
  }
  // An output that takes no time, with no waiting asked for, has played the tones once they are given:
  // what the program does next (a key check, a cut) never races the player.
  const bool at_once = !output_->plays_in_real_time() && time_scale_ <= 0;
  if (!background || at_once) changed_.wait(lock, [&] { return queue_.empty() && !playing_; });
}

void Sound::wait_until_quiet() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] { return queue_.empty() && !playing_; });
}

bool Sound::wait_until_quiet_for(std::chrono::steady_clock::duration limit) {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, limit, [&] { return queue_.empty() && !playing_; });
}

void Sound::stop() {
  silence();
  settings_ = {};
}

void Sound::silence() {
  std::unique_lock lock(mutex_);
  queue_.clear();
  if (playing_) {
    cutting_ = true;
    changed_.notify_all();
    changed_.wait(lock, [&] { return !playing_; });
  } else {
    output_->cut();  // the player is idle: nothing else touches the output now
  }
}

void Sound::play_queue() {
  std::unique_lock lock(mutex_);
  for (;;) {
    changed_.wait(lock, [&] { return quitting_ || !queue_.empty(); });
    if (quitting_) return;
    const Tone tone = queue_.front();
    queue_.pop_front();
    playing_ = true;
    changed_.notify_all();  // room in the queue
    lock.unlock();
    output_->emit(tone);
    lock.lock();
    if (!output_->plays_in_real_time() && time_scale_ > 0) {
      const auto length = std::chrono::duration<double>(tone.length_s() * time_scale_);
      changed_.wait_for(lock, length, [&] { return cutting_ || quitting_; });
    }
    if (cutting_) {
      output_->cut();
      cutting_ = false;
    }
    playing_ = false;
    changed_.notify_all();
  }
}

}  // namespace zq
