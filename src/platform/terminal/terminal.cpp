#include "platform/terminal/terminal.h"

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
#include <ctime>
#include <cwchar>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/signals/signals.h"
#include "platform/terminal/painter.h"
#include "platform/terminal/terminal_checks.h"
#include "platform/terminal/terminal_tables.h"
#include "text/command_output.h"
#include "text/cp437.h"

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

// ---- what the terminal is sent ------------------------------------------

// A string of the terminal description as it stands, padding and parameters unexpanded.
std::string description_string(const char* name) {
  const char* value = tigetstr(name);
  return value && value != reinterpret_cast<const char*>(-1) ? value : "";
}

// A string as the terminal is sent it.
std::string capability(const char* name) { return padded(tigetstr(name)); }

std::string with_parameters(const std::string& format, long first, long second = 0) {
  if (format.empty()) return "";
  if (auto simple = terminal_tables::simple_parameters(format, first, second)) return padded(simple->c_str());
  return padded(tiparm(format.c_str(), first, second));
}

// The line-drawing set's letters as the terminal sends them, from its "acsc" pairs.
std::array<char, 128> alternate_characters() {
  std::array<char, 128> map{};
  const std::string pairs = description_string("acsc");
  for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
    if (static_cast<unsigned char>(pairs[i]) < 128) map[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
  return map;
}

// In a UTF-8 locale: encoded directly, as the library's conversion would, without its per-call
// look-up of the locale's converter.
TerminalCodes::Glyph unicode_glyph(int code) {
  if (code == 0) return {" "};
  char32_t ch = cp437_glyph(static_cast<uint8_t>(code));
  if (wcwidth(static_cast<wchar_t>(ch)) != 1) return {"?"};
  return {terminal_tables::utf8_of(ch)};
}

TerminalCodes::Glyph line_glyph(int code, const std::array<char, 128>& alternate, bool has_alternate_set) {
  const auto byte = static_cast<uint8_t>(code);
  if (auto letter = terminal_tables::line_drawing_letter(byte); letter && has_alternate_set)
    if (char sent = alternate[static_cast<unsigned char>(*letter)]) return {std::string(1, sent), true};
  return {std::string(1, terminal_tables::ascii_glyph(byte))};
}

// A string with one parameter (a move, a colour), each value worked out once: the few values a
// screen uses recur; none where the terminal has no such string.
std::function<std::string(int)> parameterised(const char* name) {
  std::string format = description_string(name);
  if (format.empty()) return {};
  return [format, known = std::make_shared<std::map<int, std::string>>()](int n) {
    auto [place, added] = known->try_emplace(n);
    if (added) place->second = with_parameters(format, n);
    return place->second;
  };
}

TerminalCodes codes_of_this_terminal(bool utf8) {
  TerminalCodes codes;
  codes.clear = capability("clear");
  codes.normal = capability("sgr0");
  codes.bold = capability("bold");
  codes.blink = capability("blink");
  codes.reverse = capability("rev");
  codes.alternate_on = capability("smacs");
  codes.alternate_off = capability("rmacs");
  codes.cursor_hidden = capability("civis");
  codes.cursor_shown = capability("cnorm");
  // Cursor moves are many and always the same few: each is worked out once.
  codes.move = [cup = description_string("cup"),
                known = std::make_shared<std::map<std::pair<int, int>, std::string>>()](int row, int column) {
    auto [place, added] = known->try_emplace({row, column});
    if (added) place->second = with_parameters(cup, row, column);
    return place->second;
  };
  codes.carriage_return = capability("cr");
  codes.home = capability("home");
  codes.down = capability("cud1");
  // A line feed that the terminal's line discipline turns into a new line would return the carriage.
  termios modes{};
  if (codes.down == "\n" && tcgetattr(STDOUT_FILENO, &modes) == 0 && (modes.c_oflag & OPOST) &&
      (modes.c_oflag & ONLCR))
    codes.down.clear();
  codes.up = capability("cuu1");
  codes.right = capability("cuf1");
  codes.left = capability("cub1");
  codes.down_by = parameterised("cud");
  codes.up_by = parameterised("cuu");
  codes.right_by = parameterised("cuf");
  codes.left_by = parameterised("cub");
  codes.to_row = parameterised("vpa");
  codes.to_column = parameterised("hpa");
  codes.wrap_waits = tigetflag("am") > 0 && tigetflag("xenl") > 0;
  codes.clear_uses_background = tigetflag("bce") > 0;
  codes.foreground = [setaf = parameterised("setaf")](short colour) { return setaf ? setaf(colour) : ""; };
  codes.background = [setab = parameterised("setab")](short colour) { return setab ? setab(colour) : ""; };
  codes.last_cell_scrolls = tigetflag("am") > 0 && tigetflag("xenl") <= 0;
  const auto alternate = alternate_characters();
  const bool has_alternate_set = !codes.alternate_on.empty() && !codes.alternate_off.empty();
  for (int code = 0; code < 256; ++code)
    codes.glyphs[code] = utf8 ? unicode_glyph(code) : line_glyph(code, alternate, has_alternate_set);
  return codes;
}

terminal_tables::Palette palette_of_this_terminal() {
  const bool has_colours = has_colors() && start_color() == OK;  // COLORS and COLOR_PAIRS are known only then
  const bool sets_colours = !description_string("setaf").empty() && !description_string("setab").empty();
  return terminal_tables::Palette::of(has_colours && sets_colours, COLORS, COLOR_PAIRS);
}

// The library's one drawing: the terminal set up for full-screen use. The painter's first screen
// clears it, in that screen's colours: the library's clear before it would be sent for nothing.
// Its screens are all blank and known to be alike, so none is marked changed: it then compares no
// cell of them (some 130 000 instructions at start-up) and sends the same.
void set_up_for_full_screen(WINDOW* input) {
  clearok(stdscr, FALSE);
  clearok(newscr, FALSE);
  for (WINDOW* window : {stdscr, input, newscr, curscr}) untouchwin(window);
  wnoutrefresh(stdscr);
  wnoutrefresh(input);
  doupdate();
}

bool utf8_locale = false;

// A terminal that has gone takes no more: the next wait finds out.
void send(std::string_view bytes) { write_all(STDOUT_FILENO, bytes); }

// Sleeps until input, a signal or the deadline. Returns the exit status when the
// run must end: the terminal hung up, the input ended, or a signal asked for it.
// `input_came` tells whether anything came to read (or a signal) before the deadline.
// Without `held` (a short wait), the signals were never held back: one that came just before
// the sleep is acted on when it ends.
std::optional<int> sleep_for_input(std::optional<SteadyTime> deadline, const signals::HeldWhileLooking* held,
                                   bool& input_came) {
  timespec wait{};
  if (deadline) {
    using std::chrono::nanoseconds;
    auto left = std::chrono::duration_cast<nanoseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) left = {};
    wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = ppoll(&input, 1, deadline ? &wait : nullptr, held ? &held->while_sleeping() : nullptr);
  input_came = ready != 0;
  if (held) held->let_pending_in();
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
InputKind read_input(WINDOW* window, wint_t& ch) {
  if (utf8_locale) {
    int kind = wget_wch(window, &ch);
    return kind == ERR ? InputKind::none : kind == KEY_CODE_YES ? InputKind::known_key : InputKind::character;
  }
  int input = wgetch(window);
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

TerminalBackend::TerminalBackend(TerminalRecording* recording) : recording_(recording) {
  std::setlocale(LC_CTYPE, "");  // the character set is all the terminal needs of the locale
  refuse_unusable_terminal();
  termios modes{};
  tcgetattr(STDIN_FILENO, &modes);
  signals::install_handlers();  // first: the library then leaves SIGINT and SIGTERM to the run
  // The terminal description is read once, here.
  SCREEN* screen = newterm(nullptr, stdout, stdin);
  if (!screen) throw std::runtime_error(unusable_terminal_type());
  try {
    refuse_terminal_without_cursor_moves();
  } catch (...) {
    delscreen(screen);  // nothing was drawn: there is nothing to give back but the modes
    tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    throw;
  }
  active_ = true;
  install_last_exits(this);
  signals::arm_terminal_restore(crash_restore_sequence(), modes);
  signals::watch_terminal_input([this] { take_input_meanwhile(); });
  raw();
  noecho();
  nonl();
  // Keys are read through a window of their own that is never written, so that reading
  // never makes the terminal library redraw: the painter alone draws the screen.
  input_ = newwin(1, 1, 0, 0);
  keypad(input_, TRUE);
  meta(input_, TRUE);
  nodelay(input_, TRUE);
  set_escdelay(escape_delay_ms);
  utf8_locale = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
  painter_.emplace(codes_of_this_terminal(utf8_locale), palette_of_this_terminal());
  if (recording_) recording_->start(COLS, LINES, termname());
  set_up_for_full_screen(input_);
}

TerminalBackend::~TerminalBackend() { restore(); }

void TerminalBackend::restore() {
  if (!active_) return;
  active_ = false;
  signals::disarm_terminal_restore();
  signals::watch_terminal_input({});
  if (current_terminal == this) current_terminal = nullptr;
  mvcur(-1, -1, LINES - 1, 0);  // the library knows nothing of where the painter left the cursor
  endwin();
  std::fflush(stdout);
  // Once the library has left the alternate screen: the pen and the cursor as the shell had them.
  // A terminal without an alternate screen would keep the run's last screen under what is
  // written after the run: it is cleared instead, as leaving the alternate screen would hide it.
  send_out(capability("sgr0") + capability("cnorm") + title_restore_ +
           (description_string("rmcup").empty() ? capability("clear") : ""));
}

void TerminalBackend::set_window_title(std::string_view title) {
  if (!active_) return;
  std::string text(title);
  for (char& c : text)
    if (c < 0x20 || c > 0x7E) c = '?';
  // A status line the terminal describes itself; else the title of the terminals that take
  // xterm's (its title saved on their stack first, and taken back from it at the end).
  const std::string to_status_line = capability("tsl"), from_status_line = capability("fsl");
  if (tigetflag("hs") > 0 && !to_status_line.empty() && !from_status_line.empty()) {
    send_out(with_parameters(to_status_line, 0) + text + from_status_line);
    title_restore_ = capability("dsl");
    return;
  }
  const std::string_view term = std::getenv("TERM") ? std::getenv("TERM") : "";
  for (std::string_view family : {"xterm", "rxvt", "screen", "tmux", "vte", "foot", "alacritty", "kitty"})
    if (term.starts_with(family)) {
      send("\x1b[22;0t\x1b]2;" + text + "\x07");
      title_restore_ = "\x1b[23;0t";
      return;
    }
}

void TerminalBackend::interrupt(int exit_status) {
  restore();
  if (exit_status == exit_on_end_of_input) throw RunInterrupted{exit_on_hang_up, "the input ended"};
  throw RunInterrupted{exit_status};
}

void TerminalBackend::beep() {
  if (!active_) return;
  ::beep();
  if (recording_) recording_->output("\a");  // the library sends it (or a flash) itself
}

void TerminalBackend::send_out(std::string_view bytes) {
  send(bytes);
  if (recording_) recording_->output(bytes);
}

// ---- drawing --------------------------------------------------------------

bool TerminalBackend::fits() const { return LINES >= screen_rows && COLS >= screen_columns; }

void TerminalBackend::present(const Screen& screen) {
  if (!active_) return;
  draw(screen);
}

// A screen the terminal cannot show is kept for when it can; one it shows, the painter keeps.
void TerminalBackend::draw(const Screen& screen) {
  drawn_size_ = {LINES, COLS};
  if (recording_) recording_->resize(COLS, LINES);
  if (!fits()) {
    if (!unshown_ || &screen != &*unshown_) unshown_ = screen;
    send_out(painter_->paint_message(too_small_message, LINES, COLS));
    return;
  }
  send_out(painter_->paint(screen, LINES, COLS));
  unshown_.reset();
}

void TerminalBackend::draw_again() {
  if (unshown_)
    draw(*unshown_);
  else if (const Screen* painted = painter_->painted())
    draw(*painted);
}

// ---- keys -----------------------------------------------------------------

std::optional<Key> TerminalBackend::wait_key(std::optional<SteadyTime> deadline) {
  if (!active_) throw RunInterrupted{exit_on_hang_up};
  // Holding the signals back costs three system calls, as much as an animation frame's drawing;
  // a wait shorter than this goes without, and a signal is then acted on a frame later at most.
  constexpr auto short_wait = std::chrono::milliseconds(20);
  std::optional<signals::HeldWhileLooking> held;
  if (!deadline || *deadline - std::chrono::steady_clock::now() >= short_wait) held.emplace();
  for (;;) {
    // Once everything read has been taken, only the terminal itself can have more: the sleep
    // below looks there, so the library is not asked again first.
    if (!drained_ || !kept_.empty()) {
      if (auto key = take_input()) return key;
      drained_ = true;
    }
    // A deadline that has passed (a poll) still looks at the terminal once: a key typed since the
    // last look, or a signal that came meanwhile, is there to be seen.
    bool input_came = true;
    if (auto exit_status = sleep_for_input(deadline, held ? &*held : nullptr, input_came))
      interrupt(*exit_status);
    if (!input_came) return std::nullopt;  // the deadline passed with nothing to read
    drained_ = false;
  }
}

std::optional<Key> TerminalBackend::typed_key() {
  if (!active_) return std::nullopt;
  drained_ = false;  // keys typed since the last look are still in the terminal
  return take_input();
}

void TerminalBackend::take_input_meanwhile() {
  signals::HeldWhileLooking held;
  bool input_came = false;
  if (auto exit_status = sleep_for_input(std::chrono::steady_clock::now(), &held, input_came))
    interrupt(*exit_status);
  while (std::optional<Key> key = read_terminal_input()) {
    if (kept_.size() < static_cast<std::size_t>(keyboard_buffer_size))
      kept_.push_back(*key);
    else
      beep();
  }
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
    InputKind kind = read_input(input_, ch);
    if (kind == InputKind::none) {
      if (!decoder_.in_sequence()) return std::nullopt;
      // A sequence's characters come together; a pause in one ends it.
      if (!input_within_escape_delay()) decoder_.time_out();
      continue;
    }
    if (kind == InputKind::known_key && ch == KEY_RESIZE) {
      // The library's own update for a new size, a clear of the whole terminal, goes out now:
      // at a later read it would follow the painter's repaint and leave the terminal blank.
      const bool library_clears = is_cleared(curscr);
      wnoutrefresh(stdscr);
      wnoutrefresh(input_);
      doupdate();
      // A new size repaints everything once; the same size sends nothing.
      if (library_clears || drawn_size_ != std::pair{LINES, COLS}) {
        painter_->forget();
        draw_again();
      }
      continue;
    }
    if (kind == InputKind::character && ch == ctrl_c) interrupt(exit_on_ctrl_c);
    if (kind == InputKind::known_key)
      decoder_.put_key(terminal_tables::key_from_terminal_code(static_cast<int>(ch)));
    if (kind == InputKind::character) decoder_.put(static_cast<char32_t>(ch));
  }
}

}  // namespace zq
