#pragma once
// How numbers are shown on the screen and on paper.

#include <string>
#include <string_view>

namespace zq {

// A number written without a format: " " or "-", then at most 7 significant digits with no leading
// zero before the point and no trailing zeros (" 22.5", "-.5"), or the exponent form " 1.234568E+07".
std::string number_text(float v);
// A number written as an item within a line: its text followed by one space.
std::string number_item(float v);
// A number written with a pattern such as "##.##", "##.##^^^^" or "##.# ": "#" digit positions, an
// optional point and decimals, an optional "^^^^" exponent; the characters after them are copied.
// A value too wide for its positions is shown in full after a "%".
std::string format_using(std::string_view pattern, float v);

}  // namespace zq
