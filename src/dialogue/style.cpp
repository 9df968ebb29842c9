#include "dialogue/style.h"

#include "record/flags.h"
#include "screen/console.h"
#include "screen/palette.h"

namespace zq {

Style style_of(const SharedRecord& record) { return is_colour(record) ? Style::colour : Style::plain; }

void set_colour(Console& console, Style style, int foreground) {
  if (style == Style::colour && foreground != keep_colour) console.set_colour(foreground);
}

void set_screen_colours(Console& console, Style style) {
  if (style == Style::colour) console.set_colour(palette.text, palette.background, palette.border);
}

void write_texts(Console& console, Style style, std::span<const PlacedText> texts) {
  for (const PlacedText& t : texts) {
    set_colour(console, style, t.colour);
    write_text(console, t);
  }
}

void write_text(Console& console, Style style, const PlacedText& text) {
  write_texts(console, style, std::span{&text, 1});
}

}  // namespace zq
