#include "projection/result_screens.h"

#include <algorithm>
#include <array>
#include <stdexcept>

#include "dialogue/date_time_header.h"
#include "dialogue/placed_text.h"
#include "dialogue/style.h"
#include "projection/concentrations.h"
#include "projection/source_screens.h"
#include "record/flags.h"
#include "screen/console.h"
#include "screen/palette.h"
#include "text/format.h"

namespace zq::projection {

namespace {

constexpr ResultTitle result_titles[] = {
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::field_data,
     .text = "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING FIELD DATA",
     .plain_column = 9,
     .colour_column = 9},
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::default_values,
     .text = "  OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES",
     .plain_column = 6,
     .colour_column = 6},
    {.height = ReleaseLevel::elevated,
     .variant = TitleVariant::plain,
     .text = "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE",
     .plain_column = 21,
     .colour_column = 19},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::field_data,
     .text = "OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING FIELD DATA",
     .plain_column = 10,
     .colour_column = 10},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::default_values,
     .text = "  OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES",
     .plain_column = 6,
     .colour_column = 6},
    {.height = ReleaseLevel::ground,
     .variant = TitleVariant::plain,
     .text = "OFFSITE DOSE PROJECTION FOR GROUND RELEASE",
     .plain_column = 20,
     .colour_column = 21},
};

// The fixed parts of the result table above the five distances: the outer heads and the rules first,
// then (after the chemical's "Conc." head at row 5, column 14) the heads of the two middle columns,
// which a long typed abbreviation runs under.
constexpr PlacedText result_table_headings[] = {
    {5, 3, "Downwind"},    {5, 38, "│          Pertinent Data"},
    {6, 3, "Distance"},    {6, 38, "│     And Medical Information"},
    {7, 3, "────────"},    {7, 14, "──────────"},
    {7, 26, "──────────"}, {7, 38, "└───────────────────────────────────────┐"},
};
constexpr PlacedText result_column_heads[] = {
    {6, 14, "  in ppm  "},
    {5, 26, "Protective"},
    {6, 26, "  Action  "},
};
constexpr PlacedText result_table_bottom{
    17, 1, "└─────────────────────────────────────────────────────────────────────────────┘"};

constexpr int distance_label_column = 2;
constexpr int panel_column = 38;
constexpr int concentration_column = 14;
constexpr int action_column = 26;
constexpr std::string_view concentration_format = "##.##^^^^";

// Rows 18 to 21 each hold a label and its value at column 8 and a label and its value at column 40.
constexpr int data_first_row = 18;
constexpr int left_label_column = 8;
constexpr int right_label_column = 40;

// Where each value of the data lines stands; in plain style right after its label.
struct DataColumns {
  int wind_from, wind_to, sector, wind_speed, duration, rate, stability, temperature;
};
constexpr DataColumns plain_data_columns{.wind_from = 31,
                                         .wind_to = 31,
                                         .sector = 32,
                                         .wind_speed = 31,
                                         .duration = 64,
                                         .rate = 64,
                                         .stability = 58,
                                         .temperature = 64};
constexpr DataColumns colour_data_columns{.wind_from = 32,
                                          .wind_to = 32,
                                          .sector = 33,
                                          .wind_speed = 32,
                                          .duration = 65,
                                          .rate = 64,
                                          .stability = 58,
                                          .temperature = 64};

struct DataItem {
  int label_column;
  std::string label;
  int value_column;
  std::string value;
};

}  // namespace

TitleVariant title_variant(const SharedRecord& record) {
  if (back_calculated(record)) return TitleVariant::field_data;
  if (default_source(record)) return TitleVariant::default_values;
  return TitleVariant::plain;
}

const ResultTitle& result_title(ReleaseLevel height, TitleVariant variant) {
  const auto* title = std::ranges::find_if(
      result_titles, [&](const ResultTitle& t) { return t.height == height && t.variant == variant; });
  if (title == std::end(result_titles)) throw std::invalid_argument("no result title for this release");
  return *title;
}

std::string title_underline(std::string_view title) {
  const std::size_t blanks = std::min(title.find_first_not_of(' '), title.size());
  return std::string(blanks, ' ') + std::string(title.size() - blanks, '-');
}

namespace {

void write_result_header(Console& console, const RunClock& clock, Style style) {
  constexpr DateTimeHeader colour_stamp{.row = 1,
                                        .date_label_column = 1,
                                        .date_label = " Date: ",
                                        .date_column = 8,
                                        .time_label_column = 65,
                                        .time_label = "Time: ",
                                        .time_column = 72,
                                        .label_colour = palette.text,
                                        .value_colour = palette.clock};
  constexpr DateTimeHeader plain_stamp{.row = 1,
                                       .date_label_column = 1,
                                       .date_label = "Date: ",
                                       .date_column = 8,
                                       .time_label_column = 65,
                                       .time_label = "Time: ",
                                       .time_column = 72};
  write_date_and_time(console, style, clock, style == Style::colour ? colour_stamp : plain_stamp);
}

void write_result_title(Console& console, const SharedRecord& record, Style style, ReleaseLevel height) {
  const ResultTitle& title = result_title(height, title_variant(record));
  const int column = style == Style::colour ? title.colour_column : title.plain_column;
  write_text(console, style, PlacedText{3, column, title.text, palette.title});
  set_colour(console, style, palette.text);
  console.write_at(4, column, title_underline(title.text));
}

void write_result_table(Console& console, const SharedRecord& record, Style style) {
  set_colour(console, style, palette.text);
  write_texts(console, result_table_headings);
  console.write_at(5, concentration_column, record.chemical_abbrev + " Conc.");
  write_texts(console, result_column_heads);
  const Concentrations& concentrations = record.conc;
  for (std::size_t d = 0; d < concentrations.size(); ++d) {
    console.write_at(distance_rows[d], distance_label_column, distance_labels[d]);
  }
  // From the first concentration on, the rest of the table is in the results' colour in colour style.
  for (std::size_t d = 0; d < concentrations.size(); ++d) {
    const int row = distance_rows[d];
    set_colour(console, style, palette.results);
    console.write_at(row, concentration_column, format_using(concentration_format, concentrations[d]));
    const ProtectiveAction action =
        protective_action(concentrations[d], record.idlh_ppm, record.release_duration_h);
    console.write_at(row, action_column, action_text(action));
  }
  const std::string& abbrev = record.chemical_abbrev;
  const std::string panel[] = {
      "│ IDLH for " + abbrev + " is" + number_item(record.idlh_ppm) + "ppm in 30 minutes.",
      "│ Its STEL is " + number_item(record.stel_ppm) + " ppm for 15 minutes.",
      "│ Its TLV-TWA is " + number_item(record.tlv_twa_ppm) + " ppm for 8 hours.",
      "│         -----------------------",
      "│ If individual gets exposed to " + abbrev + ":",
      "│              -----------",
      "│ " + record.first_aid_1,
      "│ " + record.first_aid_2,
      "│ " + record.first_aid_3,
  };
  int row = distance_rows[0];
  for (const std::string& line : panel) console.write_at(row++, panel_column, line);
  set_colour(console, style, palette.text);
  write_text(console, result_table_bottom);
}

void write_data_lines(Console& console, const SharedRecord& record, Style style, ReleaseLevel height) {
  const bool coloured = style == Style::colour;
  const DataColumns& at = coloured ? colour_data_columns : plain_data_columns;
  const auto level = dispersion::level_fields(record, height);
  std::string_view temperature_tail = "F):     ";
  if (coloured) temperature_tail = height == ReleaseLevel::elevated ? "F):  " : "F): ";
  // Row by row, each label before its value: the label at column 40 is written after the value at
  // the left, so a long value there cannot cover it.
  const DataItem rows[][2] = {
      {{left_label_column, "Wind Direction (From): ", at.wind_from, number_item(level.wind_from)},
       {right_label_column, "Release Duration (hrs): ", at.duration,
        format_using("##.##", record.release_duration_h)}},
      {{left_label_column, "Wind Direction (To):   ", at.wind_to, number_item(level.wind_to)},
       {right_label_column, "Release Rate (gm/sec): ", at.rate,
        format_using(concentration_format, record.release_rate_gps)}},
      {{left_label_column, "Affected Sector:        ", at.sector, level.sector},
       {right_label_column, "Stability Class:  ", at.stability, level.stability}},
      {{left_label_column, "Wind Speed (mph):      ", at.wind_speed, number_item(level.wind_speed_mph)},
       {right_label_column, "Ambient Temp. (°" + std::string(temperature_tail), at.temperature,
        number_item(record.ambient_temp_f)}},
  };
  int row = data_first_row;
  for (const auto& items : rows) {
    for (const DataItem& item : items) {
      set_colour(console, style, palette.text);
      console.write_at(row, item.label_column, item.label);
      set_colour(console, style, palette.value);
      console.write_at(row, item.value_column, item.value);
    }
    ++row;
  }
}

}  // namespace

void draw_result_screen(Console& console, const SharedRecord& record, const RunClock& clock, Style style,
                        ReleaseLevel height) {
  console.clear_screen();
  write_result_header(console, clock, style);
  write_result_title(console, record, style, height);
  write_result_table(console, record, style);
  write_data_lines(console, record, style, height);
  write_text(console, style,
             PlacedText{result_continue_row, result_continue_column, press_any_key, palette.prompt});
  set_colour(console, style, palette.text);
}

}  // namespace zq::projection
