#pragma once
// The signals that end a run: a hang-up (the terminal went away) or a request to
// terminate. Their handlers only note them; the next wait for a key acts on them,
// since ending the run inside a handler could leave the terminal half drawn.

#include <signal.h>

#include <optional>

namespace zq::signals {

inline constexpr int exit_on_hang_up = 1;

// Notes SIGHUP and SIGTERM; SIGPIPE is ignored (a printer pipe that goes away is an error, not an end).
void install_handlers();

// The run's exit status when a noted signal asks it to end.
std::optional<int> exit_status_pending();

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

 private:
  sigset_t before_;
};

}  // namespace zq::signals
