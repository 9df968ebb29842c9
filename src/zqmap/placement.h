#pragma once
// Where the pictures' labels go, in the picture's own units (the PNG's pixels, y downwards): the
// boxes texts take, and the choice among the places each label may take so that none overlaps
// another or what is kept clear.

#include <cstddef>
#include <optional>
#include <vector>

namespace zq::zqmap {

struct PicturePoint {
  double x, y;
};

struct Box {
  double left, top, right, bottom;
  bool overlaps(const Box& other) const;  // sharing more than an edge
  Box grown(double margin) const;
};

struct Segment {
  PicturePoint from, to;
};

bool crosses(const Segment& segment, const Box& box);  // touching counts

// A place a label may take, or none: left out, where it is also shown elsewhere.
struct LabelCandidate {
  std::optional<Box> box;
  double cost;  // the lower the better
};

// One place for each label, from its candidates: the least total cost among the choices where no
// two labels overlap and none overlaps a box kept clear (if there is no such choice, the least
// with overlaps counted very dear). Returns the index chosen for each label.
std::vector<std::size_t> choose_label_places(const std::vector<std::vector<LabelCandidate>>& labels,
                                             const std::vector<Box>& keep_clear);

}  // namespace zq::zqmap
