#include "frame/placed_text.h"

#include "frame/console.h"

namespace zq {

void write_texts(Console& console, std::span<const PlacedText> texts) {
  for (const PlacedText& t : texts) {
    if (t.colour != keep_colour) console.set_colour(t.colour);
    console.write_at(t.row, t.column, t.text);
  }
}

}  // namespace zq
