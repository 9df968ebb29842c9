#include "field/back_calculation.h"

#include <gtest/gtest.h>

#include "dialogue/device_error.h"
#include "field/field_table.h"
#include "testing/records.h"
#include "text/format.h"

namespace zq::field {
namespace {

constexpr int one_mile_band = 1;

// 10 ppm of a chemical of molecular weight 20 sampled 1 mile out, class D at 3 m, 2 m/s.
SharedRecord sampled_record() {
  SharedRecord r;
  testing::field_sampling_meteorology(r);
  load_field_table(r);
  return r;
}

TEST(BackCalculation, TenPpmOneMileOutIsTwoHundredThirtyThreeGramsPerSecond) {
  const SharedRecord r = sampled_record();
  const float c = sample_concentration_gm3(10.0f, r.molecular_weight);
  EXPECT_NEAR(c, 0.0081633f, 1e-7f);
  const float rate = back_calculated_release_rate(r, one_mile_band, c);
  EXPECT_NEAR(rate, 233.24f, 0.005f);
  EXPECT_EQ(format_using("###.##^^^^  ", rate), " 23.32E+01  ");
}

TEST(BackCalculation, UsesTheGroundClassRowWhateverTheReleaseType) {
  SharedRecord r = sampled_record();
  r.stability_ground = "   G/EXTREMELY STABLE";
  const float c = sample_concentration_gm3(10.0f, 20.0f);
  // Class G, band 1: 7.5E-4.
  EXPECT_NEAR(back_calculated_release_rate(r, one_mile_band, c), c * 2.0f / 7.5E-4f, 1e-3f);
  // The listed rise of class C at band 3 is used as it stands.
  EXPECT_NEAR(back_calculated_release_rate(built_in_field_table, 2, 3, c, 2.0f), c * 2.0f / 4.8E-5f, 1e-2f);
}

TEST(BackCalculation, WithoutAFieldTableNoLookupCanBeMade) {
  SharedRecord r = sampled_record();
  r.field_table.reset();
  try {
    back_calculated_release_rate(r, 0, 1.0f);
    FAIL() << "no error";
  } catch (const DeviceError& e) {
    EXPECT_EQ(e.number, ErrorNumber::subscript_out_of_range);
  }
}

TEST(Recomputation, GroundReleaseReproducesTheReadingWhereBothTablesAgree) {
  SharedRecord r = sampled_record();
  r.release_rate_gps = back_calculated_release_rate(r, one_mile_band, sample_concentration_gm3(10.0f, 20.0f));
  r.source_method = "2";
  recompute_concentrations(r);
  EXPECT_NEAR(r.conc[1], 10.0f, 1e-4f);
  // table_a class D at 0.3 and 10 miles: 2.1E-4 and 1.7E-5.
  EXPECT_NEAR(r.conc[0], 30.0f, 1e-3f);
  EXPECT_NEAR(r.conc[4], 10.0f * 1.7E-5f / 7.0E-5f, 1e-4f);
}

TEST(Recomputation, ElevatedReleaseUsesTableBTheTwentyMetreWindAndItsClass) {
  SharedRecord r = sampled_record();
  r.release_rate_gps = 233.24f;
  r.source_method = "1";
  recompute_concentrations(r);
  // table_b class C at 1 mile: 2.1E-5, at 1.788 m/s.
  EXPECT_NEAR(r.conc[1], 2.1E-5f / 1.788f * 233.24f * (24.5f / 20.0f) * 1000.0f, 1e-3f);
  EXPECT_NEAR(r.conc[3], 5.5E-6f / 1.788f * 233.24f * (24.5f / 20.0f) * 1000.0f, 1e-3f);
}

}  // namespace
}  // namespace zq::field
