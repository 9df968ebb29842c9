#include "sound/sound.h"

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "platform/sound/silent_output.h"

namespace zq {
namespace {

using std::chrono::steady_clock;

// Writes down what the player does to it.
class LoggedOutput : public ToneOutput {
 public:
  void emit(const Tone& tone) override {
    std::lock_guard lock(mutex);
    log.push_back(std::to_string(static_cast<int>(tone.frequency_hz)));
  }
  void cut() override {
    std::lock_guard lock(mutex);
    log.push_back("cut");
  }
  std::vector<std::string> events() {
    std::lock_guard lock(mutex);
    return log;
  }
  std::mutex mutex;
  std::vector<std::string> log;
};

struct PacedSound {
  explicit PacedSound(double time_scale) : sound(std::unique_ptr<LoggedOutput>(output), time_scale) {}
  LoggedOutput* output = new LoggedOutput;
  Sound sound;
};

double seconds_since(steady_clock::time_point start) {
  return std::chrono::duration<double>(steady_clock::now() - start).count();
}

TEST(Sound, ForegroundPlayReturnsOnceTheNotesHavePlayed) {
  PacedSound s(1.0);
  const auto start = steady_clock::now();
  s.sound.play("T255L64O2AA");  // two notes of 14.7 ms
  EXPECT_GE(seconds_since(start), 0.029);
  EXPECT_EQ(s.output->events(), (std::vector<std::string>{"440", "440"}));
}

TEST(Sound, BackgroundPlayGoesOnAtOnceButNoMoreThanTheQueueAhead) {
  PacedSound s(1.0);
  auto start = steady_clock::now();
  s.sound.play("MBT120L1O2A");  // a two-second note
  EXPECT_LT(seconds_since(start), 1.0);
  s.sound.stop();  // cuts it short
  EXPECT_LT(seconds_since(start), 1.0);

  // A sweep longer than the queue: the program is held back until all but 32 tones are out.
  s.sound.play("MB");
  start = steady_clock::now();
  for (int i = 0; i < 100; ++i) s.sound.tone(1000, 0.091f);  // 5 ms each
  EXPECT_GE(seconds_since(start), (100 - Sound::queue_capacity - 1) * 0.005);
  s.sound.wait_until_quiet();
  const std::vector<std::string> events = s.output->events();
  ASSERT_GE(events.size(), 101u);  // the note (unless the stop came first), the cut, the sweep
  EXPECT_EQ(events[events.size() - 101], "cut");
  EXPECT_EQ(std::count(events.end() - 100, events.end(), "1000"), 100);
}

TEST(Sound, StopDropsTheQueueCutsTheOutputAndRestoresTheDefaults) {
  PacedSound s(1.0);
  s.sound.play("MBT120L8O2AAAAAAAA");  // eight notes of a quarter second
  s.sound.stop();
  const std::vector<std::string> events = s.output->events();
  ASSERT_LE(events.size(), 2u);  // perhaps the first note, then the cut
  EXPECT_EQ(events.back(), "cut");
  // Foreground again: the tone has played when tone() returns.
  s.sound.tone(880, 0.182f);
  EXPECT_EQ(s.output->events().back(), "880");
}

TEST(Sound, TellsWhetherMusicWouldHoldTheProgram) {
  PacedSound s(1.0);
  EXPECT_TRUE(s.sound.would_hold("T255L64O2A"));     // foreground notes
  EXPECT_FALSE(s.sound.would_hold("MF"));            // settings alone, nothing playing
  EXPECT_FALSE(s.sound.would_hold("MBT255L64O2A"));  // background, with room
  s.sound.play("MBT120L1O2A");                       // a two-second note in the background
  EXPECT_TRUE(s.sound.would_hold("MF"));             // foreground waits for it
  EXPECT_FALSE(s.sound.would_hold("A"));
  EXPECT_TRUE(s.sound.would_hold(std::string(Sound::queue_capacity + 1, 'A')));  // more than the queue holds
  s.sound.stop();
  PacedSound at_once(0.0);
  EXPECT_FALSE(at_once.sound.would_hold("T255L64O2A"));
}

// An output that takes a while to take each tone, as a busy machine's player thread would.
class SlowOutput : public LoggedOutput {
 public:
  void emit(const Tone& tone) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    LoggedOutput::emit(tone);
  }
};

TEST(Sound, WithoutWaitingBackgroundTonesHavePlayedWhenTheCallReturns) {
  auto* output = new SlowOutput;
  Sound sound(std::unique_ptr<SlowOutput>(output), 0.0);
  sound.play("MBT255L64O2A");
  EXPECT_EQ(output->events(), (std::vector<std::string>{"440"}));
  sound.tone(800, 0.182f);
  sound.silence();  // nothing left to drop: the tone is out
  EXPECT_EQ(output->events(), (std::vector<std::string>{"440", "800", "cut"}));
}

// The threads of this process, as the system counts them.
std::ptrdiff_t threads() {
  const std::filesystem::directory_iterator tasks("/proc/self/task");
  return std::distance(begin(tasks), end(tasks));
}

// A run that plays nothing has no player thread: nothing to start, nothing waking while it waits.
TEST(Sound, ThePlayerStartsWithTheFirstTone) {
  const std::ptrdiff_t before = threads();
  auto* output = new LoggedOutput;
  {
    Sound sound(std::unique_ptr<LoggedOutput>(output), 0.0);
    sound.play("MF");  // settings alone
    sound.silence();
    sound.stop();
    EXPECT_EQ(threads(), before);
    sound.play("L64O2A");
    EXPECT_EQ(threads(), before + 1);
    EXPECT_EQ(output->events(), (std::vector<std::string>{"cut", "cut", "440"}));
  }
  EXPECT_EQ(threads(), before);
}

TEST(Sound, SilentSoundTellsWhatWasPlayedWithoutTakingTime) {
  SilentSound sound;
  const auto start = steady_clock::now();
  sound.play("MBT32L1N34N46");  // 15 s of music
  sound.tone(800, 0.182f);
  const std::vector<Tone> heard = sound.heard();
  EXPECT_LT(seconds_since(start), 1.0);
  ASSERT_EQ(heard.size(), 3u);
  EXPECT_EQ(heard[1].frequency_hz, 880.0f);
  EXPECT_EQ(heard[2], tone_for_ticks(800, 0.182f));
  sound.forget();
  EXPECT_TRUE(sound.heard().empty());
  EXPECT_THROW(sound.play("Q"), BadMusic);
}

}  // namespace
}  // namespace zq
