#include "dispersion/release_level.h"

#include <gtest/gtest.h>

namespace zq::dispersion {
namespace {

// Each field of a level's view is the record's field of that level, and none of the other level's.
TEST(ReleaseLevel, EachLevelSeesItsOwnFields) {
  SharedRecord r;
  auto elevated = level_fields(r, ReleaseLevel::elevated);
  elevated.wind_from = 1;
  elevated.wind_to = 2;
  elevated.wind_speed_mph = 3;
  elevated.wind_speed_ms = 4;
  elevated.delta_t = 5;
  elevated.sigma_theta = 6;
  elevated.stability = "E";
  elevated.sector = "SE";
  elevated.table.emplace();
  auto ground = level_fields(r, ReleaseLevel::ground);
  ground.wind_from = 11;
  ground.wind_to = 12;
  ground.wind_speed_mph = 13;
  ground.wind_speed_ms = 14;
  ground.delta_t = 15;
  ground.sigma_theta = 16;
  ground.stability = "G";
  ground.sector = "SG";

  SharedRecord expected;
  expected.wind_from_20m = 1;
  expected.wind_to_20m = 2;
  expected.wind_speed_20m = 3;
  expected.wind_speed_20m_ms = 4;
  expected.delta_t_20m = 5;
  expected.sigma_theta_20m = 6;
  expected.stability_elevated = "E";
  expected.sector_elevated = "SE";
  expected.table_b.emplace();
  expected.wind_from_3m = 11;
  expected.wind_to_3m = 12;
  expected.wind_speed_3m = 13;
  expected.wind_speed_3m_ms = 14;
  expected.delta_t_10m = 15;
  expected.sigma_theta_3m = 16;
  expected.stability_ground = "G";
  expected.sector_ground = "SG";
  EXPECT_EQ(r, expected);

  const SharedRecord& reading = r;
  EXPECT_EQ(level_fields(reading, ReleaseLevel::ground).wind_speed_ms, 14);
  EXPECT_FALSE(level_fields(reading, ReleaseLevel::ground).table.has_value());
}

}  // namespace
}  // namespace zq::dispersion
