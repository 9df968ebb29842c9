#pragma once
// The meteorology summary, the hub of the meteorology program: every value of
// the ground-level and the elevated release side by side and the question
// whether they are correct.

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

}  // namespace zq::meteo
