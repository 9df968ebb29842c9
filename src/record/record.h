#pragma once
// The shared record: the one state that survives every hand-over between the
// seven programs. Every program reads and writes its fields directly by name.
// Texts are UTF-8 here; the screen and the printer turn them into code page 437.
// launcher/record_fields.h describes each field: its saved name and the values
// its screens can store.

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
// A value for each report distance, nearest first: distance steps 0..4 of the tables.
using Concentrations = std::array<float, 5>;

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
  // ZQCROSS's copy of conc, by distance step.
  Concentrations prev_conc{};
  float release_duration_h = 0;
  float wind_speed_20m_ms = 0;
  float wind_speed_3m_ms = 0;
  std::string disk_arrangement;
  std::optional<ConcentrationTable> table_a;
  std::optional<ConcentrationTable> table_b;
  std::optional<FieldTable> field_table;
  float wind_to_20m = 0;
  float wind_to_3m = 0;
  // The centreline concentrations in ppm by distance step: 0.3, 1, 2, 5 and 10 miles.
  Concentrations conc{};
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

// Longest text any field may hold, counted in characters as the screen holds
// them (one code page 437 character each, however long its UTF-8 form); longer
// texts are refused when a record is saved or read back.
inline constexpr std::size_t max_text_field_length = 80;

}  // namespace zq
