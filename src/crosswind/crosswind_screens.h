#pragma once
// The fixed texts of ZQCROSS's screens: the introduction, the wait while the
// grid is worked out, the grid in its plain and colour layouts, and the
// closing questions.

#include <array>
#include <string>
#include <string_view>

#include "dialogue/closing.h"
#include "dialogue/date_time_header.h"
#include "dialogue/placed_text.h"
#include "dialogue/questions.h"
#include "dialogue/refusal.h"
#include "screen/palette.h"

namespace zq::crosswind {

inline constexpr PlacedText introduction_texts[] = {
    {6, 6, "THIS PROGRAM WILL DISPLAY OFF-CENTERLINE CHEMICAL EXPOSURE LEVELS."},
    {8, 6, "IF YOU WANT TO KNOW WHY THIS IS OF IMPORTANCE, USE THE HELP ROUTINE."},
    {10, 7, "PRESS THE FUNCTION KEY `F1' FOR HELP.  OTHERWISE, PRESS THE SPACE BAR"},
    {12, 6, "                             TO CONTINUE."},
};

inline constexpr PlacedText calculating_text{9, 22, "`PLEASE WAIT WHILE CALCULATING VALUES.'"};

// ---- the grid ----

// The screen shows the offsets at half-mile steps, 3 miles out on one side to 3 miles on the other.
struct ScreenRow {
  int quarter_miles;
  std::string_view label;
};
inline constexpr std::array<ScreenRow, 13> screen_rows{{
    {12, " 3│"},
    {10, " ½│"},
    {8, " 2│"},
    {6, " ½│"},
    {4, " 1│"},
    {2, " ½│"},
    {0, "CL┤"},
    {2, " ½│"},
    {4, " 1│"},
    {6, " ½│"},
    {8, " 2│"},
    {10, " ½│"},
    {12, " 3│"},
}};
inline constexpr int first_grid_row = 7;
inline constexpr std::string_view first_row_border = "(ppm) │";
inline constexpr std::string_view row_border = "      │";
inline constexpr std::string_view grid_scale =
    "  0     .5          1          2          5          10    (miles)";
// Every value of the grid, on the screen and on paper.
inline constexpr std::string_view grid_value_format = "##.##^^^^  ";

// The rule above and below the values, on the screen and on paper, after its indent.
inline std::string grid_edge(std::string_view indent) {
  std::string edge(indent);
  edge += "├";
  for (int i = 0; i < 67; ++i) edge += "─";
  return edge + "┤";
}

// Rows 2 to 4: the title, and its rule in the normal text colour, which stays for the grid.
inline constexpr PlacedText grid_title{2, 20, "      OFF-CENTERLINE", palette.title};
inline constexpr PlacedText grid_subtitle{3, 27, "CHEMICAL EXPOSURE", palette.title};
inline constexpr int abbrev_column = 23;
inline constexpr PlacedText grid_title_rule{4, 20, "---------------------------", palette.text};

// What differs between the layouts: the columns of the grid, the note and the continue prompt.
struct GridLayout {
  DateTimeHeader date_and_time;  // row 1; the plain layout writes the values without labels
  int scale_column;              // row 5 and the edges on rows 6 and 20
  int label_column;              // rows 7 to 19
  int value_column;
  int border_column;
  PlacedText note;             // row 21
  PlacedText continue_prompt;  // row 23
  int prompt_blank;            // spaces written over the prompt before printing
};

inline constexpr std::string_view grid_note =
    " `CL' indicates plume centerline. `½' indicates half mile increments.";
inline constexpr std::string_view press_any_key = "***  PRESS ANY KEY TO CONTINUE  ***";

inline constexpr GridLayout plain_grid{
    .date_and_time = {.row = 1,
                      .date_label_column = 0,
                      .date_label = "",
                      .date_column = 3,
                      .time_label_column = 0,
                      .time_label = "",
                      .time_column = 60},
    .scale_column = 1,
    .label_column = 1,
    .value_column = 5,
    .border_column = 65,
    .note = {21, 3, grid_note},
    .continue_prompt = {23, 19, press_any_key},
    .prompt_blank = 37,
};
inline constexpr GridLayout colour_grid{
    .date_and_time = {.row = 1,
                      .date_label_column = 3,
                      .date_label = "Date: ",
                      .date_column = 10,
                      .time_label_column = 65,
                      .time_label = "Time: ",
                      .time_column = 72,
                      .label_colour = palette.text,
                      .value_colour = palette.clock},
    .scale_column = 3,
    .label_column = 3,
    .value_column = 7,
    .border_column = 67,
    .note = {21, 5, grid_note, palette.grid_note},
    .continue_prompt = {23, 20, press_any_key, palette.grid_prompt},
    .prompt_blank = 38,
};

// ---- closing questions ----

inline constexpr KeyQuestion plume_question{
    .prompt = {13, 17, "                    (Y/N) ?"},
    .accepted = yes_no_keys,
    .refusal = {
        .row = 15, .column = 27, .message = incorrect_input_text, .pause_count = 19200, .blank_length = 26}};

inline constexpr RecalculateOrStop crosswind_closing{"Press `", 690};

}  // namespace zq::crosswind
