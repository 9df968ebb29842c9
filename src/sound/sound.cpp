#include "sound/sound.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <chrono>

namespace zq {

namespace {

// The signals a thread raises on itself by a fault (or an abort): they stay with the thread.
constexpr int own_faults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT};

sigset_t kept_off_the_player() {
  sigset_t set;
  sigfillset(&set);
  for (int s : own_faults) sigdelset(&set, s);
  return set;
}

// How long the idle player goes without looking for a signal sent to it alone.
constexpr auto signal_look = std::chrono::milliseconds(100);

// A signal sent to the player's thread alone is sent again to the process, where only the program's
// thread takes it. All are taken before any is sent again, so that one the program's thread holds
// back for a moment is not taken and sent round again and again.
void pass_on_signals(const sigset_t& kept_off) {
  std::array<int, NSIG> taken{};
  std::size_t count = 0;
  const timespec no_wait{};
  for (int s; count < taken.size() && (s = sigtimedwait(&kept_off, nullptr, &no_wait)) > 0;)
    taken[count++] = s;
  for (std::size_t i = 0; i < count; ++i) kill(getpid(), taken[i]);
}

}  // namespace

Sound::Sound(std::unique_ptr<ToneOutput> output, double time_scale)
    : output_(std::move(output)), time_scale_(time_scale) {}

// The player starts with the first tone: a run that plays none (most runs: only the help program
// has tunes) starts sooner and has no thread waking while the operator reads.
void Sound::start_player() {
  // The player starts with the signals kept off: none can reach it before it looks for them.
  const sigset_t kept_off = kept_off_the_player();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &kept_off, &before);
  player_ = std::thread([this] { play_queue(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

Sound::~Sound() {
  if (!player_.joinable()) return;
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

bool Sound::would_hold(std::string_view music) {
  if (!output_->plays_in_real_time() && time_scale_ <= 0) return false;
  const Music parsed = parse_music(music, settings_);
  std::lock_guard lock(mutex_);
  if (!parsed.settings.background) return !parsed.tones.empty() || !queue_.empty() || playing_;
  return queue_.size() + parsed.tones.size() > queue_capacity;
}

void Sound::tone(float frequency_hz, float duration_ticks) {
  enqueue({tone_for_ticks(frequency_hz, duration_ticks)}, settings_.background);
}

void Sound::enqueue(const std::vector<Tone>& tones, bool background) {
  if (!tones.empty() && !player_.joinable()) start_player();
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
  const sigset_t kept_off = kept_off_the_player();
  std::unique_lock lock(mutex_);
  for (;;) {
    pass_on_signals(kept_off);
    if (!changed_.wait_for(lock, signal_look, [&] { return quitting_ || !queue_.empty(); })) continue;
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
