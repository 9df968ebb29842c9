#include "dispersion/concentration.h"

#include <utility>

#include "dispersion/stability.h"
#include "dispersion/units.h"
#include "record/device_fault.h"

namespace zq::dispersion {

float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight) {
  const float x = single_result(table.at(class_index).at(step) / wind_speed_ms);
  const double ppm = static_cast<double>(x) * release_rate_gps * (units::litres_per_mole / molecular_weight) *
                     units::per_thousand;
  return single_result(ppm);
}

void compute_concentrations(SharedRecord& record, ReleaseLevel level) {
  const LevelFields<const SharedRecord> fields = level_fields(std::as_const(record), level);
  // Only a run that skipped the meteorology program lacks the tables: the lookup cannot be made.
  if (!fields.table) throw DeviceError{ErrorNumber::subscript_out_of_range};
  const ConcentrationTable& table = *fields.table;
  const int class_index = dispersion::class_index(fields.stability);
  const float wind_speed_ms = fields.wind_speed_ms;
  if (wind_speed_ms == 0 || record.molecular_weight == 0) throw DeviceError{ErrorNumber::division_by_zero};
  for (int step = 0; step < static_cast<int>(record.conc.size()); ++step) {
    record.conc[step] = concentration_ppm(table, class_index, step, wind_speed_ms, record.release_rate_gps,
                                          record.molecular_weight);
  }
}

}  // namespace zq::dispersion
