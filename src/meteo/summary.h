#pragma once
// The meteorology summary, the hub of the meteorology program: every value of
// the ground-level and the elevated release side by side and the question
// whether they are correct. And the printed meteorological report, the first
// page of the Emergency Director's paper record of an assessment.

#include <vector>

#include "dialogue/printer.h"
#include "record/clock.h"
#include "record/record.h"
#include "screen/console.h"

namespace zq::meteo {

// The measurements the stability classes were last set from: only those are
// shown, the others show as "N/A".
struct MeasuredInUse {
  bool delta_t = false;
  bool sigma_theta = false;

  bool operator==(const MeasuredInUse&) const = default;
};

// Draws the summary in the monitor's variant, with the default-values banner
// when asked, and reads keys until the answer is yes (true) or no (false).
bool show_summary(Console& console, const SharedRecord& record, const RunClock& clock, bool showing_defaults,
                  MeasuredInUse in_use);

// The report's printed lines, in order; the last one holds the form feed.
std::vector<PrintLine> meteorological_report(const SharedRecord& record, const RunClock& clock,
                                             MeasuredInUse in_use);

}  // namespace zq::meteo
