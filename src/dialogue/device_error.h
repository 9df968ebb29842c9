#pragma once
// Device errors: a failed print, program start or disk read raises a
// DeviceError with its run-time error number. The running program's handler
// shows the full-screen message, waits for a key, and then retries the failed
// operation or ends the program.

#include <set>
#include <string_view>

namespace zq {

class Console;
enum class ProgramId;

namespace error_number {
inline constexpr int out_of_data = 4;
inline constexpr int out_of_memory = 7;
inline constexpr int subscript_out_of_range = 9;
inline constexpr int duplicate_definition = 10;
inline constexpr int division_by_zero = 11;
inline constexpr int device_timeout = 24;
inline constexpr int device_fault = 25;
inline constexpr int out_of_paper = 27;
inline constexpr int file_not_found = 53;
inline constexpr int disk_not_ready = 71;
}  // namespace error_number

struct DeviceError {
  int number;
};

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
  // the error ends the program, returns when the operation is to be retried.
  void on_error(int number);

 private:
  void show_standard_screen(int number);
  void show_guide_screen(int number);

  Console& console_;
  ProgramId program_;
};

}  // namespace zq
