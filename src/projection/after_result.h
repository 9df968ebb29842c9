#pragma once
// What follows a result: the off-centerline and plume questions, then the
// recalculate-or-stop screen and the closing screen.

#include "frame/placed_text.h"
#include "frame/closing.h"
#include "projection/source_screens.h"

namespace zq::projection {

inline constexpr PlacedText off_centerline_question{11, 14,
                                                    "Do you want to calculate off-centerline dose rates?"};
inline constexpr PlacedText plume_question{11, 15, "Do you want to display plume location and travel?"};
inline constexpr KeyQuestion after_result_answer{
    {13, 17, "                    (Y/N) ?"}, yes_no_keys, {15, 27, incorrect_input_text, 20000, 27}};

// One of the two questions on a framed screen: true for yes.
bool ask_follow_up(Console& console, const PlacedText& question);

// The plain wording and the twinkle's length of this program's closing.
inline constexpr RecalculateOrStop projection_closing{"Press `", 630};

}  // namespace zq::projection
