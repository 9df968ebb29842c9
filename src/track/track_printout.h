#pragma once
// The paper copy of the plume display: a heading when the display is first
// drawn, then screen copies, and after the last copy a rule and the page end.

#include <string_view>
#include <vector>

#include "dialogue/printer.h"
#include "track/plume.h"

namespace zq::track {

// The date, the release in double-width cyan, two empty lines, "PLUME LOCATION" and its rule.
std::vector<PrintLine> heading_lines(ReleaseLevel kind, std::string_view date);
// The rule under the final screen copy, then the form feed.
std::vector<PrintLine> closing_lines();

}  // namespace zq::track
