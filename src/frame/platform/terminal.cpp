#include "frame/platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <exception>
#include <ctime>
#include <stdexcept>
#include <string>
#include <string_view>

#include "frame/cp437.h"
#include "frame/platform/signals.h"
#include "frame/platform/terminal_checks.h"
#include "frame/platform/terminal_tables.h"

// Functions only: the curses macros (move, erase, clear...) would clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>

namespace zq {

namespace {

constexpr std::string_view too_small_message =
    "ZEPHRAX needs a terminal of at least 80 x 25; please enlarge this window.";
constexpr int escape_delay_ms = 50;  // long enough for a function key's sequence, short for a lone Esc
using signals::exit_on_hang_up;
// The same status as a hang-up, but said: nothing else tells the operator why the run ended.
constexpr int exit_on_end_of_input = -1;
constexpr int exit_on_ctrl_c = 130;
constexpr int ctrl_c = 3;

// ---- the last exits ------------------------------------------------------

// A run ended by exit() or by an exception nobody caught must still give the
// terminal back: neither unwinds to the destructor.
TerminalBackend* current_terminal = nullptr;
std::terminate_handler previous_terminate = nullptr;

void restore_current_terminal() {
  if (current_terminal) current_terminal->restore();
}

[[noreturn]] void restore_then_terminate() {
  restore_current_terminal();
  if (previous_terminate) previous_terminate();
  std::abort();
}

void install_last_exits(TerminalBackend* terminal) {
  static bool installed = false;
  current_terminal = terminal;
  if (installed) return;
  installed = true;
  previous_terminate = std::set_terminate(restore_then_terminate);
  std::atexit(restore_current_terminal);
}

// ---- colours --------------------------------------------------------------

using terminal_tables::Palette;

Palette palette;

void set_up_palette() {
  const bool has_colours = has_colors() && start_color() == OK;  // COLORS and COLOR_PAIRS are known only then
  palette = Palette::of(has_colours, COLORS, COLOR_PAIRS);
  if (!palette.colour) return;
  for (short background = 0; background < palette.shades; ++background)
    for (short foreground = 0; foreground < palette.shades; ++foreground)
      if (short p = palette.pair(foreground, background); p != 0) init_pair(p, foreground, background);
}

struct Rendition {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

Rendition rendition(int foreground, int background, bool blink) {
  terminal_tables::Rendition shown = terminal_tables::rendition(palette, foreground, background, blink);
  Rendition r;
  if (shown.blink) r.attrs |= A_BLINK;
  if (shown.bold) r.attrs |= A_BOLD;
  if (shown.reverse) r.attrs |= A_REVERSE;
  r.pair = shown.pair;
  return r;
}

// ---- glyphs ---------------------------------------------------------------

struct Glyph {
  wchar_t ch = L'?';
  attr_t attrs = A_NORMAL;  // A_ALTCHARSET for a line-drawing character
};

Glyph line_glyph(int code) {
  auto letter = terminal_tables::line_drawing_letter(static_cast<uint8_t>(code));
  if (!letter) return {static_cast<wchar_t>(terminal_tables::ascii_glyph(static_cast<uint8_t>(code)))};
  wchar_t text[CCHARW_MAX + 1] = {};
  attr_t attrs = A_NORMAL;
  short pair = 0;
  getcchar(NCURSES_WACS(*letter), text, &attrs, &pair, nullptr);
  return {text[0], attrs};
}

Glyph unicode_glyph(int code) {
  if (code == 0) return {L' '};
  auto ch = static_cast<wchar_t>(cp437_glyph(static_cast<uint8_t>(code)));
  return wcwidth(ch) == 1 ? Glyph{ch} : Glyph{L'?'};
}

std::array<Glyph, 256> glyphs;
bool utf8_locale = false;

void set_up_glyphs() {
  utf8_locale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  for (int code = 0; code < 256; ++code) glyphs[code] = utf8_locale ? unicode_glyph(code) : line_glyph(code);
}

cchar_t make_cchar(Glyph glyph, Rendition r) {
  cchar_t cc{};
  wchar_t text[2] = {glyph.ch, L'\0'};
  setcchar(&cc, text, glyph.attrs | r.attrs, r.pair, nullptr);
  return cc;
}

// Sleeps until input, a signal or the deadline. Returns the exit status when the
// run must end: the terminal hung up, the input ended, or a signal asked for it.
std::optional<int> sleep_for_input(std::optional<SteadyTime> deadline, const signals::HeldWhileLooking& held) {
  timespec wait{};
  if (deadline) {
    using std::chrono::nanoseconds;
    auto left = std::chrono::duration_cast<nanoseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) left = {};
    wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = ppoll(&input, 1, deadline ? &wait : nullptr, &held.while_sleeping());
  held.let_pending_in();
  if (auto status = signals::exit_status_pending()) return status;
  if (ready < 0 && errno == EINTR) return std::nullopt;  // a resize: the next read reports it
  if (ready < 0) return exit_on_hang_up;
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return exit_on_hang_up;
  // Readable with nothing to read: the end of the input.
  int waiting = 0;
  if ((input.revents & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)
    return exit_on_end_of_input;
  return std::nullopt;
}

// ---- keys -----------------------------------------------------------------

enum class InputKind { none, character, known_key, no_character };

// The next input as curses gives it: a character, a key it recognised from its
// escape sequence, or nothing. Other locales are read byte by byte: a byte that is
// no character there would otherwise hold back the keys after it while curses
// waits for it to complete; such a byte is no key at all.
InputKind read_input(wint_t& ch) {
  if (utf8_locale) {
    int kind = wget_wch(stdscr, &ch);
    return kind == ERR ? InputKind::none : kind == KEY_CODE_YES ? InputKind::known_key : InputKind::character;
  }
  int input = wgetch(stdscr);
  if (input == ERR) return InputKind::none;
  if (input >= KEY_MIN) {
    ch = static_cast<wint_t>(input);
    return InputKind::known_key;
  }
  ch = btowc(input);
  return ch == WEOF ? InputKind::no_character : InputKind::character;
}

// Whether more input arrives within the escape delay (a sequence's next character).
// The end of the input is none.
bool input_within_escape_delay() {
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int waiting = 0;
  return poll(&input, 1, escape_delay_ms) > 0 && (input.revents & POLLIN) &&
         ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting > 0;
}

}  // namespace

// ---- life -----------------------------------------------------------------

TerminalBackend::TerminalBackend() {
  std::setlocale(LC_ALL, "");
  refuse_unusable_terminal();
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  if (!newterm(nullptr, stdout, stdin)) throw std::runtime_error(unusable_terminal_type());
  active_ = true;
  install_last_exits(this);
  signals::install_handlers();
  signals::arm_terminal_restore(crash_restore_sequence(), modes);
  signals::watch_terminal_input([this] { take_input_meanwhile(); });
  raw();
  noecho();
  nonl();
  keypad(stdscr, TRUE);
  meta(stdscr, TRUE);
  nodelay(stdscr, TRUE);
  set_escdelay(escape_delay_ms);
  set_up_palette();
  set_up_glyphs();
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
  if (!active_) return;
  active_ = false;
  signals::disarm_terminal_restore();
  signals::watch_terminal_input({});
  if (current_terminal == this) current_terminal = nullptr;
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

void TerminalBackend::interrupt(int exit_status) {
  restore();
  if (exit_status == exit_on_end_of_input) throw RunInterrupted{exit_on_hang_up, "the input ended"};
  throw RunInterrupted{exit_status};
}

void TerminalBackend::beep() {
  if (active_) ::beep();
}

// ---- drawing --------------------------------------------------------------

bool TerminalBackend::fits() const { return LINES >= screen_rows && COLS >= screen_columns; }

void TerminalBackend::present(const Screen& screen) {
  if (!active_ || (shown_ && *shown_ == screen && !redraw_all_)) return;
  shown_ = screen;
  draw();
}

void TerminalBackend::draw() {
  if (!shown_) return;
  if (fits()) {
    int top = (LINES - screen_rows) / 2;
    int left = (COLS - screen_columns) / 2;
    draw_surround(top, left);
    draw_cells(top, left);
    place_cursor(top, left);
  } else {
    draw_too_small();
  }
  // After a resize the terminal's contents are unknown: repaint them all.
  if (redraw_all_) clearok(curscr, TRUE);
  redraw_all_ = false;
  wnoutrefresh(stdscr);
  doupdate();
}

void TerminalBackend::draw_too_small() {
  werase(stdscr);
  if (cursor_state_ != 0) curs_set(cursor_state_ = 0);
  // Word-wrapped to the width there is.
  std::string_view rest = too_small_message;
  const auto width = static_cast<std::size_t>(COLS > 0 ? COLS : 1);
  for (int row = 0; row < LINES && !rest.empty(); ++row) {
    std::size_t length = rest.size();
    if (length > width) {
      std::size_t space = rest.rfind(' ', width);
      length = space == std::string_view::npos || space == 0 ? width : space;
    }
    mvwaddnstr(stdscr, row, 0, rest.data(), static_cast<int>(length));
    rest.remove_prefix(length);
    while (!rest.empty() && rest.front() == ' ') rest.remove_prefix(1);
  }
}

void TerminalBackend::draw_surround(int top, int left) {
  if (LINES == screen_rows && COLS == screen_columns) return;
  Rendition r = palette.colour ? rendition(COLOR_WHITE, shown_->border & 15, false) : Rendition{};
  cchar_t blank = make_cchar(Glyph{L' '}, r);
  const int right = left + screen_columns;
  for (int row = 0; row < LINES; ++row) {
    if (row < top || row >= top + screen_rows) {
      mvwhline_set(stdscr, row, 0, &blank, COLS);
      continue;
    }
    if (left > 0) mvwhline_set(stdscr, row, 0, &blank, left);
    if (COLS > right) mvwhline_set(stdscr, row, right, &blank, COLS - right);
  }
}

void TerminalBackend::draw_cells(int top, int left) {
  std::array<cchar_t, screen_columns> line;
  for (int row = 0; row < screen_rows; ++row) {
    for (int column = 0; column < screen_columns; ++column) {
      const Cell& cell = shown_->cells[row][column];
      Rendition colours = rendition(cell.foreground & 15, cell.background & 7, cell.blink);
      line[column] = make_cchar(glyphs[cell.ch], colours);
    }
    // Writing a whole line moves no cursor, so the bottom-right corner is no special case.
    mvwadd_wchnstr(stdscr, top + row, left, line.data(), screen_columns);
  }
}

void TerminalBackend::place_cursor(int top, int left) {
  int wanted = shown_->cursor_visible ? 1 : 0;
  if (wanted != cursor_state_) curs_set(cursor_state_ = wanted);
  if (!wanted) return;
  int row = std::clamp(shown_->cursor_row, 1, screen_rows);
  int column = std::clamp(shown_->cursor_column, 1, screen_columns);
  wmove(stdscr, top + row - 1, left + column - 1);
}

// ---- keys -----------------------------------------------------------------

std::optional<Key> TerminalBackend::wait_key(std::optional<SteadyTime> deadline) {
  if (!active_) throw RunInterrupted{exit_on_hang_up};
  signals::HeldWhileLooking held;
  for (;;) {
    if (auto key = take_input()) return key;
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return std::nullopt;
    if (auto exit_status = sleep_for_input(deadline, held)) interrupt(*exit_status);
  }
}

std::optional<Key> TerminalBackend::typed_key() {
  if (!active_) return std::nullopt;
  return take_input();
}

void TerminalBackend::take_input_meanwhile() {
  signals::HeldWhileLooking held;
  if (auto exit_status = sleep_for_input(std::chrono::steady_clock::now(), held)) interrupt(*exit_status);
  while (std::optional<Key> key = read_terminal_input()) kept_.push_back(*key);
}

std::optional<Key> TerminalBackend::take_input() {
  if (auto status = signals::exit_status_pending()) interrupt(*status);
  if (kept_.empty()) return read_terminal_input();
  Key key = kept_.front();
  kept_.pop_front();
  return key;
}

std::optional<Key> TerminalBackend::read_terminal_input() {
  for (;;) {
    if (auto status = signals::exit_status_pending()) interrupt(*status);
    if (std::optional<Key> key = decoder_.next_key()) {
      // Keys typed while the screen cannot be seen are not taken as answers.
      if (fits()) return key;
      continue;
    }
    wint_t ch = 0;
    InputKind kind = read_input(ch);
    if (kind == InputKind::none) {
      if (!decoder_.in_sequence()) return std::nullopt;
      // A sequence's characters come together; a pause in one ends it.
      if (!input_within_escape_delay()) decoder_.time_out();
      continue;
    }
    if (kind == InputKind::known_key && ch == KEY_RESIZE) {
      redraw_all_ = true;
      draw();
      continue;
    }
    if (kind == InputKind::character && ch == ctrl_c) interrupt(exit_on_ctrl_c);
    if (kind == InputKind::known_key) decoder_.put_key(terminal_tables::key_from_terminal_code(static_cast<int>(ch)));
    if (kind == InputKind::character) decoder_.put(static_cast<char32_t>(ch));
  }
}

}  // namespace zq
