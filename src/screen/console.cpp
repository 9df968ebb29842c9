#include "screen/console.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "screen/palette.h"
#include "text/cp437.h"
#include "text/number_reading.h"

namespace zq {

namespace {
// Shown in place of a typed value that is not a number, for about a second.
constexpr std::string_view not_a_number_message = "PLEASE ENTER A NUMBER";
constexpr std::string_view out_of_range_message = "NUMBER OUT OF RANGE";
constexpr long refused_number_pause = 7043;
}  // namespace

Console::Console(Backend& backend, Timing timing) : backend_(backend), timing_(timing) {}

void Console::restore(const ConsoleState& state) {
  state_ = state;
  presented_.take(state.screen);
}

// ---- screen ---------------------------------------------------------------

void Console::clear_screen() {
  state_.screen.clear();
  state_.screen.draw_key_labels();
}

void Console::set_colour(int foreground) { state_.screen.foreground = std::clamp(foreground, 0, 31); }

void Console::set_colour(int foreground, int background) {
  set_colour(foreground);
  state_.screen.background = std::clamp(background, 0, 7);
}

void Console::set_colour(int foreground, int background, int border) {
  set_colour(foreground, background);
  state_.screen.border = std::clamp(border, 0, 15);
  if (exercise_ && state_.screen.border == palette.border) state_.screen.border = palette.exercise_border;
}

void Console::mark_exercise() {
  exercise_ = true;
  // A run resumed as an exercise may have been saved with the usual border.
  if (state_.screen.border == palette.border) state_.screen.border = palette.exercise_border;
}

void Console::move_to(int row, int column) {
  state_.screen.cursor_row = std::clamp(row, 1, screen_rows);
  state_.screen.cursor_column = std::clamp(column, 1, screen_columns);
}

void Console::write(std::string_view text) {
  write_on(text);
  newline();
}

// ASCII, nearly all that is written, is its own code page 437 code: it needs no converting.
void Console::write_on(std::string_view text) {
  if (std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; }))
    put_text(text);
  else
    put_text(utf8_to_cp437(text));
}

// Text runs on to the next row at column 80, as on the PC; every cell in the colours in force. The
// cells of a row are reached from the first (the cursor is read once a row).
void Console::put_text(std::string_view cp437) {
  Screen& s = state_.screen;
  Cell cell = s.blank_cell();
  while (!cp437.empty()) {
    if (s.cursor_column > screen_columns) newline();
    const std::size_t part =
        std::min(cp437.size(), static_cast<std::size_t>(screen_columns + 1 - s.cursor_column));
    Cell* const first = &s.at(s.cursor_row, s.cursor_column);
    for (std::size_t n = 0; n < part; ++n) {
      cell.ch = static_cast<uint8_t>(cp437[n]);
      first[n] = cell;
    }
    s.cursor_column += static_cast<int>(part);
    cp437.remove_prefix(part);
  }
}

void Console::newline() {
  Screen& s = state_.screen;
  s.cursor_column = 1;
  if (s.cursor_row >= s.last_text_row()) {
    s.scroll_text_area();
    s.cursor_row = s.last_text_row();
  } else {
    ++s.cursor_row;
  }
}

void Console::beep() { backend_.beep(); }

void Console::show_key_labels(bool on) {
  state_.screen.key_labels_on = on;
  state_.screen.draw_key_labels();
}

void Console::set_key_label(int n, std::string label) {
  if (n < 1 || n > key_label_count) return;
  state_.screen.key_labels[n - 1] = std::move(label);
  state_.screen.draw_key_labels();
}

// ---- keys -----------------------------------------------------------------

void Console::present() {
  presented_.take(state_.screen);
  presented_at_ = backend_.now();
  backend_.present(state_.screen);
  if (after_present_) std::exchange(after_present_, nullptr)();
}

void Console::Look::take(const Screen& screen) {
  cells = screen.cells;
  border = screen.border;
  cursor_visible = screen.cursor_visible;
  cursor_row = screen.cursor_row;
  cursor_column = screen.cursor_column;
}

// A hidden cursor's place does not show.
bool Console::Look::shows(const Screen& screen) const {
  return cells == screen.cells && border == screen.border && cursor_visible == screen.cursor_visible &&
         (!cursor_visible || (cursor_row == screen.cursor_row && cursor_column == screen.cursor_column));
}

void Console::present_changes() {
  if (!presented_.shows(state_.screen)) present();
}

void Console::show_now() {
  catch_up();
  present_changes();
}

bool Console::timer_may_fire(const Wait& wait) const {
  return timer_ && !in_handler_ && !(timer_->period == Duration::zero() && wait.timer_fired);
}

std::optional<SteadyTime> Console::next_deadline(std::optional<SteadyTime> own, const Wait& wait) const {
  if (!timer_may_fire(wait)) return own;
  if (!own) return timer_->due;
  return std::min(*own, timer_->due);
}

void Console::service_timer(Wait& wait) {
  if (!timer_may_fire(wait) || backend_.now() < timer_->due) return;
  timer_->due = backend_.now() + timer_->period;
  wait.timer_fired = true;
  auto handler = timer_->handler;  // the handler may stop or replace the timer
  run_handler(handler);
}

bool Console::run_trap(Key key) {
  auto trap = traps_.find(key);
  if (trap == traps_.end()) return false;
  if (in_handler_) {
    held_traps_.push_back(key);
    return true;
  }
  auto handler = trap->second;  // the handler may replace its own trap
  run_handler(handler);
  return true;
}

// A handler may wait (a printer error waits for a key): meanwhile other handlers keep still, so
// that nothing draws over its screen; their keys act, in the order they came, once it has ended.
void Console::run_handler(const std::function<void()>& handler) {
  ++handlers_run_;
  in_handler_ = true;
  try {
    handler();
  } catch (...) {
    in_handler_ = false;
    throw;
  }
  in_handler_ = false;
  while (!held_traps_.empty()) {
    Key key = held_traps_.front();
    held_traps_.pop_front();
    run_trap(key);
  }
}

std::optional<Key> Console::take_key(std::optional<SteadyTime> deadline, Wait& wait) {
  std::optional<SteadyTime> wake = next_deadline(deadline, wait);
  std::optional<Key> key = wait.pausing ? backend_.wait_key_while_pausing(*wake) : backend_.wait_key(wake);
  if (!key) {
    service_timer(wait);
    return std::nullopt;
  }
  if (run_trap(*key)) return std::nullopt;
  return key;
}

void Console::buffer_key(Key key) {
  if (state_.typed_ahead.size() >= static_cast<std::size_t>(keyboard_buffer_size)) return backend_.beep();
  state_.typed_ahead.push_back(key);
}

std::optional<Key> Console::take_typed_ahead() {
  if (state_.typed_ahead.empty()) return std::nullopt;
  Key key = state_.typed_ahead.front();
  state_.typed_ahead.pop_front();
  return key;
}

Key Console::read_key() {
  catch_up();
  pace_.reset();
  Wait wait;
  for (;;) {
    if (auto key = take_typed_ahead()) return *key;
    present();
    if (auto key = take_key(std::nullopt, wait)) return *key;
  }
}

// A key check may end an animation: it sees the frame the program stands at, and the keys typed
// until then.
std::optional<Key> Console::poll_key() {
  catch_up();
  Wait wait;
  present();
  if (auto key = take_key(backend_.now(), wait)) buffer_key(*key);
  return take_typed_ahead();
}

void Console::wait_any_key() { read_key(); }

std::optional<Key> Console::wait_key_for(Duration length) {
  catch_up();
  pace_.reset();
  const SteadyTime until = backend_.now() + length;
  Wait wait;
  for (;;) {
    if (auto key = take_typed_ahead()) return key;
    present();
    if (auto key = take_key(until, wait)) return key;
    if (backend_.now() >= until) return take_typed_ahead();
  }
}

// Keys still waiting in the terminal belong to the buffer too; a trapped key among them acts as it
// would have the moment it was pressed.
void Console::discard_typed_ahead() {
  state_.typed_ahead.clear();
  while (std::optional<Key> key = backend_.typed_key()) run_trap(*key);
}

// Keys typed meanwhile wait in the buffer; trapped keys and the timer are serviced.
// Consecutive pauses keep time from one deadline to the next, so that what the program does
// between them (drawing an animation's frame) does not add up: an animation lasts its nominal
// time, and a late frame is still drawn. A pause after a wait for a key, or after work that took
// longer than the pause itself, counts from now.
// The terminal is sent at most one frame per display frame, always the latest: a pause shorter
// than a display frame waits only when the display is due a new picture within it, and then
// for that moment alone, so the program draws the next frames meanwhile. A longer pause shows
// its frame at once.
void Console::idle_for(Duration length) {
  const SteadyTime now = backend_.now();
  const SteadyTime start = pace_ && now - *pace_ < length ? *pace_ : now;
  const SteadyTime until = start + length;
  pace_ = until;
  const Duration display_frame = timing_.display_frame();
  // A pause of no length is a look at the terminal: the screen is shown and what came is taken.
  if (length >= display_frame || length == Duration::zero()) {
    if (now < start) idle_until(start);  // the frame before this one is seen for its whole length
    present();
    idle_until(until);
    return;
  }
  const SteadyTime due = presented_at_ ? std::max(start, *presented_at_ + display_frame) : start;
  if (due >= until) return;
  if (now < due) {
    idle_until(due);
    present();
    return;
  }
  // Due already (a first frame, or frames that take longer than they last): one wait all the same.
  present();
  idle_until(until);
}

void Console::idle_until(SteadyTime until) {
  Wait wait{.pausing = true};
  do {
    const int handlers_before = handlers_run_;
    if (auto key = take_key(until, wait)) buffer_key(*key);
    if (handlers_run_ != handlers_before) present_changes();  // a tick or a trapped key drew
  } while (backend_.now() < until);
}

void Console::catch_up() {
  if (pace_ && backend_.now() < *pace_) idle_until(*pace_);
}

void Console::pause(long count) { idle_for(timing_.counts(count)); }

std::optional<Key> Console::pause_or_key(long count) { return wait_key_for(timing_.counts(count)); }

void Console::animation_delay(long frames) { idle_for(timing_.animation_frames(frames)); }

void Console::trap_key(Key key, std::function<void()> handler) { traps_[key] = std::move(handler); }

void Console::drop_traps_and_timer() {
  traps_.clear();
  held_traps_.clear();
  stop_timer();
}

void Console::start_timer(double period_seconds, std::function<void()> handler) {
  Duration period = timing_.seconds(period_seconds);
  timer_ = Timer{period, backend_.now() + period, std::move(handler)};
}

void Console::stop_timer() { timer_.reset(); }

// ---- typed lines ----------------------------------------------------------

std::string Console::edit_line() {
  Screen& s = state_.screen;
  if (s.cursor_column > screen_columns) newline();  // a prompt that filled the row: type on the next
  const int start_column = s.cursor_column;
  const int row = s.cursor_row;
  std::string typed;  // code page 437
  s.cursor_visible = true;
  for (;;) {
    s.cursor_row = row;
    s.cursor_column = start_column + static_cast<int>(typed.size());
    Key key;
    try {
      key = read_key();
    } catch (...) {
      s.cursor_visible = false;
      throw;
    }
    if (key == key_enter) break;
    if (key == key_backspace) {
      if (!typed.empty()) {
        typed.pop_back();
        s.put(row, start_column + static_cast<int>(typed.size()), ' ');
      }
    } else if (is_printable(key) && start_column + static_cast<int>(typed.size()) <= screen_columns) {
      s.put(row, start_column + static_cast<int>(typed.size()), static_cast<uint8_t>(key));
      typed += static_cast<char>(key);
    }
  }
  s.cursor_visible = false;
  s.cursor_row = row;
  s.cursor_column = start_column + static_cast<int>(typed.size());
  newline();
  return cp437_to_utf8(typed);
}

std::string Console::read_line(std::string_view prompt, bool question_mark) {
  write_on(prompt);
  if (question_mark) write_on("? ");
  return edit_line();
}

template <class T, class Parse>
T Console::read_number(std::string_view prompt, bool question_mark, Parse parse) {
  const int row = state_.screen.cursor_row;
  const int column = state_.screen.cursor_column;
  for (;;) {
    move_to(row, column);
    std::string text = read_line(prompt, question_mark);
    auto reading = parse(text);
    if (reading.problem == NumberProblem::none) return reading.value;
    // Say why in place of the typed text, then clear it and ask again at the same place. The
    // message may reach over what stands beyond the typed text (a label of the same row): those
    // cells are put back as they were.
    std::string_view message =
        reading.problem == NumberProblem::out_of_range ? out_of_range_message : not_a_number_message;
    move_to(row, column);
    write_on(prompt);
    if (question_mark) write_on("? ");
    const int answer_column = state_.screen.cursor_column;
    const int room = std::max(screen_columns - answer_column + 1, 0);
    const int typed = std::min(room, static_cast<int>(screen_length(text)));
    const std::string_view shown = message.substr(0, static_cast<std::size_t>(room));
    beep();
    write_blank(row, answer_column, typed);
    const auto first = state_.screen.cells[row - 1].begin() + (answer_column - 1);
    const std::vector<Cell> covered(first, first + static_cast<int>(shown.size()));
    write_at(row, answer_column, shown);
    pause(refused_number_pause);
    std::copy(covered.begin(), covered.end(), state_.screen.cells[row - 1].begin() + (answer_column - 1));
  }
}

int16_t Console::read_integer(std::string_view prompt, bool question_mark) {
  return read_number<int16_t>(prompt, question_mark, read_integer_text);
}

float Console::read_single(std::string_view prompt, bool question_mark) {
  return read_number<float>(prompt, question_mark, read_single_text);
}

}  // namespace zq
