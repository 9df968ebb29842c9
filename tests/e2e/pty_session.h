#pragma once
// A program run on a pseudo-terminal, its output interpreted by a terminal
// emulator (libvterm) so that tests can read the screen the operator would see.
// The program runs in a fresh temporary directory with its own state and printer
// files, a copy of the run directory as working directory and, unless a time
// scale is given, no real delays.

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "testing/temporary_directory.h"

struct VTerm;
struct VTermScreen;

namespace zq::e2e {

using std::chrono::milliseconds;
inline constexpr milliseconds default_timeout{5000};

struct TerminalSize {
  int rows = 25;
  int columns = 80;
};

// A colour as the emulator holds it: an ANSI palette index, or none for the terminal's default.
struct CellColours {
  std::optional<int> foreground;
  std::optional<int> background;
  bool bold = false;
  bool blink = false;
};

// A terminal emulator (libvterm) showing what it is fed: a program's output as it comes, or the
// output a recording holds.
class TerminalScreen {
 public:
  explicit TerminalScreen(TerminalSize size);
  ~TerminalScreen();
  TerminalScreen(const TerminalScreen&) = delete;
  TerminalScreen& operator=(const TerminalScreen&) = delete;

  void feed(std::string_view bytes);
  // Where the emulator's answers to the program's queries go.
  void on_answer(std::function<void(std::string_view)> answer) { answer_ = std::move(answer); }
  void resize(TerminalSize size);
  TerminalSize size() const { return size_; }

  // Terminal coordinates, 1-based. Texts are UTF-8.
  std::string row_text(int row) const;
  std::string text_at(int row, int column, int length) const;
  CellColours colours_at(int row, int column) const;
  std::string screen_dump() const;  // every row
  bool contains(std::string_view text) const;
  bool in_alternate_screen() const { return alternate_screen_; }
  bool cursor_visible() const { return cursor_visible_; }
  const std::string& window_title() const { return window_title_; }

  // From now on, counts the times the cell at the row and column is changed.
  void count_writes_at(int row, int column) {
    counted_cell_ = {row, column};
    writes_counted_ = 0;
  }
  int writes_counted() const { return writes_counted_; }

 private:
  TerminalSize size_;
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  bool alternate_screen_ = false;
  bool cursor_visible_ = true;
  std::optional<std::pair<int, int>> counted_cell_;
  int writes_counted_ = 0;
  std::string window_title_;
  std::function<void(std::string_view)> answer_;

  friend struct VTermCallbacks;
};

class PtySession {
 public:
  // Starts `program` with `arguments`; throws std::runtime_error when it cannot be started.
  // The state file goes to `state_directory` when one is given (a run resumed by a later session).
  // `time_scale` multiplies the program's pauses, animations and timers (0: none).
  // `environment` sets variables of the program's own over those (ZEPHRAX_PRINTER, say).
  using Environment = std::vector<std::pair<std::string, std::string>>;
  explicit PtySession(const std::string& program, std::vector<std::string> arguments = {},
                      TerminalSize size = {}, std::filesystem::path state_directory = {},
                      double time_scale = 0, Environment environment = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Bytes as a terminal sends them for keys, e.g. "\x1bOP" for F1.
  void send(std::string_view bytes);
  // Reads the program's output until the text is on the screen (within one row),
  // then until the program stops writing, so that the screen is complete.
  bool wait_for_text(std::string_view text, milliseconds timeout = default_timeout);
  bool wait_until(const std::function<bool()>& condition, milliseconds timeout = default_timeout);
  // Reads output until the program has been quiet for a moment.
  void settle();
  // Reads output until the program sleeps in a poll of its terminal (a wait for a key or a pause):
  // what it does between the screen it shows and its next wait (a save) is done by then.
  bool wait_until_idle(milliseconds timeout = default_timeout);
  bool screen_contains(std::string_view text) const { return terminal_.contains(text); }

  // Terminal coordinates, 1-based. Texts are UTF-8.
  std::string row_text(int row) const { return terminal_.row_text(row); }
  std::string text_at(int row, int column, int length) const {
    return terminal_.text_at(row, column, length);
  }
  CellColours colours_at(int row, int column) const { return terminal_.colours_at(row, column); }
  std::string screen_dump() const { return terminal_.screen_dump(); }  // every row, for failure messages
  const TerminalScreen& terminal() const { return terminal_; }

  void resize(TerminalSize size);
  TerminalSize size() const { return terminal_.size(); }

  // Closes the terminal as a closed window would: the program gets a hang-up.
  void hang_up();
  pid_t pid() const { return child_; }

  // The exit code (128 + the signal for a program ended by a signal), or nothing on timeout.
  std::optional<int> wait_for_exit(milliseconds timeout = default_timeout);
  // What the program used (processor time, peak memory), once it has exited.
  const std::optional<rusage>& usage() const { return usage_; }
  // Every byte the program has sent to the terminal so far.
  std::size_t bytes_received() const { return output_.size(); }
  const std::string& output() const { return output_; }

  // From now on, counts the times the program changes the terminal's cell at the row and column.
  void count_writes_at(int row, int column) { terminal_.count_writes_at(row, column); }
  int writes_counted() const { return terminal_.writes_counted(); }

  bool in_alternate_screen() const { return terminal_.in_alternate_screen(); }
  bool cursor_visible() const { return terminal_.cursor_visible(); }
  const std::string& window_title() const { return terminal_.window_title(); }
  const std::filesystem::path& work_directory() const { return work_directory_; }
  const std::filesystem::path& printer_file() const { return printer_file_; }
  // Everything the program has sent to its printer so far.
  std::string printed() const;
  const std::filesystem::path& state_directory() const { return state_directory_; }

 private:
  // Feeds whatever output arrives within `wait` to the emulator; false when there was none.
  // With `until`, stops reading as soon as it holds, so that a screen the program shows only
  // for a moment (a closing screen before the exit) is not passed over within one burst.
  bool pump(milliseconds wait, const std::function<bool()>& until = {});
  void start(const std::string& program, const std::vector<std::string>& arguments);
  void stop_child();

  testing::TemporaryDirectory temp_root_{"zq-e2e"};
  std::filesystem::path work_directory_;
  std::filesystem::path printer_file_;
  std::filesystem::path state_directory_;
  TerminalScreen terminal_;
  double time_scale_;
  Environment environment_;
  int master_ = -1;
  pid_t child_ = -1;
  std::optional<int> exit_code_;
  std::optional<rusage> usage_;
  std::string output_;
};

}  // namespace zq::e2e
