#pragma once
// The field-sampling back-calculation table (normalised concentration by
// stability class and distance band) and the distance bands of a sampling
// team's position.

#include <optional>

#include "record/record.h"

namespace zq::field {

inline constexpr int band_count = 8;
inline constexpr float farthest_sampling_miles = 10.0f;

// Concentration times wind speed per unit release rate, per square metre; rows are the classes
// A..G, columns the distance bands. Two entries do not fall with their rows (class C band 3,
// class E band 5): the results agree with the established figures only with them as they are.
extern const FieldTable built_in_field_table;

// Creates field_table when it does not exist yet and fills it with the built-in values.
void load_field_table(SharedRecord& record);

// The band of a distance from the plant in miles: band 0 up to 0.5 mile, then up to 1, 1.5, 2.5,
// 3.5, 4.5, 5.7 and 10 miles (each upper edge inside its band). None outside 0 to 10 miles.
std::optional<int> distance_band(float miles);

}  // namespace zq::field
