/*
 * Checks the wind rules at their edges: compass sectors, the opposite direction, the accepted
 * ranges, and which record fields the setters change. The pure functions are tested with tables of
 * inputs and exact results. The setters run on new records, and the tests also look at the other
 * level's fields, which must stay as they were or, for sectors, be recomputed.
 */
#include "meteo/wind.h"

#include <gtest/gtest.h>

#include <cmath>

namespace zq::meteo {
namespace {

// Each sector holds the to-directions above its lower bound up to and including its upper bound.
TEST(WindSector, BoundariesBelongToTheSectorBelow) {
  // The N row covers only 349 to 360; the rest of north, 0 to 11, is checked after the loop.
  const struct {
    float lower, upper;
    const char* sector;
  } sectors[] = {
      {349, 360, "N"}, {11, 34, "NNE"},   {34, 56, "NE"},   {56, 79, "ENE"},
      {79, 101, "E"},  {101, 124, "ESE"}, {124, 146, "SE"}, {146, 169, "SSE"},
      {169, 191, "S"}, {191, 214, "SSW"}, {214, 237, "SW"}, {237, 259, "WSW"},
      {259, 281, "W"}, {281, 304, "WNW"}, {304, 326, "NW"}, {326, 349, "NNW"},
  };
  for (const auto& s : sectors) {
    // The closest float above the lower bound must already be in this sector; 400 only makes the
    // step go upward.
    EXPECT_EQ(sector_of(std::nextafter(s.lower, 400.0f)), s.sector) << s.lower;
    EXPECT_EQ(sector_of(s.upper), s.sector) << s.upper;
  }
  EXPECT_EQ(sector_of(0), "N");
  EXPECT_EQ(sector_of(11), "N");
  EXPECT_EQ(sector_of(180), "S");
}

TEST(WindTo, IsHalfATurnAwayAndStaysWithinTheCircle) {
  // Halves are exact in float, so the results can be compared for equality. 180 gives 360 and not
  // 0, while 180.5 crosses over to 0.5.
  const struct {
    float from_deg, to_deg;
  } cases[] = {
      {0, 180}, {22.5f, 202.5f}, {180, 360}, {180.5f, 0.5f}, {181, 1}, {191, 11}, {192, 12}, {360, 180},
  };
  for (const auto& c : cases) EXPECT_EQ(wind_to(c.from_deg), c.to_deg) << c.from_deg;
}

TEST(WindEntryRanges, AcceptTheirEndsOnly) {
  EXPECT_TRUE(wind_direction_range.contains(0) && wind_direction_range.contains(360));
  EXPECT_FALSE(wind_direction_range.contains(-1) || wind_direction_range.contains(360.5f));
  EXPECT_TRUE(ambient_temp_range_f.contains(-40) && ambient_temp_range_f.contains(120));
  EXPECT_FALSE(ambient_temp_range_f.contains(-40.5f) || ambient_temp_range_f.contains(121));
  EXPECT_TRUE(delta_t_range(ReleaseLevel::elevated).contains(-6) &&
              delta_t_range(ReleaseLevel::elevated).contains(10));
  EXPECT_FALSE(delta_t_range(ReleaseLevel::elevated).contains(-6.1f) ||
               delta_t_range(ReleaseLevel::elevated).contains(10.1f));
  EXPECT_TRUE(delta_t_range(ReleaseLevel::ground).contains(-4) &&
              delta_t_range(ReleaseLevel::ground).contains(5));
  EXPECT_FALSE(delta_t_range(ReleaseLevel::ground).contains(-4.1f) ||
               delta_t_range(ReleaseLevel::ground).contains(5.1f));
  EXPECT_TRUE(sigma_theta_range.contains(0) && sigma_theta_range.contains(32));
  EXPECT_FALSE(sigma_theta_range.contains(32.5f));
  // NaN compares false with every number, so a range test written as "not below and not above"
  // would let it in.
  EXPECT_FALSE(wind_direction_range.contains(std::nanf("")));
}

TEST(WindEntryRanges, WindSpeedMustBeAboveZero) {
  EXPECT_FALSE(wind_speed_in_range(0));
  EXPECT_FALSE(wind_speed_in_range(-1));
  EXPECT_TRUE(wind_speed_in_range(0.01f));
  EXPECT_TRUE(wind_speed_in_range(100));
  EXPECT_FALSE(wind_speed_in_range(100.01f));
  EXPECT_FALSE(wind_speed_in_range(std::nanf("")));
  // Above zero in mph but zero or subnormal in m/s: no concentration could be computed from it.
  EXPECT_FALSE(wind_speed_in_range(1e-45f));
  EXPECT_FALSE(wind_speed_in_range(1e-40f));
  // 2.6e-38 is itself a normal float, but times 0.447 it is about 1.16e-38, below the least normal
  // value of about 1.18e-38. 2.7e-38 gives about 1.21e-38 and passes.
  EXPECT_FALSE(wind_speed_in_range(2.6e-38f));
  EXPECT_TRUE(wind_speed_in_range(2.7e-38f));
  // The least speed accepted is exactly the least whose m/s value is normal.
  const float least = wind_speed_range_mph.min;
  // Ties the lower end of the range to the conversion factor: this speed converts to a normal
  // number and the next float below it does not. Changing the factor means finding the bound
  // again.
  EXPECT_TRUE(std::isnormal(mph_to_ms(least)));
  EXPECT_FALSE(std::isnormal(mph_to_ms(std::nextafter(least, 0.0f))));
}

TEST(WindSpeed, IsStoredInMphAndMetresPerSecondTogether) {
  SharedRecord record;
  set_wind_speed(record, ReleaseLevel::elevated, 4);
  EXPECT_EQ(record.wind_speed_20m, 4.0f);
  // Multiplying by 4 only changes the exponent, so the product also equals 1.788f exactly.
  EXPECT_EQ(record.wind_speed_20m_ms, 4 * 0.447f);
  EXPECT_EQ(record.wind_speed_20m_ms, 1.788f);
  // The ground speed still has its initial 0.
  EXPECT_EQ(record.wind_speed_3m, 0.0f);
  set_wind_speed(record, ReleaseLevel::ground, 2);
  EXPECT_EQ(record.wind_speed_3m, 2.0f);
  EXPECT_EQ(record.wind_speed_3m_ms, 2 * 0.447f);
  EXPECT_EQ(record.wind_speed_20m, 4.0f);
}

TEST(WindDirection, SetsFromAndToOfItsLevelAndRecomputesBothSectors) {
  SharedRecord record;
  record.wind_to_3m = 22.5f;  // as the defaults leave it; its sector not yet computed
  // 191 turns to 11, the last direction that is still N. The ground sector becomes NNE from the
  // 22.5 already stored, although only the elevated level is set.
  set_wind_direction(record, ReleaseLevel::elevated, 191);
  EXPECT_EQ(record.wind_from_20m, 191.0f);
  EXPECT_EQ(record.wind_to_20m, 11.0f);
  EXPECT_EQ(record.sector_elevated, "N");
  EXPECT_EQ(record.sector_ground, "NNE");
  EXPECT_EQ(record.wind_from_3m, 0.0f);

  set_wind_direction(record, ReleaseLevel::ground, 0);
  EXPECT_EQ(record.wind_from_3m, 0.0f);
  EXPECT_EQ(record.wind_to_3m, 180.0f);
  EXPECT_EQ(record.sector_ground, "S");
  EXPECT_EQ(record.wind_to_20m, 11.0f);
}

// Each way of setting a class stores the measured value and its release's class text, and
// leaves the other release's class as it was.
TEST(WindStability, EachEntrySetsTheClassOfItsOwnReleaseOnly) {
  // Not a class text, so a setter that wrote to the wrong release would show.
  constexpr const char* untouched = "unchanged";
  const struct {
    const char* what;
    void (*apply)(SharedRecord&);
    // Points to the field the case should fill, so one loop can check different members.
    float SharedRecord::*stored;
    float value;
    const char* elevated;
    const char* ground;
  } cases[] = {
      {"delta T 20 m", [](SharedRecord& r) { set_delta_t(r, ReleaseLevel::elevated, -0.23f); },
       &SharedRecord::delta_t_20m, -0.23f, "  C/SLIGHTLY UNSTABLE", untouched},
      {"delta T 10 m", [](SharedRecord& r) { set_delta_t(r, ReleaseLevel::ground, -0.1f); },
       &SharedRecord::delta_t_10m, -0.1f, untouched, "   C/SLIGHTY UNSTABLE"},
      {"delta T 10 m, G", [](SharedRecord& r) { set_delta_t(r, ReleaseLevel::ground, 0.27f); },
       &SharedRecord::delta_t_10m, 0.27f, untouched, "   G/EXTREMELY STABLE"},
      {"sigma 20 m", [](SharedRecord& r) { set_sigma_theta(r, ReleaseLevel::elevated, 13); },
       &SharedRecord::sigma_theta_20m, 13, "  C/SLIGHTLY UNSTABLE", untouched},
      {"sigma 3 m", [](SharedRecord& r) { set_sigma_theta(r, ReleaseLevel::ground, 22.5f); },
       &SharedRecord::sigma_theta_3m, 22.5f, untouched, " A/EXTREMELY UNSTABLE"},
  };
  for (const auto& c : cases) {
    SharedRecord record;
    record.stability_elevated = record.stability_ground = untouched;
    c.apply(record);
    EXPECT_EQ(record.*c.stored, c.value) << c.what;
    EXPECT_EQ(record.stability_elevated, c.elevated) << c.what;
    EXPECT_EQ(record.stability_ground, c.ground) << c.what;
  }
}

TEST(WindStability, TitlesUseTheCommonTextsAndTheGroundMayCopyTheElevated) {
  SharedRecord record;
  set_stability_by_title(record, ReleaseLevel::elevated, 2);
  // By title the ground release gets the common texts too, not the separate ones used for its
  // delta T. Index 2 is class C and 3 is class D.
  set_stability_by_title(record, ReleaseLevel::ground, 3);
  EXPECT_EQ(record.stability_elevated, "  C/SLIGHTLY UNSTABLE");
  EXPECT_EQ(record.stability_ground, "            D/NEUTRAL");
  // Differs from the common text for class C, so the check shows that the string is copied as it
  // stands and not looked up again by its class.
  record.stability_elevated = "   C/SLIGHTY UNSTABLE";
  copy_elevated_stability_to_ground(record);
  EXPECT_EQ(record.stability_ground, "   C/SLIGHTY UNSTABLE");
}

}  // namespace
}  // namespace zq::meteo
