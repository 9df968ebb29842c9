#include "meteo/summary.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/date_time_header.h"
#include "dialogue/questions.h"
#include "dispersion/release_level.h"
#include "record/flags.h"
#include "screen/palette.h"
#include "text/format.h"

namespace zq::meteo {

namespace {

// ---- the summary screen -----------------------------------------------------

// The labels are in the normal text colour, which every line returns to; each release's values in its own.
constexpr DateTimeHeader colour_stamp{.row = 3,
                                      .date_label_column = 1,
                                      .date_label = " Date: ",
                                      .date_column = 8,
                                      .time_label_column = 65,
                                      .time_label = "Time: ",
                                      .time_column = 72,
                                      .label_colour = palette.text,
                                      .value_colour = palette.clock};
constexpr DateTimeHeader plain_stamp{.row = 3,
                                     .date_label_column = 1,
                                     .date_label = "Date: ",
                                     .date_column = 7,
                                     .time_label_column = 65,
                                     .time_label = "Time: ",
                                     .time_column = 72};

// Texts of both variants; the monochrome one writes them without their colours.
constexpr PlacedText heading[] = {
    {4, 29, "METEOROLOGICAL INPUT DATA", palette.title},
    {5, 29, "-------------------------", palette.text},
};
constexpr PlacedText default_values_banner[] = {{6, 31, "** DEFAULT VALUES **", palette.title}};
constexpr PlacedText column_titles[] = {
    {7, 8, "GROUND RELEASE DATA", palette.ground_release},
    {7, 52, "ELEVATED RELEASE DATA", palette.elevated_release},
    {8, 1, "┌──────────────────────────────────────────────────────────────────────────────┐", palette.text},
};
constexpr PlacedText delta_t_not_in_use[] = {{13, 35, "N/A", palette.ground_release},
                                             {13, 76, "N/A", palette.elevated_release}};
constexpr PlacedText sigma_theta_not_in_use[] = {{19, 35, "N/A", palette.ground_release},
                                                 {19, 76, "N/A", palette.elevated_release}};
constexpr PlacedText column_rules[] = {
    {10, 40, "│", palette.text},
    {12, 40, "│", palette.text},
    {14, 40, "│", palette.text},
    {16, 40, "│", palette.text},
    {18, 40, "│", palette.text},
    {20, 1, "└──────────────────────────────────────────────────────────────────────────────┘", palette.text},
};
constexpr PlacedText degrees_fahrenheit[] = {{21, 66, "°", palette.text}, {21, 67, "F", palette.text}};
constexpr Refusal refused_answer{.row = 22,
                                 .column = 30,
                                 .message = incorrect_input_text,
                                 .pause_count = 1752,
                                 .blank_length = 27,
                                 .colour = palette.message};
constexpr KeyQuestion colour_question{
    .prompt = {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N)", palette.question},
    .accepted = yes_no_keys,
    .refusal = refused_answer,
    .answer_colour = palette.text};
constexpr KeyQuestion plain_question{.prompt = {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N) "},
                                     .accepted = yes_no_keys,
                                     .refusal = refused_answer};

// Works as a marker because screen columns count from 1, so no real column is 0.
constexpr int right_after_label = 0;

// A label and its value on one row; the value goes to its own column, or right after the label.
struct LabelledValue {
  int row;
  int column;
  std::string_view label;
  // A view, not a copy: the string behind it must outlive the write, so draw_summary keeps both
  // ReleaseTexts and the temperature in locals.
  std::string_view value;
  int value_column = right_after_label;
  int value_colour = keep_colour;
};

// The values of one release's column, as shown.
struct ReleaseTexts {
  std::string wind_from;
  std::string wind_speed;
  std::string delta_t;
  std::string stability;
  std::string sector;
  std::string sigma_theta;
};

// Every value is written; a measurement not in use then gets "N/A" written over it.
ReleaseTexts release_texts(const SharedRecord& r, dispersion::ReleaseLevel level) {
  const auto f = dispersion::level_fields(r, level);
  return {
      number_item(f.wind_from),  number_item(f.wind_speed_mph), number_item(f.delta_t), f.stability, f.sector,
      number_item(f.sigma_theta)};
}

std::array<LabelledValue, 12> colour_value_lines(const ReleaseTexts& g, const ReleaseTexts& e) {
  return {{
      {9, 2, " Wind Direction at 3 M:   ", g.wind_from, 34, palette.ground_release},
      {9, 40, "│ Wind Direction at 20 M:  ", e.wind_from, 75, palette.elevated_release},
      {11, 2, " Wind Speed at 3 M level:       ", g.wind_speed, 34, palette.ground_release},
      {11, 40, "│ Wind Speed at 20 M level:      ", e.wind_speed, 75, palette.elevated_release},
      {13, 2, " Delta T at 10 M - 3 M is:    ", g.delta_t, 34, palette.ground_release},
      {13, 40, "│ Delta T at 20 M - 3 M is:    ", e.delta_t, 75, palette.elevated_release},
      {15, 2, " Stability Class:  ", g.stability, 19, palette.ground_release},
      {15, 40, "│ Stability Class: ", e.stability, 60, palette.elevated_release},
      {17, 2, " The affected sector is:           ", g.sector, 35, palette.ground_release},
      {17, 40, "│ The affected sector is:           ", e.sector, 76, palette.elevated_release},
      {19, 2, " Standard Deviation at 3 M: ", g.sigma_theta, 34, palette.ground_release},
      {19, 40, "│ Standard Deviation at 20 M: ", e.sigma_theta, 75, palette.elevated_release},
  }};
}

// The padding of the labels places the values: the first label has 33 characters from column 2, so
// its value begins at 35, one column later than in colour. The two deviation labels are shorter
// and therefore name their value columns, 34 and 75.
std::array<LabelledValue, 12> plain_value_lines(const ReleaseTexts& g, const ReleaseTexts& e) {
  return {{
      {9, 2, "Wind Direction at 3 M:           ", g.wind_from},
      {9, 40, "│ Wind Direction at 20 M:          ", e.wind_from},
      {11, 2, "Wind Speed at 3 M level:         ", g.wind_speed},
      {11, 40, "│ Wind Speed at 20 M level:        ", e.wind_speed},
      {13, 2, "Delta T at 10 M - 3 M is:        ", g.delta_t},
      {13, 40, "│ Delta T at 20 M - 3 M is:        ", e.delta_t},
      {15, 2, "Stability Class: ", g.stability},
      {15, 40, "│ Stability Class: ", e.stability},
      {17, 2, "The affected sector is:           ", g.sector},
      {17, 40, "│ The affected sector is:           ", e.sector},
      {19, 2, "Standard Deviation at 3 M:  ", g.sigma_theta, 34},
      {19, 40, "│ Standard Deviation at 20 M:  ", e.sigma_theta, 75},
  }};
}

void write_labelled(Console& console, Style style, std::span<const LabelledValue> items) {
  for (const LabelledValue& item : items) {
    set_colour(console, style, palette.text);
    console.write_at(item.row, item.column, item.label);
    if (item.value_column != right_after_label) console.move_to(item.row, item.value_column);
    set_colour(console, style, item.value_colour);
    console.write_on(item.value);
  }
  set_colour(console, style, palette.text);
}

void draw_summary(Console& console, const SharedRecord& record, const RunClock& clock, bool showing_defaults,
                  MeasuredInUse in_use, Style style) {
  const bool colour = style == Style::colour;
  const ReleaseTexts ground = release_texts(record, dispersion::ReleaseLevel::ground);
  const ReleaseTexts elevated = release_texts(record, dispersion::ReleaseLevel::elevated);
  const std::string temperature = number_item(record.ambient_temp_f);

  console.clear_screen();
  write_date_and_time(console, style, clock, colour ? colour_stamp : plain_stamp);
  write_texts(console, style, heading);
  if (showing_defaults) write_texts(console, style, default_values_banner);
  write_texts(console, style, column_titles);
  write_labelled(console, style,
                 colour ? colour_value_lines(ground, elevated) : plain_value_lines(ground, elevated));
  if (!in_use.delta_t) write_texts(console, style, delta_t_not_in_use);
  if (!in_use.sigma_theta) write_texts(console, style, sigma_theta_not_in_use);
  write_texts(console, style, column_rules);
  const LabelledValue temperature_line[] = {
      {21, 20, "The Average Ambient Air Temperature is: ", temperature, 60, palette.temperature}};
  write_labelled(console, style, temperature_line);
  write_texts(console, style, degrees_fahrenheit);
}

// ask_key goes on refusing keys until one of yes_no_keys arrives, so false means that no was
// pressed, not that an answer was missing.
bool read_answer(Console& console, Style style) {
  return is_yes(ask_key(console, style, style == Style::colour ? colour_question : plain_question));
}

}  // namespace

bool show_summary(Console& console, const SharedRecord& record, const RunClock& clock, bool showing_defaults,
                  MeasuredInUse in_use) {
  // Taken once and passed down, so the page and the question use the same variant. A monitor_flag
  // of "GOOD" gives colour, an empty one monochrome.
  const Style style = style_of(record);
  draw_summary(console, record, clock, showing_defaults, in_use, style);
  return read_answer(console, style);
}

}  // namespace zq::meteo
