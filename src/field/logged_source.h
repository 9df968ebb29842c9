#pragma once
// A back-calculated source as the assessment log records it: with the team's
// reading it came from and the five concentrations recomputed from it.

#include "field/sample.h"
#include "log/assessment_log.h"
#include "record/record.h"

namespace zq::field {

// For the record as the recomputation leaves it; no protective action is judged here.
ShownResult shown_back_calculation(const SharedRecord& record, const FieldSample& sample);

}  // namespace zq::field
