#pragma once
// What the meteorology screens accept, and so what a saved run or a log line may hold.

#include "record/range.h"

namespace zq {

inline constexpr Range wind_direction_range{0.0f, 360.0f};
// Wind speed in mph is accepted above 0 (every concentration divides by it) up to 100, when its
// value in m/s is a normal single-precision number: from the least speed whose m/s value is one.
inline constexpr Range wind_speed_range_mph{0x1.1e5a7cp-125f, 100.0f};
inline constexpr Range ambient_temp_range_f{-40.0f, 120.0f};

}  // namespace zq
