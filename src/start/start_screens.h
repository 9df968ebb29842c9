#pragma once
// The fixed texts of the start-up dialogue.

#include "frame/colours.h"
#include "frame/placed_text.h"
#include "frame/questions.h"

namespace zq::start {

inline constexpr PlacedText welcome_box[] = {
    {1, 1, "┌──────────────────────────────────────┐"},
    {2, 1, "│    >>>>>   W E L C O M E   <<<<<     │"},
    {3, 1, "│ This scientific applications program │"},
    {4, 1, "│ was developed from standard chemical │"},
    {5, 1, "│ plant procedures.  If used properly, │"},
    {6, 1, "│ valid representations can be created.│"},
    {7, 1, "└──────────────────────────────────────┘"},
};

inline constexpr PlacedText notes_box[] = {
    {1, 41, "┌────────────────────────────────────┐"},
    {2, 41, "│                                    │"},
    {3, 41, "│         OPERATIONAL  NOTES         │"},
    {4, 41, "│------------------------------------│"},
    {5, 41, "│ 1.  Do not use commas (,) when     │"},
    {6, 41, "│     entering large numbers.  You   │"},
    {7, 41, "│     may use scientific notation.   │"},
    {8, 41, "│ 2.  Be sure to select the correct  │"},
    {9, 41, "│     monitor and printer response.  │"},
    {10, 41, "│ 3.  If you make a mistake or the   │"},
    {11, 41, "│     program hangs up, restart by   │"},
    {12, 41, "│     pressing the `Ctrl'and `Break' │"},
    {13, 41, "│     keys together simultaneously.  │"},
    {14, 41, "└────────────────────────────────────┘"},
};

inline constexpr PlacedText monitor_question[] = {
    {9, 1, "┌────────────────────────────────────┐"},
    {10, 1, "│                                    │"},
    {11, 2, " What type of monitor are you using?"},
    {13, 7, "       1.  Monochrome"},
    {14, 7, "       2.  Color"},
};

// A refused key of the dialogue is reported at row 20, column 45.
constexpr Refusal start_refusal(long pause_count, int blank_length) {
  return {20, 45, incorrect_input_text, pause_count, blank_length};
}

inline constexpr KeyQuestion date_and_time_confirmation{
    {13, 1, "     Are these correct? (Y/N)"}, yes_no_keys, start_refusal(7043, 28)};
inline constexpr KeyQuestion monitor_choice{{16, 5, "          CHOICE ?"}, "12", start_refusal(17342, 27)};
inline constexpr KeyQuestion printer_choice{{20, 8, "     CHOICE (Y/N) ?"}, yes_no_keys, start_refusal(7043, 28)};

inline constexpr PlacedText printer_question[] = {
    {17, 2, "  - - - - - - - - - - - - - - - - -"},
    {18, 7, "Is there a printer connected?"},
};

inline constexpr PlacedText inputs_box[] = {
    {15, 41, "┌────────────────────────────────────┐"},
    {16, 41, "│    MAKE ALL INPUTS AS DIRECTED     │"},
    {17, 41, "│          BY THE COMPUTER.          │"},
    {18, 41, "│  - - - - - - - - - - - - - - - - - │"},
    {19, 41, "│    Results are to be used by the   │"},
    {20, 41, "│  `Emergency Director' in deciding  │"},
    {21, 41, "│   how to best protect the public.  │"},
    {22, 41, "│                                    │"},
    {23, 41, "└────────────────────────────────────┘"},
};

// The title box, red in the colour style; row 5 (the product name) differs between the two versions.
inline constexpr PlacedText title_box[] = {
    {3, 24, "┌──────────────────────────────────────┐", pc::red},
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
    {5, 24, "│", pc::red},
    {5, 63, "│", pc::red},
    {5, 38, "` ZEPHRAX '", pc::white},
};

inline constexpr PlacedText plain_product_name[] = {
    {5, 24, "│             ` ZEPHRAX '              │"},
};

inline constexpr PlacedText colour_version_box[] = {
    {13, 3, "**    ┌───────────┐", pc::brown}, {14, 3, "**    │           │"}, {15, 3, "**    │  VERSION  │"},
    {16, 3, "**    │    4.0    │"}, {17, 3, "**    └───────────┘"},
};

inline constexpr PlacedText plain_version_box[] = {
    {13, 3, "**    ┌───────────┐"}, {14, 3, "**    │           │"}, {15, 3, "**    │  VERSION  │"},
    {16, 3, "**    │           │"}, {17, 3, "**    │    4.0    │"}, {18, 3, "**    └───────────┘"},
};

inline constexpr PlacedText title_prompt{23, 3, "                             Press any key to continue.",
                                         pc::white};

}  // namespace zq::start
