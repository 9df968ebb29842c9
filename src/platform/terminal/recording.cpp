/*
 * Keeps a recording of terminal output as asciicast v2: a JSON header line, then one JSON array
 * per line for each output or size change. A new file gets its header from `start`; a file gone on
 * with is checked first, its last event's time read back, and later events count on from there.
 * `start` must come before `output` and `resize`, as it sets the clock their times are measured
 * from. The first write that fails is kept in `failure_`, and later lines are dropped.
 */
#include "platform/terminal/recording.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/files/files.h"

namespace zq {

namespace {

// A recorded line is one screen's changes: far less than this even on a very large terminal.
constexpr std::size_t longest_line = std::size_t{1} << 20;

// Bytes that are not UTF-8 (none that the painter sends) become U+FFFD: the file stays JSON.
std::string json_text(std::string_view bytes) {
  // The dump escapes line breaks inside the string, so an event stays on one line, which the
  // search for the last line relies on.
  return nlohmann::json(std::string(bytes)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Returns fewer bytes than asked for at the end of the file, and none on an error; `pread` leaves
// the file's own offset where it was.
std::string read_at(int fd, off_t offset, std::size_t length) {
  std::string bytes(length, '\0');
  ssize_t got;
  do {
    got = ::pread(fd, bytes.data(), length, offset);
  } while (got < 0 && errno == EINTR);
  bytes.resize(got < 0 ? 0 : static_cast<std::size_t>(got));
  return bytes;
}

}  // namespace

TerminalRecording::TerminalRecording(const std::filesystem::path& file, bool go_on)
    : file_(file), fd_(open_private_output(file, go_on)) {
  if (go_on) continue_from_file();
}

void TerminalRecording::continue_from_file() {
  struct stat info;
  if (::fstat(fd_.get(), &info) != 0 || info.st_size == 0) return;  // nothing yet: a new recording
  const auto size = static_cast<std::size_t>(info.st_size);
  const std::string not_one = printable_path(file_) + " is not an asciicast v2 recording";
  const std::string head = read_at(fd_.get(), 0, std::min(size, longest_line));
  // Without exceptions, broken JSON parses to a discarded value, which fails the object test below
  // and is refused like a wrong version.
  const nlohmann::json header = nlohmann::json::parse(head.substr(0, head.find('\n')), nullptr, false);
  if (!header.is_object() || header.value("version", 0) != 2 || !header.contains("width") ||
      !header["width"].is_number_integer() || !header.contains("height") ||
      !header["height"].is_number_integer())
    throw std::runtime_error(not_one);
  has_header_ = true;
  columns_ = header["width"].get<int>();
  rows_ = header["height"].get<int>();

  // The last whole line holds the time to go on from; a line the killed run left half written
  // (a full disk) is cut off.
  const std::size_t tail_start = size > longest_line ? size - longest_line : 0;
  std::string tail = read_at(fd_.get(), static_cast<off_t>(tail_start), size - tail_start);
  const std::size_t last_end = tail.rfind('\n');
  if (last_end == std::string::npos) throw std::runtime_error(not_one);
  // With `tail_start` 0, a 60-byte header line and 5 stray bytes after it, `last_end` is 59 and
  // the file is cut to 60.
  if (last_end + 1 != tail.size() &&
      ::ftruncate(fd_.get(), static_cast<off_t>(tail_start + last_end + 1)) != 0)
    throw std::runtime_error("cannot cut the unfinished line off " + printable_path(file_) + ": " +
                             std::strerror(errno));
  tail.resize(last_end);
  const std::size_t last_start = tail.rfind('\n');
  const std::string last = last_start == std::string::npos ? tail : tail.substr(last_start + 1);
  const nlohmann::json event = nlohmann::json::parse(last, nullptr, false);
  // When the header is the only line, `last` is an object rather than an array and
  // `first_seconds_` stays as it was.
  if (event.is_array() && !event.empty() && event[0].is_number()) first_seconds_ = event[0].get<double>();
}

void TerminalRecording::start(int columns, int rows, std::string_view terminal_type) {
  started_ = std::chrono::steady_clock::now();
  // The file has its header already, so a terminal of another size is noted as a resize event.
  if (has_header_) {
    resize(columns, rows);
    return;
  }
  nlohmann::ordered_json header = {{"version", 2},
                                   {"width", columns},
                                   {"height", rows},
                                   {"timestamp", static_cast<std::int64_t>(std::time(nullptr))}};
  if (!terminal_type.empty()) header["env"] = {{"TERM", std::string(terminal_type)}};
  has_header_ = true;
  columns_ = columns;
  rows_ = rows;
  write_line(header.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n");
}

void TerminalRecording::output(std::string_view bytes) {
  if (bytes.empty()) return;
  write_line("[" + time_now() + ", \"o\", " + json_text(bytes) + "]\n");
}

void TerminalRecording::resize(int columns, int rows) {
  if (columns == columns_ && rows == rows_) return;
  columns_ = columns;
  rows_ = rows;
  write_line("[" + time_now() + ", \"r\", \"" + std::to_string(columns) + "x" + std::to_string(rows) +
             "\"]\n");
}

// If the last recorded event was at 12.5, one sent 0.25 seconds after `start` is stamped
// 12.750000.
std::string TerminalRecording::time_now() const {
  const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started_;
  char text[32];
  std::snprintf(text, sizeof text, "%.6f", first_seconds_ + elapsed.count());
  return text;
}

void TerminalRecording::write_line(const std::string& line) {
  if (!failure_.empty()) return;
  ssize_t written;
  do {
    written = ::write(fd_.get(), line.data(), line.size());
  } while (written < 0 && errno == EINTR);
  // A short write counts as a failure too: the rest of the line is not sent.
  if (written == static_cast<ssize_t>(line.size())) return;
  failure_ = "the recording " + printable_path(file_) +
             " stopped short: " + (written < 0 ? std::strerror(errno) : "the disk took only part of a line");
  struct stat info;
  // Takes back the part that was written, so the file ends with a whole line: if 20 bytes got in
  // and the size is now 500, it is cut to 480.
  if (written > 0 && ::fstat(fd_.get(), &info) == 0) {
    if (::ftruncate(fd_.get(), info.st_size - written) != 0) failure_ += " (and it could not be cut off)";
  }
}

}  // namespace zq
