#pragma once
// For the program tests: the record as ZQPROJ hands it over for a field-sampling source.

#include "dispersion/concentration_tables.h"
#include "frame/record.h"

namespace zq::field {

// Tables loaded, class D at 3 m with 2 m/s, class C at 20 m with 1.788 m/s, AHF (molecular weight
// 20); the hard disk, no printer; a recalculation from the source-method choice.
inline void field_sampling_source(SharedRecord& r) {
  dispersion::load_tables(r);
  r.stability_ground = "            D/NEUTRAL";
  r.stability_elevated = "  C/SLIGHTLY UNSTABLE";
  r.wind_speed_3m_ms = 2.0f;
  r.wind_speed_20m_ms = 1.788f;
  r.molecular_weight = 20.0f;
  r.chemical_abbrev = "AHF";
  r.disk_arrangement = "3";
  r.printer_flag = "OK";
  r.field_data_flag = "YES";
  r.recalc_start = "4";
}

}  // namespace zq::field
