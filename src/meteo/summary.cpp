#include "meteo/summary.h"

#include <array>
#include <span>
#include <string>
#include <string_view>

#include "dialogue/date_time_header.h"
#include "dialogue/questions.h"
#include "dispersion/release_level.h"
#include "record/flags.h"
#include "screen/colours.h"
#include "text/format.h"

namespace zq::meteo {

namespace {

// ---- the summary screen -----------------------------------------------------

constexpr int label_colour = pc::brown;  // the program's normal text colour: every line returns to it
constexpr int stamp_colour = pc::cyan;
constexpr int heading_colour = pc::yellow;
constexpr int ground_colour = pc::red;
constexpr int elevated_colour = pc::magenta;
constexpr int temperature_colour = pc::light_blue;
constexpr int message_colour = pc::grey;

constexpr DateTimeHeader colour_stamp{3, 1, " Date: ", 8, 65, "Time: ", 72, label_colour, stamp_colour};
constexpr DateTimeHeader plain_stamp{3, 1, "Date: ", 7, 65, "Time: ", 72};

// Texts of both variants; the monochrome one writes them without their colours.
constexpr PlacedText heading[] = {
    {4, 29, "METEOROLOGICAL INPUT DATA", heading_colour},
    {5, 29, "-------------------------", label_colour},
};
constexpr PlacedText default_values_banner[] = {{6, 31, "** DEFAULT VALUES **", heading_colour}};
constexpr PlacedText column_titles[] = {
    {7, 8, "GROUND RELEASE DATA", ground_colour},
    {7, 52, "ELEVATED RELEASE DATA", elevated_colour},
    {8, 1, "┌──────────────────────────────────────────────────────────────────────────────┐", label_colour},
};
constexpr PlacedText delta_t_not_in_use[] = {{13, 35, "N/A", ground_colour},
                                             {13, 76, "N/A", elevated_colour}};
constexpr PlacedText sigma_theta_not_in_use[] = {{19, 35, "N/A", ground_colour},
                                                 {19, 76, "N/A", elevated_colour}};
constexpr PlacedText column_rules[] = {
    {10, 40, "│", label_colour},
    {12, 40, "│", label_colour},
    {14, 40, "│", label_colour},
    {16, 40, "│", label_colour},
    {18, 40, "│", label_colour},
    {20, 1, "└──────────────────────────────────────────────────────────────────────────────┘", label_colour},
};
constexpr PlacedText degrees_fahrenheit[] = {{21, 66, "°", label_colour}, {21, 67, "F", label_colour}};
constexpr Refusal refused_answer{.row = 22,
                                 .column = 30,
                                 .message = incorrect_input_text,
                                 .pause_count = 1752,
                                 .blank_length = 27,
                                 .colour = message_colour};
constexpr KeyQuestion colour_question{
    .prompt = {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N)", heading_colour},
    .accepted = yes_no_keys,
    .refusal = refused_answer,
    .answer_colour = label_colour};
constexpr KeyQuestion plain_question{.prompt = {23, 22, "  IS THE DATA LISTED ABOVE CORRECT? (Y/N) "},
                                     .accepted = yes_no_keys,
                                     .refusal = refused_answer};

constexpr int right_after_label = 0;

// A label and its value on one row; the value goes to its own column, or right after the label.
struct LabelledValue {
  int row;
  int column;
  std::string_view label;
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
      {9, 2, " Wind Direction at 3 M:   ", g.wind_from, 34, ground_colour},
      {9, 40, "│ Wind Direction at 20 M:  ", e.wind_from, 75, elevated_colour},
      {11, 2, " Wind Speed at 3 M level:       ", g.wind_speed, 34, ground_colour},
      {11, 40, "│ Wind Speed at 20 M level:      ", e.wind_speed, 75, elevated_colour},
      {13, 2, " Delta T at 10 M - 3 M is:    ", g.delta_t, 34, ground_colour},
      {13, 40, "│ Delta T at 20 M - 3 M is:    ", e.delta_t, 75, elevated_colour},
      {15, 2, " Stability Class:  ", g.stability, 19, ground_colour},
      {15, 40, "│ Stability Class: ", e.stability, 60, elevated_colour},
      {17, 2, " The affected sector is:           ", g.sector, 35, ground_colour},
      {17, 40, "│ The affected sector is:           ", e.sector, 76, elevated_colour},
      {19, 2, " Standard Deviation at 3 M: ", g.sigma_theta, 34, ground_colour},
      {19, 40, "│ Standard Deviation at 20 M: ", e.sigma_theta, 75, elevated_colour},
  }};
}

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
    set_colour(console, style, label_colour);
    console.write_at(item.row, item.column, item.label);
    if (item.value_column != right_after_label) console.move_to(item.row, item.value_column);
    set_colour(console, style, item.value_colour);
    console.write_on(item.value);
  }
  set_colour(console, style, label_colour);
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
      {21, 20, "The Average Ambient Air Temperature is: ", temperature, 60, temperature_colour}};
  write_labelled(console, style, temperature_line);
  write_texts(console, style, degrees_fahrenheit);
}

bool read_answer(Console& console, Style style) {
  return is_yes(ask_key(console, style, style == Style::colour ? colour_question : plain_question));
}

// ---- the printed report -----------------------------------------------------

// Ribbon colours: magenta for the ground-level release, orange for the elevated one.
using ribbon::black;
using ribbon::cyan;
using ribbon::magenta;
using ribbon::orange;

// A line of the two measurements behind the stability classes: the values when in use, else
// "N/A" one column further on.
PrintLine measurement_line(std::string_view ground_label, float ground, std::string_view elevated_label,
                           float elevated, bool in_use) {
  PrintLine line;
  line.tab(3).colour(black).text(ground_label);
  if (in_use) {
    line.tab(31).colour(magenta).text(number_item(ground));
  } else {
    line.tab(32).colour(magenta).text("N/A");
  }
  line.tab(40).colour(black).text(elevated_label);
  if (in_use) {
    line.tab(69).colour(orange).text(number_item(elevated));
  } else {
    line.tab(70).colour(orange).text("N/A");
  }
  return line;
}

}  // namespace

bool show_summary(Console& console, const SharedRecord& record, const RunClock& clock, bool showing_defaults,
                  MeasuredInUse in_use) {
  const Style style = style_of(record);
  draw_summary(console, record, clock, showing_defaults, in_use, style);
  return read_answer(console, style);
}

std::vector<PrintLine> meteorological_report(const SharedRecord& r, const RunClock& clock,
                                             MeasuredInUse in_use) {
  std::vector<PrintLine> lines;
  auto line = [&]() -> PrintLine& { return lines.emplace_back(); };

  add_empty_lines(lines, 1);
  for (const PrintLine& stamp : printed_date_and_time(clock.date_text(), clock.time_text()))
    lines.push_back(stamp);
  add_empty_lines(lines, 4);
  line().tab(15).wide().colour(cyan).text("     EMERGENCY DIRECTOR");
  add_empty_lines(lines, 2);
  line().tab(15).wide().text("METEOROLOGICAL INFORMATION");
  line().tab(15).wide().colour(black).text("--------------------------");
  add_empty_lines(lines, 3);
  line()
      .tab(8)
      .colour(magenta)
      .text("GROUND RELEASE DATA")
      .tab(45)
      .colour(orange)
      .text("ELEVATED RELEASE DATA");
  line().tab(8).colour(black).text("-------------------").tab(45).text("---------------------");
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(33)
      .colour(magenta)
      .text(number_item(r.wind_from_3m))
      .tab(42)
      .colour(black)
      .text("Wind direction (")
      .degree()
      .text(") is: ")
      .tab(74)
      .colour(orange)
      .text(number_item(r.wind_from_20m));
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("The affected sector is: ")
      .tab(32)
      .colour(magenta)
      .text(r.sector_ground)
      .tab(40)
      .colour(black)
      .text("The affected sector is:")
      .tab(70)
      .colour(orange)
      .text(r.sector_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("Wind speed in mph is: ")
      .tab(31)
      .colour(magenta)
      .text(number_item(r.wind_speed_3m))
      .tab(40)
      .colour(black)
      .text("Wind speed in mph is:")
      .tab(69)
      .colour(orange)
      .text(number_item(r.wind_speed_20m));
  add_empty_lines(lines, 2);
  lines.push_back(measurement_line("Delta T at 10M-3M is:   ", r.delta_t_10m,
                                   "Delta T at 20M-3M is:   ", r.delta_t_20m, in_use.delta_t));
  add_empty_lines(lines, 2);
  const std::string_view sigma_theta_20m_label =
      in_use.sigma_theta ? "Standard Deviation at 20M: " : "Standard Deviation at 20M:  ";
  lines.push_back(measurement_line("Standard Deviation at 3M:  ", r.sigma_theta_3m, sigma_theta_20m_label,
                                   r.sigma_theta_20m, in_use.sigma_theta));
  add_empty_lines(lines, 2);
  line().tab(3).colour(black).text("Wind conditions are: ").tab(39).text("Wind conditions are:  ");
  add_empty_lines(lines, 1);
  line().tab(16).colour(magenta).text(r.stability_ground).tab(54).colour(orange).text(r.stability_elevated);
  add_empty_lines(lines, 2);
  line()
      .tab(3)
      .colour(black)
      .text("The Average Ambient Air Temperature is: ")
      .tab(45)
      .colour(magenta)
      .text(number_item(r.ambient_temp_f))
      .text(" ")
      .colour(black)
      .degree()
      .text("F");
  add_empty_lines(lines, 2);
  line().colour(black).text(std::string(77, '-'));
  line().form_feed();
  return lines;
}

}  // namespace zq::meteo
