#include "zqmap/assessment.h"

#include "log/log_reader.h"

namespace zq::zqmap {

Assessment read_assessment(const LogLine& line) {
  try {
    Assessment assessment{read_log_line(line)};
    assessment.line_number = static_cast<int>(line.number);  // a log holds fewer than 2^31 lines
    assessment.log_offset = line.offset;
    return assessment;
  } catch (const DamagedLine& e) {
    throw AssessmentError(e.what());
  }
}

namespace {

// The line read, or the refusal naming the log and the line.
Assessment assessment_on(const LogLine& line, const std::string& log_name) {
  try {
    return read_assessment(line);
  } catch (const AssessmentError& e) {
    throw AssessmentError(log_name + ": " + e.what());
  }
}

std::string of_run(const Selection& selection) { return selection.run ? " of run " + *selection.run : ""; }

// The last line of the log, or of the run, back from the end.
Assessment last_assessment(const RegularFile& log, const Selection& selection, const std::string& log_name) {
  BackwardLines lines(log);
  while (const std::optional<LogLine> line = lines.next()) {
    if (blank(*line) || (selection.run && names_another_run(line->text, *selection.run))) continue;
    Assessment assessment = assessment_on(*line, log_name);
    if (!selection.run || zq::of_run(assessment, *selection.run)) return assessment;
  }
  throw AssessmentError(log_name + " holds no assessment" + of_run(selection));
}

// The index's line from the start: only the lines of a run are read before it, for their ids.
Assessment numbered_assessment(const RegularFile& log, const Selection& selection,
                               const std::string& log_name) {
  long counted = 0;
  ForwardLines lines(log);
  while (const std::optional<LogLine> line = lines.next()) {
    if (blank(*line)) continue;
    if (selection.run) {
      if (names_another_run(line->text, *selection.run)) continue;
      Assessment assessment = assessment_on(*line, log_name);
      if (!zq::of_run(assessment, *selection.run)) continue;
      if (++counted == *selection.index) return assessment;
    } else if (++counted == *selection.index) {
      return assessment_on(*line, log_name);
    }
  }
  if (counted == 0) throw AssessmentError(log_name + " holds no assessment" + of_run(selection));
  throw AssessmentError(log_name + " holds " + std::to_string(counted) + " assessment" +
                        (counted == 1 ? "" : "s") + of_run(selection) + ": there is no number " +
                        std::to_string(*selection.index));
}

}  // namespace

Assessment read_assessment(std::string_view line, long line_number) {
  return read_assessment(LogLine{.number = line_number, .offset = 0, .text = line, .too_long = false});
}

Assessment select_assessment(const RegularFile& log, const Selection& selection, std::string_view log_name) {
  const std::string name(log_name);
  return selection.index ? numbered_assessment(log, selection, name) : last_assessment(log, selection, name);
}

std::string place_in_log(const Assessment& assessment) {
  return line_name(assessment.line_number) + " of the assessment log";
}

}  // namespace zq::zqmap
