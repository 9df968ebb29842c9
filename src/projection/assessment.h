#pragma once
// What a result screen shows, as the assessment log records it.

#include "log/assessment_log.h"
#include "projection/design_basis.h"
#include "record/record.h"

namespace zq::projection {

ShownResult shown_result(const SharedRecord& record, ReleaseLevel height);

}  // namespace zq::projection
