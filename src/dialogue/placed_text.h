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
  int colour = keep_colour;  // foreground set before the text in the colour style; it stays set afterwards
};

// Writes each text at its place, in order, in the colour in force: for texts without colours
// (dialogue/style.h writes coloured ones).
void write_texts(Console& console, std::span<const PlacedText> texts);
void write_text(Console& console, const PlacedText& text);

// A run of spaces that blanks a text.
struct Blank {
  int row;
  int column;
  int length;
};
void write_blank(Console& console, const Blank& blank);
void write_blanks(Console& console, std::span<const Blank> blanks);

// A page of fixed texts on a cleared and framed screen, left at any key (F1 and the other
// trapped keys act through their handlers).
void show_framed_page(Console& console, std::span<const PlacedText> texts);

}  // namespace zq
