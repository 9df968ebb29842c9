#include "dispersion/concentration.h"

#include <gtest/gtest.h>

#include "record/device_fault.h"

namespace zq::dispersion {
namespace {

struct ReadingCase {
  int class_index;
  int step;
  float table_value;
  float wind_speed_ms;
  float release_rate_gps;
  float molecular_weight;
  float expected_ppm;  // worked by hand
};

// Only the addressed cell holds a value, so a wrong row or column reads 0.
ConcentrationTable table_with(int class_index, int step, float value) {
  ConcentrationTable table{};
  table.at(class_index).at(step) = value;
  return table;
}

TEST(ConcentrationReading, RoundsTheRatioToSingleThenScalesInExtendedPrecision) {
  const ReadingCase cases[] = {
      // Class G at 0.3 mile, 4 mph (4 x 0.447 = 1.788 m/s), 93 lb/s (42272.2227 g/s), M = 20:
      // x = 9.8E-4 / 1.788 = 5.48098469E-4 in single; x 42272.2227 x (24.5 / 20) x 1000 = 28382.4414.
      {6, 0, 9.8E-4f, 1.788f, 42272.2227f, 20.0f, 28382.4414f},
      // Class A: 5.9E-6 (5.89999991E-6 in single) x 1000 x 1 x 1000 = 5.9000001, not 5.89999962
      // as rounding each product to single would give.
      {0, 0, 5.9E-6f, 1.0f, 1000.0f, 24.5f, 5.9000001f},
      // Class C at 10 miles, 2 mph (0.894 m/s), 100 g/s, M = 17: 0.62870115 ppm.
      {2, 4, 3.9E-6f, 0.894f, 100.0f, 17.0f, 0.62870115f},
  };
  for (const auto& c : cases) {
    const auto table = table_with(c.class_index, c.step, c.table_value);
    EXPECT_EQ(concentration_ppm(table, c.class_index, c.step, c.wind_speed_ms, c.release_rate_gps,
                                c.molecular_weight),
              c.expected_ppm)
        << "class " << c.class_index << " step " << c.step;
  }
}

// A wind speed a table value cannot be divided by, or a release too great for the ppm: the
// arithmetic fault, never a value shown as a concentration.
TEST(ConcentrationReading, AResultNoSingleHoldsIsTheArithmeticFault) {
  const ReadingCase cases[] = {
      {6, 0, 9.8E-4f, 1.0E-42f, 42272.2227f, 20.0f, 0},  // the ratio overflows
      {6, 0, 9.8E-4f, 1.788f, 3.0E38f, 0.001f, 0},       // the concentration overflows
  };
  for (const auto& c : cases) {
    const auto table = table_with(c.class_index, c.step, c.table_value);
    try {
      concentration_ppm(table, c.class_index, c.step, c.wind_speed_ms, c.release_rate_gps,
                        c.molecular_weight);
      ADD_FAILURE() << "a concentration for " << c.wind_speed_ms << " m/s and " << c.release_rate_gps
                    << " g/s";
    } catch (const DeviceError& e) {
      EXPECT_EQ(e.number, ErrorNumber::division_by_zero);
    }
  }
}

}  // namespace
}  // namespace zq::dispersion
