#pragma once
// The printed meteorological report, the first page of the Emergency Director's paper record of an
// assessment.

#include <vector>

#include "dialogue/printer.h"
#include "meteo/summary.h"
#include "record/clock.h"
#include "record/record.h"

namespace zq::meteo {

// The report's printed lines, in order; the last one holds the form feed.
std::vector<PrintLine> meteorological_report(const SharedRecord& record, const RunClock& clock,
                                             MeasuredInUse in_use);

}  // namespace zq::meteo
