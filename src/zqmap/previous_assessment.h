#pragma once
// The assessment of the same run before a given one in the log: what a later CAP alert updates.

#include <optional>

#include "platform/files/regular_file.h"
#include "zqmap/assessment.h"

namespace zq::zqmap {

// The last line before the assessment's own that holds an assessment of its run, read back from
// it; nothing for the first of a run, or for one without a run id. Damaged lines are passed over.
std::optional<Assessment> previous_of_run(const RegularFile& log, const Assessment& assessment);

}  // namespace zq::zqmap
