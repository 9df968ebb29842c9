#pragma once
// The off-centreline exposure grid: the five centreline concentrations spread
// to offsets of a quarter mile to 3 miles either side of the plume axis by
// fixed crosswind factors.

#include <array>

namespace zq::crosswind {

inline constexpr int distance_count = 5;  // 0.3, 1, 2, 5 and 10 miles downwind
inline constexpr int offset_count = 13;   // 0 (the centreline) to 3 miles in quarter miles

// The approximation of e the factors are worked with, exactly this value.
inline constexpr float e_approx = 2.7183f;

// ppm by downwind distance, nearest first.
using GridRow = std::array<float, distance_count>;
// Indexed by the offset in quarter miles; the same value stands on both sides of the axis.
using Grid = std::array<GridRow, offset_count>;

// The factors of one offset from half a mile out.
struct OffsetFactors {
  int quarter_miles;
  std::array<float, 4> k;  // at 0.3, 1, 2 and 5 miles: value = C x E^k x E^k
  float r_10mi;            // at 10 miles: value = C x E^(-0.5 x r^2)
};

// From 3 miles in to half a mile.
extern const std::array<OffsetFactors, 11> offset_factors;
// The quarter-mile offset at every distance: value = C x E^(-0.5 x r^2).
extern const GridRow quarter_mile_r;

// Every cell from the centreline values; each cell is worked in extended precision and stored in
// single precision. A cell no single holds, the centreline's own included, raises the arithmetic
// fault (single_result).
Grid crosswind_grid(const GridRow& centreline);

}  // namespace zq::crosswind
