#include "dialogue/closing.h"

#include "dialogue/box.h"
#include "screen/console.h"
#include "screen/palette.h"

namespace zq {

namespace {

constexpr PlacedText closing_texts[] = {
    {10, 15, "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER.", palette.emphasis},
    {15, 35, "THANK YOU!", palette.thanks},
};

// The twinkling line under the thanks: its four patterns written in turn, once a round.
constexpr int twinkle_row = 16;
constexpr int twinkle_column = 35;
constexpr std::string_view twinkle_patterns[] = {"*-*-*-*-*-", "-*-*-*-*-*", "*-*-*-*-*-", "-*-*-*-*-*"};

}  // namespace

bool asks_recalculation(Console& console, Style style, const RecalculateOrStop& screen) {
  clear_and_frame(console);
  // "Press `" stays in the colour in force; the plain style writes the one line in its colour.
  const PlacedText texts[] = {
      {12, 23, style == Style::colour ? "Press `" : screen.plain_opening},
      {12, 30, "R", palette.emphasis},
      {12, 31, "' to recalculate, `", palette.text},
      {12, 50, "S", palette.emphasis},
      {12, 51, "' to stop.", palette.text},
  };
  write_texts(console, style, texts);
  const Key key = console.read_key();
  return key == 'R' || key == 'r';
}

void show_closing(Console& console, Style style, const RecalculateOrStop& screen) {
  clear_and_frame(console);
  write_texts(console, style, closing_texts);
  // The loop has no pause of its own: each write is held one animation frame so that it is seen.
  for (int round = 0; round < screen.twinkle_rounds; ++round) {
    for (std::string_view pattern : twinkle_patterns) {
      console.write_at(twinkle_row, twinkle_column, pattern);
      console.animation_delay(1);
    }
  }
  console.clear_screen();
}

}  // namespace zq
