#pragma once
// What a device raises when it fails: the run-time error number that the device-error screens of
// the dialogue know. Devices sit below the dialogue that shows their faults, so the fault is here.

namespace zq {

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

}  // namespace zq
