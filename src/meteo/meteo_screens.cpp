#include "meteo/meteo_screens.h"

#include <optional>
#include <span>
#include <string_view>

#include "dialogue/box.h"
#include "dialogue/placed_text.h"
#include "dialogue/questions.h"
#include "dispersion/stability.h"

namespace zq::meteo {

namespace {

// A screen that asks for one number: its question lines, the entry with "? " after its prompt, and
// where and how long the message of a refused entry is shown.
// Where a framed number question asks, and where its refusal shows.
struct NumberScreen {
  // Only a view of the lines: the array behind it must live as long as the screen, which the
  // constants at namespace scope below do.
  std::span<const PlacedText> question;
  int entry_row;
  int entry_column;
  // Without the question mark, which is added when the question is shown. Leading blanks are part
  // of the text and move it to the right.
  std::string_view prompt;
  int message_row;
  int message_column;
  long message_pause;
  // Screens that leave this out get the common range message; the 20 m temperature difference
  // brings its own.
  std::string_view message = range_message;
};

// Evaluated at compile time for the constants below, so a screen costs no work at run time. The
// result holds views of the same texts and question lines, not copies. The right-hand limit of the
// answer keeps typing inside the frame.
constexpr NumberQuestion number_screen(const NumberScreen& s) {
  return {.lines = s.question,
          .row = s.entry_row,
          .column = s.entry_column,
          .prompt = s.prompt,
          .question_mark = true,
          .refusal = refusal_of_message(s.message_row, s.message_column, s.message, s.message_pause),
          .answer_end_column = inside_frame_right};
}

// Each line is given by row, column and text. The blanks inside the strings centre the shorter
// lines under the longer one and are written like any other character.
constexpr PlacedText wind_direction_20m_question[] = {
    {7, 15, "In degrees, what direction is the wind coming from"},
    {9, 15, "             at the 20 meter level?"},
    {12, 15, "        (Enter a number from 0 to 360.)"},
};
constexpr PlacedText wind_direction_3m_question[] = {
    {7, 15, "In degrees, what direction is the wind coming from"},
    {9, 15, "             at the 3 meter level?"},
    {12, 15, "        (Enter a number from 0 to 360.)"},
};
constexpr PlacedText wind_speed_20m_question[] = {
    {9, 16, "What is the wind speed in mph at the 20 meter level?"},
};
constexpr PlacedText wind_speed_3m_question[] = {
    {9, 16, "What is the wind speed in mph at the 3 meter level?"},
};
constexpr PlacedText ambient_temperature_question[] = {
    {7, 21, "What is the average ambient temperature"},
    {9, 21, "        of the outside air?"},
    {11, 21, "     (In degrees fahrenheit.)"},
};
constexpr PlacedText delta_t_20m_question[] = {{10, 26, "Enter delta T from 20 M - 3 M."}};
constexpr PlacedText delta_t_10m_question[] = {{10, 26, "Enter delta T from 10 M - 3 M."}};
// The leading blank puts the first letter in column 8, where the 3 m question also begins.
constexpr PlacedText sigma_theta_20m_question[] = {
    {10, 7, " Enter the Standard Deviation value of the wind at the 20 M level."},
};
constexpr PlacedText sigma_theta_3m_question[] = {
    {10, 8, "Enter the Standard Deviation value of the wind at the 3 M level."},
};

// The answer begins after prompt and question mark: column 29 + 16 + 2 = 47. A longer prompt moves
// it to the right and leaves less room before the frame.
constexpr NumberQuestion wind_direction_20m_screen = number_screen({.question = wind_direction_20m_question,
                                                                    .entry_row = 14,
                                                                    .entry_column = 29,
                                                                    .prompt = " WIND DIRECTION ",
                                                                    .message_row = 17,
                                                                    .message_column = 24,
                                                                    .message_pause = 1301});
constexpr NumberQuestion wind_direction_3m_screen = number_screen({.question = wind_direction_3m_question,
                                                                   .entry_row = 14,
                                                                   .entry_column = 29,
                                                                   .prompt = " WIND DIRECTION ",
                                                                   .message_row = 17,
                                                                   .message_column = 24,
                                                                   .message_pause = 1301});
// Column 20 + 23 + 2 = 45 for the answer. The 3 m prompt is one character shorter, so its answer
// begins in column 44.
constexpr NumberQuestion wind_speed_20m_screen = number_screen({.question = wind_speed_20m_question,
                                                                .entry_row = 12,
                                                                .entry_column = 20,
                                                                .prompt = "           MPH AT 20 M ",
                                                                .message_row = 17,
                                                                .message_column = 24,
                                                                .message_pause = 1434});
constexpr NumberQuestion wind_speed_3m_screen = number_screen({.question = wind_speed_3m_question,
                                                               .entry_row = 12,
                                                               .entry_column = 20,
                                                               .prompt = "           MPH AT 3 M ",
                                                               .message_row = 17,
                                                               .message_column = 24,
                                                               .message_pause = 1301});
// This question is asked on row 15, lower than the others, and its message moves down to row 20,
// the last row above the lower edge of the frame.
constexpr NumberQuestion ambient_temperature_screen = number_screen({.question = ambient_temperature_question,
                                                                     .entry_row = 15,
                                                                     .entry_column = 21,
                                                                     .prompt = "          TEMPERATURE ",
                                                                     .message_row = 20,
                                                                     .message_column = 24,
                                                                     .message_pause = 1242});
// The message text starts with a blank, so it is read from column 25 although it is placed, and
// cleared again, from column 24.
constexpr NumberQuestion delta_t_20m_screen =
    number_screen({.question = delta_t_20m_question,
                   .entry_row = 13,
                   .entry_column = 26,
                   .prompt = "          DELTA T ",
                   .message_row = 17,
                   .message_column = 24,
                   .message_pause = 1442,
                   .message = " INPUT DATA EXCEEDS RANGE, TRY AGAIN"});
constexpr NumberQuestion delta_t_10m_screen = number_screen({.question = delta_t_10m_question,
                                                             .entry_row = 13,
                                                             .entry_column = 26,
                                                             .prompt = "         DELTA T ",
                                                             .message_row = 17,
                                                             .message_column = 24,
                                                             .message_pause = 1442});
constexpr NumberQuestion sigma_theta_20m_screen = number_screen({.question = sigma_theta_20m_question,
                                                                 .entry_row = 13,
                                                                 .entry_column = 24,
                                                                 .prompt = "     STANDARD DEVIATION ",
                                                                 .message_row = 17,
                                                                 .message_column = 24,
                                                                 .message_pause = 1442});
// One more leading blank than in the 20 m prompt, so the answer begins in column 51 instead of 50.
constexpr NumberQuestion sigma_theta_3m_screen = number_screen({.question = sigma_theta_3m_question,
                                                                .entry_row = 13,
                                                                .entry_column = 24,
                                                                .prompt = "      STANDARD DEVIATION ",
                                                                .message_row = 17,
                                                                .message_column = 24,
                                                                .message_pause = 1442});

// Any level but the elevated one gets the second screen, which for the temperature difference is
// the 10 m one. The result refers to one of the arguments, so these must outlive its use: pass the
// constants above, not temporaries.
const NumberQuestion& of_level(ReleaseLevel level, const NumberQuestion& m20, const NumberQuestion& m3) {
  return level == ReleaseLevel::elevated ? m20 : m3;
}

// On a cleared and framed screen, until `accepts` takes the number typed.
float ask_on_screen(Console& console, const NumberQuestion& screen,
                    const std::function<bool(float)>& accepts) {
  // Done once, before the first question. A refused entry is asked again on the same screen
  // without clearing the rest.
  clear_and_frame(console);
  return ask_number(console, screen, accepts);
}

// ---- title selection ------------------------------------------------------

constexpr int title_message_row = 19;
// All the questions on the panel share this place for their message, on row 19, under the rule
// that closes the panel on row 17.
constexpr int title_message_column = 24;
constexpr long title_message_pause = 1434;

// The vertical line in column 30 parts the list of titles on the left from the ground-level
// questions on the right. It leaves out rows 6, 14 and 17, where a rule of 27 cells from column 3
// brings its own joint to column 30. The rule on row 17 comes in two pieces: the first ends in
// column 31, the second fills columns 32 to 77. Moving the vertical line therefore means changing
// these rules too.
constexpr PlacedText title_panel[] = {
    {3, 30, "│"},
    {4, 30, "│"},
    {5, 30, "│"},
    {7, 30, "│"},
    {8, 30, "│"},
    {9, 30, "│"},
    {10, 30, "│"},
    {11, 30, "│"},
    {12, 30, "│"},
    {13, 30, "│"},
    {15, 30, "│"},
    {16, 30, "│"},
    {6, 3, "───────────────────────────┤"},
    {14, 3, "───────────────────────────┤"},
    {17, 3, "───────────────────────────┴─"},
    {17, 32, "──────────────────────────────────────────────"},
    {8, 34, "      ─────────────────────────────"},
    {15, 34, "      ─────────────────────────────"},
    {10, 32, "─────────────────────────────────────────────"},
};

// The seven titles stand in class order on rows 7 to 13. They are only text: the letters that are
// accepted come from class_letters.
constexpr PlacedText elevated_titles[] = {
    {4, 4, "Select the title for the"}, {5, 4, "ELEVATED Stability Class."}, {7, 5, "A - Extremely Unstable"},
    {8, 5, "B - Moderately Unstable"},  {9, 5, "C - Slightly Unstable"},     {10, 5, "D - Neutral"},
    {11, 5, "E - Slightly Stable"},     {12, 5, "F - Moderately Stable"},    {13, 5, "G - Extremely Stable"},
};

constexpr PlacedText same_class_question[] = {
    {6, 40, "Is the GROUND LEVEL Stability"},
    {7, 39, "Class the same as the ELEVATED?"},
};

constexpr PlacedText ground_title_question[] = {
    {13, 40, "What is the title of the GROUND"},
    {14, 40, "    LEVEL Stability Class?"},
};

constexpr Refusal title_refusal(int blank_length) {
  return {.row = title_message_row,
          .column = title_message_column,
          .message = incorrect_input_text,
          .pause_count = title_message_pause,
          .blank_length = blank_length};
}

constexpr KeyQuestion same_class_answer{
    .prompt = {9, 40, "     Y (yes) or N (no)"}, .accepted = yes_no_keys, .refusal = title_refusal(28)};

// Capitals and small letters count alike. Every character here must have a class index, because
// select_class relies on it.
constexpr std::string_view class_letters = "ABCDEFGabcdefg";

// Writes the select line and reads keys until one is a class letter.
int select_class(Console& console, int row, int column, std::string_view select_line) {
  const Key key = ask_key(
      console,
      {.prompt = {row, column, select_line}, .accepted = class_letters, .refusal = title_refusal(29)});
  return *dispersion::class_index_of_letter(static_cast<char>(key));
}

}  // namespace

void enter_wind_direction(Console& console, SharedRecord& record, ReleaseLevel level) {
  const auto& screen = of_level(level, wind_direction_20m_screen, wind_direction_3m_screen);
  // The question is an argument of the setter, so it is over before the setter starts, and the
  // level's old direction stands until a new one is accepted. Both ends belong to the range: 0 and
  // 360 are taken, -1 and 360.5 refused.
  set_wind_direction(record, level, ask_on_screen(console, screen, [](float d) {
                       return wind_direction_range.contains(d);
                     }));
}

void enter_wind_speed(Console& console, SharedRecord& record, ReleaseLevel level) {
  const auto& screen = of_level(level, wind_speed_20m_screen, wind_speed_3m_screen);
  // Speed has a test of its own because zero is refused while the upper end is allowed: 0.01 and
  // 100 pass, 0 and 100.01 do not.
  set_wind_speed(record, level, ask_on_screen(console, screen, wind_speed_in_range));
}

void enter_ambient_temperature(Console& console, SharedRecord& record) {
  // The test is in degrees Fahrenheit, as the question asks: -40 is accepted and 121 refused.
  set_ambient_temperature(record, ask_on_screen(console, ambient_temperature_screen,
                                                [](float t) { return ambient_temp_range_f.contains(t); }));
}

void enter_delta_t(Console& console, SharedRecord& record, ReleaseLevel level) {
  const auto& screen = of_level(level, delta_t_20m_screen, delta_t_10m_screen);
  // Each measuring pair has its own limits: 20 m takes -6, while 10 m already refuses -4.1.
  const Range& range = delta_t_range(level);
  // The lambda holds the range by reference, which is enough because it is called only while this
  // statement runs.
  set_delta_t(record, level, ask_on_screen(console, screen, [&](float x) { return range.contains(x); }));
}

void enter_sigma_theta(Console& console, SharedRecord& record, ReleaseLevel level) {
  const auto& screen = of_level(level, sigma_theta_20m_screen, sigma_theta_3m_screen);
  // One range serves both levels, with 0 and 32 as accepted ends.
  set_sigma_theta(record, level,
                  ask_on_screen(console, screen, [](float s) { return sigma_theta_range.contains(s); }));
}

void select_titles(Console& console, SharedRecord& record) {
  clear_and_frame(console);
  write_texts(console, title_panel);
  write_texts(console, elevated_titles);
  // This must be stored before the next question, since a yes copies it from the record. It also
  // means that F1 at that question leaves the new elevated class beside the old ground class.
  set_stability_by_title(record, ReleaseLevel::elevated,
                         select_class(console, 16, 4, "Select A,B,C,D,E,F or G."));
  // Written to the right of the titles, which stay in view for both choices.
  write_texts(console, same_class_question);
  if (is_yes(ask_key(console, same_class_answer))) {
    // A yes ends the selection here, and the second letter is not asked for.
    copy_elevated_stability_to_ground(record);
    return;
  }
  write_texts(console, ground_title_question);
  // The same letters are asked for again, now to the right of the dividing line. The three leading
  // blanks put the first word in column 43.
  set_stability_by_title(record, ReleaseLevel::ground,
                         select_class(console, 16, 40, "   Select A,B,C,D,E,F or G."));
}

}  // namespace zq::meteo
