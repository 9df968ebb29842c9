#pragma once
// The grid on the screen: thirteen rows at half-mile steps under the title,
// in the plain or the colour layout.

#include <string_view>

#include "crosswind/crosswind_screens.h"
#include "crosswind/grid.h"
#include "dialogue/style.h"
#include "record/clock.h"

namespace zq::crosswind {

const GridLayout& grid_layout(Style style);

// Clears the screen (no frame) and writes the dated title, the grid and the continue prompt.
void show_grid(Console& console, Style style, const Grid& grid, std::string_view chemical_abbrev,
               const RunClock& clock);

// Writes spaces over the continue prompt, before the grid is printed.
void blank_continue_prompt(Console& console, Style style);

}  // namespace zq::crosswind
