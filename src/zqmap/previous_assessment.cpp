#include "zqmap/previous_assessment.h"

namespace zq::zqmap {

std::optional<Assessment> previous_of_run(const RegularFile& log, const Assessment& assessment) {
  if (assessment.run_id.empty()) return std::nullopt;
  BackwardLines lines(log, assessment.log_offset, assessment.line_number);
  while (const std::optional<LogLine> line = lines.next()) {
    // Only a line that may be of the run is read whole.
    if (blank(*line) || names_another_run(line->text, assessment.run_id)) continue;
    try {
      Assessment earlier = read_assessment(*line);
      if (earlier.run_id == assessment.run_id) return earlier;
    } catch (const AssessmentError&) {
      continue;  // a damaged line is no assessment of the run
    }
  }
  return std::nullopt;
}

}  // namespace zq::zqmap
