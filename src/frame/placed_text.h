#pragma once
// Fixed screen texts as data: a text at a row and column, optionally in a
// foreground colour. Screens that are fixed texts are tables of these.

#include <span>
#include <string_view>

namespace zq {

class Console;

inline constexpr int keep_colour = -1;

struct PlacedText {
  int row;
  int column;
  std::string_view text;
  int colour = keep_colour;  // foreground set before the text; it stays set afterwards
};

// Writes each text at its place, in order.
void write_texts(Console& console, std::span<const PlacedText> texts);

}  // namespace zq
