#include "zqmap/placement.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <numeric>

namespace zq::zqmap {

bool Box::overlaps(const Box& other) const {
  return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
}

Box Box::grown(double margin) const { return {left - margin, top - margin, right + margin, bottom + margin}; }

namespace {

// Positive when c is to the left of a->b, negative to the right, 0 on its line.
double turn(PicturePoint a, PicturePoint b, PicturePoint c) {
  return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
}

bool within(const Segment& s, PicturePoint p) {
  return std::min(s.from.x, s.to.x) <= p.x && p.x <= std::max(s.from.x, s.to.x) &&
         std::min(s.from.y, s.to.y) <= p.y && p.y <= std::max(s.from.y, s.to.y);
}

bool cross(const Segment& a, const Segment& b) {
  const double d1 = turn(b.from, b.to, a.from), d2 = turn(b.from, b.to, a.to);
  const double d3 = turn(a.from, a.to, b.from), d4 = turn(a.from, a.to, b.to);
  if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) return true;
  return (d1 == 0 && within(b, a.from)) || (d2 == 0 && within(b, a.to)) || (d3 == 0 && within(a, b.from)) ||
         (d4 == 0 && within(a, b.to));
}

constexpr double overlapping = 1e6;

// One option of each row: the least sum of the options' own costs and of the pairs' costs, by
// branch and bound, cheapest options first. Pairs that overlap are passed over while a choice
// without them may be found; after `budget` options tried, the best found so far.
using PairCost = std::function<double(std::size_t row_a, std::size_t a, std::size_t row_b, std::size_t b)>;
std::vector<std::size_t> cheapest_choice(const std::vector<std::vector<double>>& own, const PairCost& pair) {
  const std::size_t rows = own.size();
  std::vector<std::vector<std::size_t>> order(rows);
  std::vector<double> least_from(rows + 1, 0);  // the least own cost of the rows from this one on
  for (std::size_t r = rows; r-- > 0;) {
    order[r].resize(own[r].size());
    std::iota(order[r].begin(), order[r].end(), 0);
    std::ranges::stable_sort(order[r], {}, [&](std::size_t o) { return own[r][o]; });
    least_from[r] = least_from[r + 1] + own[r][order[r].front()];
  }
  std::vector<std::size_t> chosen(rows), best(rows);
  double best_cost = std::numeric_limits<double>::infinity();
  long budget = 0;
  bool strict = true;
  std::function<void(std::size_t, double)> visit = [&](std::size_t row, double cost) {
    if (row == rows) {
      best_cost = cost;
      best = chosen;
      return;
    }
    for (std::size_t option : order[row]) {
      if (--budget < 0) return;
      double with = cost + own[row][option];
      if (with + least_from[row + 1] >= best_cost) return;  // the rest of the row costs more still
      for (std::size_t earlier = 0; earlier < row; ++earlier)
        with += pair(earlier, chosen[earlier], row, option);
      if (with + least_from[row + 1] >= best_cost || (strict && with >= overlapping)) continue;
      chosen[row] = option;
      visit(row + 1, with);
    }
  };
  budget = 200'000;
  visit(0, 0);
  if (best_cost == std::numeric_limits<double>::infinity()) {
    strict = false;
    budget = 200'000;
    visit(0, 0);
  }
  return best;
}

}  // namespace

bool crosses(const Segment& segment, const Box& box) {
  auto in_box = [&](PicturePoint p) {
    return box.left <= p.x && p.x <= box.right && box.top <= p.y && p.y <= box.bottom;
  };
  if (in_box(segment.from) || in_box(segment.to)) return true;
  const PicturePoint corners[] = {
      {box.left, box.top}, {box.right, box.top}, {box.right, box.bottom}, {box.left, box.bottom}};
  for (int side = 0; side < 4; ++side)
    if (cross(segment, {corners[side], corners[(side + 1) % 4]})) return true;
  return false;
}

std::vector<std::size_t> choose_label_places(const std::vector<std::vector<LabelCandidate>>& labels,
                                             const std::vector<Box>& keep_clear) {
  auto overlap = [](const std::optional<Box>& a, const Box& b) { return a && a->overlaps(b); };
  std::vector<std::vector<double>> own(labels.size());
  for (std::size_t row = 0; row < labels.size(); ++row)
    for (const LabelCandidate& candidate : labels[row])
      own[row].push_back(
          candidate.cost +
          (std::ranges::any_of(keep_clear, [&](const Box& b) { return overlap(candidate.box, b); })
               ? overlapping
               : 0));
  return cheapest_choice(own, [&](std::size_t row_a, std::size_t a, std::size_t row_b, std::size_t b) {
    const std::optional<Box>& other = labels[row_b][b].box;
    return other && overlap(labels[row_a][a].box, *other) ? overlapping : 0;
  });
}

}  // namespace zq::zqmap
