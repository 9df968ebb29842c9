#pragma once
// Reading the assessment log back, in bounded memory however long it is: its lines one at a time
// from the start, or back from its end (the last assessment is found without reading the rest),
// each line read as an AssessmentLine or named as damaged; and, for a board that shows an incident
// as it goes on, the last lines, the lines of one run, and the log followed as it grows.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "log/assessment_line.h"
#include "platform/files/regular_file.h"

namespace zq {

// A line longer than this is damaged: its text is never held (a real line is some 1,300 bytes).
inline constexpr std::size_t longest_log_line = 64 * 1024;

struct LogLine {
  // From 1 at the start of the file; from -1 (the last line) back from its end for a line read
  // backwards; 0 where it was not counted (a line added to a log followed from its end).
  long number = 0;
  std::uint64_t offset = 0;  // where the line begins in the file
  std::string_view text;     // without its line feed; good until the next line is read
  bool too_long = false;     // longer than longest_log_line: its text is left empty
};

// "line 7", "the last line", "line 3 from the end", "a line added since" (0).
std::string line_name(long number);

// Only blanks (spaces, tabs, CRs): no assessment, and not damaged either.
bool blank(const LogLine& line);

// The line read; throws DamagedLine, its reason beginning with the line's name ("line 7: key
// 'title' is missing").
AssessmentLine read_log_line(const LogLine& line);

// The lines from an offset on, in order. A last line without its line feed is a line at the end of
// the file unless only whole lines are wanted (a log being written may end in part of one).
class ForwardLines {
 public:
  enum class Ending { any, whole_lines_only };
  explicit ForwardLines(const ReadSource& file, std::uint64_t from = 0, long first_number = 1,
                        Ending ending = Ending::any);
  // The next line, blank ones included; none at the end of the file (a later call reads on, for a
  // file that has grown).
  std::optional<LogLine> next();
  // Where the next line begins.
  std::uint64_t offset() const { return offset_ + begin_; }
  long next_number() const { return number_; }

 private:
  bool read_more();
  // The line of `length` bytes at `begin` in the buffer, numbered.
  LogLine taken(std::size_t begin, std::size_t length);

  const ReadSource& file_;
  Ending ending_;
  std::vector<char> buffer_;
  std::uint64_t offset_;  // of buffer_[0] in the file
  std::size_t begin_ = 0, end_ = 0;
  long number_;
  std::optional<std::uint64_t> long_line_start_;  // of a line found too long, being passed over
};

// The lines from the end back to the start: the last line first, numbered -1. Or those before a
// line read (at its offset, with its number), the one just before it first.
class BackwardLines {
 public:
  explicit BackwardLines(const RegularFile& file);
  BackwardLines(const RegularFile& file, std::uint64_t before, long number_there);
  std::optional<LogLine> next();

 private:
  // The bytes [from, to) of the file in the window; false when they could not be had.
  std::string_view bytes(std::uint64_t from, std::uint64_t to);

  const RegularFile& file_;
  std::vector<char> window_;
  std::uint64_t window_offset_ = 0;
  std::size_t window_size_ = 0;
  std::uint64_t end_;  // where the next line (back) ends, before its line feed
  bool at_start_ = false;
  long number_ = 0;
};

// The number, from 1, of the line that begins at `offset`: the lines before it counted, which
// takes a reading of the file up to it.
long number_from_start(const RegularFile& file, std::uint64_t offset);

// A line of the log as a reader shows it: the line read, or why it is damaged.
struct LogEntry {
  long line_number = 0;  // as LogLine::number
  std::uint64_t offset = 0;
  std::optional<AssessmentLine> line;
  std::string damage;  // the reason, with the line's name, when `line` is empty
};
LogEntry log_entry(const LogLine& line);

// Whether the line belongs to the run: its id, or a beginning of it as lists show it.
bool of_run(const AssessmentLine& line, std::string_view run_id);

// The last `count` lines that are not blank, oldest first.
std::vector<LogEntry> last_entries(const RegularFile& file, std::size_t count);
// The latest `count` lines (at most) of one run, oldest first, read back from the end: a run's
// lines are together in the log, so the reading stops at the first line of another run before
// them. Damaged lines among them are kept; those after the run's last line are not.
std::vector<LogEntry> run_entries(const RegularFile& file, std::string_view run_id, std::size_t count);

// The log watched as it grows, whole lines only (a log being written may end in part of one). A log
// replaced by another file, cut shorter or taken away is a new log to its reader: what it held
// before is read again, or not, as the reader chooses. Not copied: it reads a file of its own.
class LogFollower {
 public:
  explicit LogFollower(std::filesystem::path file);
  LogFollower(const LogFollower&) = delete;
  LogFollower& operator=(const LogFollower&) = delete;

  // What a look found since the last one.
  enum class Change {
    unchanged,
    grown,     // next() gives the lines added
    found,     // the first log looked at: the follower stands at its start, lines counted from 1
    replaced,  // another file, or the log cut shorter, or back after it was gone: the same
    gone,      // no log (none yet, or taken away)
  };
  // Throws std::runtime_error when the log is there but cannot be read (no regular file).
  Change look();
  // The next whole line from where the follower stands, blank ones included; none at the end.
  std::optional<LogLine> next();
  // On to the end of the log's last whole line, for a reader that does not want the lines before
  // it (or reads them back from there, lines_before()); the lines that come then are not counted.
  void pass_to_end();
  // The lines before where the follower stands in the log of the last look, the one just before
  // it first.
  BackwardLines lines_before() const;
  // The bytes of the log after where the follower stands.
  std::uint64_t unread() const;
  const std::filesystem::path& file() const { return path_; }

  // The lines added since the last call, read; from the end of the log at the first look, from
  // the start of one found replaced.
  std::vector<LogEntry> new_entries();

 private:
  std::filesystem::path path_;
  std::optional<RegularFile> file_;  // the log at the last look
  std::optional<ForwardLines> lines_;
  std::optional<std::pair<dev_t, ino_t>> identity_;  // none while there is no log
  bool had_log_ = false;
  std::uint64_t offset_ = 0;  // where the follower stands
  long next_number_ = 1;      // 0: lines not counted
};

}  // namespace zq
