#pragma once
// What a device or a calculation raises when it fails: the run-time error number that the
// device-error screens of the dialogue know. It sits below the calculations and the devices that
// raise it, and the dialogue that shows it.

#include <cmath>
#include <cstdint>
#include <limits>

namespace zq {

// The run-time error numbers the device-error screens know.
enum class ErrorNumber : int16_t {
  out_of_data = 4,
  illegal_function_call = 5,  // the clock refuses a date or time that is none
  out_of_memory = 7,
  subscript_out_of_range = 9,
  duplicate_definition = 10,
  division_by_zero = 11,
  device_timeout = 24,
  device_fault = 25,
  out_of_paper = 27,
  file_not_found = 53,
  disk_not_ready = 71,
};

struct DeviceError {
  ErrorNumber number;
};

// A calculation's result stored as a single. A result no single can hold (beyond the largest
// single, or no number at all) raises the one arithmetic fault the error screens know, division
// by zero, rather than being shown and carried on as if it were a value.
inline float single_result(double value) {
  // Compared before the conversion, which is only defined within a single's range.
  if (!(std::fabs(value) <= std::numeric_limits<float>::max()))
    throw DeviceError{ErrorNumber::division_by_zero};
  return static_cast<float>(value);
}

}  // namespace zq
