#include "field/field_program.h"

#include "field/assessment.h"
#include "field/back_calculation.h"
#include "field/field_table.h"
#include "frame/flags.h"
#include "frame/format.h"

namespace zq::field {

namespace {

constexpr float largest_reading_ppm = 1e20f;
constexpr float unknown_duration_h = 0.5f;
constexpr float longest_duration_h = 5.0f;

// Both hand-back targets are ZQPROJ: the rule list ignores the target.
constexpr int16_t projection_target = 1;

bool reading_acceptable(float ppm) { return ppm > 0 && ppm < largest_reading_ppm; }

std::string_view trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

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
  duration_question();
  show_result(sample);
  recompute();
  context.assessments.append(record, context.clock, shown_back_calculation(record, sample));
  hand_back();
}

void FieldProgram::recompute() {
  // A zero wind speed or molecular weight ends the program through the restart screen.
  errors.guard([&] { recompute_concentrations(record); });
}

void FieldProgram::hand_back() {
  handover_target = projection_target;
  hand_over(handover_target);
}

Method FieldProgram::method_menu() {
  clear_back_calculation_marks(record);
  console.clear_and_frame();
  write_texts(console, method_menu_texts);
  return ask_key(method_menu_prompt, "12", method_menu_refusal) == '1' ? Method::air_sample
                                                                       : Method::detector_tube;
}

FieldSample FieldProgram::air_sample() {
  FieldSample sample{Method::air_sample, 0, 0, 0};
  sample.reading_ppm = read_reading(air_sample_question, air_sample_reading, air_sample_reading_refusal);
  record.air_sample_mark = flag::air_sample_used;
  console.clear_and_frame();
  write_texts(console, air_sample_distance_texts);
  sample.distance_miles = read_distance(air_sample_distance);
  sample.band = *distance_band(sample.distance_miles);
  return sample;
}

FieldSample FieldProgram::tube_survey() {
  FieldSample sample{Method::detector_tube, 0, 0, 0};
  console.clear_and_frame();
  write_texts(console, tube_distance_texts);
  sample.distance_miles = read_distance(tube_distance);
  sample.band = *distance_band(sample.distance_miles);
  sample.reading_ppm = read_reading(tube_question, tube_reading, tube_reading_refusal);
  record.draeger_mark = flag::detector_tube_used;
  return sample;
}

float FieldProgram::read_reading(const PlacedText& question, const NumberEntry& entry,
                                 const Refusal& refusal) {
  console.clear_and_frame();
  write_texts(console, std::span{&question, 1});
  for (;;) {
    const float ppm = read_number(entry);
    if (reading_acceptable(ppm)) return ppm;
    refuse(console, refusal);
  }
}

float FieldProgram::read_distance(const NumberEntry& entry) {
  for (;;) {
    const float miles = read_number(entry);
    if (distance_band(miles)) return miles;
    refuse(console, distance_refusal);
  }
}

void FieldProgram::show_result(const FieldSample& sample) {
  const ResultLayout& layout = sample.method == Method::air_sample ? air_sample_result : tube_result;
  // The 3 m level's class and wind speed are used whatever release type is typed afterwards.
  errors.guard([&] {
    record.release_rate_gps = back_calculated_release_rate(
        record, sample.band, sample_concentration_gm3(sample.reading_ppm, record.molecular_weight));
  });
  console.clear_screen();
  const PlacedText& date = layout.date_label;
  console.write_at(date.row, date.column, date.text);
  console.write_at(date.row, date.column + 7, context.clock.date_text());
  console.write_at(layout.time_row, 65, "Time: ");
  console.write_at(layout.time_row, 72, context.clock.time_text().substr(0, 5));
  write_texts(console, std::span{&layout.heading, 1});
  write_texts(console, std::span{&layout.rule, 1});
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
  const PlacedText& prompt = layout.continue_prompt;
  write_texts(console, std::span{&prompt, 1});
  console.wait_any_key();
  if (!printer_absent(record)) print_result(layout);
}

void FieldProgram::read_release_type() {
  for (;;) {
    console.move_to(release_type_entry.row, release_type_entry.column);
    const std::string typed{trimmed(console.read_line(release_type_entry.prompt, true))};
    if (typed == source_method::elevated || typed == source_method::ground) {
      record.source_method = typed;
      return;
    }
    refuse(console, release_type_refusal);
  }
}

void FieldProgram::print_result(const ResultLayout& layout) {
  const PlacedText& prompt = layout.continue_prompt;
  console.write_blank(prompt.row, prompt.column, static_cast<int>(prompt.text.size()));
  print_screen();
  print_line(PrintLine().form_feed());
}

void FieldProgram::duration_question() {
  console.clear_and_frame();
  console.write_at(10, 23, "Is the duration of the release known?");
  const Key key = ask_key({12, 24, "              Y/N ?"}, "YyNn", {19, 26, incorrect_input_text, 19999, 28});
  record.release_duration_h = (key == 'Y' || key == 'y') ? read_duration() : unknown_duration_h;
}

float FieldProgram::read_duration() {
  for (;;) {
    console.write_at(16, 27, "HOURS:");
    console.write_at(16, 41, "MINUTES:");
    console.move_to(16, 35);
    const float hours = console.read_single(" ");
    console.move_to(16, 51);
    const float minutes = console.read_single(" ");
    const float duration_h = static_cast<float>(hours + minutes / 60.0);
    if (duration_h >= 0 && duration_h <= longest_duration_h) return duration_h;
    refuse(console, {19, 26, value_refused, 19999, 38});
  }
}

Key FieldProgram::ask_key(const PlacedText& prompt, std::string_view accepted, const Refusal& refusal) {
  for (;;) {
    write_texts(console, std::span{&prompt, 1});
    const Key key = console.read_key();
    if (key < function_key_base && accepted.find(static_cast<char>(key)) != std::string_view::npos)
      return key;
    refuse(console, refusal);
  }
}

float FieldProgram::read_number(const NumberEntry& entry) {
  console.move_to(entry.row, entry.column);
  return console.read_single(entry.prompt, true);
}

}  // namespace zq::field
