#pragma once
// What the console needs from a real or simulated terminal: show the screen,
// deliver keys, ring the bell. The terminal backend draws with ncursesw; the
// headless backend serves tests from a key script.

#include <chrono>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "screen/keys.h"
#include "screen/screen.h"

namespace zq {

using SteadyTime = std::chrono::steady_clock::time_point;

// The run ends at once (the operator's Ctrl-C, or the terminal went away).
struct RunInterrupted {
  int exit_status;
  std::string_view reason = {};  // said in one line when the run ends, where there is something to say
};

class Backend {
 public:
  virtual ~Backend() = default;
  // Makes the terminal show the screen as it stands.
  virtual void present(const Screen& screen) = 0;
  // Waits for the next key until the deadline (for ever without one).
  // Returns nothing when the deadline passed first. Throws RunInterrupted.
  virtual std::optional<Key> wait_key(std::optional<SteadyTime> deadline) = 0;
  // The same while the program only pauses: keys typed now are kept for later.
  virtual std::optional<Key> wait_key_while_pausing(SteadyTime deadline) { return wait_key(deadline); }
  // A key already typed and not yet taken, without waiting; nothing when there is none.
  // Emptying the keyboard buffer takes these too. A test script's keys count as typed
  // only when a wait asks for them.
  virtual std::optional<Key> typed_key() { return std::nullopt; }
  virtual void beep() = 0;
  // The backend's notion of now: real time on a terminal, script time in tests.
  virtual SteadyTime now() { return std::chrono::steady_clock::now(); }
};

}  // namespace zq
