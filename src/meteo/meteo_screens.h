#pragma once
// The entry screens of the meteorology program: wind direction and speed at a
// measuring level, the ambient temperature, and the stability class from a
// temperature difference, from the wind-direction deviation or by its title.
// Each asks until the entry is acceptable, stores it in the shared record and
// returns; F1 is the only other way out.

#include "meteo/wind.h"
#include "record/record.h"
#include "screen/console.h"

namespace zq::meteo {

// The from- and to-direction of the level and both sectors.
void enter_wind_direction(Console& console, SharedRecord& record, ReleaseLevel level);
// The speed of the level in mph and in m/s.
void enter_wind_speed(Console& console, SharedRecord& record, ReleaseLevel level);
void enter_ambient_temperature(Console& console, SharedRecord& record);
// ReleaseLevel::elevated: the difference 20 m - 3 m, which sets the elevated class;
// ReleaseLevel::ground: the difference 10 m - 3 m, which sets the ground-level class.
void enter_delta_t(Console& console, SharedRecord& record, ReleaseLevel level);
// The deviation of the level, which sets the class of the level's release.
void enter_sigma_theta(Console& console, SharedRecord& record, ReleaseLevel level);
// The elevated class by its title, then the ground-level class: the same, or its own title.
void select_titles(Console& console, SharedRecord& record);

}  // namespace zq::meteo
