#include "frame/console.h"

#include <algorithm>

#include "frame/box.h"
#include "frame/cp437.h"
#include "frame/number_reading.h"

namespace zq {

namespace {
// Shown in place of a typed value that is not a number, for about a second.
constexpr std::string_view not_a_number_message = "PLEASE ENTER A NUMBER";
constexpr std::string_view out_of_range_message = "NUMBER OUT OF RANGE";
constexpr long refused_number_pause = 7043;
}  // namespace

Console::Console(Backend& backend, Timing timing) : backend_(backend), timing_(timing) {}

void Console::restore(const ConsoleState& state) { state_ = state; }

// ---- screen ---------------------------------------------------------------

void Console::clear_screen() {
  state_.screen.clear();
  state_.screen.draw_key_labels();
}

void Console::clear_and_frame() {
  clear_screen();
  draw_box(*this, standard_frame);
}

void Console::set_colour(int foreground) { state_.screen.foreground = std::clamp(foreground, 0, 31); }

void Console::set_colour(int foreground, int background) {
  set_colour(foreground);
  state_.screen.background = std::clamp(background, 0, 7);
}

void Console::set_colour(int foreground, int background, int border) {
  set_colour(foreground, background);
  state_.screen.border = std::clamp(border, 0, 15);
}

void Console::move_to(int row, int column) {
  state_.screen.cursor_row = std::clamp(row, 1, screen_rows);
  state_.screen.cursor_column = std::clamp(column, 1, screen_columns);
}

void Console::write(std::string_view text) {
  put_text(utf8_to_cp437(text));
  newline();
}

void Console::write_on(std::string_view text) { put_text(utf8_to_cp437(text)); }

// Text runs on to the next row at column 80, as on the PC.
void Console::put_text(std::string_view cp437) {
  Screen& s = state_.screen;
  for (char c : cp437) {
    if (s.cursor_column > screen_columns) newline();
    s.put(s.cursor_row, s.cursor_column, static_cast<uint8_t>(c));
    ++s.cursor_column;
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

void Console::present() { backend_.present(state_.screen); }

std::optional<SteadyTime> Console::next_deadline(std::optional<SteadyTime> own) const {
  if (!timer_) return own;
  if (!own) return timer_->due;
  return std::min(*own, timer_->due);
}

void Console::service_timer() {
  if (!timer_ || backend_.now() < timer_->due) return;
  timer_->due = backend_.now() + timer_->period;
  auto handler = timer_->handler;  // the handler may stop or replace the timer
  handler();
}

bool Console::run_trap(Key key) {
  auto trap = traps_.find(key);
  if (trap == traps_.end()) return false;
  auto handler = trap->second;  // the handler may untrap its own key
  handler();
  return true;
}

std::optional<Key> Console::take_key(std::optional<SteadyTime> deadline, bool pausing) {
  present();
  std::optional<SteadyTime> wake = next_deadline(deadline);
  std::optional<Key> key = pausing ? backend_.wait_key_while_pausing(*wake) : backend_.wait_key(wake);
  if (!key) {
    service_timer();
    return std::nullopt;
  }
  if (run_trap(*key)) return std::nullopt;
  return key;
}

Key Console::read_key() {
  for (;;) {
    if (!state_.typed_ahead.empty()) {
      Key key = state_.typed_ahead.front();
      state_.typed_ahead.pop_front();
      return key;
    }
    if (auto key = take_key(std::nullopt, false)) return *key;
  }
}

std::optional<Key> Console::poll_key() {
  if (auto key = take_key(backend_.now(), false)) state_.typed_ahead.push_back(*key);
  if (state_.typed_ahead.empty()) return std::nullopt;
  Key key = state_.typed_ahead.front();
  state_.typed_ahead.pop_front();
  return key;
}

void Console::wait_any_key() { read_key(); }

// Keys still waiting in the terminal belong to the buffer too; a trapped key among them acts as it
// would have the moment it was pressed.
void Console::discard_typed_ahead() {
  state_.typed_ahead.clear();
  while (std::optional<Key> key = backend_.typed_key()) run_trap(*key);
}

// Keys typed meanwhile wait in the buffer; trapped keys and the timer are serviced.
void Console::idle_for(Duration length) {
  SteadyTime until = backend_.now() + length;
  do {
    if (auto key = take_key(until, true)) state_.typed_ahead.push_back(*key);
  } while (backend_.now() < until);
}

void Console::pause(long count) { idle_for(timing_.counts(count)); }

void Console::animation_delay(long frames) { idle_for(timing_.animation_frames(frames)); }

void Console::trap_key(Key key, std::function<void()> handler) { traps_[key] = std::move(handler); }

void Console::untrap_key(Key key) { traps_.erase(key); }

void Console::drop_traps_and_timer() {
  traps_.clear();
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
    // Say why in place of the typed text, then clear it and ask again at the same place.
    std::string_view message =
        reading.problem == NumberProblem::out_of_range ? out_of_range_message : not_a_number_message;
    move_to(row, column);
    write_on(prompt);
    if (question_mark) write_on("? ");
    const int answer_column = state_.screen.cursor_column;
    const int room = screen_columns - answer_column + 1;
    const int blank = std::min(room, static_cast<int>(std::max(text.size(), message.size())));
    beep();
    write_blank(row, answer_column, blank);
    write_at(row, answer_column, message.substr(0, static_cast<std::size_t>(std::max(room, 0))));
    pause(refused_number_pause);
    write_blank(row, answer_column, blank);
  }
}

int16_t Console::read_integer(std::string_view prompt, bool question_mark) {
  return read_number<int16_t>(prompt, question_mark, read_integer_text);
}

float Console::read_single(std::string_view prompt, bool question_mark) {
  return read_number<float>(prompt, question_mark, read_single_text);
}

}  // namespace zq
