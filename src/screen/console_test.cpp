#include "screen/console.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "screen/colours.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

TEST(Console, WriteMovesToTheNextRowAndWriteOnStays) {
  Harness h;
  h.console.move_to(3, 10);
  h.console.write("AB");
  h.console.write_on("C");
  h.console.write_on("°");
  EXPECT_EQ(h.text_at(3, 10, 2), "AB");
  EXPECT_EQ(h.text_at(4, 1, 2), "C°");
  EXPECT_EQ(h.cell(4, 2).ch, 248);
  EXPECT_EQ(h.console.screen().cursor_row, 4);
  EXPECT_EQ(h.console.screen().cursor_column, 3);
}

TEST(Console, TextRunsOnAtColumn80AndTheTextAreaScrolls) {
  Harness h;
  h.console.show_key_labels(true);
  h.console.write_at(5, 79, "XYZ");
  EXPECT_EQ(h.text_at(5, 79, 2), "XY");
  EXPECT_EQ(h.text_at(6, 1, 1), "Z");
  h.console.write_at(1, 1, "top");
  h.console.move_to(24, 1);
  h.console.write("bottom");  // the row after 24 is the label line: the text scrolls instead
  EXPECT_EQ(h.text_at(23, 1, 6), "bottom");
  EXPECT_EQ(h.text_at(1, 1, 3), "   ");
  EXPECT_EQ(h.text_at(25, 1, 5), "1    ");
}

TEST(Console, ColoursApplyToWritesAndClearing) {
  Harness h;
  h.console.set_colour(6, 1, 2);
  h.console.clear_screen();
  EXPECT_EQ(h.cell(10, 10).background, 1);
  h.console.set_colour(20);
  h.console.write_at(1, 1, "B");
  EXPECT_EQ(h.cell(1, 1).foreground, 4);
  EXPECT_TRUE(h.cell(1, 1).blink);
  EXPECT_EQ(h.console.screen().border, 2);
}

// An exercise shows in the border alone: green becomes magenta, every other colour stays.
TEST(Console, AnExercisesGreenBorderIsMagenta) {
  Harness h;
  h.console.set_colour(6, 1, pc::green);
  h.console.mark_exercise();  // a resumed run's saved border too
  EXPECT_EQ(h.console.screen().border, pc::magenta);
  for (int border : {pc::black, pc::blue, pc::green, pc::magenta, pc::bright_white}) {
    h.console.set_colour(6, 1, border);
    EXPECT_EQ(h.console.screen().border, border == pc::green ? pc::magenta : border) << border;
    EXPECT_EQ(h.console.screen().foreground, 6);
    EXPECT_EQ(h.console.screen().background, 1);
  }
}

TEST(Console, ReadLineEchoesEditsAndEndsOnEnter) {
  Harness h;
  h.keys.type("12x").press(key_backspace).type("3").enter();
  h.console.move_to(12, 1);
  EXPECT_EQ(h.console.read_line("Date: "), "123");
  EXPECT_EQ(h.text_at(12, 1, 10), "Date: 123 ");
  EXPECT_EQ(h.console.screen().cursor_row, 13);
  EXPECT_FALSE(h.console.screen().cursor_visible);
}

TEST(Console, ReadLineTakesNoMoreThanTheRowHolds) {
  Harness h;
  h.keys.type("ABCDEFG").enter();
  h.console.move_to(1, 75);
  EXPECT_EQ(h.console.read_line("? "), "ABCD");
}

TEST(Console, AReadLineAfterAPromptThatFilledTheRowTypesOnTheNext) {
  Harness h;
  h.keys.type("12").enter();
  h.console.move_to(3, 75);
  EXPECT_EQ(h.console.read_line("Speed "), "12");
  EXPECT_EQ(h.text_at(4, 1, 2), "12");
}

TEST(Console, ANumberIsAskedAgainAtTheSamePlaceUntilOneIsTyped) {
  Harness h;
  h.keys.type("1E39").enter().type("-1.5E2").enter();
  h.console.move_to(8, 5);
  EXPECT_EQ(h.console.read_single("Speed"), -150.0f);
  EXPECT_EQ(h.keys.beeps(), 1);
  h.keys.type("40000").enter().type("12").enter();
  h.console.move_to(9, 5);
  EXPECT_EQ(h.console.read_integer("Count", true), 12);
  EXPECT_EQ(h.keys.beeps(), 2);
  EXPECT_TRUE(h.keys.ever_showed(9, 5, "Count? NUMBER OUT OF RANGE"));
  EXPECT_EQ(h.text_at(9, 5, 12), "Count? 12   ");
  EXPECT_EQ(h.console.screen().cursor_row, 10);
}

TEST(Console, TextThatIsNoNumberIsRefusedWithAMessage) {
  Harness h;
  h.keys.type("abc").enter().type("7").enter();
  h.console.move_to(8, 5);
  EXPECT_EQ(h.console.read_single("Speed "), 7.0f);
  EXPECT_EQ(h.keys.beeps(), 1);
  EXPECT_TRUE(h.keys.ever_showed(8, 5, "Speed PLEASE ENTER A NUMBER"));
  EXPECT_EQ(h.text_at(8, 5, 10), "Speed 7   ");
}

// The message reaches beyond the typed text: what stood there comes back, colours and all.
TEST(Console, ARefusedNumberGivesBackTheCellsItsMessageCovered) {
  for (const char* typed : {"abc", "", "1e39", "1,000", "nan"}) {
    SCOPED_TRACE(typed);
    Harness h;
    h.console.set_colour(14);
    h.console.write_at(8, 20, "LABEL:");
    h.console.set_colour(7);
    const Screen before = h.console.screen();
    h.keys.type(typed).enter().type("7").enter();
    h.console.move_to(8, 5);
    EXPECT_EQ(h.console.read_single("Speed "), 7.0f);
    EXPECT_TRUE(h.keys.ever_showed(8, 11, "PLEASE ENTER A NUMBER") ||
                h.keys.ever_showed(8, 11, "NUMBER OUT OF RANGE"));
    EXPECT_EQ(h.text_at(8, 5, 7), "Speed 7");
    for (int column = 12; column <= 80; ++column)
      EXPECT_EQ(h.cell(8, column), before.at(8, column)) << column;
  }
}

TEST(Console, TrappedKeyAbandonsATypedLine) {
  Harness h;
  h.console.trap_key(key_f1, [] { throw 1; });
  h.keys.type("12").press(key_f1).type("3").enter();
  EXPECT_THROW(h.console.read_line("Value"), int);
  EXPECT_FALSE(h.console.screen().cursor_visible);
}

TEST(Console, TypedAheadKeysWaitInTheBufferUntilDiscarded) {
  Harness h;
  h.keys.type("ab");
  EXPECT_EQ(h.console.poll_key(), 'a');
  EXPECT_EQ(h.console.poll_key(), 'b');
  EXPECT_THROW(h.console.poll_key(), ScriptExhausted);
  h.keys.type("cd");
  h.console.wait_any_key();
  h.console.discard_typed_ahead();
  EXPECT_EQ(h.console.read_key(), 'd');
}

// Keys the terminal holds but nobody has read yet are typed ahead too.
class TerminalWithKeys : public HeadlessBackend {
 public:
  std::deque<Key> already_typed;
  std::optional<Key> typed_key() override {
    if (already_typed.empty()) return std::nullopt;
    Key key = already_typed.front();
    already_typed.pop_front();
    return key;
  }
};

// Keys typed while the program only pauses.
class TypingDuringPauses : public HeadlessBackend {
 public:
  std::deque<Key> typed;
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override {
    if (typed.empty()) return HeadlessBackend::wait_key_while_pausing(deadline);
    Key key = typed.front();
    typed.pop_front();
    return key;
  }
};

// The buffer holds 15 keys, as the PC's did; a line typed at its prompt is not cut by it.
TEST(Console, KeysTypedWhileNobodyReadsWaitInABufferOfFifteen) {
  TypingDuringPauses terminal;
  Console console(terminal, Timing{1.0});
  for (int i = 0; i < 40; ++i) terminal.typed.push_back('a' + i % 26);
  console.pause(100);
  EXPECT_EQ(console.state().typed_ahead.size(), 15u);
  EXPECT_EQ(terminal.beeps(), 25);
  EXPECT_EQ(console.read_key(), 'a');
  EXPECT_EQ(console.read_key(), 'b');

  console.discard_typed_ahead();
  const std::string pasted = "a pasted line of more than fifteen characters";
  terminal.type(pasted).enter();
  console.move_to(5, 1);
  EXPECT_EQ(console.read_line(""), pasted);
}

TEST(Console, DiscardingEmptiesTheTerminalAndStillServesTheHelpKey) {
  TerminalWithKeys terminal;
  Console console(terminal, Timing{0});
  int helped = 0;
  console.trap_key(key_f1, [&] { ++helped; });
  terminal.already_typed = {'a', key_f1, 'b'};
  terminal.type("c");
  console.discard_typed_ahead();
  EXPECT_EQ(helped, 1);
  EXPECT_TRUE(terminal.already_typed.empty());
  EXPECT_EQ(console.read_key(), 'c');
}

TEST(Console, TimerFiresWhenItsPeriodPassesDuringAWait) {
  Harness h;
  int fired = 0;
  h.console.start_timer(5.0, [&] { ++fired; });
  h.keys.type("a").press(key_tick).press(key_tick).type("b");
  EXPECT_EQ(h.console.read_key(), 'a');
  EXPECT_EQ(fired, 0);
  EXPECT_EQ(h.console.read_key(), 'b');
  EXPECT_EQ(fired, 2);
  h.console.stop_timer();
}

TEST(Console, WaitKeyForEndsOnAKeyOrItsDeadline) {
  using std::chrono::seconds;
  Harness h;
  int helped = 0;
  h.console.trap_key(key_f1, [&] { ++helped; });
  const SteadyTime start = h.keys.now();
  h.keys.type("a").press(key_f1).press(key_tick);
  EXPECT_EQ(h.console.wait_key_for(seconds(2)), 'a');
  EXPECT_EQ(h.keys.now(), start);
  EXPECT_EQ(h.console.wait_key_for(seconds(2)), std::nullopt);  // F1 is served, the wait goes on
  EXPECT_EQ(helped, 1);
  EXPECT_EQ(h.keys.now(), start + seconds(2));
  // A key already in the buffer ends the wait at once, without asking the terminal.
  ConsoleState typed = h.console.state();
  typed.typed_ahead = {'z'};
  h.console.restore(typed);
  EXPECT_EQ(h.console.wait_key_for(seconds(2)), 'z');
  // A counted pause that a key cuts short.
  h.keys.press(key_tick).type("q");
  EXPECT_EQ(h.console.pause_or_key(19899), std::nullopt);
  EXPECT_NEAR(std::chrono::duration<double>(h.keys.now() - start).count(), 4.98, 0.01);
  EXPECT_EQ(h.console.pause_or_key(19899), 'q');
}

// ZQTRACK's F3 prints; a printer error then shows its screen and waits for a key. Neither the
// 5-second advance nor F2 may draw over that screen: they act once the print has ended.
TEST(Console, NoHandlerRunsInsideAnotherHandlersWait) {
  Harness h;
  std::vector<std::string> events;
  h.console.trap_key(key_f2, [&] { events.push_back("advance"); });
  h.console.trap_key(key_f3, [&] {
    events.push_back("error screen");
    h.console.pause(40000);  // six seconds: the timer falls due meanwhile
    events.push_back("key " + std::to_string(h.console.read_key()));
  });
  h.console.start_timer(5.0, [&] { events.push_back("tick"); });
  h.keys.press(key_f3).press(key_f2).type("x").press(key_tick).type("y");
  EXPECT_EQ(h.console.read_key(), 'y');
  EXPECT_EQ(events, (std::vector<std::string>{"error screen", "key 120", "advance", "tick"}));
}

// A terminal whose operator types only after a while: a wait whose deadline has passed finds no
// key; a wait that may sleep gets one.
class SlowOperator : public Backend {
 public:
  void present(const Screen&) override {}
  void beep() override {}
  SteadyTime now() override { return {}; }
  std::optional<Key> wait_key(std::optional<SteadyTime> deadline) override {
    if (!deadline || *deadline > now()) return 'k';
    if (++expired_waits > 1000) throw std::runtime_error("the console spins");
    return std::nullopt;
  }
  int expired_waits = 0;
};

TEST(Console, AtTimeScaleZeroTheTimerFiresOncePerWait) {
  SlowOperator terminal;
  Console console(terminal, Timing{0});
  int fired = 0;
  console.start_timer(5.0, [&] { ++fired; });
  EXPECT_EQ(console.read_key(), 'k');
  EXPECT_EQ(fired, 1);
  console.pause(19899);
  EXPECT_EQ(fired, 2);
  EXPECT_EQ(console.wait_key_for(Duration::zero()), std::nullopt);
  EXPECT_EQ(fired, 3);
}

// A terminal on which drawing a frame takes time.
class SlowDrawing : public HeadlessBackend {
 public:
  void present(const Screen&) override { spent += std::chrono::microseconds(300); }
  SteadyTime now() override { return HeadlessBackend::now() + spent; }
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override {
    if (deadline > now()) spent += deadline - now();
    return std::nullopt;
  }
  Duration spent{};
};

TEST(Console, AnAnimationLastsItsNominalTimeWhateverAFrameCosts) {
  using std::chrono::duration;
  SlowDrawing terminal;
  Console console(terminal, Timing{1.0});
  auto seconds_of = [&](auto&& run) {
    SteadyTime start = terminal.now();
    run();
    return duration<double>(terminal.now() - start).count();
  };
  // 1000 frames of 1 ms each, every one drawn at 0.3 ms, until the screen after them is shown.
  EXPECT_NEAR(seconds_of([&] {
                for (int frame = 0; frame < 1000; ++frame) {
                  console.write_at(1, 1, std::to_string(frame));
                  console.animation_delay(1);
                }
                console.show_now();
              }),
              1.0, 0.002);
  // A pause after a wait for a key counts from the key; so does one after work longer than itself.
  terminal.type("k");
  console.read_key();
  EXPECT_NEAR(seconds_of([&] { console.pause(7043); }), 1.056, 0.001);
  terminal.spent += std::chrono::seconds(2);
  EXPECT_NEAR(seconds_of([&] { console.pause(7043); }), 1.056, 0.001);
}

// A terminal that counts what it is sent and how often the console sleeps on it.
class CountingTerminal : public HeadlessBackend {
 public:
  void present(const Screen& screen) override {
    ++presents;
    shown_texts.push_back(screen.text_at(1, 1, 4));
    present_times.push_back(now());
  }
  std::optional<Key> wait_key_while_pausing(SteadyTime deadline) override {
    ++waits;
    return HeadlessBackend::wait_key_while_pausing(deadline);
  }
  int presents = 0;
  int waits = 0;
  std::vector<std::string> shown_texts;
  std::vector<SteadyTime> present_times;
};

// 1000 frames of 1 ms: every one drawn, one in about 17 sent, each the latest, a display frame
// apart, with one sleep for each; a key check and the pause after it keep the frames' times.
TEST(Console, AnAnimationReachesTheTerminalAtTheDisplaysRate) {
  CountingTerminal terminal;
  terminal.press(key_tick);  // nothing typed at the key check
  Console console(terminal, Timing{1.0});
  const SteadyTime start = terminal.now();
  std::string last;
  for (int frame = 0; frame < 1000; ++frame) {
    char text[8];
    std::snprintf(text, sizeof text, "%4d", frame);
    console.write_at(1, 1, text);
    const int before = terminal.presents;
    console.animation_delay(1);
    if (terminal.presents != before) {
      EXPECT_EQ(terminal.shown_texts.back(), text);
    }
    if (frame == 499) {
      EXPECT_EQ(console.poll_key(), std::nullopt);  // at the frame's own time
      EXPECT_EQ(terminal.now() - start, Timing{1.0}.animation_frames(500));
    }
  }
  EXPECT_GE(terminal.presents, 59);
  EXPECT_LE(terminal.presents, 62);
  EXPECT_LE(terminal.waits, terminal.presents + 1);
  // Sent a display frame apart, but for the key check's own (at once) and the one after it.
  int closer = 0;
  for (std::size_t i = 1; i < terminal.present_times.size(); ++i)
    closer += terminal.present_times[i] - terminal.present_times[i - 1] < Timing{1.0}.display_frame();
  EXPECT_LE(closer, 2);
  console.show_now();
  EXPECT_EQ(terminal.now() - start, Timing{1.0}.animation_frames(1000));
  EXPECT_EQ(terminal.shown_texts.back(), " 999");
}

TEST(Console, PauseTakesItsCountedTime) {
  Harness h;
  SteadyTime before = h.keys.now();
  h.console.pause(19899);
  EXPECT_NEAR(std::chrono::duration<double>(h.keys.now() - before).count(), 2.98, 0.01);
}

}  // namespace
}  // namespace zq
