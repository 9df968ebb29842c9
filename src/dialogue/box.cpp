#include "dialogue/box.h"

#include <string>

#include "screen/console.h"

namespace zq {

namespace {

std::string box_line(std::string_view left, std::string_view right, std::string_view horizontal, int inner) {
  std::string line(left);
  for (int i = 0; i < inner; ++i) line += horizontal;
  return line + std::string(right);
}

}  // namespace

void draw_box(Console& console, const Box& box, const BoxCharacters& c) {
  const int inner = box.right - box.left - 1;
  // Without corners a line starts one column in, over the inside only.
  const int line_column = c.top_left.empty() ? box.left + 1 : box.left;
  console.write_at(box.top, line_column, box_line(c.top_left, c.top_right, c.horizontal, inner));
  for (int row = box.top + 1; row < box.bottom; ++row) {
    console.write_at(row, box.left, c.vertical);
    console.write_at(row, box.right, c.vertical);
  }
  console.write_at(box.bottom, line_column, box_line(c.bottom_left, c.bottom_right, c.horizontal, inner));
}

void clear_and_frame(Console& console) {
  console.clear_screen();
  draw_box(console, standard_frame);
}

}  // namespace zq
