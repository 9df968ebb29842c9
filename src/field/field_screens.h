#pragma once
// The fixed texts of ZQFIELD's screens: the method menu, the reading and
// distance entries of both methods, the duration question and the two
// variants of the result screen with the release-type entry.

#include <string_view>

#include "dialogue/box.h"
#include "dialogue/date_time_header.h"
#include "dialogue/duration.h"
#include "dialogue/placed_text.h"
#include "dialogue/questions.h"
#include "dialogue/refusal.h"
#include "field/sample.h"

namespace zq::field {

inline constexpr std::string_view reading_refused = "INPUT EXCEEDS RANGE, TRY AGAIN";

// ---- method menu ----
inline constexpr PlacedText method_menu_texts[] = {
    {6, 15, "Choose one of the following Offsite Monitoring methods."},
    {7, 15, "-------------------------------------------------------"},
    {9, 26, "   1.  Air Sample Analysis"},
    {11, 26, "   2.  Draeger Gas Survey"},
    {12, 26, " ---------------------------"},
};
inline constexpr KeyQuestion method_menu_question{
    .prompt = {14, 26, "        SELECTION ?"},
    .accepted = "12",
    .refusal = {
        .row = 19, .column = 29, .message = incorrect_input_text, .pause_count = 19700, .blank_length = 27}};

// ---- air sample ----
inline constexpr PlacedText air_sample_question[] = {{9, 21, "What was the air sample analysis reading?"}};
inline constexpr NumberQuestion air_sample_reading{.lines = air_sample_question,
                                                   .row = 12,
                                                   .column = 15,
                                                   .prompt = "                       PPM ",
                                                   .question_mark = true,
                                                   .refusal = {.row = 20,
                                                               .column = 24,
                                                               .message = reading_refused,
                                                               .pause_count = 19899,
                                                               .blank_length = 33},
                                                   .answer_end_column = inside_frame_right};
inline constexpr PlacedText air_sample_distance_texts[] = {
    {10, 13, "What is the Field Sampling Team's distance from the plant?"},
    {12, 10, "                          (In miles.)"},
};
// Both methods refuse a distance outside 0 to 10 miles alike.
inline constexpr Refusal distance_refusal{
    .row = 18, .column = 20, .message = range_message, .pause_count = 19700, .blank_length = 38};
inline constexpr NumberQuestion air_sample_distance{.lines = air_sample_distance_texts,
                                                    .row = 15,
                                                    .column = 10,
                                                    .prompt = "                          DISTANCE ",
                                                    .question_mark = true,
                                                    .refusal = distance_refusal,
                                                    .answer_end_column = inside_frame_right};

// ---- detector tube ----
inline constexpr PlacedText tube_distance_texts[] = {
    {8, 16, "Enter the downwind distance of the Sampling Team."},
    {10, 20, "           (In miles < 10.)"},
};
inline constexpr NumberQuestion tube_distance{.lines = tube_distance_texts,
                                              .row = 15,
                                              .column = 20,
                                              .prompt = "            DISTANCE ",
                                              .question_mark = true,
                                              .refusal = distance_refusal,
                                              .answer_end_column = inside_frame_right};
inline constexpr PlacedText tube_question[] = {{10, 21, "Input the Draeger gas tube survey reading."}};
inline constexpr NumberQuestion tube_reading{.lines = tube_question,
                                             .row = 13,
                                             .column = 20,
                                             .prompt = "                   PPM ",
                                             .question_mark = true,
                                             .refusal = {.row = 20,
                                                         .column = 23,
                                                         .message = reading_refused,
                                                         .pause_count = 19899,
                                                         .blank_length = 33},
                                             .answer_end_column = inside_frame_right};

// ---- duration ----
inline constexpr DurationQuestion field_duration_question{
    .question = {10, 23, "Is the duration of the release known?"},
    .known = {.prompt = {12, 24, "              Y/N ?"},
              .accepted = yes_no_keys,
              .refusal = {.row = 19,
                          .column = 26,
                          .message = incorrect_input_text,
                          .pause_count = 19999,
                          .blank_length = 28}},
    .hours_label = {16, 27, "HOURS:"},
    .minutes_label = {16, 41, "MINUTES:"},
    .row = 16,
    .hours_column = 35,
    .minutes_column = 51,
    .range_refusal =
        {.row = 19, .column = 26, .message = range_message, .pause_count = 19999, .blank_length = 38},
};

// ---- result screen ----
struct ResultLayout {
  DateTimeHeader date_and_time;
  PlacedText heading;
  PlacedText rule;
  PlacedText labels[4];  // duration, distance, concentration, source strength
  PlacedText continue_prompt;
};

inline constexpr ResultLayout air_sample_result{
    .date_and_time = {.row = 1,
                      .date_label_column = 1,
                      .date_label = "Date: ",
                      .date_column = 8,
                      .time_label_column = 65,
                      .time_label = "Time: ",
                      .time_column = 72},
    .heading = {3, 23, "FIELD SAMPLING ANALYSIS DATA"},
    .rule = {4, 21, "--------------------------------"},
    .labels = {{7, 16, "Projected release duration: "},
               {9, 16, "Distance from plant:  "},
               {11, 16, "Concentration at distance:    "},
               {13, 16, "Back-calculated Source Strength: "}},
    .continue_prompt = {23, 23, "***  PRESS ANY KEY TO CONTINUE  ***"},
};

inline constexpr ResultLayout tube_result{
    .date_and_time = {.row = 2,
                      .date_label_column = 2,
                      .date_label = "Date: ",
                      .date_column = 9,
                      .time_label_column = 65,
                      .time_label = "Time: ",
                      .time_column = 72},
    .heading = {4, 25, "FIELD SAMPLING DRAEGER TEST DATA"},
    .rule = {5, 21, "-----------------------------------------"},
    .labels = {{7, 16, "Projected release duration: "},
               {9, 16, "Distance from plant: "},
               {11, 16, "Concentration at distance: "},
               {13, 16, "Back-calculated Source Strength: "}},
    .continue_prompt = {23, 20, "  ***   PRESS ANY KEY TO CONTINUE   ***"},
};

inline constexpr int result_value_column = 50;
inline constexpr int result_unit_column = 62;
inline constexpr std::string_view result_units[] = {" hours", " miles", " ppm", " gm/sec"};

inline constexpr PlacedText release_type_texts[] = {
    {16, 16, "------------------------------------------------------"},
    {17, 18, "What type of release is it?"},
    {18, 20, "   1.  Elevated"},
    {19, 20, "   2.  Ground"},
    {20, 16, "------------------------------------------------------"},
};
// Typed as text, with "? " after the prompt.
inline constexpr PlacedText release_type_prompt{18, 50, "  INPUT TYPE "};
inline constexpr Refusal release_type_refusal{
    .row = 22, .column = 27, .message = incorrect_input_text, .pause_count = 19899, .blank_length = 29};

}  // namespace zq::field
