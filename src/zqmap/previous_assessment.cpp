#include "zqmap/previous_assessment.h"

#include <algorithm>
#include <vector>

namespace zq::zqmap {

std::optional<Assessment> previous_of_run(std::string_view log, const Assessment& assessment) {
  if (assessment.run_id.empty()) return std::nullopt;
  std::vector<std::string_view> lines;
  for (std::size_t start = 0;
       start <= log.size() && lines.size() + 1 < std::size_t(assessment.line_number);) {
    const std::size_t end = std::min(log.find('\n', start), log.size());
    lines.push_back(log.substr(start, end - start));
    start = end + 1;
  }
  for (std::size_t n = lines.size(); n-- > 0;) {
    // Only a line that names the run is read whole.
    if (lines[n].find(assessment.run_id) == std::string_view::npos) continue;
    try {
      Assessment earlier = read_assessment(lines[n], static_cast<int>(n + 1));
      if (earlier.run_id == assessment.run_id) return earlier;
    } catch (const AssessmentError&) {
      continue;  // a damaged line is no assessment of the run
    }
  }
  return std::nullopt;
}

}  // namespace zq::zqmap
