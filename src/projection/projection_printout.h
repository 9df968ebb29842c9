#pragma once
// The Emergency Director report: a header printed with the ribbon colours and
// double width, a copy of the result screen, and a closing rule and form feed.

#include <string_view>
#include <vector>

#include "accidents/design_basis.h"
#include "dialogue/placed_text.h"
#include "dialogue/printer.h"
#include "dispersion/release_level.h"
#include "projection/result_screens.h"

namespace zq::projection {

using dispersion::ReleaseLevel;

// The lines printed before the copy of the result screen, down to the rule under the title.
std::vector<PrintLine> report_header(ReleaseLevel height, TitleVariant variant, std::string_view date_text,
                                     std::string_view time_text);
// The lines printed after the copy: three empty lines, the rule and the form feed.
std::vector<PrintLine> report_footer();

// What is blanked on the screen before it is copied: the date and the time on row 1 and the title
// on row 3 (its underline stays).
std::vector<Blank> report_screen_blanks(ReleaseLevel height);

}  // namespace zq::projection
