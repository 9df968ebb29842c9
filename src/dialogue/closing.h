#pragma once
// How a run ends after a result: the recalculate-or-stop screen and, when the
// operator stops, the closing screen with its twinkling line. The programs
// that offer it differ only in the twinkle's length and the plain wording.

#include <cstdint>
#include <string_view>

#include "dialogue/placed_text.h"
#include "dialogue/style.h"

namespace zq {

class Console;

// Asked before it by both programs that can hand over to the plume display.
inline constexpr PlacedText plume_display_question{11, 15,
                                                   "Do you want to display plume location and travel?"};

struct RecalculateOrStop {
  std::string_view plain_opening;  // the plain style's first words, "Press `" or "Print `"
  int twinkle_rounds;              // each round writes the four twinkle patterns
};

// On a cleared and framed screen: "Press `R' to recalculate, `S' to stop." (R and S in white in the
// colour style) and one key. True for R or r; any other key stops.
bool asks_recalculation(Console& console, Style style, const RecalculateOrStop& screen);

// The closing screen with its twinkle under the thanks, then the cleared screen.
void show_closing(Console& console, Style style, const RecalculateOrStop& screen);

}  // namespace zq
