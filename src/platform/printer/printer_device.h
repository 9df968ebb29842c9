#pragma once
// The device or file the printer is reached through. Each send opens it
// (append, create 0644), writes all the bytes and closes it; every failure
// throws DeviceError with the number the error screens know.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zq {

class PrinterDevice {
 public:
  PrinterDevice(std::filesystem::path path, std::chrono::milliseconds timeout);

  void send(std::string_view bytes);

 private:
  // What is left of a send the device took only part of (see send).
  struct Unsent {
    std::string bytes;
    std::size_t sent;
  };

  std::filesystem::path path_;
  std::chrono::milliseconds timeout_;
  std::optional<Unsent> unsent_;
};

}  // namespace zq
