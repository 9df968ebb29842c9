#include "sound/sound.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <sys/eventfd.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdint>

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

// A signal sent to the player's thread alone is sent again to the program's thread, where the run's
// waits act on it. Sent to that thread alone, it waits there while that thread holds signals back,
// and never comes back to the player.
void pass_on_signals(int kept_off_signals, pid_t program_thread) {
  signalfd_siginfo taken{};
  while (::read(kept_off_signals, &taken, sizeof taken) == static_cast<ssize_t>(sizeof taken))
    ::tgkill(::getpid(), program_thread, static_cast<int>(taken.ssi_signo));
}

// Empties the doorbell's count: its rings have been heard.
void hear_rings(int doorbell) {
  std::uint64_t rings = 0;
  [[maybe_unused]] const ssize_t heard = ::read(doorbell, &rings, sizeof rings);
}

}  // namespace

Sound::Sound(std::unique_ptr<ToneOutput> output, double time_scale)
    : output_(std::move(output)), time_scale_(time_scale) {}

// The player starts with the first tone: a run that plays none (most runs: only the help program
// has tunes) starts sooner and has no thread at all. A player that cannot start (no descriptor left)
// leaves the run without sound.
bool Sound::start_player() {
  // The player starts with the signals kept off: none can reach it before it looks for them.
  const sigset_t kept_off = kept_off_the_player();
  if (doorbell_ < 0) doorbell_ = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
  if (kept_off_signals_ < 0) kept_off_signals_ = ::signalfd(-1, &kept_off, SFD_NONBLOCK | SFD_CLOEXEC);
  if (doorbell_ < 0 || kept_off_signals_ < 0) return false;
  program_thread_ = ::gettid();
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &kept_off, &before);
  player_ = std::thread([this] { play_queue(); });
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return true;
}

Sound::~Sound() {
  if (player_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      quitting_ = true;
      queue_.clear();
      ring_player();
    }
    player_.join();
  }
  for (int fd : {doorbell_, kept_off_signals_})
    if (fd >= 0) ::close(fd);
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
  if (!tones.empty() && !player_.joinable() && !start_player()) return;
  std::unique_lock lock(mutex_);
  for (const Tone& tone : tones) {
    changed_.wait(lock, [&] { return queue_.size() < queue_capacity; });
    queue_.push_back(tone);
    ring_player();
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
    ring_player();
    changed_.wait(lock, [&] { return !playing_; });
  } else {
    output_->cut();  // the player is idle: nothing else touches the output now
  }
}

void Sound::ring_player() {
  if (!player_sleeping_) return;
  const std::uint64_t one = 1;
  [[maybe_unused]] const ssize_t rung = ::write(doorbell_, &one, sizeof one);  // a full count still wakes
}

template <class Woken>
void Sound::player_sleep(std::unique_lock<std::mutex>& lock,
                         std::optional<std::chrono::steady_clock::time_point> deadline, Woken woken) {
  while (!woken()) {
    timespec left{};
    if (deadline) {
      const auto rest = *deadline - std::chrono::steady_clock::now();
      if (rest <= rest.zero()) return;
      const auto nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(rest).count();
      left = {static_cast<time_t>(nanoseconds / 1'000'000'000),
              static_cast<long>(nanoseconds % 1'000'000'000)};
    }
    player_sleeping_ = true;
    lock.unlock();
    std::array<pollfd, 2> wakers{{{doorbell_, POLLIN, 0}, {kept_off_signals_, POLLIN, 0}}};
    ::ppoll(wakers.data(), wakers.size(), deadline ? &left : nullptr, nullptr);
    if (wakers[0].revents & POLLIN) hear_rings(doorbell_);
    if (wakers[1].revents & POLLIN) pass_on_signals(kept_off_signals_, program_thread_);
    lock.lock();
    player_sleeping_ = false;
  }
}

void Sound::play_queue() {
  std::unique_lock lock(mutex_);
  for (;;) {
    player_sleep(lock, std::nullopt, [&] { return quitting_ || !queue_.empty(); });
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
      player_sleep(lock,
                   std::chrono::steady_clock::now() +
                       std::chrono::duration_cast<std::chrono::steady_clock::duration>(length),
                   [&] { return cutting_ || quitting_; });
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
