// The GeoJSON read back: RFC 7946's shape (closed counter-clockwise rings, longitude first) and
// every property a GIS user filters and styles by.
#include "zqmap/geojson_writer.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "testing/assessment_lines.h"
#include "zqmap/writable_text.h"

namespace zq::zqmap {
namespace {

using json = nlohmann::json;

// Twice the signed area in the longitude-latitude plane: positive for a counter-clockwise ring.
double signed_area(const json& ring) {
  // The shoelace sum over neighbouring points. The unit square (0,0), (1,0), (1,1), (0,1), (0,0)
  // adds 0 + 1 + 1 + 0 = 2, twice its area, and the same square the other way round gives -2. The
  // ring has to be closed, or its last edge is left out.
  double sum = 0;
  for (std::size_t n = 0; n + 1 < ring.size(); ++n)
    sum += ring[n][0].get<double>() * ring[n + 1][1].get<double>() -
           ring[n + 1][0].get<double>() * ring[n][1].get<double>();
  return sum;
}

// Takes a log line through the reader, the zones and the writer, then checks the parsed result.
// The 7 given as the line number is what must come back as log_line.
TEST(GeoJson, FeatureCollectionOfTheZones) {
  const Site site{39.74, -75.53, "Riverside Works"};
  const Assessment a = read_assessment(testing::mixed_actions_line(), 7);
  const json collection = json::parse(geojson(site, a, threat_zones(site, a)));

  EXPECT_EQ(collection["type"], "FeatureCollection");
  EXPECT_EQ(collection["title"], a.title);
  EXPECT_EQ(collection["date"], "12-23-2026");
  EXPECT_EQ(collection["time"], "19:58:36");
  EXPECT_EQ(collection["machine_time"], "2026-12-25T19:58:36+00:00");
  EXPECT_EQ(collection["run_id"], "5e0c4a1f9b2d47e8");
  EXPECT_EQ(collection["exercise"], true);
  EXPECT_EQ(collection["log_line"], 7);
  const json& features = collection["features"];
  // One point, five bands and one centreline. This is an ASSERT because the checks below index
  // into the list.
  ASSERT_EQ(features.size(), 7u);

  EXPECT_EQ(features[0]["geometry"]["type"], "Point");
  EXPECT_EQ(features[0]["geometry"]["coordinates"], json::array({-75.53, 39.74})) << "longitude first";
  EXPECT_EQ(features[0]["properties"]["site"], "Riverside Works");

  const double distances[] = {0.3, 1, 2, 5, 10};
  // The third row has no action in the log line, so the writer has to put "none given" there.
  const char* actions[] = {"Evacuate", "Shelter", "none given", "None", "None"};
  for (int d = 0; d < 5; ++d) {
    const json& band = features[1 + d];
    SCOPED_TRACE(d);
    EXPECT_EQ(band["type"], "Feature");
    ASSERT_EQ(band["geometry"]["type"], "Polygon");
    const json& rings = band["geometry"]["coordinates"];
    // A single ring means that the zone is drawn without a hole.
    ASSERT_EQ(rings.size(), 1u);
    const json& ring = rings[0];
    EXPECT_EQ(ring.front(), ring.back()) << "the ring is closed";
    EXPECT_GT(signed_area(ring), 0) << "the exterior ring is counter-clockwise";
    for (const json& position : ring) {
      ASSERT_EQ(position.size(), 2u);
      // Toward the east-south-east of 39.74 N, 75.53 W: longitudes east of the site, latitudes south.
      EXPECT_GE(position[0].get<double>(), -75.53 - 1e-6);
      // The margin of 1e-6 in both bounds covers the rounding to six decimals, which moves a
      // coordinate by at most half of that.
      EXPECT_LE(position[1].get<double>(), 39.74 + 1e-6);
    }
    const json& p = band["properties"];
    EXPECT_EQ(p["distance_miles"], distances[d]);
    // Each band begins where the one before it ends, and the first begins at the release point.
    EXPECT_EQ(p["inner_distance_miles"], d == 0 ? 0.0 : distances[d - 1]);
    EXPECT_EQ(p["concentration_ppm"], a.results[d].concentration_ppm);
    EXPECT_EQ(p["action"], actions[d]);
    EXPECT_EQ(p["chemical"], "NH3");
    EXPECT_EQ(p["idlh_ppm"], 500);
    EXPECT_EQ(p["stel_ppm"], 50);
    EXPECT_EQ(p["tlv_twa_ppm"], 25);
    EXPECT_EQ(p["sector"], "ESE");
  }

  const json& centreline = features[6]["geometry"];
  EXPECT_EQ(centreline["type"], "LineString");
  EXPECT_EQ(centreline["coordinates"].front(), json::array({-75.53, 39.74}));
  // A degree of longitude is about 53 miles at this latitude, so 10 miles toward the ESE reach
  // some 0.17 degrees east; 0.1 leaves room without letting a short line pass.
  EXPECT_GT(centreline["coordinates"].back()[0].get<double>(), -75.53 + 0.1) << "10 miles toward the ESE";
}

TEST(GeoJson, ZonesAcrossTheAntimeridianCutAlongIt) {
  // The site is 0.02 degrees short of the antimeridian, about 1.3 miles at this latitude. With the
  // wind blowing due east, the bands that end at 0.3 and 1 mile stay on the near side, the one
  // from 1 to 2 miles is cut, and those from 2 miles on lie wholly beyond.
  const Site site{-16.8, 179.98, "Island Works"};
  json line = json::parse(testing::default_ahf_line());
  line["meteorology"]["wind_to_deg"] = 90;  // 2 miles east is past 180 degrees
  const Assessment a = read_assessment(line.dump(), 1);
  const json features = json::parse(geojson(site, a, threat_zones(site, a)))["features"];
  // The last two are plain polygons again, as a zone wholly beyond the meridian is moved back into
  // range in one piece.
  const char* shapes[] = {"Polygon", "Polygon", "MultiPolygon", "Polygon", "Polygon"};
  for (int d = 0; d < 5; ++d) {
    SCOPED_TRACE(d);
    const json& geometry = features[1 + d]["geometry"];
    ASSERT_EQ(geometry["type"], shapes[d]);
    // A lone polygon is wrapped in a list, so that both shapes go through the loop below as a list
    // of polygons.
    const json polygons =
        geometry["type"] == "Polygon" ? json::array({geometry["coordinates"]}) : geometry["coordinates"];
    for (const json& polygon : polygons) {
      const json& ring = polygon[0];
      EXPECT_EQ(ring.front(), ring.back());
      // Neither the cut nor the shift by a whole turn may reverse the ring.
      EXPECT_GT(signed_area(ring), 0);
      for (const json& position : ring) EXPECT_LE(std::abs(position[0].get<double>()), 180);
      // Each part on one side: all east of 179.9 or all west of -179.9.
      const bool west = ring[0][0].get<double>() < 0;
      // Mixed signs in one ring would make a map draw it the long way round the globe.
      for (const json& position : ring) EXPECT_EQ(position[0].get<double>() < 0, west);
    }
  }
  // The band from 1 to 2 miles in two parts that meet on the antimeridian.
  const json& parts = features[1 + 2]["geometry"]["coordinates"];
  // The part west of the meridian is written first, so parts[0] should end at 180 and parts[1]
  // begin at -180.
  ASSERT_EQ(parts.size(), 2u);
  // The two extremes start at the far ends of the range, so the first position read replaces them.
  // In parts[0][0] the first index picks the polygon and the second its outer ring.
  double east_edge = -180, west_edge = 180;
  for (const json& position : parts[0][0]) east_edge = std::max(east_edge, position[0].get<double>());
  for (const json& position : parts[1][0]) west_edge = std::min(west_edge, position[0].get<double>());
  // Exact comparison works because the cut uses the meridian itself as the longitude, and 180 less
  // a whole turn is exactly -180.
  EXPECT_EQ(east_edge, 180);
  EXPECT_EQ(west_edge, -180);
  const json& centreline = features[6]["geometry"];
  ASSERT_EQ(centreline["type"], "MultiLineString");
  ASSERT_EQ(centreline["coordinates"].size(), 2u);
  // The line is cut in its own direction, starting from the site, so the first part ends on the
  // antimeridian and the second starts there.
  EXPECT_EQ(centreline["coordinates"][0].back()[0], 180);
  EXPECT_EQ(centreline["coordinates"][1].front()[0], -180);
  // Both ends come from the same crossing point, so their latitudes are equal to the last digit.
  EXPECT_EQ(centreline["coordinates"][0].back()[1], centreline["coordinates"][1].front()[1]);
}

// A GIS tool shows a feature's properties: each feature has the assessment's.
TEST(GeoJson, EveryFeatureCarriesTheAssessment) {
  const Site site{39.74, -75.53, "Works"};
  const Assessment a = read_assessment(testing::mixed_actions_line("aaaa1111"), 3);
  const json features = json::parse(geojson(site, a, threat_zones(site, a)))["features"];
  ASSERT_EQ(features.size(), 7u);
  for (const json& feature : features) {
    const json& p = feature["properties"];
    EXPECT_EQ(p["machine_time"], "2026-12-25T19:58:36+00:00");
    EXPECT_EQ(p["run_id"], "aaaa1111");
    EXPECT_EQ(p["exercise"], true);
    EXPECT_EQ(p["title"], a.title);
    EXPECT_EQ(p["log_line"], 3);
  }
}

// Control characters are escaped as RFC 8259 asks and read back as they were; text that is not
// UTF-8 is refused with where it came from.
TEST(GeoJson, OperatorTextsOfEveryKind) {
  const Assessment logged = read_assessment(testing::mixed_actions_line(), 2);
  for (const std::string& name : {std::string("<Works> & \"Co\" 'x' \\"), std::string("W\x01\a\x1b[2J\x7f\n"),
                                  std::string("a\0b", 3), std::string(10000, 'W')}) {
    const Site site{39.74, -75.53, name};
    Assessment a = logged;
    a.title = name;
    const std::string text = geojson(site, a, threat_zones(site, a));
    for (char c : text) EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << "raw control byte";
    const json collection = json::parse(text);
    EXPECT_EQ(collection["site"]["name"], name);
    EXPECT_EQ(collection["features"][0]["properties"]["site"], name);
    EXPECT_EQ(collection["features"][3]["properties"]["title"], name);
  }
  const Site latin1{39.74, -75.53, "Usine \xE9tal"};
  EXPECT_THROW(geojson(latin1, logged, threat_zones(latin1, logged)), UnwritableText);
  Assessment cut_short = logged;
  cut_short.accident = "Break \xE2\x82";
  const Site site{39.74, -75.53, "Works"};
  try {
    geojson(site, cut_short, threat_zones(site, cut_short));
    ADD_FAILURE() << "written";
  } catch (const UnwritableText& e) {
    EXPECT_EQ(e.origin.name, "source.accident");
    EXPECT_EQ(e.origin.log_line, 2);
  }
}

// A log line without the run keys is still readable: the missing texts, and the site's empty name,
// come out as null and not as "", while a missing exercise mark counts as false.
TEST(GeoJson, LogWithoutTheRunKeys) {
  const Site site{39.74, -75.53, ""};
  const Assessment a = read_assessment(testing::default_ahf_line(), 1);
  const json collection = json::parse(geojson(site, a, threat_zones(site, a)));
  EXPECT_TRUE(collection["run_id"].is_null());
  EXPECT_TRUE(collection["machine_time"].is_null());
  EXPECT_EQ(collection["exercise"], false);
  EXPECT_TRUE(collection["site"]["name"].is_null());
}

}  // namespace
}  // namespace zq::zqmap
