#pragma once
// The fixed texts of the start-up dialogue, with their blankings and pauses.

#include "dialogue/placed_text.h"
#include "dialogue/questions.h"
#include "screen/palette.h"

namespace zq::start {

struct Place {
  int row;
  int column;
};

// A line that asks for any key and is blanked once it comes.
struct ContinueLine {
  PlacedText text;
  int blank_length;
};

inline constexpr PlacedText welcome_box[] = {
    {1, 1, "┌──────────────────────────────────────┐"}, {2, 1, "│    >>>>>   W E L C O M E   <<<<<     │"},
    {3, 1, "│ This scientific applications program │"}, {4, 1, "│ was developed from standard chemical │"},
    {5, 1, "│ plant procedures.  If used properly, │"}, {6, 1, "│ valid representations can be created.│"},
    {7, 1, "└──────────────────────────────────────┘"},
};

inline constexpr ContinueLine welcome_continue{{8, 1, "***  PRESS SPACE BAR TO CONTINUE  ***"}, 37};

// The date and time are confirmed on rows 9 to 13, or asked for there.
inline constexpr std::string_view current_date_label = "     The current date is:  ";
inline constexpr std::string_view current_time_label = "     The current time is:  ";
inline constexpr int current_date_row = 9;
inline constexpr int current_time_row = 11;
inline constexpr Blank confirmation_blanks[] = {{9, 1, 45}, {11, 1, 41}, {13, 1, 32}};

inline constexpr PlacedText date_question{9, 1, "     What is the current date?"};
inline constexpr PlacedText date_format_hint{11, 1, "     Please enter mo/da/yr. "};
inline constexpr PlacedText date_example_hint{11, 1, "     Please enter 01/01/01. "};
inline constexpr int date_entry_row = 12;
inline constexpr std::string_view date_prompt = "     Date:        ";
// A refused date: the message, the typed date blanked while it shows, then the example as a hint.
inline constexpr PlacedText date_refused{14, 5, "INCORRECT ENTRY, TRY AGAIN"};
inline constexpr long date_refused_pause = 8250;
inline constexpr Blank typed_date_blank{12, 1, 25};
inline constexpr Blank date_refused_blank{14, 5, 27};
inline constexpr long date_hint_pause = 8951;
inline constexpr Blank date_entry_blank{12, 1, 36};

inline constexpr PlacedText time_question[] = {
    {13, 1, " What is the current facility time?  (military hours)"},
    {14, 1, " (Example:  2:15 if AM, 14:15 if PM.)"},
};
inline constexpr int time_entry_row = 16;
inline constexpr std::string_view time_prompt = " Time: ";

// What the notes box leaves of the date and time dialogue on the left.
inline constexpr Blank notes_blanks[] = {{9, 1, 38},  {11, 1, 36}, {12, 1, 38},
                                         {13, 1, 53}, {14, 1, 37}, {16, 1, 30}};
inline constexpr int notes_clock_row = 8;

inline constexpr PlacedText notes_box[] = {
    {1, 41, "┌────────────────────────────────────┐"},  {2, 41, "│                                    │"},
    {3, 41, "│         OPERATIONAL  NOTES         │"},  {4, 41, "│------------------------------------│"},
    {5, 41, "│ 1.  Do not use commas (,) when     │"},  {6, 41, "│     entering large numbers.  You   │"},
    {7, 41, "│     may use scientific notation.   │"},  {8, 41, "│ 2.  Be sure to select the correct  │"},
    {9, 41, "│     monitor and printer response.  │"},  {10, 41, "│ 3.  If you make a mistake or the   │"},
    {11, 41, "│     program hangs up, restart by   │"}, {12, 41, "│     pressing the `Ctrl'and `Break' │"},
    {13, 41, "│     keys together simultaneously.  │"}, {14, 41, "└────────────────────────────────────┘"},
};

inline constexpr PlacedText monitor_question[] = {
    {9, 1, "┌────────────────────────────────────┐"},
    {10, 1, "│                                    │"},
    {11, 2, " What type of monitor are you using?"},
    {13, 7, "       1.  Monochrome"},
    {14, 7, "       2.  Color"},
};

inline constexpr ContinueLine notes_continue{{15, 41, "***  PRESS SPACE BAR TO CONTINUE.  ***"}, 38};

inline constexpr PlacedText monochrome_chosen{16, 5, "    CHOICE - Monochrome"};
inline constexpr PlacedText colour_chosen{16, 5, "    CHOICE - Color"};

// The monitor box closes under the printer answer, with the reminder when there is a printer.
inline constexpr PlacedText printer_chosen[] = {
    {20, 8, "    CHOICE - Yes    "},
    {22, 1, "      Make sure the printer is on!"},
    {23, 1, " └───────────────────────────────────┘"},
};
inline constexpr PlacedText no_printer_chosen[] = {
    {20, 8, "    CHOICE - No     "},
    {23, 1, " └───────────────────────────────────┘"},
};
inline constexpr long printer_reminder_pause = 13000;
inline constexpr long inputs_box_pause = 17000;

// A refused key of the dialogue is reported at row 20, column 45.
constexpr Refusal start_refusal(long pause_count, int blank_length) {
  return {.row = 20,
          .column = 45,
          .message = incorrect_input_text,
          .pause_count = pause_count,
          .blank_length = blank_length};
}

inline constexpr KeyQuestion date_and_time_confirmation{.prompt = {13, 1, "     Are these correct? (Y/N)"},
                                                        .accepted = yes_no_keys,
                                                        .refusal = start_refusal(7043, 28)};
inline constexpr KeyQuestion monitor_choice{
    .prompt = {16, 5, "          CHOICE ?"}, .accepted = "12", .refusal = start_refusal(17342, 27)};
inline constexpr KeyQuestion printer_choice{
    .prompt = {20, 8, "     CHOICE (Y/N) ?"}, .accepted = yes_no_keys, .refusal = start_refusal(7043, 28)};

inline constexpr PlacedText printer_question[] = {
    {17, 2, "  - - - - - - - - - - - - - - - - -"},
    {18, 7, "Is there a printer connected?"},
};

inline constexpr PlacedText inputs_box[] = {
    {15, 41, "┌────────────────────────────────────┐"}, {16, 41, "│    MAKE ALL INPUTS AS DIRECTED     │"},
    {17, 41, "│          BY THE COMPUTER.          │"}, {18, 41, "│  - - - - - - - - - - - - - - - - - │"},
    {19, 41, "│    Results are to be used by the   │"}, {20, 41, "│  `Emergency Director' in deciding  │"},
    {21, 41, "│   how to best protect the public.  │"}, {22, 41, "│                                    │"},
    {23, 41, "└────────────────────────────────────┘"},
};

// The inputs box's two marks twinkle through "-", "+" and "*" this many rounds, then go.
inline constexpr int inputs_box_animation_rounds = 732;
inline constexpr Place inputs_box_marks[] = {{17, 48}, {17, 71}};
inline constexpr std::string_view inputs_box_mark_steps[] = {"-", "+", "*"};
inline constexpr PlacedText inputs_box_continue{22, 42, "*** PRESS SPACE BAR TO CONTINUE. ***"};

// The title's frame of asterisks: two full rows at the top and at the bottom, "**" at both sides.
inline constexpr int title_stars_column = 3;
inline constexpr int title_stars_length = 77;
inline constexpr int title_star_rows[] = {1, 2, 21, 22};
inline constexpr int title_side_first_row = 3;
inline constexpr int title_side_last_row = 20;
inline constexpr int title_right_side_column = 78;

// The title box, in its own colour in the colour style; row 5 (the product name) differs between the two
// versions.
inline constexpr PlacedText title_box[] = {
    {3, 24, "┌──────────────────────────────────────┐", palette.title_box},
    {4, 24, "│                                      │"},
    {6, 24, "│                                      │"},
    {7, 24, "│      TOXIC CHEMICAL ATMOSPHERIC      │"},
    {8, 24, "│                                      │"},
    {9, 24, "│            PLUME DISPERSION          │"},
    {10, 24, "│                                      │"},
    {11, 24, "│  EMERGENCY DOSE CALCULATION PROGRAM  │"},
    {12, 24, "└──────────────────────────────────────┘"},
};

inline constexpr PlacedText colour_product_name[] = {
    {5, 24, "│", palette.title_box},
    {5, 63, "│", palette.title_box},
    {5, 38, "` ZEPHRAX '", palette.emphasis},
};

inline constexpr PlacedText plain_product_name[] = {
    {5, 24, "│             ` ZEPHRAX '              │"},
};

inline constexpr PlacedText colour_version_box[] = {
    {13, 3, "**    ┌───────────┐", palette.text},
    {14, 3, "**    │           │"},
    {15, 3, "**    │  VERSION  │"},
    {16, 3, "**    │    4.0    │"},
    {17, 3, "**    └───────────┘"},
};

inline constexpr PlacedText plain_version_box[] = {
    {13, 3, "**    ┌───────────┐"}, {14, 3, "**    │           │"}, {15, 3, "**    │  VERSION  │"},
    {16, 3, "**    │           │"}, {17, 3, "**    │    4.0    │"}, {18, 3, "**    └───────────┘"},
};

// Shown and blanked twice, then shown until a key comes.
inline constexpr PlacedText title_prompt{23, 3, "                             Press any key to continue.",
                                         palette.prompt};
inline constexpr int title_prompt_blinks = 2;
inline constexpr long title_prompt_shown_pause = 11250;
inline constexpr long title_prompt_hidden_pause = 15123;
inline constexpr Blank title_prompt_blank{23, 3, 57};

}  // namespace zq::start
