/*
 * Writes tables of fixed texts and blanks to the console in order, so a later entry overwrites an
 * earlier one at the same place.
 */
#include "dialogue/placed_text.h"

#include "dialogue/box.h"
#include "screen/console.h"

namespace zq {

void write_texts(Console& console, std::span<const PlacedText> texts) {
  for (const PlacedText& t : texts) console.write_at(t.row, t.column, t.text);
}

void write_text(Console& console, const PlacedText& text) { write_texts(console, {&text, 1}); }

void write_blank(Console& console, const Blank& blank) {
  console.write_blank(blank.row, blank.column, blank.length);
}

void write_blanks(Console& console, std::span<const Blank> blanks) {
  for (const Blank& blank : blanks) write_blank(console, blank);
}

void show_framed_page(Console& console, std::span<const PlacedText> texts) {
  // Clearing comes first, since it would wipe texts already written.
  clear_and_frame(console);
  write_texts(console, texts);
  console.wait_any_key();
}

}  // namespace zq
