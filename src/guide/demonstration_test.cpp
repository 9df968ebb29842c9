#include "guide/demonstration.h"

#include <gtest/gtest.h>

#include <chrono>

#include "guide/guide_program.h"
#include "platform/sound/silent_output.h"
#include "testing/harness.h"

namespace zq::guide {
namespace {

using testing::Ending;
using testing::Harness;

constexpr std::string_view the_end_line = "`THE END'";

// Script entries that let one deadline pass where the demonstration looks for a key.
void no_key(Harness& h, int looks) {
  for (int i = 0; i < looks; ++i) h.keys.press(key_tick);
}

// Key checks before the drift: after the labels, then between the siren's four rising and falling sweeps.
constexpr int checks_before_drift = 1 + 4;
// The drift and the final pause, looked at about twenty times a second: enough looks for both.
constexpr int looks_to_the_end = 2000;

void demonstration(Harness& h, std::string monitor = "GOOD") {
  h.record.caller_module = "ZQMETEO";
  h.record.disk_arrangement = "3";
  h.record.monitor_flag = std::move(monitor);
  h.keys.press('7');
}

// The sweep tones (10 ms each), in order.
std::vector<int> sweep_frequencies(const std::vector<Tone>& heard) {
  std::vector<int> out;
  for (const Tone& t : heard)
    if (std::abs(t.sound_s - 0.182 / clock_ticks_per_second) < 1e-6)
      out.push_back(static_cast<int>(t.frequency_hz));
  return out;
}

std::vector<int> sweep(int from, int to, int step) {
  std::vector<int> out;
  for (int f = from; step > 0 ? f <= to : f >= to; f += step) out.push_back(f);
  return out;
}

std::vector<int> sweep_frequencies(Harness& h) { return sweep_frequencies(h.sound.heard()); }

int drift_notes(const std::vector<Tone>& heard) {
  int n = 0;
  for (const Tone& t : heard)  // the note, not the siren's 880 Hz tones
    n += std::abs(t.frequency_hz - 880.0f) < 0.01f && t.length_s() > 0.015;
  return n;
}

int drift_notes(Harness& h) { return drift_notes(h.sound.heard()); }

// The index of the first presented screen with the text, or -1.
int first_showing(const Harness& h, int row, int column, std::string_view text) {
  const auto& screens = h.keys.screens();
  for (std::size_t i = 0; i < screens.size(); ++i)
    if (screens[i].text_under(row, column, text) == text) return static_cast<int>(i);
  return -1;
}

TEST(Demonstration, RunsThroughItsStoryInOrderAndEndsWithTheEnd) {
  Harness h;
  demonstration(h);
  no_key(h, checks_before_drift + looks_to_the_end);
  h.keys.press(' ');
  EXPECT_EQ(h.run<GuideProgram>().ending, Ending::hand_over);

  struct Place {
    int row, column;
    std::string_view text;
  };
  const Place story[] = {
      {2, 7, "A CHEMICAL PROCESSING PLANT"},
      {6, 4, "  |_⌂_|   ╔══════════════╗"},
      {11, 10, "│  \\      / │_____│ ╚═███"},
      {5, 21, " -------- Exhaust Vapors"},
      {7, 1, "Heating Tower "},
      {6, 21, "--- Chemical Storage Tank"},
      {10, 27, "----------- Chemical Processing Building"},
      {8, 37, "└ Piping System"},
      {2, 4, "A CHEMICAL PROCESSING PLANT ACCIDENT SEQUENCE"},
      {13, 4, " Usually a chemical plant operates safely, however  . . . "},
      {17, 5, "1.  The chemical processing must be conducted with exacting measures,"},
      {20, 5, "2.  Any abnormal temperature or mixing can inadvertently cause toxic"},
      {17, 5, "3.  If the chemical reaction gets out of control, it can possibly        "},
      {7, 29, "╠"},
      {22, 12, "***   THIS IS CALLED A CHEMICAL ACCIDENT!!   ***"},
      {10, 25, "☼"},
      {7, 31, "<--  Release Point"},
      {17, 5, "4.  The toxic gas waste products are usually incinerated through special"},
      {5, 4, "  _____          "},
      {20, 5, "5.  However, during a chemical accident, the flow of toxic gases can not"},
      {11, 24, "~O~"},
      {16, 13, "***   A CHEMICAL PLUME IS RELEASED!!   ***"},
      {7, 30, "≈≈≈"},
      {17, 2, "As the plume goes downwind, it begins to disperse."},
      {18, 2, "With certain atmospheric conditions the plume may stay elevated."},
      {19, 2, "However, in most cases the plume will be or become ground-level."},
      {20, 2, "It is only ground-level plumes that can give any kind of chemical doses."},
      {21, 2, "The plume is usually visible and can be measured with special instruments."},
      {22, 2, "Some ground contamination may occur from chemical spill or deposition."},
      {23, 2, "Local Officials will issue instructions for the general public over the EBS."},
      {15, 35, "`THE    '"},
      {15, 35, the_end_line},
  };
  int last = -1;
  for (const Place& p : story) {
    const int seen = first_showing(h, p.row, p.column, p.text);
    EXPECT_GE(seen, last) << p.text;  // pieces drawn together appear on the same screen
    EXPECT_GE(seen, 0) << p.text;
    last = std::max(last, seen);
  }
  // Caption 3 stands alone on its rows: nothing of caption 1 shows through.
  const int third = first_showing(h, 17, 5, "3.  If the chemical reaction");
  ASSERT_GE(third, 0);
  EXPECT_EQ(h.keys.screens()[third].text_at(18, 1, 80),
            "    exceed the capacity of the system's safety components, which may" + std::string(12, ' '));
  // The undisturbed drift: 33 ticks, from column 33 to column 65, and the plume widened.
  EXPECT_EQ(drift_notes(h), 33);
  EXPECT_TRUE(h.keys.ever_showed(7, 65, "≈"));
  EXPECT_FALSE(h.keys.ever_showed(7, 66, "≈"));
  EXPECT_TRUE(h.keys.ever_showed(2, 49, "≈"));
  EXPECT_TRUE(h.keys.ever_showed(12, 54, "≈ ≈"));
  // Back at the menu, with its tune again.
  EXPECT_TRUE(h.keys.ever_showed(3, 23, "* * *   H E L P   M E N U   * * *"));
  EXPECT_EQ(h.text_under(3, 23, "* * *   H E L P   M E N U   * * *"), "* * *   H E L P   M E N U   * * *");
}

TEST(Demonstration, TheSirenAndTheHissSweepAsOftenAsTheyShould) {
  Harness h;
  demonstration(h);
  no_key(h, checks_before_drift + looks_to_the_end);
  h.keys.press(' ');
  h.run<GuideProgram>();
  std::vector<int> expected;
  for (int i = 0; i < 4; ++i) {
    for (int f : sweep(800, 1500, 20)) expected.push_back(f);
    for (int f : sweep(1500, 800, -20)) expected.push_back(f);
  }
  ASSERT_EQ(expected.size(), 288u);
  for (int i = 0; i < 5; ++i)
    for (int f : sweep(1000, 2000, 20)) expected.push_back(f);
  EXPECT_EQ(sweep_frequencies(h), expected);
}

TEST(Demonstration, LastsTwoToThreeMinutesAtTimeScaleOne) {
  Harness h;
  demonstration(h);
  no_key(h, checks_before_drift + looks_to_the_end);
  h.keys.press(' ');
  h.run<GuideProgram>();
  const double seconds = std::chrono::duration<double>(h.keys.now().time_since_epoch()).count();
  EXPECT_GE(seconds, 120);
  EXPECT_LE(seconds, 180);
}

TEST(Demonstration, AKeyDuringTheLabelsEndsItAfterThemWithThePictureWhole) {
  Harness h;
  demonstration(h);
  h.keys.press('x').press(' ');  // the first place that looks for a key is after the labels
  EXPECT_EQ(h.run<GuideProgram>().ending, Ending::hand_over);
  EXPECT_EQ(first_showing(h, 2, 4, "A CHEMICAL PROCESSING PLANT ACCIDENT SEQUENCE"), -1);
  EXPECT_GE(first_showing(h, 8, 37, "└ Piping System"), 0);
  // The screen the key was looked for on: every label taken away, the picture as it was drawn.
  const auto& screens = h.keys.screens();
  const Screen& checked = screens[screens.size() - 2];
  EXPECT_EQ(checked.text_at(6, 1, 40), "     |_⌂_|   ╔══════════════╗           ");
  EXPECT_EQ(checked.text_at(7, 1, 40), "     │   │═══╣        _____ ║           ");
  EXPECT_EQ(checked.text_at(8, 1, 52), "     │   │═╗ ║_____  │     │╠╗                      ");
  EXPECT_EQ(checked.text_at(10, 1, 70), "     │._.│ │........││     │╝║  ∩" + std::string(37, ' '));
  EXPECT_EQ(checked.text_at(5, 1, 45), "     _OOOOOOOOOOooo°" + std::string(25, ' '));
  EXPECT_EQ(checked.text_at(11, 7, 3), "_._");  // the flame in its first frame
  EXPECT_EQ(h.sound.heard().size(), 24u);       // the menu's tune, twice: no note of the story
}

TEST(Demonstration, AKeyBetweenTheSweepsEndsTheSirenAndTheStoryGoesOn) {
  Harness h;
  demonstration(h);
  no_key(h, 1);
  h.keys.press('x');  // after the first rising sweep
  no_key(h, looks_to_the_end);
  h.keys.press(' ');
  h.run<GuideProgram>();
  // The first rising sweep, and no falling one: the hiss comes next.
  std::vector<int> expected = sweep(800, 1500, 20);
  for (int i = 0; i < 5; ++i)
    for (int f : sweep(1000, 2000, 20)) expected.push_back(f);
  EXPECT_EQ(sweep_frequencies(h), expected);
  EXPECT_GT(first_showing(h, 7, 31, "<--  Release Point"), first_showing(h, 10, 25, "☼"));
  EXPECT_TRUE(h.keys.ever_showed(15, 35, the_end_line));
}

// A sound whose tones take their time (a hundredth of it), in the background as the help menu's tune
// leaves it: the sweeps run ahead of the program as far as the queue lets them.
struct TimedSound {
  TimedSound() { sound.play("MB"); }
  std::vector<Tone> heard() {
    sound.wait_until_quiet();
    return output->heard();
  }
  SilentOutput* output = new SilentOutput;
  Sound sound{std::unique_ptr<ToneOutput>(output), 0.01};
};

TEST(Demonstration, TheSirenEndsAfterTheRisingSweepInWhichAKeyCameAndTheStoryGoesOn) {
  const int siren_looks = 4;
  const struct {
    const char* key;
    int look;  // the siren's look at the keyboard that finds the key (0: none does)
    bool key_at_the_drift;
    int siren_tones;
    int drift_ticks;
  } cases[] = {
      {"no key", 0, false, 288, 33},
      {"typed before the siren", 1, false, 36, 33},
      {"during the second rising sweep", 2, false, 108, 33},
      {"during the first falling sweep", 2, false, 108, 33},
      {"during the third falling sweep", 4, false, 252, 33},
      // No look follows the last falling sweep: the key waits for the drift, which it ends at once.
      {"during the last falling sweep", 0, true, 288, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    Harness h;
    TimedSound timed;
    no_key(h, 1);  // after the labels
    for (int look = 1; look <= siren_looks; ++look) {
      h.keys.press(look == c.look ? 'x' : key_tick);
      if (look == c.look) break;
    }
    if (c.key_at_the_drift) h.keys.press('x');
    no_key(h, looks_to_the_end);
    run_demonstration(h.console, timed.sound, h.record);

    const std::vector<Tone> heard = timed.heard();
    std::vector<int> expected;
    for (int sweeps = 0; static_cast<int>(expected.size()) < c.siren_tones; ++sweeps)
      for (int f : sweeps % 2 == 0 ? sweep(800, 1500, 20) : sweep(1500, 800, -20)) expected.push_back(f);
    ASSERT_EQ(static_cast<int>(expected.size()), c.siren_tones);
    for (int i = 0; i < 5; ++i)
      for (int f : sweep(1000, 2000, 20)) expected.push_back(f);
    EXPECT_EQ(sweep_frequencies(heard), expected);
    // Step 10 follows the siren, and the drift runs as far as no key ends it.
    EXPECT_GT(first_showing(h, 7, 31, "<--  Release Point"), first_showing(h, 10, 25, "☼"));
    EXPECT_EQ(drift_notes(heard), c.drift_ticks);
    EXPECT_EQ(h.keys.ever_showed(15, 35, the_end_line), c.drift_ticks == 33);
  }
}

// The run is asked to end 0.3 s into the siren (its sweeps at their real speed); like the terminal,
// the backend says so at its next look.
class SignalDuringTheSiren : public HeadlessBackend {
 public:
  void present(const Screen& screen) override {
    HeadlessBackend::present(screen);
    if (!signal_at && screen.text_under(10, 25, "☼") == "☼")
      signal_at = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  }
  std::optional<Key> wait_key(std::optional<SteadyTime> deadline) override {
    notice();
    return HeadlessBackend::wait_key(deadline);
  }
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override {
    notice();
    return HeadlessBackend::wait_key_while_pausing(deadline);
  }
  std::optional<std::chrono::steady_clock::time_point> signal_at;

 private:
  void notice() {
    if (signal_at && std::chrono::steady_clock::now() >= *signal_at) throw RunInterrupted{143};
  }
};

TEST(Demonstration, ASignalDuringTheSirenIsActedOnAtOnce) {
  SignalDuringTheSiren backend;
  for (int i = 0; i < checks_before_drift + looks_to_the_end; ++i) backend.press(key_tick);
  Console console(backend, Timing{1.0});
  SilentOutput* output = new SilentOutput;
  Sound sound(std::unique_ptr<ToneOutput>(output), 1.0);
  sound.play("MB");
  const SharedRecord record;
  std::optional<double> late_s;
  try {
    run_demonstration(console, sound, record);
  } catch (const RunInterrupted& interrupted) {
    EXPECT_EQ(interrupted.exit_status, 143);
    late_s = std::chrono::duration<double>(std::chrono::steady_clock::now() - *backend.signal_at).count();
  }
  ASSERT_TRUE(late_s);
  EXPECT_LT(*late_s, 0.2);
  EXPECT_LT(sweep_frequencies(output->heard()).size(), 288u);
}

TEST(Demonstration, AKeyDuringTheDriftEndsItWithEndAlone) {
  Harness h;
  demonstration(h);
  no_key(h, checks_before_drift + 100);  // five seconds of drift: two ticks
  h.keys.press('x');
  no_key(h, looks_to_the_end);
  h.keys.press(' ');
  h.run<GuideProgram>();
  EXPECT_EQ(drift_notes(h), 2);
  EXPECT_TRUE(h.keys.ever_showed(7, 34, "≈"));
  EXPECT_FALSE(h.keys.ever_showed(7, 35, "≈"));
  EXPECT_TRUE(h.keys.ever_showed(15, 35, "     END"));
  EXPECT_FALSE(h.keys.ever_showed(15, 35, "`THE"));
  EXPECT_FALSE(h.keys.ever_showed(17, 2, "As the plume goes downwind"));
}

TEST(Demonstration, AKeyCutsTheFinalPauseShort) {
  Harness h;
  demonstration(h);
  no_key(h, checks_before_drift + 1400);  // the whole drift and a little of the final pause
  h.keys.press('x').press(' ');
  EXPECT_EQ(h.run<GuideProgram>().ending, Ending::hand_over);
  EXPECT_EQ(drift_notes(h), 33);
  EXPECT_EQ(h.keys.beeps(), 0);  // the key was taken by the pause, not refused at the menu
}

TEST(Demonstration, TheColoursAfterTheBurstFollowTheMonitor) {
  for (const char* monitor : {"GOOD", "MONO"}) {
    SCOPED_TRACE(monitor);
    Harness h;
    demonstration(h, monitor);
    no_key(h, 1);
    h.keys.press('x');  // the siren ends at once: the rest is the same
    no_key(h, looks_to_the_end);
    h.keys.press(' ');
    h.run<GuideProgram>();
    const bool colour = std::string(monitor) == "GOOD";
    const int burst = first_showing(h, 10, 25, "☼");
    ASSERT_GE(burst, 0);
    const Cell& star = h.keys.screens()[burst].at(10, 25);
    EXPECT_TRUE(star.blink);
    EXPECT_EQ(star.foreground, 7);
    EXPECT_EQ(star.background, 0);
    const Cell& end = h.cell(3, 23);  // the menu, drawn after the demonstration
    EXPECT_EQ(end.background, colour ? 1 : 0);
    EXPECT_EQ(end.foreground, colour ? 6 : 7);
    EXPECT_EQ(h.console.screen().border, colour ? 2 : 0);
  }
}

}  // namespace
}  // namespace zq::guide
