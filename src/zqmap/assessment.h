#pragma once
// One assessment of the log (assessments.jsonl), as the log's reader reads it, with where it was
// found; and the choice of the line to map.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "log/assessment_line.h"
#include "log/log_reader.h"
#include "platform/files/regular_file.h"

namespace zq::zqmap {

using zq::DistanceResult;

struct Assessment : AssessmentLine {
  // As the log's reader numbers it: from 1 at the start of the log, or from -1 (the last line)
  // back from its end, where the line was found from the end.
  int line_number = 0;
  std::uint64_t log_offset = 0;  // where its line begins in the log
};

struct AssessmentError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The line chosen: the last of the log, or of one run (its id or a beginning of it); --index
// counts from 1 among those.
struct Selection {
  std::optional<std::string> run;
  std::optional<long> index;
};

// The last assessment (of the run) is found by reading back from the end of the log, the one of
// an index by reading from its start to it. Throws AssessmentError for an empty log, a damaged
// line that the choice reaches, or a choice that no line answers; log_name names the log in the
// message.
Assessment select_assessment(const RegularFile& log, const Selection& selection, std::string_view log_name);

// One line read, with where it was found; throws AssessmentError when it is not an assessment.
Assessment read_assessment(const LogLine& line);
Assessment read_assessment(std::string_view line, long line_number);

// "the last line of the assessment log", "line 7 of the assessment log": where it was found.
std::string place_in_log(const Assessment& assessment);

}  // namespace zq::zqmap
