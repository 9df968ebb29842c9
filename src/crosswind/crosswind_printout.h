#pragma once
// The printed crosswind grid: a heading in the ribbon colours and double
// width, the 25 quarter-mile rows with the centreline in magenta, and the
// notes under the grid, ended by a form feed.

#include <string_view>
#include <vector>

#include "crosswind/grid.h"
#include "dialogue/printer.h"

namespace zq::crosswind {

std::vector<PrintLine> grid_printout(const Grid& grid, std::string_view chemical_abbrev,
                                     std::string_view date_text, std::string_view time_text);

}  // namespace zq::crosswind
