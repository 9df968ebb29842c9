#pragma once
// What a device raises when it fails: the run-time error number that the device-error screens of
// the dialogue know. Devices sit below the dialogue that shows their faults, so the fault is here.

#include <cstdint>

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

}  // namespace zq
