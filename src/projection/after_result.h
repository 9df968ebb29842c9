#pragma once
// What follows a result: the off-centerline and plume questions, then the
// recalculate-or-stop screen and the closing screen.

#include "dialogue/closing.h"
#include "dialogue/placed_text.h"
#include "projection/source_screens.h"

namespace zq::projection {

inline constexpr PlacedText off_centerline_question{11, 14,
                                                    "Do you want to calculate off-centerline dose rates?"};
inline constexpr KeyQuestion after_result_answer{
    {13, 17, "                    (Y/N) ?"}, yes_no_keys, {15, 27, incorrect_input_text, 20000, 27}};

// The plain wording and the twinkle's length of this program's closing.
inline constexpr RecalculateOrStop projection_closing{"Press `", 630};

}  // namespace zq::projection
