#pragma once
// Device errors: a failed print, program start or disk read raises a
// DeviceError with its run-time error number. The running program's handler
// shows the full-screen message, waits for a key, and then retries the failed
// operation or ends the program.

#include <set>
#include <string_view>

#include "screen/device_fault.h"

namespace zq {

class Console;
enum class ProgramId;

// The program ends (back to the operating system): the run is over.
struct ProgramEnded {};

class ErrorHandler {
 public:
  ErrorHandler(Console& console, ProgramId program);

  // Runs op; each DeviceError it raises shows the error screen, waits for a
  // key and then either ends the program or runs op again.
  template <class Op>
  void guard(Op&& op) {
    for (;;) {
      try {
        op();
        return;
      } catch (const DeviceError& e) {
        on_error(e.number);
      }
    }
  }

  // Shows the screen for the error, waits for a key; throws ProgramEnded when
  // the error ends the program, returns when the operation is to be retried,
  // with the screen (cells, colours, cursor, key labels) as it stood before.
  void on_error(int number);

 private:
  void show_standard_screen(int number);
  void show_guide_screen(int number);

  Console& console_;
  ProgramId program_;
};

}  // namespace zq
