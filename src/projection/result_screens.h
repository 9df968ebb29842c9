#pragma once
// The result screens of the elevated and the ground release: the five
// projected concentrations with their protective actions, the chemical's
// exposure limits and first aid, and the meteorology and source they used.

#include <string>
#include <string_view>

#include "accidents/design_basis.h"
#include "dialogue/closing.h"
#include "dialogue/placed_text.h"
#include "dialogue/style.h"
#include "dispersion/release_level.h"
#include "projection/source_screens.h"
#include "record/clock.h"
#include "record/record.h"

namespace zq {
class Console;
}  // namespace zq

namespace zq::projection {

using dispersion::ReleaseLevel;

// Which title the result screen and the report carry.
enum class TitleVariant { field_data, default_values, plain };

// Field data after an air-sample or detector-tube back-calculation, else default values for a
// design-basis source, else plain.
TitleVariant title_variant(const SharedRecord& record);

struct ResultTitle {
  ReleaseLevel height;
  TitleVariant variant;
  std::string_view text;  // row 3
  int plain_column;
  int colour_column;
};

const ResultTitle& result_title(ReleaseLevel height, TitleVariant variant);
// Row 4, from the title's column: the title's leading blanks, then a dash under each of its other characters.
std::string title_underline(std::string_view title);

// Rows of the five report distances, nearest first, and their labels at column 2.
inline constexpr int distance_rows[] = {8, 10, 12, 14, 16};
inline constexpr std::string_view distance_labels[] = {" .3  MILE", " 1  MILE", " 2  MILES", " 5  MILES",
                                                       "10  MILES"};

inline constexpr int result_continue_row = 23;
inline constexpr int result_continue_column = 24;
// The continue line blanked before the screen is printed.
inline constexpr int result_continue_blank = 35;

// The whole result screen of the release, down to its continue line.
void draw_result_screen(Console& console, const SharedRecord& record, const RunClock& clock, Style style,
                        ReleaseLevel height);

// What follows a result: the off-centerline and plume questions, then the recalculate-or-stop
// screen and the closing screen.
inline constexpr PlacedText off_centerline_question{11, 14,
                                                    "Do you want to calculate off-centerline dose rates?"};
inline constexpr KeyQuestion after_result_answer{
    .prompt = {13, 17, "                    (Y/N) ?"},
    .accepted = yes_no_keys,
    .refusal = {
        .row = 15, .column = 27, .message = incorrect_input_text, .pause_count = 20000, .blank_length = 27}};

// The plain wording and the twinkle's length of this program's closing.
inline constexpr RecalculateOrStop projection_closing{"Press `", 630};

}  // namespace zq::projection
