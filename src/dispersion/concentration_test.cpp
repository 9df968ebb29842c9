#include "dispersion/concentration.h"

#include <gtest/gtest.h>

namespace zq::dispersion {
namespace {

struct ReadingCase {
  int class_index;
  int step;
  float table_value;
  float wind_speed_ms;
  float release_rate_gps;
  float molecular_weight;
  float expected_ppm;  // each step rounded to single precision, worked by hand
};

// Only the addressed cell holds a value, so a wrong row or column reads 0.
ConcentrationTable table_with(int class_index, int step, float value) {
  ConcentrationTable table{};
  table.at(class_index).at(step) = value;
  return table;
}

TEST(ConcentrationReading, ScalesTheTableValueStepByStepInSinglePrecision) {
  const ReadingCase cases[] = {
      // Class G at 0.3 mile, 4 mph (4 x 0.447 = 1.788 m/s), 93 lb/s (42272.2227 g/s), M = 20:
      // 9.8E-4 / 1.788 = 5.48098469E-4; x 42272.2227 = 23.1693401; x 24.5 = 567.648804;
      // / 20 = 28.3824406; x 1000 = 28382.4414 (28382.4409 without the rounding).
      {6, 0, 9.8E-4f, 1.788f, 42272.2227f, 20.0f, 28382.4414f},
      // Class A: 5.9E-6 / 1 x 1000 x 24.5 / 24.5 x 1000 = 5.89999962 (5.9 is not reached).
      {0, 0, 5.9E-6f, 1.0f, 1000.0f, 24.5f, 5.89999962f},
      // Class C at 10 miles, 2 mph (0.894 m/s), 100 g/s, M = 17: 0.628701091 ppm.
      {2, 4, 3.9E-6f, 0.894f, 100.0f, 17.0f, 0.628701091f},
  };
  for (const auto& c : cases) {
    const auto table = table_with(c.class_index, c.step, c.table_value);
    EXPECT_EQ(concentration_ppm(table, c.class_index, c.step, c.wind_speed_ms, c.release_rate_gps,
                                c.molecular_weight),
              c.expected_ppm)
        << "class " << c.class_index << " step " << c.step;
  }
}

}  // namespace
}  // namespace zq::dispersion
