#pragma once
// The two release levels. Quantities measured at 20 m belong to the elevated
// release, those at 3 m (and the 10 m - 3 m temperature difference) to the
// ground-level release; each level has its own fields in the shared record,
// and its own normalised-concentration table.

#include <optional>
#include <string>
#include <type_traits>

#include "record/record.h"

namespace zq::dispersion {

enum class ReleaseLevel { ground, elevated };

// The record's fields of one level, for reading (const SharedRecord) or writing (SharedRecord).
template <class Record>
struct LevelFields {
  template <class T>
  using Field = std::conditional_t<std::is_const_v<Record>, const T, T>&;

  Field<float> wind_from;
  Field<float> wind_to;
  Field<float> wind_speed_mph;
  Field<float> wind_speed_ms;
  Field<float> delta_t;  // 20 m - 3 m for the elevated release, 10 m - 3 m for the ground-level one
  Field<float> sigma_theta;
  Field<std::string> stability;
  Field<std::string> sector;
  Field<std::optional<ConcentrationTable>> table;  // table_b for the elevated release, table_a for the ground
};

template <class Record>
LevelFields<Record> level_fields(Record& r, ReleaseLevel level) {
  static_assert(std::is_same_v<std::remove_const_t<Record>, SharedRecord>);
  if (level == ReleaseLevel::elevated) {
    return {r.wind_from_20m,      r.wind_to_20m,     r.wind_speed_20m,
            r.wind_speed_20m_ms,  r.delta_t_20m,     r.sigma_theta_20m,
            r.stability_elevated, r.sector_elevated, r.table_b};
  }
  return {r.wind_from_3m,   r.wind_to_3m,       r.wind_speed_3m, r.wind_speed_3m_ms, r.delta_t_10m,
          r.sigma_theta_3m, r.stability_ground, r.sector_ground, r.table_a};
}

}  // namespace zq::dispersion
