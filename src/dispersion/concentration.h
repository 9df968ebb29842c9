#pragma once
// The reading rule of the normalised-concentration tables: from a table value
// to a centreline concentration in ppm.

#include "frame/record.h"

namespace zq::dispersion {

// x = table value at (class_index 0..6, distance step) / wind speed in m/s,
// stored in single precision; then x times the release rate in g/s times
// (24.5 litres per mole / molecular weight) times 1000, worked left to right
// in extended precision and stored in single precision.
float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight);

}  // namespace zq::dispersion
