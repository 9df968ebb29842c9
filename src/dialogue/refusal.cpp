#include "dialogue/refusal.h"

#include "screen/console.h"

namespace zq {

void refuse(Console& console, Style style, const Refusal& refusal) {
  console.beep();
  const int colour_in_force = console.screen().foreground;
  set_colour(console, style, refusal.colour);
  console.write_at(refusal.row, refusal.column, refusal.message);
  const MessageLine& more = refusal.second_line;
  if (more.row != 0) console.write_at(more.row, more.column, more.text);
  if (refusal.colour != keep_colour) set_colour(console, style, colour_in_force);
  console.pause(refusal.pause_count);
  console.write_blank(refusal.row, refusal.column, refusal.blank_length);
  if (more.row != 0) console.write_blank(more.row, more.column, more.blank_length);
}

void refuse(Console& console, const Refusal& refusal) { refuse(console, Style::plain, refusal); }

}  // namespace zq
