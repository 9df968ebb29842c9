// The geodesy against values computed apart from GeographicLib (Vincenty's direct formula and the
// meridian arc integrated along the meridian), and the bands' shape.
#include "zqmap/zones.h"

#include <gtest/gtest.h>

#include <cmath>

#include "testing/assessment_lines.h"

namespace zq::zqmap {
namespace {

// One case of the direct problem: the start, the course and length to travel, and the point where
// it must end.
struct Vertex {
  const char* what;
  LatLon start;
  double azimuth_deg, miles;
  LatLon expected;
};

// 1e-8 degrees is about a millimetre.
constexpr double tolerance_deg = 1e-8;

TEST(Geodesy, DirectProblemOnWgs84) {
  // The pole cases check that the course carries on down the opposite meridian: from 89.95 N, 10
  // miles are about 0.144 degrees, 0.05 up to the pole and 0.094 beyond it, ending near 89.906 N
  // with the longitude turned by 180.
  const Vertex table[] = {
      {"10 miles due north of 40 N, 75 W", {40, -75}, 0, 10, {40.1449389052, -75}},
      {"10 miles toward SSW", {40, -75}, 202.5, 10, {39.8660683055, -75.0719805402}},
      {"5 miles due east: the geodesic bends south of the parallel",
       {40, -75},
       90,
       5,
       {39.9999616939, -74.9057693693}},
      {"0.3 mile south-east in the southern hemisphere",
       {-33.9, 18.4},
       135,
       0.3,
       {-33.9030777624, 18.4036911555}},
      {"2 miles due west across the prime meridian", {51.5, -0.1}, 270, 2, {51.4999908419, -0.1463517227}},
      {"along the equator across the antimeridian", {0, 179.9}, 90, 10, {0, -179.9554301687}},
      {"north-east across the antimeridian", {-16.8, 179.95}, 67.5, 10, {-16.7443020253, -179.9105597503}},
      {"over the north pole and down the far meridian", {89.95, 10}, 0, 10, {89.9059148830, -170}},
      {"over the south pole", {-89.97, -45}, 180, 10, {-89.8859148825, 135}},
  };
  for (const Vertex& v : table) {
    const LatLon got = destination(v.start, v.azimuth_deg, v.miles * metres_per_mile);
    EXPECT_NEAR(got.latitude, v.expected.latitude, tolerance_deg) << v.what;
    // A plain difference, so the range counts as well: past the antimeridian the result must be
    // -179.955, and 180.045 would fail though it is the same place.
    EXPECT_NEAR(got.longitude, v.expected.longitude, tolerance_deg) << v.what;
  }
}

TEST(Geodesy, BandsLieBetweenTheirDistancesInsideTheSector) {
  const Site site{39.74, -75.53, "Riverside Works"};
  const Assessment assessment = read_assessment(testing::mixed_actions_line(), 1);
  const ThreatZones zones = threat_zones(site, assessment);
  ASSERT_EQ(zones.bands.size(), 5u);
  for (const Band& band : zones.bands) {
    const double inner_m = band.inner_miles * metres_per_mile,
                 outer_m = band.result.distance_miles * metres_per_mile;
    // The first band has the fewest: 31 on its arc, the site and the closing vertex make 33. The
    // others have two arcs and the closing vertex, 63.
    ASSERT_GE(band.ring.size(), 33u) << "too few vertices for an arc";  // 31 on the outer arc
    for (LatLon vertex : band.ring) {
      const PlanePoint p = on_plane(site, vertex);
      const double distance = std::hypot(p.east_m, p.north_m);
      // The wedge's tip passes as well, since its inner distance is 0.
      EXPECT_TRUE(std::abs(distance - inner_m) < 1e-3 || std::abs(distance - outer_m) < 1e-3) << distance;
      // At the site itself the azimuth has no meaning, so the tip is left out.
      if (distance > 1) {
        // East comes first in atan2 so that the angle runs clockwise from north. The sector,
        // 101.25 to 123.75 degrees, stays clear of the jump at 180.
        const double azimuth = std::atan2(p.east_m, p.north_m) * 180 / M_PI;
        EXPECT_LE(std::abs(azimuth - 112.5), 11.25 + 1e-9);
      }
    }
    const PlanePoint centre = on_plane(site, band.centre);
    EXPECT_NEAR(std::hypot(centre.east_m, centre.north_m), (inner_m + outer_m) / 2, 1e-3);
  }
  EXPECT_EQ(zones.bands.front().inner_miles, 0);
  // The inner edge of the last band is the fourth distance.
  EXPECT_EQ(zones.bands.back().inner_miles, 5);
}

}  // namespace
}  // namespace zq::zqmap
