#pragma once
// The assessment log, for the review after an incident: one JSON line for each
// result screen shown and each back-calculated source, appended to
// assessments.jsonl in the state directory.
// Each line is written whole by one write() in append mode, so that a crash
// never leaves half a line (a part line let through by a full disk is taken
// back out). A line that cannot be written stops nothing (the screen and the
// paper are what the operator relies on); the launcher reports it once on
// standard error when the run ends.

#include <array>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "log/assessment_line.h"
#include "platform/files/files.h"
#include "record/clock.h"
#include "record/program_id.h"
#include "record/record.h"

namespace zq {

// The log's name in the state directory.
inline constexpr std::string_view assessment_log_name = "assessments.jsonl";

// The field-sampling team's reading that a back-calculated source came from.
struct FieldReading {
  std::string_view method;  // "air sample" or "detector tube"
  float reading_ppm = 0;
  float distance_miles = 0;
};

// What a result screen showed besides the record's fields: the level whose meteorology it
// shows, its title, and the protective action at each of the five distances.
struct ShownResult {
  ProgramId program;
  bool elevated_release;
  std::string_view title_variant;           // "field data", "default values" or "plain"
  std::string_view title;                   // the title as on the screen
  std::array<std::string_view, 5> actions;  // nearest first, as written; blank where none is
  std::optional<FieldReading> field_reading;
};

// What every line tells of the run it came from, so that lines of different runs, of drills and
// of other machines can be told apart.
struct RunIdentity {
  std::string run_id;  // 32 hex digits, the same across hand-overs and resumes
  std::string software_version;
  std::string host;
  bool exercise = false;
};

// 128 random bits as 32 hex digits.
std::string new_run_id();

// The line for one shown result: what it is (a projected result or a back-calculated source), the
// machine's time and the run clock's date and time, the run, the meteorology of the level shown,
// the source, the five concentrations with their actions and the title.
AssessmentLine logged_assessment(const SharedRecord& record, const RunClock& clock, const ShownResult& shown,
                                 const RunIdentity& run);
// The same as the log holds it (json_line): one JSON object on one line ending in a line feed.
std::string assessment_line(const SharedRecord& record, const RunClock& clock, const ShownResult& shown,
                            const RunIdentity& run);

class AssessmentLog {
 public:
  // assessment_log_name in the directory (the run's state directory), asked for at each line.
  explicit AssessmentLog(HeldDirectory directory, RunIdentity run = {});
  // The file, in its directory held from the first line.
  explicit AssessmentLog(const std::filesystem::path& file, RunIdentity run = {});

  // Appends the line for a shown result (PrivateDirectory::append_whole: a regular file of the
  // user's with one name, mode 0600). Never throws.
  void append(const SharedRecord& record, const RunClock& clock, const ShownResult& shown);

  const RunIdentity& run() const { return run_; }

  // Empty while every line was written; else the number of lines lost and the first reason.
  std::string failure() const;
  // The lines this run added, and the file they went to (empty while none was written).
  int lines_written() const { return lines_written_; }
  const std::filesystem::path& written_to() const { return written_to_; }

 private:
  void write_line(const std::string& line);

  RunIdentity run_;
  HeldDirectory directory_;
  std::string file_name_;
  int lines_lost_ = 0;
  int lines_written_ = 0;
  std::filesystem::path written_to_;
  std::string first_reason_;
};

}  // namespace zq
