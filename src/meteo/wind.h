#pragma once
// The meteorology entries (wind direction and speed at the two measuring
// levels, ambient temperature, stability by temperature difference, wind
// deviation or title), their accepted ranges, and the rules that derive the
// dependent fields of the shared record from a validated entry.

#include <string_view>

#include "dispersion/release_level.h"
#include "dispersion/units.h"
#include "record/range.h"
#include "record/record.h"
#include "record/weather_ranges.h"

namespace zq::meteo {

using dispersion::ReleaseLevel;

using zq::ambient_temp_range_f;
using zq::wind_direction_range;
using zq::wind_speed_range_mph;
inline constexpr Range delta_t_20m_range{-6.0f, 10.0f};  // 20 m - 3 m
inline constexpr Range delta_t_10m_range{-4.0f, 5.0f};   // 10 m - 3 m
inline constexpr Range sigma_theta_range{0.0f, 32.0f};   // degrees, both levels

using units::ms_per_mph;

bool wind_speed_in_range(float mph);

// The temperature difference of a release: ReleaseLevel::elevated is 20 m - 3 m (elevated),
// ReleaseLevel::ground is 10 m - 3 m (ground-level).
const Range& delta_t_range(ReleaseLevel level);

float mph_to_ms(float mph);

// Direction the wind blows toward, from the direction it comes from (0..360).
float wind_to(float from_deg);

// 16-point compass name ("N", "NNE" .. "NNW") of a to-direction 0..360: the
// area downwind. A direction on a sector boundary belongs to the sector below it.
std::string_view sector_of(float to_deg);

// Each setter takes an entry already found in its range.

// sector_ground from wind_to_3m and sector_elevated from wind_to_20m.
void compute_sectors(SharedRecord& record);
// From- and to-direction of the level, then both sectors.
void set_wind_direction(SharedRecord& record, ReleaseLevel level, float from_deg);
// Speed of the level in mph and in m/s, together.
void set_wind_speed(SharedRecord& record, ReleaseLevel level, float mph);
void set_ambient_temperature(SharedRecord& record, float temp_f);
// Stores the difference (delta_t_20m or delta_t_10m, see delta_t_range) and
// the class text it gives (stability_elevated or stability_ground).
void set_delta_t(SharedRecord& record, ReleaseLevel level, float delta_t);
// Stores sigma_theta of the level and the class text it gives to the level's release.
void set_sigma_theta(SharedRecord& record, ReleaseLevel level, float sigma_theta);
// The class text of class_index 0..6 (chosen by its letter) for the level's release.
void set_stability_by_title(SharedRecord& record, ReleaseLevel level, int class_index);
// The ground-level release takes the elevated class text as it is.
void copy_elevated_stability_to_ground(SharedRecord& record);

}  // namespace zq::meteo
