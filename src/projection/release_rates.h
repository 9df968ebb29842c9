#pragma once
// Release-rate models: the source strength of a broken line of a built-in
// chemical as a fit of the ambient temperature, per line state and nominal size.

#include <span>
#include <string_view>

#include "dispersion/units.h"

namespace zq::projection {

using units::grams_per_pound;

// The line states the release-rate questions distinguish: AHF and HF acid static or in transfer,
// ammonia liquid or vapour.
enum class LineState { hf_static, hf_transfer, ammonia_liquid, ammonia_vapour };

// Both fit forms start from term = slope x (T - origin_f):
//   root:   rate (g/s) = sqrt(term) x constant, the constant already in g/s (coefficient x 454.54);
//   linear: rate (g/s) = (term + constant) x 454.54, the constant in lb/sec.
enum class FitForm { root, linear };

struct RateFit {
  FitForm form;
  float slope;
  float origin_f;
  float constant;
};

// A fit that holds for ambient temperatures below below_f (and at or above the previous band's).
struct RateBand {
  float below_f;
  RateFit fit;
};

struct LineSize {
  std::string_view name;  // as the line-size menu lists it, e.g. "One half inch"
  std::span<const RateBand> bands;
};

// The sizes of a state's line-size menu, item 1 first.
std::span<const LineSize> line_sizes(LineState state);

// The release rate in g/s of the line at menu item (1-based) at ambient temperature T (deg F).
// T must lie above the chemical's boiling-point threshold (the liquid-spill test has been passed).
// A fit extrapolated below zero gives 0: a leak releases nothing rather than a negative amount.
// A rate no single holds (an ambient temperature far out of range) raises the arithmetic fault.
float release_rate_gps(LineState state, int item, float ambient_temp_f);

// lb/sec to g/s, for rates typed in on the manual-input form; the arithmetic fault for a rate whose
// grams no single holds.
float pounds_to_grams(float rate_lbs);

}  // namespace zq::projection
