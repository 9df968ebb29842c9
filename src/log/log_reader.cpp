#include "log/log_reader.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace zq {

namespace {

// Reads go this far at a time; a line of the longest length fits in the rest.
constexpr std::size_t read_size = 256 * 1024;

}  // namespace

std::string line_name(long number) {
  if (number > 0) return "line " + std::to_string(number);
  if (number == -1) return "the last line";
  if (number < 0) return "line " + std::to_string(-number) + " from the end";
  return "a line added since";
}

bool blank(const LogLine& line) {
  return !line.too_long && line.text.find_first_not_of(" \t\r") == std::string_view::npos;
}

AssessmentLine read_log_line(const LogLine& line) {
  if (line.too_long)
    throw DamagedLine(line_name(line.number) + ": longer than " + std::to_string(longest_log_line) +
                      " bytes");
  try {
    return read_assessment_line(line.text);
  } catch (const DamagedLine& e) {
    throw DamagedLine(line_name(line.number) + ": " + e.what());
  }
}

ForwardLines::ForwardLines(const ReadSource& file, std::uint64_t from, long first_number, Ending ending)
    : file_(file),
      ending_(ending),
      buffer_(longest_log_line + read_size),
      offset_(from),
      number_(first_number) {}

bool ForwardLines::read_more() {
  if (begin_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
    offset_ += begin_;
    end_ -= begin_;
    begin_ = 0;
  }
  const std::size_t got = file_.read_at(offset_ + end_, buffer_.data() + end_, buffer_.size() - end_);
  end_ += got;
  return got > 0;
}

LogLine ForwardLines::taken(std::size_t begin, std::size_t length) {
  const long number = number_ > 0 ? number_++ : 0;  // 0: lines not counted
  if (long_line_start_)
    return {.number = number, .offset = *std::exchange(long_line_start_, {}), .text = {}, .too_long = true};
  if (length > longest_log_line)
    return {.number = number, .offset = offset_ + begin, .text = {}, .too_long = true};
  return {.number = number,
          .offset = offset_ + begin,
          .text = {buffer_.data() + begin, length},
          .too_long = false};
}

std::optional<LogLine> ForwardLines::next() {
  for (;;) {
    const char* start = buffer_.data() + begin_;
    if (const void* found = std::memchr(start, '\n', end_ - begin_)) {
      const auto length = static_cast<std::size_t>(static_cast<const char*>(found) - start);
      LogLine line = taken(begin_, length);
      begin_ += length + 1;
      return line;
    }
    if (end_ - begin_ > longest_log_line) {  // no line feed within the longest line: pass it over
      if (!long_line_start_) long_line_start_ = offset_ + begin_;
      offset_ += end_;
      begin_ = end_ = 0;
    }
    if (read_more()) continue;
    if (ending_ == Ending::whole_lines_only || (begin_ == end_ && !long_line_start_)) return std::nullopt;
    LogLine line = taken(begin_, end_ - begin_);
    begin_ = end_;
    return line;
  }
}

BackwardLines::BackwardLines(const RegularFile& file)
    : file_(file), window_(longest_log_line + read_size), end_(file.size()) {
  // A line feed at the very end ends the last line; it begins none.
  if (end_ > 0 && bytes(end_ - 1, end_) == "\n")
    --end_;
  else
    at_start_ = end_ == 0;
}

BackwardLines::BackwardLines(const RegularFile& file, std::uint64_t before, long number_there)
    : file_(file),
      window_(longest_log_line + read_size),
      end_(before > 0 ? before - 1 : 0),  // the line feed that ends the line before
      at_start_(before == 0),
      number_(number_there) {}

std::string_view BackwardLines::bytes(std::uint64_t from, std::uint64_t to) {
  if (from < window_offset_ || to > window_offset_ + window_size_) {
    window_offset_ = to > window_.size() ? to - window_.size() : 0;
    window_size_ =
        file_.read_at(window_offset_, window_.data(), static_cast<std::size_t>(to - window_offset_));
    if (window_offset_ + window_size_ < to)
      throw std::runtime_error("the assessment log grew shorter while read");
  }
  return {window_.data() + (from - window_offset_), static_cast<std::size_t>(to - from)};
}

std::optional<LogLine> BackwardLines::next() {
  if (at_start_) return std::nullopt;
  const long number = --number_;
  // The line's text is within the longest line before its end, or it is too long.
  std::uint64_t from = end_ > longest_log_line + 1 ? end_ - longest_log_line - 1 : 0;
  std::string_view text = bytes(from, end_);
  std::size_t feed = text.rfind('\n');
  if (feed != std::string_view::npos || from == 0) {
    const std::uint64_t begin = feed == std::string_view::npos ? 0 : from + feed + 1;
    LogLine line{
        .number = number, .offset = begin, .text = text.substr(static_cast<std::size_t>(begin - from))};
    if (line.text.size() > longest_log_line)
      line = {.number = number, .offset = begin, .text = {}, .too_long = true};
    at_start_ = begin == 0;
    end_ = begin > 0 ? begin - 1 : 0;
    return line;
  }
  // Too long: back over it to the line feed before it, or the start.
  while (from > 0) {
    const std::uint64_t to = from;
    from = to > read_size ? to - read_size : 0;
    text = bytes(from, to);
    feed = text.rfind('\n');
    if (feed == std::string_view::npos) continue;
    const std::uint64_t begin = from + feed + 1;
    end_ = begin - 1;
    return LogLine{.number = number, .offset = begin, .text = {}, .too_long = true};
  }
  at_start_ = true;
  return LogLine{.number = number, .offset = 0, .text = {}, .too_long = true};
}

long number_from_start(const RegularFile& file, std::uint64_t offset) {
  std::vector<char> buffer(read_size);
  long feeds = 0;
  for (std::uint64_t at = 0; at < offset;) {
    const std::size_t got = file.read_at(
        at, buffer.data(), static_cast<std::size_t>(std::min<std::uint64_t>(read_size, offset - at)));
    if (got == 0) break;
    for (const char* p = buffer.data();
         (p = static_cast<const char*>(std::memchr(p, '\n', buffer.data() + got - p))); ++p)
      ++feeds;
    at += got;
  }
  return feeds + 1;
}

LogEntry log_entry(const LogLine& line) {
  LogEntry entry{.line_number = line.number, .offset = line.offset, .line = {}, .damage = {}};
  try {
    entry.line = read_log_line(line);
  } catch (const DamagedLine& e) {
    entry.damage = e.what();
  }
  return entry;
}

bool of_run(const AssessmentLine& line, std::string_view run_id) {
  return !run_id.empty() && line.run_id.starts_with(run_id);
}

std::vector<LogEntry> last_entries(const RegularFile& file, std::size_t count) {
  std::vector<LogEntry> entries;
  BackwardLines lines(file);
  while (entries.size() < count)
    if (const std::optional<LogLine> line = lines.next()) {
      if (!blank(*line)) entries.push_back(log_entry(*line));
    } else {
      break;
    }
  std::reverse(entries.begin(), entries.end());
  return entries;
}

std::vector<LogEntry> run_entries(const RegularFile& file, std::string_view run_id, std::size_t count) {
  std::vector<LogEntry> entries;
  std::size_t damaged_after = 0;  // damaged lines since the run's last line read
  BackwardLines lines(file);
  while (entries.size() < count) {
    const std::optional<LogLine> line = lines.next();
    if (!line) break;
    if (blank(*line)) continue;
    if (names_another_run(line->text, run_id)) {
      if (!entries.empty()) break;
      continue;
    }
    LogEntry entry = log_entry(*line);
    if (entry.line && !of_run(*entry.line, run_id)) {
      if (!entries.empty()) break;
      continue;
    }
    if (!entry.line && entries.empty()) continue;  // not known to be the run's
    damaged_after = entry.line ? 0 : damaged_after + 1;
    entries.push_back(std::move(entry));
  }
  entries.resize(entries.size() - damaged_after);  // those before the run's first line read
  std::reverse(entries.begin(), entries.end());
  return entries;
}

LogFollower::LogFollower(std::filesystem::path file) : path_(std::move(file)) {}

LogFollower::Change LogFollower::look() {
  lines_.reset();
  file_.reset();
  std::error_code error;
  if (!std::filesystem::exists(path_, error)) {
    identity_.reset();
    return Change::gone;
  }
  try {
    file_.emplace(path_);
  } catch (const std::runtime_error&) {
    identity_.reset();
    throw;
  }
  const bool same = identity_ == file_->identity() && file_->size() >= offset_;
  const bool first = !had_log_;
  identity_ = file_->identity();
  had_log_ = true;
  if (same) return file_->size() > offset_ ? Change::grown : Change::unchanged;
  offset_ = 0;
  next_number_ = 1;
  return first ? Change::found : Change::replaced;
}

std::optional<LogLine> LogFollower::next() {
  if (!file_) return std::nullopt;
  if (!lines_) lines_.emplace(*file_, offset_, next_number_, ForwardLines::Ending::whole_lines_only);
  std::optional<LogLine> line = lines_->next();
  offset_ = lines_->offset();
  next_number_ = lines_->next_number();
  return line;
}

void LogFollower::pass_to_end() {
  if (!file_) return;
  lines_.reset();
  const std::uint64_t size = file_->size();
  char last = '\n';
  if (size > 0) file_->read_at(size - 1, &last, 1);
  // What follows the last line feed is a line still being written: it comes whole later.
  offset_ = last == '\n' ? size : BackwardLines(*file_).next()->offset;
  next_number_ = 0;
}

BackwardLines LogFollower::lines_before() const { return BackwardLines(*file_, offset_, 0); }

std::uint64_t LogFollower::unread() const {
  const std::uint64_t size = file_ ? file_->size() : 0;
  return size > offset_ ? size - offset_ : 0;
}

std::vector<LogEntry> LogFollower::new_entries() {
  if (look() == Change::found) pass_to_end();  // what was there at the first look is not new
  std::vector<LogEntry> entries;
  while (const std::optional<LogLine> line = next())
    if (!blank(*line)) entries.push_back(log_entry(*line));
  return entries;
}

}  // namespace zq
