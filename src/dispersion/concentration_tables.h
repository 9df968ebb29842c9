#pragma once
// The built-in normalised concentrations (centreline concentration times wind
// speed per unit release rate, per square metre) and their loading into the
// shared record.

#include <array>

#include "dispersion/stability.h"
#include "record/record.h"

namespace zq::dispersion {

inline constexpr int distance_steps = 15;
inline constexpr int table_cells = class_count * distance_steps;

// table_a's cells, then table_b's; within a table the class index runs fastest:
// value k goes to class k % class_count and distance step k / class_count.
// Steps 0..4 are the report distances 0.3, 1, 2, 5 and 10 miles.
extern const std::array<float, 2 * table_cells> normalised_concentrations;

// Creates table_a (ground-level release) and table_b (elevated release) when
// they do not exist yet, and fills both from the built-in values, replacing
// whatever they held.
void load_tables(SharedRecord& record);

}  // namespace zq::dispersion
