#pragma once
// The backend of a real run: the 80 x 25 screen drawn on the operator's
// terminal with ncursesw, keys read from it. A larger terminal shows the screen
// centred in the border colour; a smaller one asks to be enlarged.

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "platform/terminal/key_decoder.h"
#include "platform/terminal/painter.h"
#include "platform/terminal/recording.h"
#include "screen/backend.h"

// The terminal library's window type.
struct _win_st;  // NOLINT(bugprone-reserved-identifier): the terminal library's own name

namespace zq {

class TerminalBackend : public Backend {
 public:
  // Takes over the terminal; throws std::runtime_error when it cannot be used. Everything
  // sent to the terminal from then on also goes to the recording, when there is one.
  explicit TerminalBackend(TerminalRecording* recording = nullptr);
  ~TerminalBackend() override;
  TerminalBackend(const TerminalBackend&) = delete;
  TerminalBackend& operator=(const TerminalBackend&) = delete;

  void present(const Screen& screen) override;
  std::optional<Key> wait_key(std::optional<SteadyTime> deadline) override;
  std::optional<Key> typed_key() override;
  void beep() override;

  // Gives the terminal back as it was; safe to call more than once.
  void restore();

  // Shows the text (printable ASCII; anything else becomes "?") in the terminal's window title
  // or status line, where it has one; given back as it was by restore().
  void set_window_title(std::string_view title);

 private:
  void draw(const Screen& screen);
  // The last screen presented, once more (after a resize).
  void draw_again();
  // Sends the bytes to the terminal and the recording.
  void send_out(std::string_view bytes);
  bool fits() const;
  // The next key ncurses has, if any; handles resizes and the keys that end the run.
  std::optional<Key> take_input();
  std::optional<Key> read_terminal_input();
  // Called by another wait (a stalled printer) when there is input: see signals::watch_terminal_input.
  void take_input_meanwhile();
  [[noreturn]] void interrupt(int exit_status);

  bool active_ = false;
  std::string title_restore_;  // what gives the window title back
  TerminalRecording* recording_;
  _win_st* input_ = nullptr;  // the window keys are read through
  std::optional<Painter> painter_;
  std::optional<Screen> unshown_;  // the last screen presented, while the terminal is too small for it
  std::pair<int, int> drawn_size_{-1, -1};  // lines and columns of the last drawing
  bool drained_ = false;                    // everything the library had read has been taken
  KeyDecoder decoder_;
  std::deque<Key> kept_;  // keys read by take_input_meanwhile, for the next wait
};

}  // namespace zq
