#include "platform/terminal/terminal_checks.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <stdexcept>

#define NCURSES_NOMACROS
#include <curses.h>
#include <term.h>

#include "text/shown_safely.h"

namespace zq {

namespace {

std::string term_name() {
  const char* term = std::getenv("TERM");
  return shown_safely(term ? term : "");
}

// tigetstr gives null for a capability the terminal lacks and -1 for a name that is no string
// capability; neither may be read as text.
bool present(const char* capability) { return capability && capability != reinterpret_cast<char*>(-1); }

std::string* padded_output = nullptr;  // where tputs, which takes a bare function, writes

int put_padded(int ch) {
  padded_output->push_back(static_cast<char>(ch));
  return ch;
}

}  // namespace

std::string unusable_terminal_type() { return "cannot use the terminal type \"" + term_name() + "\""; }

void refuse_unusable_terminal() {
  if (!isatty(STDIN_FILENO)) throw std::runtime_error("standard input is not a terminal");
  if (!isatty(STDOUT_FILENO)) throw std::runtime_error("standard output is not a terminal");
  winsize size{};
  // Only 0 x 0 is refused: 0 x 80 passes, as does a failed ioctl.
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row == 0 && size.ws_col == 0)
    throw std::runtime_error("the terminal reports no size (0 x 0)");
}

void refuse_terminal_without_cursor_moves() {
  if (!present(tigetstr("cup")))
    throw std::runtime_error("the terminal type \"" + term_name() + "\" cannot place the cursor");
}

std::string padded(const char* text) {
  std::string bytes;
  if (!present(text)) return bytes;
  // Only a "$<" asks for padding: any other string goes out as it is.
  if (!std::strstr(text, "$<")) return text;
  padded_output = &bytes;
  tputs(text, 1, put_padded);
  padded_output = nullptr;
  return bytes;
}

std::string crash_restore_sequence() {
  std::string bytes;
  // A capability the type lacks adds nothing; the others keep this order.
  for (const char* capability : {"sgr0", "cnorm", "rmkx", "rmcup"}) bytes += padded(tigetstr(capability));
  return bytes;
}

}  // namespace zq
