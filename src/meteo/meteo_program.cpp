#include "meteo/meteo_program.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>

#include "dialogue/box.h"
#include "dialogue/questions.h"
#include "dialogue/style.h"
#include "dispersion/concentration_tables.h"
#include "meteo/meteo_screens.h"
#include "meteo/wind.h"
#include "record/flags.h"
#include "screen/palette.h"

namespace zq::meteo {

namespace {

// ---- first assessment ---------------------------------------------------------

constexpr PlacedText intro[] = {
    {6, 7, "       THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT."},
    {8, 7, "IF YOU WANT TO REVIEW THE METEOROLOGICAL SECTION OF THE HELP ROUTINE,"},
    {10, 6, "PRESS FUNCTION KEY `F1'.  OTHERWISE, PRESS THE SPACE BAR TO CONTINUE."},
};

// The default meteorology of a first assessment.
constexpr float default_wind_direction = 22.5f;  // both levels, used as the to-direction
constexpr float default_wind_speed_3m_mph = 2.0f;
constexpr float default_wind_speed_20m_mph = 4.0f;
// Passed to set_stability_by_title as a class number; with the default for the ground level below,
// 2 stands for C and 3 for D.
constexpr int default_class_elevated = 2;  // C
constexpr int default_class_ground = 3;    // D
constexpr float default_ambient_temp_f = 62.0f;

// ---- recalculation menu -------------------------------------------------------

// The heading stands out, the rest is in the normal text colour.
constexpr PlacedText recalculation_menu_texts[] = {
    {4, 15, "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.", palette.emphasis},
    {5, 15, "------------------------------------------------------", palette.text},
    {8, 12, "1.  Update all parameters before recalculating."},
    {10, 12, "2.  Update the meteorological parameters only and use"},
    {11, 12, "    the same source strength data to perform recalculations."},
    {13, 12, "3.  Using the same meteorology to perform recalculations"},
    {14, 12, "    based on SAR design basis accident default values."},
    {16, 12, "4.  Using the same meteorology to perform recalculations"},
    {17, 12, "    based on an elevated, ground or field sample source"},
    {18, 12, "    strength method."},
};

// The accepted keys and the rows of start_points belong together: recalculation_menu looks the key
// up there and expects to find it.
constexpr KeyQuestion start_point_choice{
    .prompt = {20, 10, "                          CHOICE ?"},
    .accepted = "1234",
    .refusal = {
        .row = 22, .column = 27, .message = incorrect_input_text, .pause_count = 1899, .blank_length = 27}};

// Where a recalculation begins again; the projection reads recalc_start.
struct StartPoint {
  Key key;
  std::string_view recalc_start;
  // False leaves the record's flag as it was; it does not set the opposite value. The same holds
  // for the source method below.
  bool no_field_data;       // field_data_flag flag::no
  bool asks_source_method;  // source_method::ask: the projection begins at its method menu
  bool through_summary;     // else straight on to the projection
};

// Choice 2 changes nothing but recalc_start and goes on to the summary. Choice 3 also clears the
// field data and skips the summary, so the weather stays as it is. Choice 4 does the same and has
// the projection ask for the source method.
constexpr StartPoint start_points[] = {
    {'1', recalc::all_parameters, true, true, true},
    {'2', recalc::meteorology_only, false, false, true},
    {'3', recalc::design_basis, true, false, false},
    {'4', recalc::source_method, true, true, false},
};

// ---- correction menu ----------------------------------------------------------

constexpr PlacedText correction_heading[] = {
    {4, 12, " Enter the number corresponding to the data to be corrected."},
    {5, 12, " -----------------------------------------------------------"},
};

// At most one kind of measurement is in use. Entering a temperature difference puts the wind
// deviations out of use and the other way round, and choosing the class by title puts both out of
// use.
constexpr MeasuredInUse by_delta_t{true, false};
constexpr MeasuredInUse by_sigma_theta{false, true};
constexpr MeasuredInUse by_title{false, false};

// Item i of the menu is chosen by the digit i.
struct CorrectionItem {
  PlacedText text;
  std::optional<MeasuredInUse> in_use;  // the measurements shown from now on; none: as they were
  // A plain function pointer, so the lambdas in the table must not capture anything; the release
  // level is written into each of them instead.
  void (*enter)(Console&, SharedRecord&);
};

// The position in the array is the digit that selects the item, so the order must follow the
// numbers in the texts, and the array needs an entry for each accepted digit.
constexpr CorrectionItem correction_items[] = {
    {{7, 10, "0.  Temp. Diff. at 20M - 3M"},
     by_delta_t,
     [](Console& c, SharedRecord& r) { enter_delta_t(c, r, ReleaseLevel::elevated); }},
    {{7, 44, "1.  Temp. Diff. at 10M - 3M"},
     by_delta_t,
     [](Console& c, SharedRecord& r) { enter_delta_t(c, r, ReleaseLevel::ground); }},
    {{10, 10, "2.  Wind Speed at 20M"},
     std::nullopt,
     [](Console& c, SharedRecord& r) { enter_wind_speed(c, r, ReleaseLevel::elevated); }},
    {{10, 44, "3.  Wind Speed at 3M"},
     std::nullopt,
     [](Console& c, SharedRecord& r) { enter_wind_speed(c, r, ReleaseLevel::ground); }},
    {{13, 10, "4.  Wind Direction at 20M"},
     std::nullopt,
     [](Console& c, SharedRecord& r) { enter_wind_direction(c, r, ReleaseLevel::elevated); }},
    {{13, 44, "5.  Wind Direction at 3M"},
     std::nullopt,
     [](Console& c, SharedRecord& r) { enter_wind_direction(c, r, ReleaseLevel::ground); }},
    {{16, 10, "6.  Wind Deviation at 20M"},
     by_sigma_theta,
     [](Console& c, SharedRecord& r) { enter_sigma_theta(c, r, ReleaseLevel::elevated); }},
    {{16, 44, "7.  Wind Deviation at 3M"},
     by_sigma_theta,
     [](Console& c, SharedRecord& r) { enter_sigma_theta(c, r, ReleaseLevel::ground); }},
    {{19, 10, "8.  Average Ambient Temperature"}, std::nullopt, enter_ambient_temperature},
    {{19, 44, "9.  Wind Stability by Title"}, by_title, select_titles},
};

// The two-line message sits on the free rows between items "2"/"3" and "4"/"5".
constexpr KeyQuestion correction_choice{.prompt = {21, 40, "CHOICE ?"},
                                        .accepted = "0123456789",
                                        .refusal = {.row = 11,
                                                    .column = 13,
                                                    .message = "INCORRECT INPUT,",
                                                    .pause_count = 1600,
                                                    .blank_length = 17,
                                                    .colour = keep_colour,
                                                    .second_line = {12, 16, "TRY AGAIN", 10}}};

}  // namespace

// The help key is installed before the first screen, so it works from the introduction on. Both
// branches prepare the record for the summary, except where the recalculation menu has already
// handed over to the projection.
void MeteoProgram::run() {
  install_help_key();
  if (is_first_assessment(record)) {
    first_assessment();
  } else {
    recalculation_menu();
  }
  meteorology_summary();
}

void MeteoProgram::first_assessment() {
  // Coming back from help skips just the introduction; the tables and the defaults below are still
  // set again.
  if (!returned_from_help(record)) show_framed_page(console, intro);
  dispersion::load_tables(record);
  // Noted for the first summary alone, which is told that it shows defaults.
  showing_defaults_ = true;
  set_default_meteorology();
}

void MeteoProgram::set_default_meteorology() {
  record.wind_to_20m = record.wind_to_3m = default_wind_direction;
  record.wind_from_20m = record.wind_to_20m;
  record.wind_from_3m = record.wind_to_3m;
  set_wind_speed(record, ReleaseLevel::ground, default_wind_speed_3m_mph);
  set_wind_speed(record, ReleaseLevel::elevated, default_wind_speed_20m_mph);
  set_stability_by_title(record, ReleaseLevel::elevated, default_class_elevated);
  set_stability_by_title(record, ReleaseLevel::ground, default_class_ground);
  set_ambient_temperature(record, default_ambient_temp_f);
  // Comes after the wind directions, as the sectors are worked out from the record; 22.5 degrees
  // gives NNE.
  compute_sectors(record);
}

void MeteoProgram::recalculation_menu() {
  clear_and_frame(console);
  write_texts(console, style_of(record), recalculation_menu_texts);
  showing_defaults_ = false;
  const Key key = ask_key(console, start_point_choice);
  // The result is dereferenced without a test for the end, so a key added to start_point_choice
  // needs a row in the table as well.
  const StartPoint& point = *std::ranges::find(start_points, key, &StartPoint::key);
  record.recalc_start = point.recalc_start;
  if (point.no_field_data) record.field_data_flag = flag::no;
  if (point.asks_source_method) record.source_method = source_method::ask;
  // Choices 1 and 2 return to run(), which shows the summary. For 3 and 4 the call below must not
  // come back, or the summary would follow all the same.
  if (point.through_summary) return;
  hand_over(ProgramId::projection);
}

// Shows the summary again after each correction until it is accepted. There is no other way out of
// the loop: it ends when confirm_meteorology hands over.
void MeteoProgram::meteorology_summary() {
  for (;;) {
    // The exchange passes the defaults mark to the first summary and clears it at once, so a
    // summary shown after a correction no longer gets it.
    if (show_summary(console, record, context.clock, std::exchange(showing_defaults_, false), in_use_)) {
      confirm_meteorology();
    }
    correction_menu();
  }
}

void MeteoProgram::confirm_meteorology() {
  print_report();
  // Written before the hand-over, since nothing after that call is carried out.
  record.help_return_flag = flag::not_back_from_help;
  hand_over(ProgramId::projection);
}

void MeteoProgram::correction_menu() {
  console.clear_screen();
  draw_box(console, tall_frame);
  write_texts(console, correction_heading);
  for (const CorrectionItem& item : correction_items) write_text(console, item.text);
  // Turns the digit into an index: '7' - '0' is 7, the wind deviation at 3 m. This needs ask_key
  // to return one of the accepted digits.
  const CorrectionItem& item = correction_items[ask_key(console, correction_choice) - '0'];
  // Items without a value leave the choice alone: after a temperature difference by item 0,
  // correcting the wind speed by item 2 still shows the differences. It is set before the entry
  // starts, so the next summary already uses it.
  if (item.in_use) in_use_ = *item.in_use;
  item.enter(console, record);
}

void MeteoProgram::print_report() {
  if (printer_absent(record)) return;
  // Uses the same in_use_ as the summary just accepted, so paper and screen show the same
  // measurements.
  for (const PrintLine& line : meteorological_report(record, context.clock, in_use_)) print_line(line);
}

}  // namespace zq::meteo
