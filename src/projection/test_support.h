#pragma once
// For the program tests: the record as the meteorology program leaves it
// after a first assessment with its default meteorology.

#include <array>

#include "dispersion/concentration_tables.h"
#include "frame/record.h"
#include "projection/design_basis.h"
#include "projection/result_screens.h"

namespace zq::projection {

inline constexpr float default_ms_per_mph = 0.447f;

// 20 m: wind from 22.5 degrees at 4 mph, class C; 3 m: from 22.5 degrees at 2 mph, class D; 62 F.
// The hard-disk arrangement and no printer.
inline void set_default_meteorology(SharedRecord& r) {
  dispersion::load_tables(r);
  r.wind_from_20m = 22.5f;
  r.wind_from_3m = 22.5f;
  r.wind_to_20m = 202.5f;
  r.wind_to_3m = 202.5f;
  r.wind_speed_20m = 4;
  r.wind_speed_3m = 2;
  r.wind_speed_20m_ms = 4 * default_ms_per_mph;
  r.wind_speed_3m_ms = 2 * default_ms_per_mph;
  r.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  r.stability_ground = "            D/NEUTRAL";
  r.sector_elevated = "SSW";
  r.sector_ground = "SSW";
  r.ambient_temp_f = 62;
  r.disk_arrangement = "3";
  r.printer_flag = "OK";
  r.pass_flag = "1";
  r.help_return_flag = "N";
  r.field_data_flag = "NO";
}

// A run that starts at a result screen: the elevated release is the AHF transfer break and the
// ground release the NH3 tank rupture, both in class D (so the concentrations are 5502.7 ... 492.3
// and 115407 ... 9342.5 ppm). Default values and plain titles recompute with the stored source
// (recalculation start point 2); field-data titles show the concentrations ZQFIELD stored.
inline void set_up_result(SharedRecord& r, ReleaseLevel height, TitleVariant variant) {
  set_default_meteorology(r);
  r.stability_elevated = "            D/NEUTRAL";
  const bool elevated = height == ReleaseLevel::elevated;
  apply_default_values(r, *accident_for_menu_key(elevated ? '1' : '4'));
  r.elevated_mode_flag = "NO";
  r.ground_mode_flag = "NO";
  r.accident_id = "0";
  r.user_source_flag = "YES";
  r.air_sample_mark = "2";
  r.draeger_mark = "1";
  switch (variant) {
    case TitleVariant::default_values:
      r.recalc_start = "2";
      r.accident_id = elevated ? "1" : "5";
      r.user_source_flag = "NO";
      break;
    case TitleVariant::plain:
      r.recalc_start = "2";
      if (elevated)
        r.elevated_mode_flag = "NES";
      else
        r.ground_mode_flag = "YES";
      break;
    case TitleVariant::field_data: {
      r.recalc_start = "0";
      r.field_data_flag = "YES";
      r.source_method = elevated ? "1" : "2";
      // An air sample for the elevated release, a detector tube for the ground release.
      if (elevated)
        r.air_sample_mark = "1";
      else
        r.draeger_mark = "2";
      const std::array<float, 5> ppm =
          elevated ? std::array{5502.718f, 1969.394f, 1100.544f, 637.1568f, 492.3484f}
                   : std::array{115407.0f, 38469.01f, 21432.74f, 12090.26f, 9342.475f};
      r.conc_0_3mi = ppm[0];
      r.conc_1mi = ppm[1];
      r.conc_2mi = ppm[2];
      r.conc_5mi = ppm[3];
      r.conc_10mi = ppm[4];
      break;
    }
  }
}

}  // namespace zq::projection
