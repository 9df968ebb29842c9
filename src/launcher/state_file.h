#pragma once
// The saved run: the shared record, the console and the run's clock, written
// at every hand-over so that a run can be resumed after a crash or a lost
// terminal. The file is versioned text, one named field per line, sealed by a
// checksum line so that a truncated or altered file is refused as a whole.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <variant>

#include "platform/files/files.h"
#include "record/record.h"
#include "screen/console.h"

namespace zq {

struct SavedRun {
  SharedRecord record;
  ConsoleState console;
  std::string program;  // the program to start, e.g. "ZQMETEO"
  int64_t clock_offset_seconds = 0;
  std::string run_id;     // the assessment log's, kept across resumes
  bool exercise = false;  // a drill, marked on paper, screen and log
  bool ended = false;     // the run came to its end: nothing to resume
  bool operator==(const SavedRun&) const = default;
};

// The saved run's name in the state directory (the settings' state_directory).
inline constexpr std::string_view state_file_name = "run.state";

// Replaces state_file_name in the directory atomically: a crash leaves either the old run or the
// new one. Throws std::runtime_error on failure, also for a run that could not be read back (a
// text longer than max_text_field_length, a screen value out of its range) and for a directory
// that is no longer where it was opened.
void save_run(const PrivateDirectory& directory, const SavedRun& run);
// The same for a file of any name, in its directory opened for this one save.
void save_run(const std::filesystem::path& file, const SavedRun& run);

// The run, or a one-line reason when the file is missing, truncated, foreign or damaged.
std::variant<SavedRun, std::string> load_run(const std::filesystem::path& file);

// The text of a state file, apart from the file.
namespace state_format {
// Throws std::runtime_error for a run that could not be read back (as save_run).
std::string encode(const SavedRun& run);
// The run, or why the text holds none ("is truncated", "is damaged: ...").
std::variant<SavedRun, std::string> decode(std::string_view text);
// The last line of a state file whose other lines are `body` (exposed so tests can
// build files that pass the checksum yet hold bad values).
std::string checksum_line(std::string_view body);
}  // namespace state_format

}  // namespace zq
