#pragma once
// The shared record: the one state that survives every hand-over between the
// seven programs. Every program reads and writes its fields directly by name.
// Texts are UTF-8 here; the screen and the printer turn them into code page 437.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace zq {

// Normalised-concentration table: first index the stability class A..G (0..6),
// second index the distance step 0..14.
using ConcentrationTable = std::array<std::array<float, 15>, 7>;
// Field-sampling back-calculation table: class by distance band.
using FieldTable = std::array<std::array<float, 8>, 7>;

struct SharedRecord {
  std::string caller_module;
  std::string monitor_flag;
  std::string printer_flag;
  std::string help_return_flag;
  std::string pass_flag;
  std::string recalc_start;
  float wind_from_20m = 0;
  float wind_from_3m = 0;
  float wind_speed_3m = 0;
  float wind_speed_20m = 0;
  float delta_t_20m = 0;
  float delta_t_10m = 0;
  std::string stability_ground;
  std::string stability_elevated;
  std::string sector_ground;
  std::string sector_elevated;
  float sigma_theta_3m = 0;
  float sigma_theta_20m = 0;
  float prev_conc_0_3mi = 0;
  float prev_conc_1mi = 0;
  float prev_conc_2mi = 0;
  float prev_conc_5mi = 0;
  float prev_conc_10mi = 0;
  float release_duration_h = 0;
  float wind_speed_20m_ms = 0;
  float wind_speed_3m_ms = 0;
  std::string disk_arrangement;
  std::optional<ConcentrationTable> table_a;
  std::optional<ConcentrationTable> table_b;
  std::optional<FieldTable> field_table;
  float wind_to_20m = 0;
  float wind_to_3m = 0;
  float conc_0_3mi = 0;
  float conc_1mi = 0;
  float conc_2mi = 0;
  float conc_5mi = 0;
  float conc_10mi = 0;
  std::string air_sample_mark;
  std::string draeger_mark;
  std::string source_method;
  std::string ground_mode_flag;
  std::string accident_id;
  std::string field_data_flag;
  std::string first_aid_1;
  std::string first_aid_2;
  std::string first_aid_3;
  float ambient_temp_f = 0;
  float boiling_temp_f = 0;
  float release_rate_lbs = 0;
  int16_t idlh_ppm = 0;
  std::string chemical_abbrev;
  std::string chemical_full_name;
  float molecular_weight = 0;
  int16_t stel_ppm = 0;
  int16_t tlv_twa_ppm = 0;
  float release_rate_gps = 0;
  std::string user_source_flag;
  std::string elevated_mode_flag;

  bool operator==(const SharedRecord&) const = default;
};

// conc_0_3mi..conc_10mi, nearest first.
inline std::array<float, 5> stored_concentrations(const SharedRecord& r) {
  return {r.conc_0_3mi, r.conc_1mi, r.conc_2mi, r.conc_5mi, r.conc_10mi};
}

// Longest text any field may hold, counted in characters as the screen holds
// them (one code page 437 character each, however long its UTF-8 form); longer
// texts are refused when a record is saved or read back.
inline constexpr std::size_t max_text_field_length = 80;

// Calls visit(name, field) for every field in the record's declared order.
// The state file uses it to write and read the record field by field.
template <class Record, class Visitor>
void visit_fields(Record& r, Visitor&& visit) {
  visit("caller_module", r.caller_module);
  visit("monitor_flag", r.monitor_flag);
  visit("printer_flag", r.printer_flag);
  visit("help_return_flag", r.help_return_flag);
  visit("pass_flag", r.pass_flag);
  visit("recalc_start", r.recalc_start);
  visit("wind_from_20m", r.wind_from_20m);
  visit("wind_from_3m", r.wind_from_3m);
  visit("wind_speed_3m", r.wind_speed_3m);
  visit("wind_speed_20m", r.wind_speed_20m);
  visit("delta_t_20m", r.delta_t_20m);
  visit("delta_t_10m", r.delta_t_10m);
  visit("stability_ground", r.stability_ground);
  visit("stability_elevated", r.stability_elevated);
  visit("sector_ground", r.sector_ground);
  visit("sector_elevated", r.sector_elevated);
  visit("sigma_theta_3m", r.sigma_theta_3m);
  visit("sigma_theta_20m", r.sigma_theta_20m);
  visit("prev_conc_0_3mi", r.prev_conc_0_3mi);
  visit("prev_conc_1mi", r.prev_conc_1mi);
  visit("prev_conc_2mi", r.prev_conc_2mi);
  visit("prev_conc_5mi", r.prev_conc_5mi);
  visit("prev_conc_10mi", r.prev_conc_10mi);
  visit("release_duration_h", r.release_duration_h);
  visit("wind_speed_20m_ms", r.wind_speed_20m_ms);
  visit("wind_speed_3m_ms", r.wind_speed_3m_ms);
  visit("disk_arrangement", r.disk_arrangement);
  visit("table_a", r.table_a);
  visit("table_b", r.table_b);
  visit("field_table", r.field_table);
  visit("wind_to_20m", r.wind_to_20m);
  visit("wind_to_3m", r.wind_to_3m);
  visit("conc_0_3mi", r.conc_0_3mi);
  visit("conc_1mi", r.conc_1mi);
  visit("conc_2mi", r.conc_2mi);
  visit("conc_5mi", r.conc_5mi);
  visit("conc_10mi", r.conc_10mi);
  visit("air_sample_mark", r.air_sample_mark);
  visit("draeger_mark", r.draeger_mark);
  visit("source_method", r.source_method);
  visit("ground_mode_flag", r.ground_mode_flag);
  visit("accident_id", r.accident_id);
  visit("field_data_flag", r.field_data_flag);
  visit("first_aid_1", r.first_aid_1);
  visit("first_aid_2", r.first_aid_2);
  visit("first_aid_3", r.first_aid_3);
  visit("ambient_temp_f", r.ambient_temp_f);
  visit("boiling_temp_f", r.boiling_temp_f);
  visit("release_rate_lbs", r.release_rate_lbs);
  visit("idlh_ppm", r.idlh_ppm);
  visit("chemical_abbrev", r.chemical_abbrev);
  visit("chemical_full_name", r.chemical_full_name);
  visit("molecular_weight", r.molecular_weight);
  visit("stel_ppm", r.stel_ppm);
  visit("tlv_twa_ppm", r.tlv_twa_ppm);
  visit("release_rate_gps", r.release_rate_gps);
  visit("user_source_flag", r.user_source_flag);
  visit("elevated_mode_flag", r.elevated_mode_flag);
}

}  // namespace zq
