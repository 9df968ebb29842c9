#pragma once
// The screens that find the source strength, as their fixed texts and as free
// functions: the section introduction, the method menu, the field-sampling
// question, the design-basis menu and its default-value screens, the chemical
// menu, the release-rate questions, the liquid-spill note and the manual-input
// form.

#include <algorithm>
#include <span>
#include <string>
#include <string_view>

#include "accidents/chemicals.h"
#include "accidents/design_basis.h"
#include "dialogue/box.h"
#include "dialogue/date_time_header.h"
#include "dialogue/duration.h"
#include "dialogue/placed_text.h"
#include "dialogue/questions.h"
#include "projection/release_rates.h"
#include "record/clock.h"
#include "record/record.h"
#include "screen/screen.h"

namespace zq::projection {

// A numbered menu item as the chemical and line-size menus write it: `indent` blanks, the number,
// a point, two blanks and the name ("     1.  One inch").
std::string menu_item(int indent, int number, std::string_view name);
// Its width, for a number of one digit.
constexpr int menu_item_width(int indent, std::string_view name) {
  return indent + 4 + static_cast<int>(name.size());
}

inline constexpr std::string_view press_any_key = "***  PRESS ANY KEY TO CONTINUE  ***";
inline constexpr std::string_view please_wait = "    `PLEASE WAIT'  ";

inline constexpr PlacedText introduction_texts[] = {
    {4, 10, "THIS SECTION ALLOWS YOU TO SELECT THE TYPE OF METHOD FOR"},
    {6, 10, "CALCULATING THE AMOUNT OF HAZARDOUS CHEMICALS THAT HAVE"},
    {8, 10, "BEEN RELEASED (I.E., USING DESIGN BASIS VALUES, AN ELEVATED"},
    {10, 10, "`STACK' RELEASE, A GROUND LEVEL `LEAKY DOOR' RELEASE, OR"},
    {12, 10, "A FIELD SAMPLING TEAM BACKCALCULATION).  THIS CAN GET"},
    {14, 10, "RATHER CONFUSING, SO YOU MAY WANT TO REVIEW SOME OF THE"},
    {16, 10, "INFORMATION IN THE HELP ROUTINE.  IF SO, PRESS FUNCTION"},
    {18, 10, "KEY `F1' NOW.  OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."},
};

inline constexpr PlacedText method_menu_texts[] = {
    {4, 5, "     Enter the number corresponding to your choice of the method"},
    {6, 5, "        in which to determine the chemical `source strength'."},
    {7, 5, "        -----------------------------------------------------"},
    {9, 10, "                  1.  Design Basis Accidents"},
    {11, 10, "                  2.  Elevated Release"},
    {13, 10, "                  3.  Ground Level Release"},
    {15, 10, "                  4.  Field Sampling"},
    {16, 10, "                ------------------------------"},
};
inline constexpr KeyQuestion method_choice{
    .prompt = {17, 10, "                          CHOICE ?"},
    .accepted = "1234",
    .refusal = {
        .row = 19, .column = 27, .message = incorrect_input_text, .pause_count = 19899, .blank_length = 27}};

inline constexpr PlacedText field_sampling_question_text{9, 17, "     Do you have Field Sampling Team data?"};
inline constexpr KeyQuestion field_sampling_answer{
    .prompt = {11, 17, "             (Yes or No) Y/N ?"},
    .accepted = yes_no_keys,
    .refusal = {
        .row = 8, .column = 27, .message = incorrect_input_text, .pause_count = 20000, .blank_length = 27}};
inline constexpr PlacedText no_field_data_texts[] = {
    {9, 8, "Without field sampling information, this portion of the program"},
    {11, 8, "cannot determine the projected off-site chemical exposures at"},
    {13, 8, "this time.  Select this routine once you obtain this information."},
    {19, 22, press_any_key},
};

inline constexpr PlacedText design_basis_menu_texts[] = {
    {5, 14, "   Select which type of safety analysis accident"},
    {7, 14, "     to evaluate using the current meteorology?"},
    {8, 14, "  -----------------------------------------------"},
    {9, 15, "  1.  AHF Transfer Break  -    Elevated Release"},
    {11, 15, "  2.  NH3 Transfer Break  -    Elevated Release"},
    {13, 15, "  3.  AHF Tank Rupture    -    Ground Release"},
    {15, 15, "  4.  NH3 Tank Rupture    -    Ground Release"},
    {16, 15, " -----------------------------------------------"},
    {17, 20, "    Please choose one of the above."},
};
inline constexpr PlacedText design_basis_prompt{19, 17, "                   CHOICE ?"};
inline constexpr Refusal design_basis_refusal{
    .row = 21, .column = 24, .message = incorrect_input_text, .pause_count = 19434, .blank_length = 27};

// The fixed texts of an accident's default-value screen (written on a cleared screen, no frame).
std::span<const PlacedText> default_screen_texts(const DesignBasisAccident& accident);
inline constexpr PlacedText default_screen_continue{21, 24, press_any_key};

inline constexpr PlacedText chemical_menu_heading[] = {
    {5, 13, "  Enter the number corresponding to the type of"},
    {7, 13, "       chemical release that is occurring."},
    {8, 13, " -----------------------------------------------"},
};
// The items, one per built-in chemical and the manual-input item last, from row 10 on every second
// row at column 13, above the prompt.
inline constexpr int chemical_menu_first_row = 10;
inline constexpr int chemical_menu_column = 13;
inline constexpr int chemical_menu_indent = 6;
inline constexpr PlacedText chemical_menu_prompt{19, 13, "                   TYPE  ?"};
static_assert(chemical_menu_first_row + 2 * static_cast<int>(builtin_chemicals.size()) <
                  chemical_menu_prompt.row,
              "the chemical menu has no room for another item above its prompt");
static_assert(std::ranges::all_of(builtin_chemicals,
                                  [](const Chemical& c) {
                                    return chemical_menu_column +
                                               menu_item_width(chemical_menu_indent, c.name) - 1 <=
                                           inside_frame_right;
                                  }),
              "a built-in chemical's name is too long for the chemical menu's frame");
inline constexpr Refusal chemical_menu_refusal{.row = 19,
                                               .column = 24,
                                               .message = " INCORRECT INPUT, TRY AGAIN",
                                               .pause_count = 19342,
                                               .blank_length = 28};
inline constexpr PlacedText chemical_please_wait{19, 23, please_wait};

inline constexpr PlacedText tank_rupture_question_text{9, 26, "Is this a tank rupture?"};
inline constexpr KeyQuestion tank_rupture_answer{.prompt = {13, 26, "       Y or N ?"},
                                                 .accepted = yes_no_keys,
                                                 .refusal = {.row = 17,
                                                             .column = 24,
                                                             .message = "INCORRECT RESPONSE, TRY AGAIN",
                                                             .pause_count = 19342,
                                                             .blank_length = 30}};

// The question that tells apart the two line states of a chemical's release models: the first two
// keys it accepts (a letter in both cases) answer the first state, the other two the second.
struct LineStateQuestion {
  PlacedText question;
  KeyQuestion answer;
  LineState first;
  LineState second;
};

inline constexpr LineStateQuestion normal_or_transfer{
    .question = {9, 17, "Is it in normal (static) or transfer conditions?"},
    .answer = {.prompt = {13, 29, "      N or T ?"},
               .accepted = "NnTt",
               .refusal = {.row = 17,
                           .column = 24,
                           .message = incorrect_input_text,
                           .pause_count = 19542,
                           .blank_length = 29}},
    .first = LineState::hf_static,
    .second = LineState::hf_transfer};

inline constexpr LineStateQuestion liquid_or_vapour{.question = {9, 27, "Is it a liquid or vapor line?"},
                                                    .answer = {.prompt = {12, 29, "        L or V ?"},
                                                               .accepted = "LlVv",
                                                               .refusal = {.row = 17,
                                                                           .column = 24,
                                                                           .message = incorrect_input_text,
                                                                           .pause_count = 19341,
                                                                           .blank_length = 29}},
                                                    .first = LineState::ammonia_liquid,
                                                    .second = LineState::ammonia_vapour};

// The line-state question of a built-in chemical's release models.
const LineStateQuestion& line_state_question(ReleaseModels models);

inline constexpr PlacedText line_size_question{8, 24, "What is the size of the ruptured line?"};
// The items from row 10 downward, one per row, at column 24; the prompt below them.
inline constexpr int line_size_first_row = 10;
inline constexpr int line_size_column = 24;
inline constexpr std::string_view line_size_prompt = "     CHOICE ?";
inline constexpr int line_size_prompt_column = 25;
// Row 15 under three items, row 16 under four or five.
int line_size_prompt_row(std::size_t item_count);
inline constexpr int line_size_indent = 5;
inline constexpr Refusal line_size_refusal{
    .row = 20, .column = 24, .message = incorrect_input_text, .pause_count = 19241, .blank_length = 27};

inline constexpr DurationQuestion release_duration_question{
    .question = {10, 17, "Is the duration of the release known?  (In hours)"},
    .known = {.prompt = {12, 24, "             (Y/N) ?"},
              .accepted = yes_no_keys,
              .refusal = {.row = 19,
                          .column = 26,
                          .message = incorrect_input_text,
                          .pause_count = 19999,
                          .blank_length = 28}},
    .hours_label = {16, 29, "HOURS:"},
    .minutes_label = {16, 44, "MINUTES:"},
    .row = 16,
    .hours_column = 37,
    .minutes_column = 54,
    .range_refusal =
        {.row = 19, .column = 26, .message = range_message, .pause_count = 19999, .blank_length = 38},
};

inline constexpr PlacedText liquid_spill_texts[] = {
    {6, 32, "     NOTE"},
    {7, 32, "    ------"},
    {9, 22, " Ambient temperature is below the"},
    {10, 22, " boiling point for this chemical."},
    {11, 22, " Thus, a plume release will not"},
    {12, 22, " occur.  The event should be treated"},
    {13, 22, " as a hazardous material liquid spill."},
    {15, 20, "-----------------------------------------"},
    {19, 24, press_any_key},
};

inline constexpr PlacedText manual_form_labels[] = {
    {3, 20, "MANUAL INPUT OF CHEMICAL RELEASE PARAMETERS"},
    {4, 26, "--------------------------------"},
    {6, 2, "CHEMICAL NAME:"},
    {8, 2, "BOILING TEMPERATURE (°F):"},
    {8, 40, "TLV-TWA LEVEL:"},
    {10, 2, "IMMEDIATELY DANGEROUS TO LIFE OR HEALTH (IDLH) LEVEL:"},
    {12, 2, "RELEASE RATE  (lb/sec):"},
    {12, 40, "STEL LEVEL:"},
    {14, 2, "RELEASE DURATION - Hours:"},
    {14, 40, "Minutes:"},
    {16, 2, "MOLECULAR WEIGHT:"},
    {18, 2, "CHEMICAL ABBREVIATION:"},
    {20, 1, "------------------------------------------------------------------------------"},
};
// Where each answer of the form is typed (after the prompt " ").
struct FormField {
  int row;
  int column;
};
inline constexpr FormField name_field{6, 28};
inline constexpr FormField boiling_field{8, 28};
inline constexpr FormField tlv_twa_field{8, 56};
inline constexpr FormField idlh_field{10, 56};
inline constexpr FormField release_rate_field{12, 28};
inline constexpr FormField stel_field{12, 56};
inline constexpr FormField hours_field{14, 28};
inline constexpr FormField minutes_field{14, 56};
inline constexpr FormField molecular_weight_field{16, 28};
inline constexpr FormField abbrev_field{18, 28};
inline constexpr PlacedText manual_form_please_wait{20, 23, please_wait};
inline constexpr DateTimeHeader manual_form_stamp{.row = 1,
                                                  .date_label_column = 1,
                                                  .date_label = "Date: ",
                                                  .date_column = 8,
                                                  .time_label_column = 65,
                                                  .time_label = "Time: ",
                                                  .time_column = 72};
// A molecular weight of zero or below would divide the concentration by nothing: said where it was typed,
// over the rest of the row.
inline constexpr NumberQuestion molecular_weight_question{.lines = {},
                                                          .row = molecular_weight_field.row,
                                                          .column = molecular_weight_field.column,
                                                          .prompt = " ",
                                                          .question_mark = false,
                                                          .refusal = {.row = 16,
                                                                      .column = 29,
                                                                      .message = "MUST BE ABOVE ZERO",
                                                                      .pause_count = 7043,
                                                                      .blank_length = 52},
                                                          .answer_end_column = screen_columns};

// Room a typed text has on the form: from the column after the prompt to the end of the row.
inline constexpr std::size_t form_text_room = 52;
// A name or abbreviation typed on the form as it is kept: printable characters only, at most
// form_text_room of them, so nothing typed can reach the screen or the printer as a control code.
std::string form_text(std::string_view typed_utf8);

// ---- the screens: each draws itself and returns the operator's answer ------------------------
// F1 leaves any of them through the help key's handler.

void show_introduction(Console& console);
// '1' design-basis accidents, '2' elevated, '3' ground-level release, '4' field sampling.
Key ask_source_method(Console& console);
bool ask_field_sampling_data(Console& console);
// Written under the field-sampling question; waits for a key.
void show_no_field_data(Console& console);
const DesignBasisAccident& ask_design_basis_accident(Console& console);
// The accident's default values on a cleared screen; waits for a key.
void show_default_values(Console& console, const DesignBasisAccident& accident);
// The built-in chemical chosen; nullptr for the manual-input item.
const Chemical* ask_chemical(Console& console);
bool ask_tank_rupture(Console& console);
// The state of the broken line, by the question of the chemical's release models.
LineState ask_line_state(Console& console, ReleaseModels models);
// The item (1-based) of the state's line-size menu.
int ask_line_size(Console& console, LineState state);
void show_liquid_spill_note(Console& console);
// The manual-input form: each answer is stored as it is typed (the rate in lb/sec), then the first
// aid and the duration from the typed hours and minutes.
void fill_manual_input_form(Console& console, const RunClock& clock, SharedRecord& record);

}  // namespace zq::projection
