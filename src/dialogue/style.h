#pragma once
// The monitor style: every screen has a colour and a plain version, chosen
// once from the record. Colours are set in the colour style only; the plain
// style writes the same texts in the one colour in force.

#include <span>

#include "dialogue/placed_text.h"
#include "record/record.h"

namespace zq {

class Console;

enum class Style { plain, colour };

// The colour style on a colour monitor, else the plain style.
Style style_of(const SharedRecord& record);

// Sets the foreground in the colour style; the plain style keeps its colour.
void set_colour(Console& console, Style style, int foreground);

// The colour style's text, background and border (palette.h), set before its first screen and again
// after the demonstration's own colours; the plain style keeps its colours.
void set_screen_colours(Console& console, Style style);

// Writes each text at its place, in order; a text's colour is set before it in the colour style only.
void write_texts(Console& console, Style style, std::span<const PlacedText> texts);
void write_text(Console& console, Style style, const PlacedText& text);

// The colour or the plain version of a piece whose layout differs between the two.
inline std::span<const PlacedText> by_style(Style style, std::span<const PlacedText> colour,
                                            std::span<const PlacedText> plain) {
  return style == Style::colour ? colour : plain;
}

}  // namespace zq
