#pragma once
// The assessment log for people without a printer or a JSON tool: an assessment as one line of a
// list, or in full as a table.

#include <string>

#include "log/assessment_line.h"

namespace zq {

// The list's heading, and an assessment as one line of it: its line number, the machine time, the
// run, the five protective actions and the accident or the chemical, whole, last (EXERCISE after
// an exercise's).
std::string list_heading();
std::string list_line(long line_number, const AssessmentLine& line);

// The assessment in full: every value with its name, the five results as a table.
std::string full_table(long line_number, const AssessmentLine& line);

}  // namespace zq
