#include "dispersion/concentration.h"

namespace zq::dispersion {

float concentration_ppm(const ConcentrationTable& table, int class_index, int step, float wind_speed_ms,
                        float release_rate_gps, float molecular_weight) {
  // Each step is rounded to single precision in the order written (x86-64 float arithmetic).
  float value = table.at(class_index).at(step);
  value = value / wind_speed_ms;
  value = value * release_rate_gps;
  value = value * 24.5f;
  value = value / molecular_weight;
  value = value * 1000.0f;
  return value;
}

}  // namespace zq::dispersion
