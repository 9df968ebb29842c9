#pragma once
// The signals that end a run: a hang-up (the terminal went away), an interrupt or
// a request to terminate. Their handlers only note them; the next wait acts on
// them, since ending the run inside a handler could leave the terminal half drawn.
// Fatal signals (a crash, an abort) cannot wait: their handler gives the terminal
// back at once and lets the signal take its default course.

#include <signal.h>
#include <termios.h>

#include <functional>
#include <optional>
#include <string_view>

namespace zq::signals {

inline constexpr int exit_on_hang_up = 1;

// Every signal handler of the run, set up once, before the terminal library looks for
// handlers of its own: SIGHUP, SIGINT and SIGTERM are noted; SIGPIPE is ignored (a printer
// pipe that goes away is an error, not an end); the fatal signals of arm_terminal_restore.
void install_handlers();

// The run's exit status when a noted signal asks it to end: 1 for a hang-up, else
// 128 + the signal (130 for SIGINT, as for a typed Ctrl-C).
std::optional<int> exit_status_pending();

// From now until disarmed, a fatal signal (SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGILL,
// SIGQUIT and the others whose default ends the process) first writes `bytes` to
// standard output and puts standard input back in `modes`, with async-signal-safe
// calls only, then takes its default action, so the exit status and core dump stay true.
void arm_terminal_restore(std::string_view bytes, const termios& modes);
void disarm_terminal_restore();

// A wait on something other than the keyboard (a stalled printer) watches the
// terminal too: when its input has something, `take_input` reads it, keeping the
// keys for the next wait and throwing RunInterrupted for a Ctrl-C or a hang-up.
// An empty function ends the watch.
void watch_terminal_input(std::function<void()> take_input);
bool terminal_input_watched();
void take_terminal_input();

// Blocks the signals a wait must notice while it looks for input, so that one
// arriving just before the sleep still wakes it (ppoll unblocks them atomically).
class HeldWhileLooking {
 public:
  HeldWhileLooking();
  ~HeldWhileLooking();
  HeldWhileLooking(const HeldWhileLooking&) = delete;
  HeldWhileLooking& operator=(const HeldWhileLooking&) = delete;
  // The mask to sleep with: the one from before, which lets them in.
  const sigset_t& while_sleeping() const { return before_; }
  // Lets in a held signal that is pending now. A sleep that returned at once (input
  // was ready) has not: without this a flood of input would hold signals off for ever.
  void let_pending_in() const;

 private:
  sigset_t held_;
  sigset_t before_;
};

}  // namespace zq::signals
