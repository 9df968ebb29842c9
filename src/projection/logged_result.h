#pragma once
// What a result screen shows, as the assessment log records it.

#include "accidents/design_basis.h"
#include "dispersion/release_level.h"
#include "log/assessment_log.h"
#include "record/record.h"

namespace zq::projection {

using dispersion::ReleaseLevel;

ShownResult shown_result(const SharedRecord& record, ReleaseLevel height);

}  // namespace zq::projection
