#pragma once
// Device errors: a failed print, program start or disk read raises a
// DeviceError with its run-time error number. The running program's handler
// shows the full-screen message, waits for a key, and then retries the failed
// operation or ends the program.

#include <span>
#include <string_view>

#include "record/device_fault.h"

namespace zq {

class Console;

// What a program's handler does with each error, handed to it by the program: the errors whose
// screen says to restart, the errors that end the program after the key, whether a missing
// program file is also unrecoverable, and whether the program writes its own shorter texts over
// the page on display (the help program) instead of a screen of its own.
struct ErrorPolicy {
  std::span<const ErrorNumber> restart_errors;
  std::span<const ErrorNumber> ending_errors;
  bool file_not_found_unrecoverable = false;
  bool texts_over_the_page = false;
};

// The program ends (back to the operating system): the run is over.
struct ProgramEnded {};

class ErrorHandler {
 public:
  ErrorHandler(Console& console, const ErrorPolicy& policy);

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
  void on_error(ErrorNumber number);

 private:
  void show_standard_screen(ErrorNumber number);
  void show_texts_over_the_page(ErrorNumber number);

  Console& console_;
  const ErrorPolicy& policy_;
};

}  // namespace zq
