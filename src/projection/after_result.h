#pragma once
// The fixed texts of what follows a result: the off-centerline and plume
// questions, the recalculate-or-stop screen and the closing screen.

#include "frame/placed_text.h"
#include "frame/colours.h"
#include "projection/source_screens.h"

namespace zq::projection {

inline constexpr PlacedText off_centerline_question{11, 14,
                                                    "Do you want to calculate off-centerline dose rates?"};
inline constexpr PlacedText plume_question{11, 15, "Do you want to display plume location and travel?"};
inline constexpr PlacedText after_result_prompt{13, 17, "                    (Y/N) ?"};
inline constexpr Refusal after_result_refusal{15, 27, incorrect_input_text, 20000, 27};

// "Press `" stays in the colour in force; the plain style writes the one line in its colour.
inline constexpr PlacedText recalculate_or_stop_texts[] = {
    {12, 23, "Press `"},
    {12, 30, "R", pc::white},
    {12, 31, "' to recalculate, `", pc::brown},
    {12, 50, "S", pc::white},
    {12, 51, "' to stop.", pc::brown},
};

inline constexpr PlacedText closing_texts[] = {
    {10, 15, "PLEASE PUT THIS PROGRAM SAFELY AWAY FOR THE NEXT USER.", pc::white},
    {15, 35, "THANK YOU!", pc::cyan},
};

// The twinkling line under the thanks: its four patterns written in turn, this many times.
inline constexpr int twinkle_row = 16;
inline constexpr int twinkle_column = 35;
inline constexpr std::string_view twinkle_patterns[] = {"*-*-*-*-*-", "-*-*-*-*-*", "*-*-*-*-*-",
                                                        "-*-*-*-*-*"};
inline constexpr int twinkle_rounds = 630;

}  // namespace zq::projection
