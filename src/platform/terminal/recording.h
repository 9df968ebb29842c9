#pragma once
// A recording of what the terminal is sent, with the time of each send, for a
// review after the event: an asciicast v2 file (a header line, then one JSON
// line [seconds, "o", bytes] for each send), as asciinema plays it. Each line
// goes to the file with one write as it is sent, so a run killed at any moment
// leaves a recording of everything it showed. A resumed run goes on with the
// recording it finds, its times following on from the last one there.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/files/file_descriptor.h"

namespace zq {

class TerminalRecording {
 public:
  // Opens the file (see open_private_output). A new recording empties it; `go_on` keeps an
  // asciicast v2 recording that is there and adds to it. Throws std::runtime_error, naming the
  // file, when it cannot be opened or holds something else.
  TerminalRecording(const std::filesystem::path& file, bool go_on);

  // The terminal's size and type as the run takes it over: the header of a new recording.
  void start(int columns, int rows, std::string_view terminal_type);
  void output(std::string_view bytes);
  // The terminal has another size (nothing is written when it has the size recorded last).
  void resize(int columns, int rows);

  // Why the recording stopped short, or nothing. A line that cannot be written ends the
  // recording there (what follows it would only paint over a screen it lacks); the run goes on.
  const std::string& failure() const { return failure_; }

 private:
  void continue_from_file();
  void write_line(const std::string& line);
  std::string time_now() const;

  std::filesystem::path file_;
  FileDescriptor fd_;
  bool has_header_ = false;
  double first_seconds_ = 0;  // where this run's times begin: after those already recorded
  std::chrono::steady_clock::time_point started_;
  int columns_ = 0, rows_ = 0;
  std::string failure_;
};

}  // namespace zq
