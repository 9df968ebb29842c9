#pragma once
// The reading rule of the normalised-concentration tables: from a table value
// to a centreline concentration in ppm.

#include "frame/record.h"

namespace zq::dispersion {

// Table value at (class_index 0..6, distance step), divided by the wind speed
// in m/s, times the release rate in g/s, times 24.5 litres per mole, divided
// by the molecular weight, times 1000; each step stored in single precision.
float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight);

}  // namespace zq::dispersion
