#pragma once
// The printer as a device or a file the stream is appended to. Each send opens
// it (append, create 0644), writes all the bytes and closes it; every failure
// throws DeviceError with the number the error screens know.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "dialogue/printer.h"

namespace zq {

class PrinterDevice final : public Printer {
 public:
  static constexpr std::chrono::milliseconds default_timeout{10000};
  explicit PrinterDevice(std::filesystem::path path, std::chrono::milliseconds timeout = default_timeout);

  // Every failure throws DeviceError: 27 out of paper (no space), 24 device timeout (the device
  // takes nothing for the timeout, nobody listens on it, or it cannot be opened for a reason the
  // operator can mend), 25 device fault for anything else.
  void send(std::string_view bytes) override;
  // The file's or device's path; "nothing" while nothing has been printed.
  std::string destination() const override;

 private:
  // What is left of a send the device took only part of (see send).
  struct Unsent {
    std::string bytes;
    std::size_t sent;
  };

  std::filesystem::path path_;
  std::chrono::milliseconds timeout_;
  std::optional<Unsent> unsent_;
  bool printed_ = false;
};

}  // namespace zq
