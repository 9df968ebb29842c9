#pragma once
// Boxes of line characters: the standard screen frame, the correction menu's
// taller frame, and the boxes the help pages and the plume display draw.

#include <string_view>

namespace zq {

class Console;

struct BoxCharacters {
  std::string_view top_left, top_right, bottom_left, bottom_right, horizontal, vertical;
};
inline constexpr BoxCharacters single_line{"┌", "┐", "└", "┘", "─", "│"};

// The rows and columns of the corners.
struct Box {
  int top;
  int left;
  int bottom;
  int right;
};

// The frame of most question screens, rows 2 to 21, and the correction menu's, two rows taller.
inline constexpr Box standard_frame{2, 2, 21, 78};
inline constexpr Box tall_frame{2, 2, 23, 78};
// The last column inside the standard frame: a refused entry is blanked up to it.
inline constexpr int inside_frame_right = standard_frame.right - 1;

// The top line, the two sides row by row, then the bottom line. Empty corners leave the corner
// cells alone: the lines then cover the inside columns only.
void draw_box(Console& console, const Box& box, const BoxCharacters& characters = single_line);

// A cleared screen with the standard frame.
void clear_and_frame(Console& console);

}  // namespace zq
