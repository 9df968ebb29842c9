#pragma once
// The printer: a dot-matrix line printer reached through a device or a file,
// fed code page 437 text and the printer's escape codes.

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/printer/printer_device.h"

namespace zq {

// The ribbon colours of the printer's colour code (ESC r n).
namespace ribbon {
inline constexpr int black = 0;
inline constexpr int magenta = 1;
inline constexpr int cyan = 2;
inline constexpr int orange = 5;
}  // namespace ribbon

// One printed line. Text is UTF-8 and is sent as code page 437; control bytes
// take no place on paper, so they do not move the column.
class PrintLine {
 public:
  PrintLine& text(std::string_view utf8);
  PrintLine& control(std::string_view bytes);
  PrintLine& tab(int column);  // spaces up to the 1-based column; nothing when already past it
  PrintLine& colour(int n);    // ESC r n: 0 black, 1 magenta, 2 cyan, 5 orange
  PrintLine& wide();           // SO: double width to the end of the line
  PrintLine& degree();         // a superscript "o"
  PrintLine& form_feed();      // FF: the page ends

  const std::string& bytes() const { return bytes_; }
  int column() const { return column_; }  // 1-based column the next printed character takes

 private:
  std::string bytes_;
  int column_ = 1;
};

// Adds `count` lines with nothing on them.
inline void add_empty_lines(std::vector<PrintLine>& lines, int count) {
  lines.insert(lines.end(), count, PrintLine());
}

// Every failure throws DeviceError: 27 out of paper (no space), 24 device
// timeout (the device takes nothing for the timeout, nobody listens on it, or it
// cannot be opened for a reason the operator can mend), 25 device fault for
// anything else.
class Printer {
 public:
  static constexpr std::chrono::milliseconds default_timeout{10000};

  explicit Printer(std::filesystem::path device, std::chrono::milliseconds timeout = default_timeout);
  // $ZEPHRAX_PRINTER, else "printer.prn" in the working directory.
  static std::filesystem::path from_environment();

  void print_line(const PrintLine& line);  // the line's bytes and CR LF, in one write
  void send(std::string_view bytes);

 private:
  PrinterDevice device_;
};

}  // namespace zq
