#pragma once
// Tone output: music strings and tones of a frequency and duration, used by
// the help program. A small player thread plays the tones from a queue, so a
// background tune never holds up drawing; the short beep of wrong answers is
// the console's (the terminal bell).
//
// The player thread takes no signal but the faults it may cause itself: every
// other one goes to the program's thread, whose waits act on it, and one sent
// to the player alone is passed on to the program's thread. Idle, the player
// sleeps until a tone is queued, the run ends or such a signal comes.

#include <sys/types.h>

#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string_view>
#include <thread>
#include <vector>

#include "sound/music.h"

namespace zq {

// Where tones end up: the sound card, a sound file, or nowhere.
class ToneOutput {
 public:
  virtual ~ToneOutput() = default;
  // Plays one tone; an output that plays in real time returns when it is out.
  virtual void emit(const Tone& tone) = 0;
  // Drops whatever the output still holds of the tones given so far.
  virtual void cut() {}
  // False for outputs that take no time: the player then waits out each tone itself.
  virtual bool plays_in_real_time() const { return false; }
};

class Sound {
 public:
  // Background play runs ahead of the program by at most this many tones, as the
  // PC's note buffer did, so a long sweep still takes its time.
  static constexpr std::size_t queue_capacity = 32;

  // `time_scale` multiplies the waits for outputs that take no time (0: none; such tones have then
  // played, in the background too, when play() or tone() returns).
  Sound(std::unique_ptr<ToneOutput> output, double time_scale);
  ~Sound();
  Sound(const Sound&) = delete;
  Sound& operator=(const Sound&) = delete;

  // Plays a music string; in foreground mode (the default) returns when it has played.
  // Throws BadMusic for a string outside the language.
  void play(std::string_view music);
  // Whether play(music) would hold the program for a while: foreground music until what is queued
  // has played, background music until the queue has room for it. Tones that take no time hold
  // nothing.
  bool would_hold(std::string_view music);
  // A tone of the frequency in hertz for the duration in clock ticks (18.2 a second),
  // in the foreground or background as the last music string left it.
  void tone(float frequency_hz, float duration_ticks);
  // Silences what plays and drops what is queued; the settings stay.
  void silence();
  // Silences everything and goes back to the default settings: a program's sound ends with it.
  void stop();
  // Returns when every queued tone has played.
  void wait_until_quiet();
  // The same, but returns after `limit` at the latest: true when every queued tone has played.
  bool wait_until_quiet_for(std::chrono::steady_clock::duration limit);

 protected:
  ToneOutput& output() { return *output_; }

 private:
  bool start_player();
  void enqueue(const std::vector<Tone>& tones, bool background);
  void play_queue();
  // The player's sleep, until `woken` holds or the deadline passes: a condition variable cannot be
  // woken by a signal pending on the player's thread alone, so the player sleeps on two descriptors,
  // its doorbell and the signals kept off it.
  template <class Woken>
  void player_sleep(std::unique_lock<std::mutex>& lock,
                    std::optional<std::chrono::steady_clock::time_point> deadline, Woken woken);
  // Wakes the player, when it sleeps, to look again at what it waits for (called under the lock).
  void ring_player();

  std::unique_ptr<ToneOutput> output_;
  const double time_scale_;
  MusicSettings settings_;  // used by the program's thread only

  std::mutex mutex_;
  std::condition_variable changed_;  // the program's thread waits on it for room and for quiet
  std::deque<Tone> queue_;
  bool playing_ = false;  // the player has a tone out of the queue
  bool cutting_ = false;  // stop() wants the tone in play cut short
  bool quitting_ = false;
  bool player_sleeping_ = false;
  int doorbell_ = -1;          // an eventfd the program's thread rings
  int kept_off_signals_ = -1;  // a signalfd of the signals the player does not take
  pid_t program_thread_ = 0;   // where a signal sent to the player alone is passed on
  std::thread player_;         // started, and only ever started, by the program's thread
};

}  // namespace zq
