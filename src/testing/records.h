#pragma once
// The shared record as the tests find it when a program starts: each function sets up one
// stage of a run (a first assessment's meteorology, a source, a result), the way the programs
// before it would have left the record. Tests build on them and change only what they test.

#include <array>

#include "accidents/design_basis.h"
#include "dialogue/style.h"
#include "dispersion/concentration_tables.h"
#include "dispersion/release_level.h"
#include "dispersion/units.h"
#include "projection/result_screens.h"
#include "record/flags.h"
#include "record/record.h"

namespace zq::testing {

using dispersion::ReleaseLevel;

inline constexpr float default_ms_per_mph = units::ms_per_mph;

// The hard-disk arrangement and no printer.
inline void hard_disk_no_printer(SharedRecord& r) {
  r.disk_arrangement = "3";
  r.printer_flag = "OK";
}

// The five centreline concentrations (ppm at 0.3, 1, 2, 5 and 10 miles).
inline void set_centreline(SharedRecord& r, const Concentrations& ppm) { r.conc = ppm; }

// The winds, classes and temperature of a first assessment: 20 m from 22.5 degrees at 4 mph,
// class C; 3 m from 22.5 degrees at 2 mph, class D; both to the SSW; 62 F.
inline void first_assessment_weather(SharedRecord& r) {
  r.wind_from_20m = r.wind_from_3m = 22.5f;
  r.wind_to_20m = r.wind_to_3m = 202.5f;
  r.wind_speed_20m = 4;
  r.wind_speed_3m = 2;
  r.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  r.stability_ground = "            D/NEUTRAL";
  r.sector_elevated = "SSW";
  r.sector_ground = "SSW";
  r.ambient_temp_f = 62;
}

// The record as ZQMETEO leaves it after a first assessment with its default meteorology: the
// tables loaded, the weather above, the hard disk and no printer.
inline void first_assessment_meteorology(SharedRecord& r) {
  dispersion::load_tables(r);
  first_assessment_weather(r);
  r.wind_speed_20m_ms = 4 * default_ms_per_mph;
  r.wind_speed_3m_ms = 2 * default_ms_per_mph;
  hard_disk_no_printer(r);
  r.pass_flag = "1";
  r.help_return_flag = "N";
  r.field_data_flag = "NO";
}

// A run that starts at a result screen: the elevated release is the AHF transfer break and the
// ground release the NH3 tank rupture, both in class D (so the concentrations are 5502.7 ... 492.3
// and 115407 ... 9342.5 ppm). Default values and plain titles recompute with the stored source
// (recalculation start point 2); field-data titles show the concentrations ZQFIELD stored.
inline void projected_result(SharedRecord& r, ReleaseLevel height, projection::TitleVariant variant) {
  using projection::TitleVariant;
  first_assessment_meteorology(r);
  r.stability_elevated = "            D/NEUTRAL";
  const bool elevated = height == ReleaseLevel::elevated;
  apply_default_values(r, *accident_for_menu_key(elevated ? '1' : '4'));
  r.elevated_mode_flag = "NO";
  r.ground_mode_flag = "NO";
  r.accident_id = flag::no_accident;
  r.user_source_flag = "YES";
  r.air_sample_mark = "2";
  r.draeger_mark = "1";
  switch (variant) {
    case TitleVariant::default_values:
      r.recalc_start = "2";
      r.accident_id = elevated ? accident_id::ahf_transfer_break : accident_id::nh3_tank_rupture;
      r.user_source_flag = "NO";
      break;
    case TitleVariant::plain:
      r.recalc_start = "2";
      if (elevated)
        r.elevated_mode_flag = "NES";
      else
        r.ground_mode_flag = "YES";
      break;
    case TitleVariant::field_data:
      r.recalc_start = "0";
      r.field_data_flag = "YES";
      r.source_method = elevated ? "1" : "2";
      // An air sample for the elevated release, a detector tube for the ground release.
      if (elevated)
        r.air_sample_mark = "1";
      else
        r.draeger_mark = "2";
      set_centreline(r, elevated ? std::array{5502.718f, 1969.394f, 1100.544f, 637.1568f, 492.3484f}
                                 : std::array{115407.0f, 38469.01f, 21432.74f, 12090.26f, 9342.475f});
      break;
  }
}

// The meteorology a field sample is read against: the tables loaded, class D at 3 m with 2 m/s,
// class C at 20 m with 1.788 m/s, a chemical of molecular weight 20.
inline void field_sampling_meteorology(SharedRecord& r) {
  dispersion::load_tables(r);
  r.stability_ground = "            D/NEUTRAL";
  r.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  r.wind_speed_3m_ms = 2.0f;
  r.wind_speed_20m_ms = 1.788f;
  r.molecular_weight = 20.0f;
}

// As ZQPROJ hands over to ZQFIELD for a recalculation from the source-method choice (the hard
// disk); the printer as the test leaves it.
inline void field_sampling_hand_over(SharedRecord& r) {
  field_sampling_meteorology(r);
  r.disk_arrangement = "3";
  r.field_data_flag = "YES";
  r.recalc_start = "4";
}

// The same for AHF, with no printer.
inline void field_sampling_source(SharedRecord& r) {
  field_sampling_hand_over(r);
  r.chemical_abbrev = "AHF";
  r.printer_flag = "OK";
}

// As ZQPROJ hands over to ZQCROSS after a result for AHF: 50, 100, 0, 20 and 10 ppm on the
// centreline; the hard disk; the printer as the test leaves it.
inline void crosswind_after_result(SharedRecord& r) {
  set_centreline(r, {50, 100, 0, 20, 10});
  r.chemical_abbrev = "AHF";
  r.disk_arrangement = "3";
  r.help_return_flag = "N";
  r.recalc_start = "0";
  r.pass_flag = "1";
}

// As ZQCROSS hands over to ZQTRACK: a ground release (the NH3 tank rupture) or an elevated one
// (the AHF transfer break) of their default values, half an hour long; the ground wind blows at
// 4 mph from the SSW, the 20 m wind at 8 mph from the S, in class F; the hard disk; the printer
// ("YES") or none ("OK").
inline void plume_display_source(SharedRecord& r, ReleaseLevel kind, Style style, bool printer = false) {
  r.accident_id =
      kind == ReleaseLevel::ground ? accident_id::nh3_tank_rupture : accident_id::ahf_transfer_break;
  r.ground_mode_flag = "NO";
  r.elevated_mode_flag = "NO";
  r.wind_speed_3m = 4;
  r.wind_speed_20m = 8;
  r.sector_ground = "SSW";
  r.sector_elevated = "S";
  r.stability_elevated = "  F/MODERATELY STABLE";
  r.release_duration_h = 0.5f;
  r.monitor_flag = style == Style::colour ? "GOOD" : "BAD";
  r.printer_flag = printer ? "YES" : "OK";
  r.disk_arrangement = "3";
  r.help_return_flag = "N";
}

// As ZQSTART hands a first assessment to ZQMETEO: the first pass, a colour monitor, the hard disk.
inline void first_pass(SharedRecord& r) {
  r.pass_flag = "1";
  r.monitor_flag = "GOOD";
  r.disk_arrangement = "3";
}

}  // namespace zq::testing
