#pragma once
// The console operations every program uses: the screen with its colours and
// cursor, the keyboard buffer, typed lines, counted pauses, trapped function
// keys and a periodic timer. Trapped keys and the timer are serviced only
// inside waits and polls, so a handler never runs in the middle of a write,
// and never inside another handler's waits: a trapped key or a tick that comes
// while a handler runs acts when that handler has ended.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "screen/backend.h"
#include "screen/keys.h"
#include "screen/screen.h"
#include "screen/timing.h"

namespace zq {

// What a console carries across a hand-over: what a real PC would keep.
struct ConsoleState {
  Screen screen;
  std::deque<Key> typed_ahead;
  bool operator==(const ConsoleState&) const = default;
};

class Console {
 public:
  Console(Backend& backend, Timing timing);

  // Screen
  void clear_screen();
  void set_colour(int foreground);
  void set_colour(int foreground, int background);
  void set_colour(int foreground, int background, int border);
  // An exercise: the colour screens' border becomes the exercise border (palette.h), so that a drill is
  // told from an event at a glance while every screen keeps its layout.
  void mark_exercise();
  void move_to(int row, int column);
  void write(std::string_view text);     // then the cursor goes to column 1 of the next row
  void write_on(std::string_view text);  // the cursor stays after the text
  void write_at(int row, int column, std::string_view text) { move_to(row, column), write_on(text); }
  void write_blank(int row, int column, int count) { write_at(row, column, std::string(count, ' ')); }
  void beep();

  // Function-key label line (row 25)
  void show_key_labels(bool on);
  void set_key_label(int n, std::string label);

  // Keys
  Key read_key();                 // waits, no echo
  std::optional<Key> poll_key();  // never waits
  void wait_any_key();
  // Waits up to `length` for a key (a typed-ahead one ends the wait at once) and
  // takes it; nothing when the time passed first.
  std::optional<Key> wait_key_for(Duration length);
  void discard_typed_ahead();

  // Typed lines: the prompt is written at the cursor ("? " follows when asked for),
  // the line is echoed and edited with Backspace and ended by Enter; then the
  // cursor goes to the next row. Number readers ask again until a number is typed.
  std::string read_line(std::string_view prompt, bool question_mark = false);
  int16_t read_integer(std::string_view prompt, bool question_mark = false);
  float read_single(std::string_view prompt, bool question_mark = false);

  // Waiting
  void pause(long count);                       // a counted pause
  std::optional<Key> pause_or_key(long count);  // a counted pause that a key cuts short; the key
  void animation_delay(long frames);            // the small delay of an animation loop

  // Trapping: the handler runs when the key arrives during a wait or a poll.
  void trap_key(Key key, std::function<void()> handler);
  // A program's traps and timer end with it: their handlers belong to that program.
  void drop_traps_and_timer();
  // At time scale 0 the period is nothing: the timer then fires once in each wait.
  void start_timer(double period_seconds, std::function<void()> handler);
  void stop_timer();

  // Runs the action once, right after the screen has next been shown (nothing: none).
  void after_next_present(std::function<void()> action) { after_present_ = std::move(action); }

  Screen& screen() { return state_.screen; }
  const Screen& screen() const { return state_.screen; }
  const ConsoleState& state() const { return state_; }
  void restore(const ConsoleState& state);
  const Timing& timing() const { return timing_; }
  // Makes the terminal show the screen as it stands (every wait for a key does so first).
  void present();
  // The same where the screen has changed since it was last shown (or restored).
  void present_changes();
  // Before the program blocks (a print, a save, a device's wait) or hands over: the last pause
  // runs out its length, then the terminal shows what was written.
  void show_now();

 private:
  void put_text(std::string_view cp437);
  void newline();
  // One wait of the program's: a timer without a period fires at most once in it.
  struct Wait {
    bool pausing = false;
    bool timer_fired = false;
  };
  void idle_for(Duration length);
  // Waits until the time, keys going to the buffer; looks at the terminal at least once.
  void idle_until(SteadyTime until);
  // Pauses run ahead of the clock by less than two display frames: this waits the rest out.
  void catch_up();
  std::optional<Key> take_typed_ahead();
  // A key typed while no prompt reads it; a full buffer drops it with a beep.
  void buffer_key(Key key);
  // Takes one key from the backend (or the deadline passes) and services traps and the timer.
  // Returns a key for the buffer, or nothing.
  std::optional<Key> take_key(std::optional<SteadyTime> deadline, Wait& wait);
  bool timer_may_fire(const Wait& wait) const;
  std::optional<SteadyTime> next_deadline(std::optional<SteadyTime> own, const Wait& wait) const;
  void service_timer(Wait& wait);
  bool run_trap(Key key);
  void run_handler(const std::function<void()>& handler);
  std::string edit_line();
  template <class T, class Parse>
  T read_number(std::string_view prompt, bool question_mark, Parse parse);

  Backend& backend_;
  Timing timing_;
  ConsoleState state_;
  bool exercise_ = false;
  // What the terminal was last asked to show, as far as it shows: the cells, the border and the
  // cursor (not the labels' texts while they are off, nor the colours of the next write).
  struct Look {
    decltype(Screen::cells) cells{};
    int border = 0;
    bool cursor_visible = false;
    int cursor_row = 1, cursor_column = 1;
    void take(const Screen& screen);
    bool shows(const Screen& screen) const;
  };
  Look presented_;
  std::map<Key, std::function<void()>> traps_;
  bool in_handler_ = false;
  std::deque<Key> held_traps_;  // trapped keys that came while a handler ran
  struct Timer {
    Duration period;
    SteadyTime due;
    std::function<void()> handler;
  };
  std::optional<Timer> timer_;
  std::optional<SteadyTime> pace_;  // the deadline of the last pause, while pauses follow one another
  std::optional<SteadyTime> presented_at_;
  int handlers_run_ = 0;
  std::function<void()> after_present_;
};

}  // namespace zq
