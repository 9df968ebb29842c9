#pragma once
// A closed range of single-precision values: what an entry screen accepts, and so what a
// resumed run's field may hold.

namespace zq {

struct Range {
  float min;
  float max;

  constexpr bool contains(float x) const { return min <= x && x <= max; }
};

}  // namespace zq
