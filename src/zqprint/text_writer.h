#pragma once
// The paper as UTF-8 text, for mail and archives: one text line per printed
// line, without control codes or trailing blanks, and every ejected page
// filled to its 66 lines, so the text pages line up with the paper's.
// Double-width characters are written once; superscripts as their raised forms
// where text has them (the raised "o" is the degree sign).

#include <string>
#include <vector>

#include "zqprint/paper.h"

namespace zq::zqprint {

// Everything printed, or only the lines the print head has left behind (as
// the paper is shown while it is being printed: what is done stays done).
enum class TextExtent { everything, finished_lines };

std::vector<std::string> text_lines(const Paper& paper, TextExtent extent = TextExtent::everything);

std::string line_text(const Line& line);

}  // namespace zq::zqprint
