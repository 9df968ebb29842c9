#include "dispersion/concentration.h"

namespace zq::dispersion {

float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight) {
  const float x = table.at(class_index).at(step) / wind_speed_ms;
  const double ppm = static_cast<double>(x) * release_rate_gps * (24.5 / molecular_weight) * 1000.0;
  return static_cast<float>(ppm);
}

}  // namespace zq::dispersion
