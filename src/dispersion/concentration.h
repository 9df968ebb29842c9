#pragma once
// The reading rule of the normalised-concentration tables, from a table value
// to a centreline concentration in ppm, and the concentration step that fills
// the record's five concentrations with it.

#include <array>

#include "dispersion/release_level.h"
#include "record/record.h"

namespace zq::dispersion {

// x = table value at (class_index 0..6, distance step) / wind speed in m/s,
// stored in single precision; then x times the release rate in g/s times
// (24.5 litres per mole / molecular weight) times 1000, worked left to right
// in extended precision and stored in single precision. A result no single
// holds raises the arithmetic fault (single_result).
float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight);

// Overwrites conc (distance steps 0..4) for the release level, with its table, its wind
// speed in m/s and the class of its stability text. A wind speed or molecular weight of zero raises
// DeviceError division_by_zero, as the division would; a table not yet loaded raises
// subscript_out_of_range.
void compute_concentrations(SharedRecord& record, ReleaseLevel level);

}  // namespace zq::dispersion
