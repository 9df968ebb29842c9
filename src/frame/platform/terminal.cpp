#include "frame/platform/terminal.h"

#include <langinfo.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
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

// Functions only: the curses macros (move, erase, clear...) would clash with C++ names.
#define NCURSES_NOMACROS
#include <curses.h>

namespace zq {

namespace {

constexpr std::string_view too_small_message =
    "ZEPHRAX needs a terminal of at least 80 x 25; please enlarge this window.";
constexpr int escape_delay_ms = 50;  // long enough for a function key's sequence, short for a lone Esc
constexpr int exit_on_hang_up = 1;
constexpr int exit_on_ctrl_c = 130;
constexpr int ctrl_c = 3;

// ---- signals --------------------------------------------------------------

// Set by the handlers, acted on by the next wait: ending the run in a handler
// could leave the terminal half drawn.
volatile sig_atomic_t pending_signal = 0;

void note_signal(int signal_number) { pending_signal = signal_number; }

void install_signal_handlers() {
  struct sigaction action {};
  action.sa_handler = note_signal;
  sigemptyset(&action.sa_mask);
  sigaction(SIGHUP, &action, nullptr);
  sigaction(SIGTERM, &action, nullptr);
  signal(SIGPIPE, SIG_IGN);
}

int exit_status_for(int signal_number) {
  return signal_number == SIGHUP ? exit_on_hang_up : 128 + signal_number;
}

// Blocks the signals a wait must notice while it looks for input, so that one
// arriving just before the sleep still wakes it (ppoll unblocks them atomically).
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : {SIGHUP, SIGTERM, SIGWINCH}) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &before_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &before_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;
  const sigset_t& while_sleeping() const { return before_; }

 private:
  sigset_t before_;
};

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

// PC colour numbers 0..7 in curses terms (the PC puts blue first, curses red).
constexpr std::array<short, 8> pc_to_curses = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                               COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};

// One colour pair for every foreground and background the terminal can show.
struct Palette {
  bool colour = false;
  int shades = 8;               // 16 where the terminal has the bright colours 8..15
  bool pair_zero_free = false;  // pair 0 shows the terminal's own default colours: avoid it when possible

  int pair_count() const { return shades * shades; }
  short pair(short foreground, short background) const {
    int index = background * shades + foreground;
    // Short of pairs, white on black takes pair 0: the terminal's default colours, white on black on most.
    int pair = pair_zero_free ? index + 1 : (index + pair_count() - COLOR_WHITE) % pair_count();
    return static_cast<short>(pair);
  }
  short curses_colour(int pc) const {
    short base = pc_to_curses[pc & 7];
    return static_cast<short>(pc >= 8 && shades == 16 ? base + 8 : base);
  }
};

Palette palette;

void set_up_palette() {
  if (!has_colors() || start_color() != OK || COLORS < 8) return;
  palette.shades = COLORS >= 16 && COLOR_PAIRS >= 256 ? 16 : 8;
  if (COLOR_PAIRS < palette.pair_count()) return;
  palette.pair_zero_free = COLOR_PAIRS > palette.pair_count();
  palette.colour = true;
  for (short background = 0; background < palette.shades; ++background)
    for (short foreground = 0; foreground < palette.shades; ++foreground)
      if (short p = palette.pair(foreground, background); p != 0) init_pair(p, foreground, background);
}

struct Rendition {
  attr_t attrs = A_NORMAL;
  short pair = 0;
};

// Foreground and background as PC colours 0..15; bright foregrounds become bold
// where the terminal has only eight colours.
Rendition rendition(int foreground, int background, bool blink) {
  Rendition r;
  if (blink) r.attrs |= A_BLINK;
  if (!palette.colour) {
    if (foreground >= 8) r.attrs |= A_BOLD;
    if (background != 0) r.attrs |= A_REVERSE;
    return r;
  }
  if (foreground >= 8 && palette.shades == 8) r.attrs |= A_BOLD;
  r.pair = palette.pair(palette.curses_colour(foreground), palette.curses_colour(background));
  return r;
}

// ---- glyphs ---------------------------------------------------------------

struct Glyph {
  wchar_t ch = L'?';
  attr_t attrs = A_NORMAL;  // A_ALTCHARSET for a line-drawing character
};

// Without UTF-8: the nearest ASCII character of each code (control codes 0..31 and 128..255).
constexpr std::string_view ascii_low = " ??????*?o?????*><|!PS-|^v><L-^v";
constexpr std::string_view ascii_high =
    "CueaaaaceeeiiiAA" "EaAooouuyOUcLYPf" "aiounNao?--%%!<>" "###|++++++|+++++"
    "++++-++++++++=++" "+++++++++++#####" "aBGpSsutFOOd8fen" "=+><()/~o..vn2# ";
static_assert(ascii_low.size() == 32 && ascii_high.size() == 128);

// Without UTF-8, the codes the terminal's line-drawing set can show (double lines as single ones).
struct LineGlyph {
  std::string_view codes;
  char acs;  // the line-drawing set's letter
};
constexpr LineGlyph line_glyphs[] = {
    {"\xB3\xBA", 'x'},         {"\xC4\xCD", 'q'},         {"\xB4\xB5\xB6\xB9", 'u'}, {"\xBF\xB7\xB8\xBB", 'k'},
    {"\xD9\xBC\xBD\xBE", 'j'}, {"\xC0\xC8\xD3\xD4", 'm'}, {"\xDA\xC9\xD5\xD6", 'l'}, {"\xC1\xCA\xCF\xD0", 'v'},
    {"\xC2\xCB\xD1\xD2", 'w'}, {"\xC3\xCC\xC6\xC7", 't'}, {"\xC5\xCE\xD7\xD8", 'n'}, {"\xB0\xB1\xB2", 'a'},
    {"\xDB", '0'},             {"\xF8", 'f'},             {"\xF1", 'g'},             {"\xF3", 'y'},
    {"\xF2", 'z'},             {"\xE3", '{'},             {"\x9C", '}'},             {"\x07\xF9\xFA", '~'},
    {"\x04", '`'}};

Glyph ascii_glyph(int code) {
  if (code < 32) return {static_cast<wchar_t>(ascii_low[code])};
  if (code < 127) return {static_cast<wchar_t>(code)};
  if (code == 127) return {L'?'};
  return {static_cast<wchar_t>(ascii_high[code - 128])};
}

Glyph line_glyph(int code) {
  for (const LineGlyph& line : line_glyphs) {
    if (line.codes.find(static_cast<char>(code)) == std::string_view::npos) continue;
    wchar_t text[CCHARW_MAX + 1] = {};
    attr_t attrs = A_NORMAL;
    short pair = 0;
    getcchar(NCURSES_WACS(line.acs), text, &attrs, &pair, nullptr);
    return {text[0], attrs};
  }
  return ascii_glyph(code);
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
std::optional<int> sleep_for_input(std::optional<SteadyTime> deadline, const sigset_t& wake_mask) {
  timespec wait{};
  if (deadline) {
    using std::chrono::nanoseconds;
    auto left = std::chrono::duration_cast<nanoseconds>(*deadline - std::chrono::steady_clock::now());
    if (left.count() < 0) left = {};
    wait.tv_sec = static_cast<time_t>(left.count() / 1'000'000'000);
    wait.tv_nsec = static_cast<long>(left.count() % 1'000'000'000);
  }
  pollfd input{STDIN_FILENO, POLLIN, 0};
  int ready = ppoll(&input, 1, deadline ? &wait : nullptr, &wake_mask);
  if (pending_signal) return exit_status_for(pending_signal);
  if (ready < 0 && errno == EINTR) return std::nullopt;  // a resize: the next read reports it
  if (ready < 0) return exit_on_hang_up;
  if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return exit_on_hang_up;
  // Readable with nothing to read: the end of the input.
  int waiting = 0;
  if ((input.revents & POLLIN) && ioctl(STDIN_FILENO, FIONREAD, &waiting) == 0 && waiting == 0)
    return exit_on_hang_up;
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

// A key curses recognised: the ones the system uses, and any other as one key.
Key key_from_code(wint_t code) {
  for (int n = 1; n <= key_label_count; ++n)
    if (code == static_cast<wint_t>(KEY_F(n))) return function_key(n);
  if (code == KEY_ENTER) return key_enter;
  if (code == KEY_BACKSPACE) return key_backspace;
  return key_other;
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
  if (!newterm(nullptr, stdout, stdin)) {
    const char* term = std::getenv("TERM");
    throw std::runtime_error(std::string("cannot use the terminal type \"") + (term ? term : "") + "\"");
  }
  active_ = true;
  install_last_exits(this);
  install_signal_handlers();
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
  if (current_terminal == this) current_terminal = nullptr;
  curs_set(1);
  endwin();
  std::fflush(stdout);
}

void TerminalBackend::interrupt(int exit_status) {
  restore();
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
  SignalsHeld held;
  for (;;) {
    if (auto key = take_input()) return key;
    if (deadline && std::chrono::steady_clock::now() >= *deadline) return std::nullopt;
    if (auto exit_status = sleep_for_input(deadline, held.while_sleeping())) interrupt(*exit_status);
  }
}

std::optional<Key> TerminalBackend::typed_key() {
  if (!active_) return std::nullopt;
  return take_input();
}

std::optional<Key> TerminalBackend::take_input() {
  for (;;) {
    if (pending_signal) interrupt(exit_status_for(pending_signal));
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
    if (kind == InputKind::known_key) decoder_.put_key(key_from_code(ch));
    if (kind == InputKind::character) decoder_.put(static_cast<char32_t>(ch));
  }
}

}  // namespace zq
