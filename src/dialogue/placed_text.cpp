#include "dialogue/placed_text.h"

#include "dialogue/style.h"
#include "screen/console.h"

namespace zq {

void write_texts(Console& console, std::span<const PlacedText> texts) {
  write_texts(console, Style::plain, texts);
}

void write_text(Console& console, const PlacedText& text) { write_texts(console, Style::plain, {&text, 1}); }

void write_blank(Console& console, const Blank& blank) {
  console.write_blank(blank.row, blank.column, blank.length);
}

void write_blanks(Console& console, std::span<const Blank> blanks) {
  for (const Blank& blank : blanks) write_blank(console, blank);
}

void show_framed_page(Console& console, std::span<const PlacedText> texts) {
  console.clear_and_frame();
  write_texts(console, texts);
  console.wait_any_key();
}

}  // namespace zq
