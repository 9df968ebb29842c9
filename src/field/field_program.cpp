#include "field/field_program.h"

#include "dialogue/box.h"
#include "field/back_calculation.h"
#include "field/field_table.h"
#include "field/logged_source.h"
#include "record/flags.h"
#include "text/format.h"
#include "text/text.h"

namespace zq::field {

namespace {

constexpr float largest_reading_ppm = 1e20f;

// Both hand-back targets are ZQPROJ: the rule list ignores the target.

bool reading_acceptable(float ppm) { return ppm > 0 && ppm < largest_reading_ppm; }

}  // namespace

void FieldProgram::run() {
  // ZQFIELD has no help key: F1 is taken and does nothing.
  console.trap_key(key_f1, [] {});
  if (record.source_method == source_method::elevated || record.source_method == source_method::ground) {
    // A recalculation with new meteorology: the release type and the source are known.
    record.recalc_start = recalc::recomputed;
    recompute();
    hand_back();
  }
  load_field_table(record);
  const FieldSample sample = method_menu() == Method::air_sample ? air_sample() : tube_survey();
  record.release_duration_h = ask_duration(console, field_duration_question);
  show_result(sample);
  recompute();
  console.show_now();  // the log's disk may be slow: the result is seen first
  context.assessments.append(record, context.clock, shown_back_calculation(record, sample));
  hand_back();
}

void FieldProgram::recompute() {
  // A zero wind speed or molecular weight ends the program through the restart screen.
  errors.guard([&] { recompute_concentrations(record); });
}

void FieldProgram::hand_back() { hand_over(ProgramId::projection); }

Method FieldProgram::method_menu() {
  clear_back_calculation_marks(record);
  clear_and_frame(console);
  write_texts(console, method_menu_texts);
  return ask_key(console, method_menu_question) == '1' ? Method::air_sample : Method::detector_tube;
}

FieldSample FieldProgram::air_sample() {
  FieldSample sample{Method::air_sample, 0, 0, 0};
  sample.reading_ppm = read_reading(air_sample_reading);
  record.air_sample_mark = flag::air_sample_used;
  sample.distance_miles = read_distance(air_sample_distance);
  sample.band = *distance_band(sample.distance_miles);
  return sample;
}

FieldSample FieldProgram::tube_survey() {
  FieldSample sample{Method::detector_tube, 0, 0, 0};
  sample.distance_miles = read_distance(tube_distance);
  sample.band = *distance_band(sample.distance_miles);
  sample.reading_ppm = read_reading(tube_reading);
  record.draeger_mark = flag::detector_tube_used;
  return sample;
}

float FieldProgram::read_reading(const NumberQuestion& question) {
  clear_and_frame(console);
  return ask_number(console, question, reading_acceptable);
}

float FieldProgram::read_distance(const NumberQuestion& question) {
  clear_and_frame(console);
  return ask_number(console, question, [](float miles) { return distance_band(miles).has_value(); });
}

void FieldProgram::show_result(const FieldSample& sample) {
  const ResultLayout& layout = sample.method == Method::air_sample ? air_sample_result : tube_result;
  // The 3 m level's class and wind speed are used whatever release type is typed afterwards.
  errors.guard([&] {
    record.release_rate_gps = back_calculated_release_rate(
        record, sample.band, sample_concentration_gm3(sample.reading_ppm, record.molecular_weight));
  });
  console.clear_screen();
  write_date_and_time(console, Style::plain, context.clock, layout.date_and_time);
  write_text(console, layout.heading);
  write_text(console, layout.rule);
  write_texts(console, layout.labels);
  const std::string values[] = {format_using("##.##", record.release_duration_h),
                                number_text(sample.distance_miles), number_text(sample.reading_ppm),
                                format_using("###.##^^^^  ", record.release_rate_gps)};
  for (int i = 0; i < 4; ++i) {
    const int row = layout.labels[i].row;
    console.write_at(row, result_value_column, values[i]);
    console.write_at(row, result_unit_column, result_units[i]);
  }
  write_texts(console, release_type_texts);
  read_release_type();
  write_text(console, layout.continue_prompt);
  console.wait_any_key();
  if (printer_absent(record)) return;
  const PlacedText& prompt = layout.continue_prompt;
  console.write_blank(prompt.row, prompt.column, static_cast<int>(prompt.text.size()));
  print_copy_of_screen();
}

void FieldProgram::read_release_type() {
  const PlacedText& prompt = release_type_prompt;
  const int answer_column = prompt.column + static_cast<int>(prompt.text.size()) + 2;
  for (;;) {
    console.move_to(prompt.row, prompt.column);
    const std::string typed{trim_blanks(console.read_line(prompt.text, true))};
    if (typed == source_method::elevated || typed == source_method::ground) {
      record.source_method = typed;
      return;
    }
    refuse(console, release_type_refusal);
    // As the number questions do, the refused answer goes before it is asked again.
    console.write_blank(prompt.row, answer_column, screen_columns - answer_column + 1);
  }
}

}  // namespace zq::field
