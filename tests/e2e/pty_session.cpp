#include "pty_session.h"
#include "testing/file_contents.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

extern char** environ;

namespace zq::e2e {

namespace {

// The longest one poll lasts inside a wait, so a deadline is noticed about 20 ms late at worst
// when the program is silent.
constexpr milliseconds pump_slice{20};
constexpr milliseconds kill_grace{500};
// A screen is complete once the program has written nothing for this long.
constexpr milliseconds quiet_period{30};
// Ends settling for a program that never falls quiet, such as one running an animation.
constexpr milliseconds settle_limit{1000};

// Encodes one code point in one to four bytes: ┌ (U+250C) takes the three-byte branch and gives E2
// 94 8C.
void append_utf8(std::string& out, uint32_t ch) {
  if (ch < 0x80) {
    out += static_cast<char>(ch);
  } else if (ch < 0x800) {
    out += static_cast<char>(0xC0 | (ch >> 6));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    out += static_cast<char>(0xE0 | (ch >> 12));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (ch >> 18));
    out += static_cast<char>(0x80 | ((ch >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((ch >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (ch & 0x3F));
  }
}

// The default test comes first because libvterm marks a default colour with a flag beside its
// indexed or RGB type; tested later, it would pass for an ordinary colour.
std::optional<int> palette_index(const VTermColor& colour, bool foreground) {
  if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
    return std::nullopt;
  if (VTERM_COLOR_IS_INDEXED(&colour)) return colour.indexed.idx;
  return -1;  // a direct RGB colour: not one the programs use
}

// The child's environment: the caller's, with the terminal and the run's own settings.
std::vector<std::string> child_environment(const std::filesystem::path& state,
                                           const std::filesystem::path& printer, double time_scale,
                                           const PtySession::Environment& own) {
  // A stream writes 0 as "0" and 0.5 as "0.5", where std::to_string would pad with zeros.
  std::ostringstream scale;
  scale << time_scale;
  PtySession::Environment settings = {
      {"TERM", "xterm-256color"},
      {"LANG", "C.UTF-8"},
      {"LC_ALL", "C.UTF-8"},
      {"ZEPHRAX_TIME_SCALE", scale.str()},
      {"ZEPHRAX_STATE_DIR", state.string()},
      {"ZEPHRAX_PRINTER", printer.string()},
  };
  // The caller's value replaces the built-in one, so that a name is not listed twice; of two
  // entries for one key in `own`, the later wins.
  for (const auto& [key, value] : own) {
    std::erase_if(settings, [&](const auto& setting) { return setting.first == key; });
    settings.emplace_back(key, value);
  }
  // LINES and COLUMNS would override the pty's size.
  const std::vector<std::string> dropped = {"LINES", "COLUMNS"};
  std::vector<std::string> env;
  for (char** entry = environ; *entry; ++entry) {
    std::string_view text = *entry;
    std::string name(text.substr(0, text.find('=')));
    bool replaced = std::find(dropped.begin(), dropped.end(), name) != dropped.end();
    for (const auto& [key, value] : settings) replaced = replaced || key == name;
    if (!replaced) env.emplace_back(text);
  }
  for (const auto& [key, value] : settings) env.push_back(key + "=" + value);
  return env;
}

// The pointers lead into `texts`, which must outlive them and stay unchanged. The closing null is
// how execve finds the end of the list.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

// A program ended by SIGKILL (9) gives 137, as a shell would report it.
int exit_code_of(int status) { return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status); }

}  // namespace

// Libvterm calls these with the TerminalScreen registered as `user`; being a friend lets them set
// its private fields.
struct VTermCallbacks {
  static int settermprop(VTermProp prop, VTermValue* value, void* user) {
    auto* terminal = static_cast<TerminalScreen*>(user);
    if (prop == VTERM_PROP_ALTSCREEN) terminal->alternate_screen_ = value->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) terminal->cursor_visible_ = value->boolean;
    if (prop == VTERM_PROP_TITLE && value->string) terminal->window_title_ = value->string;
    return 1;
  }
  // A change of the counted cell, among the cells of the rectangle that changed.
  static int damage(VTermRect rect, void* user) {
    auto* terminal = static_cast<TerminalScreen*>(user);
    if (const auto& cell = terminal->counted_cell_) {
      // The counted cell is 1-based, while the rectangle is 0-based with exclusive ends: cell (6,
      // 13) is row 5, column 12. One report adds one, however many cells it covers.
      const int row = cell->first - 1, column = cell->second - 1;
      if (row >= rect.start_row && row < rect.end_row && column >= rect.start_col && column < rect.end_col)
        ++terminal->writes_counted_;
    }
    return 1;
  }
  static void output(const char* bytes, size_t length, void* user) {
    auto* terminal = static_cast<TerminalScreen*>(user);
    if (terminal->answer_) terminal->answer_(std::string_view(bytes, length));
  }
};

namespace {
// With no moverect, libvterm reports a scroll as damage, so text scrolled over the counted cell
// counts as a change too.
const VTermScreenCallbacks screen_callbacks = {
    .damage = VTermCallbacks::damage,
    .moverect = nullptr,
    .movecursor = nullptr,
    .settermprop = VTermCallbacks::settermprop,
    .bell = nullptr,
    .resize = nullptr,
    .sb_pushline = nullptr,
    .sb_popline = nullptr,
};
}  // namespace

// Libvterm keeps `this` as callback data, so the object must stay at its address. The alternate
// screen is enabled before any input, or full-screen programs would draw over the main one; the
// hard reset then starts from blank cells.
TerminalScreen::TerminalScreen(TerminalSize size) : size_(size) {
  vterm_ = vterm_new(size.rows, size.columns);
  vterm_set_utf8(vterm_, 1);
  vterm_output_set_callback(vterm_, VTermCallbacks::output, this);
  screen_ = vterm_obtain_screen(vterm_);
  vterm_screen_enable_altscreen(screen_, 1);
  vterm_screen_set_callbacks(screen_, &screen_callbacks, this);
  vterm_screen_reset(screen_, 1);
}

// The screen belongs to the terminal and is freed with it.
TerminalScreen::~TerminalScreen() { vterm_free(vterm_); }

void TerminalScreen::feed(std::string_view bytes) { vterm_input_write(vterm_, bytes.data(), bytes.size()); }

void TerminalScreen::resize(TerminalSize size) {
  size_ = size;
  vterm_set_size(vterm_, size.rows, size.columns);
}

// Looks at one row at a time, so text that wraps onto the next row is not found.
bool TerminalScreen::contains(std::string_view text) const {
  for (int row = 1; row <= size_.rows; ++row)
    if (row_text(row).find(text) != std::string::npos) return true;
  return false;
}

// `length` counts cells, not bytes, and stops at the right edge: five cells from column 79 of 80
// give two. Cells never written hold 0 and read as spaces.
std::string TerminalScreen::text_at(int row, int column, int length) const {
  std::string text;
  for (int c = column; c < column + length && c <= size_.columns; ++c) {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{row - 1, c - 1}, &cell);
    append_utf8(text, cell.chars[0] == 0 ? ' ' : cell.chars[0]);
  }
  return text;
}

std::string TerminalScreen::row_text(int row) const { return text_at(row, 1, size_.columns); }

CellColours TerminalScreen::colours_at(int row, int column) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{row - 1, column - 1}, &cell);
  return {palette_index(cell.fg, true), palette_index(cell.bg, false), cell.attrs.bold != 0,
          cell.attrs.blink != 0};
}

std::string TerminalScreen::screen_dump() const {
  std::string dump;
  for (int row = 1; row <= size_.rows; ++row) dump += row_text(row) + "\n";
  return dump;
}

PtySession::PtySession(const std::string& program, std::vector<std::string> arguments, TerminalSize size,
                       std::filesystem::path state_directory, double time_scale, Environment environment)
    : terminal_(size), time_scale_(time_scale), environment_(std::move(environment)) {
  work_directory_ = temp_root_ / "run";
  printer_file_ = temp_root_ / "printer.out";
  // A directory given by the caller lies outside the temporary root, which lets a later session
  // resume from it.
  state_directory_ = state_directory.empty() ? temp_root_ / "state" : std::move(state_directory);
  std::filesystem::create_directories(state_directory_);
  std::filesystem::copy(ZQ_RUN_DIR, work_directory_, std::filesystem::copy_options::recursive);
  // The emulator's answers to the program's queries go back to the program.
  terminal_.on_answer([this](std::string_view bytes) { send(bytes); });
  start(program, arguments);
}

void PtySession::start(const std::string& program, const std::vector<std::string>& arguments) {
  // Everything the child needs is built before the fork.
  std::vector<std::string> argv_texts = {program};
  argv_texts.insert(argv_texts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> env_texts =
      child_environment(state_directory_, printer_file_, time_scale_, environment_);
  std::vector<char*> argv = pointers(argv_texts);
  std::vector<char*> envp = pointers(env_texts);
  std::string directory = work_directory_.string();

  winsize window{};
  window.ws_row = static_cast<unsigned short>(size().rows);
  window.ws_col = static_cast<unsigned short>(size().columns);
  // The child gets the pty as its controlling terminal and standard streams, already at the right
  // size when it first asks.
  child_ = forkpty(&master_, nullptr, nullptr, &window);
  if (child_ < 0) throw std::runtime_error("forkpty failed");
  if (child_ == 0) {
    if (chdir(directory.c_str()) == 0) execve(argv[0], argv.data(), envp.data());
    // Reached when chdir or execve fails; the parent sees exit code 127. _exit skips the exit
    // handlers and buffered output copied from the parent.
    _exit(127);
  }
  // Non-blocking, so that pump's reads end once the pty is drained and send can turn to reading
  // when it is full.
  fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtySession::~PtySession() {
  stop_child();
  if (master_ >= 0) close(master_);
}

void PtySession::stop_child() {
  // A reaped child's pid may already belong to another process, so it must not be signalled.
  if (child_ <= 0 || exit_code_) return;
  // The child leads its own session; its process group holds anything it started.
  kill(-child_, SIGKILL);
  // Reaches the child even if it has not yet become leader of its own group, when the group kill
  // finds nobody.
  kill(child_, SIGKILL);
  auto give_up = std::chrono::steady_clock::now() + kill_grace;
  int status = 0;
  while (waitpid(child_, &status, WNOHANG) == 0 && std::chrono::steady_clock::now() < give_up)
    std::this_thread::sleep_for(milliseconds(5));
  exit_code_ = exit_code_of(status);
}

void PtySession::send(std::string_view bytes) {
  while (master_ >= 0 && !bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EAGAIN || errno == EINTR) {
        // The program may itself be stuck writing to a full pty; taking its output frees it to
        // read.
        pump(milliseconds(1));  // let the program read before writing more
        continue;
      }
      return;  // the program has gone
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

bool PtySession::pump(milliseconds wait, const std::function<bool()>& until) {
  if (master_ < 0) {
    // After a hang-up there is nothing to poll; sleeping keeps the wait loops from spinning.
    std::this_thread::sleep_for(wait);
    return false;
  }
  pollfd output{master_, POLLIN, 0};
  if (poll(&output, 1, static_cast<int>(wait.count())) <= 0 || !(output.revents & POLLIN)) return false;
  char buffer[4096];
  bool any = false;
  for (;;) {
    ssize_t got = read(master_, buffer, sizeof buffer);
    // Covers a drained pty as well as the error Linux gives once the program's side is closed.
    if (got <= 0) break;
    terminal_.feed(std::string_view(buffer, static_cast<size_t>(got)));
    output_.append(buffer, static_cast<std::size_t>(got));
    any = true;
    if (until && until()) break;
  }
  return any;
}

// The condition is tested before the deadline, so one that already holds succeeds even with a zero
// timeout. It is not tested again after settling.
bool PtySession::wait_until(const std::function<bool()>& condition, milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!condition()) {
    if (std::chrono::steady_clock::now() >= give_up) return false;
    pump(pump_slice, condition);
  }
  settle();
  return true;
}

void PtySession::settle() {
  auto give_up = std::chrono::steady_clock::now() + settle_limit;
  while (pump(quiet_period) && std::chrono::steady_clock::now() < give_up) {
  }
}

bool PtySession::wait_until_idle(milliseconds timeout) {
  const std::string sleeps_in = "/proc/" + std::to_string(child_) + "/wchan";  // its main thread
  return wait_until(
      [&] {
        std::string function;
        std::ifstream(sleeps_in) >> function;
        return function.find("poll") != std::string::npos;
      },
      timeout);
}

bool PtySession::wait_for_text(std::string_view text, milliseconds timeout) {
  return wait_until([&] { return screen_contains(text); }, timeout);
}

void PtySession::resize(TerminalSize size) {
  winsize window{};
  window.ws_row = static_cast<unsigned short>(size.rows);
  window.ws_col = static_cast<unsigned short>(size.columns);
  // The kernel signals SIGWINCH here. Output drawn in reply is read only by a later pump, when the
  // emulator has the new size.
  ioctl(master_, TIOCSWINSZ, &window);
  terminal_.resize(size);
}

void PtySession::hang_up() {
  if (master_ >= 0) close(master_);
  // Turns later sends into no-ops and keeps the destructor from closing the descriptor twice.
  master_ = -1;
}

std::optional<int> PtySession::wait_for_exit(milliseconds timeout) {
  auto give_up = std::chrono::steady_clock::now() + timeout;
  while (!exit_code_) {
    int status = 0;
    rusage used{};
    // Unlike waitpid, wait4 also gives the resource usage, which is available only at this one
    // reaping.
    if (wait4(child_, &status, WNOHANG, &used) == child_) {
      exit_code_ = exit_code_of(status);
      usage_ = used;
      break;
    }
    if (std::chrono::steady_clock::now() >= give_up) return std::nullopt;
    // Keeps reading, since a program blocked on a full pty could never exit.
    pump(pump_slice);
  }
  // What the program wrote last (restoring the terminal) may still be in the pty.
  while (pump(milliseconds(0))) {
  }
  return exit_code_;
}

std::string PtySession::printed() const { return testing::file_contents(printer_file_); }

}  // namespace zq::e2e
