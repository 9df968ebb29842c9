#pragma once
// From a field team's reading to the release rate, and from the release rate
// back to the five projected concentrations.

#include <string_view>

#include "record/record.h"

namespace zq::field {

// Each result no single holds raises the arithmetic fault (single_result).

// A reading in ppm as a mass concentration in g/m3: (reading / 1000) x (molecular weight / 24.5),
// worked in extended precision and stored in single precision.
float sample_concentration_gm3(float reading_ppm, float molecular_weight);

// The release rate in g/s that gives the concentration at the band's distance: concentration x
// the 3 m wind speed / field_table(class, band), worked in extended precision and stored in single
// precision. The 3 m level's class and wind speed are used whatever the release type.
float back_calculated_release_rate(const FieldTable& table, int class_index, int band,
                                   float concentration_gm3, float wind_speed_3m_ms);

// back_calculated_release_rate for the class of stability_ground, the 3 m wind speed and
// record's field_table (a missing table raises DeviceError subscript_out_of_range).
float back_calculated_release_rate(const SharedRecord& record, int band, float concentration_gm3);

// Overwrites the five concentrations from release_rate_gps for the release type in source_method:
// "1" elevated, "2" ground.
void recompute_concentrations(SharedRecord& record);

}  // namespace zq::field
