// The KML read back with libxml2: its styles by action and the bands that use them, the
// assessment on every placemark, operator texts of every kind, the cut at the antimeridian.
#include "zqmap/kml_writer.h"

#include <gtest/gtest.h>

#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"
#include "testing/xml_reader.h"
#include "zqmap/writable_text.h"

namespace zq::zqmap {
namespace {

// The KML as libxml2 reads it, its elements under the prefix k.
class Kml : public testing::XmlReader {
 public:
  explicit Kml(const std::string& text) : XmlReader(text, "k", "http://www.opengis.net/kml/2.2") {}
};

TEST(KmlDocument, BandsStyledByTheirAction) {
  // The name holds all three characters that would break unescaped XML text; the last check
  // expects them back unchanged.
  const Site site{39.74, -75.53, "Riverside <Works> & Co"};
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const Kml kml(zq::zqmap::kml(site, a, threat_zones(site, a)));
  ASSERT_TRUE(kml.parsed());

  // Styles: aabbggrr, the zones half transparent.
  std::map<std::string, std::string> fill;
  const std::vector<std::string> ids = kml.texts("//k:Style/@id");
  const std::vector<std::string> colours = kml.texts("//k:Style/k:PolyStyle/k:color");
  ASSERT_EQ(ids.size(), colours.size());
  // Ids and colours pair up by position, which holds because each Style has one id and one
  // PolyStyle colour.
  for (std::size_t n = 0; n < ids.size(); ++n) fill[ids[n]] = colours[n];
  auto channels = [](const std::string& aabbggrr) {
    std::vector<int> c;
    // Two hex digits at a time: "800000cc" gives 128, 0, 0, 204.
    for (int n = 0; n < 8; n += 2) c.push_back(std::stoi(aabbggrr.substr(n, 2), nullptr, 16));
    return c;  // alpha, blue, green, red
  };
  for (const auto& [id, colour] : fill) EXPECT_EQ(channels(colour)[0], 128) << id;
  const std::vector<int> evacuate = channels(fill.at("evacuate")), shelter = channels(fill.at("shelter")),
                         none = channels(fill.at("none"));
  EXPECT_GT(evacuate[3], 200);
  EXPECT_LT(evacuate[2], 60);  // red
  EXPECT_GT(shelter[3], 200);
  EXPECT_GT(shelter[2], 100);
  EXPECT_LT(shelter[1], 60);  // orange
  EXPECT_GT(none[2], 2 * none[3]);
  EXPECT_GT(none[2], 2 * none[1]);  // green

  const std::vector<std::string> bands = kml.texts("//k:Placemark[k:Polygon]/k:styleUrl");
  // Bands come in the order of the zones, and the ids must equal those of the styles, hence
  // "none-given" with a hyphen.
  EXPECT_EQ(bands, (std::vector<std::string>{"#evacuate", "#shelter", "#none-given", "#none", "#none"}));
  const std::vector<std::string> balloons = kml.texts("//k:Placemark[k:Polygon]/k:description");
  ASSERT_EQ(balloons.size(), 5u);
  EXPECT_NE(balloons[0].find("9000 ppm"), std::string::npos) << balloons[0];
  EXPECT_NE(balloons[0].find("IDLH 500 ppm"), std::string::npos) << balloons[0];

  // Coordinates are longitude,latitude,altitude; rings closed.
  const std::vector<std::string> rings = kml.texts("//k:Polygon//k:coordinates");
  ASSERT_EQ(rings.size(), 5u);
  for (const std::string& ring : rings) {
    std::istringstream tuples(ring);
    // Splits at the blanks between tuples, so each vertex is one "longitude,latitude,0".
    std::vector<std::string> vertices{std::istream_iterator<std::string>(tuples), {}};
    EXPECT_EQ(vertices.front(), vertices.back());
    // Latitude first would begin with "39.", so this catches swapped axes.
    EXPECT_TRUE(vertices.front().starts_with("-75.")) << vertices.front();
  }
  EXPECT_EQ(kml.texts("//k:Placemark[k:Point]/k:name"),
            std::vector<std::string>{"Release point: Riverside <Works> & Co"});
}

// Each placemark holds what a GIS tool shows as the feature's fields: the time, also as its
// TimeStamp, the run, the exercise mark and the title.
TEST(KmlDocument, EveryPlacemarkCarriesTheAssessment) {
  const Site site{39.74, -75.53, "Works"};
  const Assessment a = read_assessment(testing::mixed_actions_line("aaaa1111"), 3);
  const Kml kml(zq::zqmap::kml(site, a, threat_zones(site, a)));
  ASSERT_TRUE(kml.parsed());
  const std::size_t placemarks = kml.texts("//k:Placemark/k:name").size();
  EXPECT_EQ(placemarks, 7u);
  const std::pair<const char*, const char*> fields[] = {{"machine_time", "2026-12-25T19:58:36+00:00"},
                                                        {"run_id", "aaaa1111"},
                                                        {"exercise", "true"},
                                                        {"title", a.title.c_str()},
                                                        {"log_line", "3"}};
  for (const auto& [name, value] : fields) {
    const std::string path = "//k:Placemark/k:ExtendedData/k:Data[@name='" + std::string(name) + "']/k:value";
    EXPECT_EQ(kml.texts(path), std::vector<std::string>(placemarks, value)) << name;
  }
  EXPECT_EQ(kml.texts("//k:Placemark/k:TimeStamp/k:when"),
            std::vector<std::string>(placemarks, "2026-12-25T19:58:36+00:00"));
  EXPECT_EQ(kml.texts("//k:Placemark[k:Polygon]/k:ExtendedData/k:Data[@name='action']/k:value"),
            (std::vector<std::string>{"Evacuate", "Shelter", "none given", "None", "None"}));

  // A log from before the machine time and the run were kept: neither field, no TimeStamp.
  const Assessment old = read_assessment(testing::default_ahf_line(), 1);
  const Kml old_kml(zq::zqmap::kml(site, old, threat_zones(site, old)));
  EXPECT_TRUE(old_kml.texts("//k:TimeStamp").empty());
  EXPECT_TRUE(old_kml.texts("//k:Data[@name='run_id']").empty());
  EXPECT_EQ(old_kml.texts("//k:Data[@name='exercise']/k:value").size(), 7u);
}

// What an operator may type or a log may hold comes back as it was, in the names and in the
// balloon's HTML; what XML cannot carry is refused with where it came from, and no KML is made.
TEST(KmlDocument, OperatorTextsOfEveryKind) {
  const Assessment logged = read_assessment(testing::mixed_actions_line(), 2);
  const std::string long_name(10000, 'W');
  const struct {
    const char* what;
    std::string site_name, title;
  } written[] = {
      {"markup and quotes", "<Works> & \"Co\" 'x' ]]>", "<script>alert(1)</script> & more"},
      {"10,000 characters", long_name, long_name},
      {"tab, line feed and accents", "Usine\tde\nl'\xC3\xA9tang", "TITRE \xC3\xA9"},
  };
  for (const auto& w : written) {
    SCOPED_TRACE(w.what);
    const Site site{39.74, -75.53, w.site_name};
    Assessment a = logged;
    a.title = w.title;
    const Kml kml(zq::zqmap::kml(site, a, threat_zones(site, a)));
    ASSERT_TRUE(kml.parsed());
    EXPECT_EQ(kml.text("/k:kml/k:Document/k:name"), w.title);
    EXPECT_EQ(kml.text("//k:Placemark[k:Point]/k:name"), "Release point: " + w.site_name);
    EXPECT_EQ(kml.text("//k:Placemark[k:Point]//k:Data[@name='site']/k:value"), w.site_name);
    const std::string balloon = kml.texts("//k:Placemark[k:Polygon]/k:description").at(0);
    EXPECT_EQ(balloon.find("<script>"), std::string::npos) << "the balloon's HTML holds the title as text";
  }
  const Kml markup([&] {
    const Site site{39.74, -75.53, "Works"};
    Assessment a = logged;
    a.title = "<script>";
    return zq::zqmap::kml(site, a, threat_zones(site, a));
  }());
  EXPECT_NE(markup.texts("//k:Placemark[k:Polygon]/k:description").at(0).find("<br/>&lt;script&gt;<br/>"),
            std::string::npos);

  const struct {
    const char* what;
    std::string site_name, chemical, origin;
    int line;
  } refused[] = {
      {"a bell in the name", "Works\a", "NH3", "site.name", 0},
      {"Latin-1 in the name", "Usine \xE9tal", "NH3", "site.name", 0},
      {"an escape in the chemical", "Works", "NH3\x1b[2J", "source.chemical.abbreviation", 2},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    const Site site{39.74, -75.53, r.site_name};
    Assessment a = logged;
    a.chemical = r.chemical;
    try {
      zq::zqmap::kml(site, a, threat_zones(site, a));
      ADD_FAILURE() << "written";
    } catch (const UnwritableText& e) {
      EXPECT_EQ(e.origin.name, r.origin);
      EXPECT_EQ(e.origin.log_line, r.line);
    }
  }
}

// A site just west of the antimeridian with the wind toward the east: the band that crosses it is
// a MultiGeometry of its two parts, one each side, as the centreline is; the bands beyond it lie
// wholly east of it, at longitudes from -180 on.
TEST(KmlDocument, ZonesAcrossTheAntimeridianCutAlongIt) {
  const Site site{-16.8, 179.99, "Island Works"};
  nlohmann::json line = nlohmann::json::parse(testing::default_ahf_line());
  line["meteorology"]["wind_to_deg"] = 90;
  const Assessment a = read_assessment(line.dump(), 1);
  const Kml kml(zq::zqmap::kml(site, a, threat_zones(site, a)));
  ASSERT_TRUE(kml.parsed());
  // Per band, the side of each part: west of the antimeridian (east longitudes) or east of it.
  const std::vector<std::string> sides[] = {{"west"}, {"west", "east"}, {"east"}, {"east"}, {"east"}};
  for (int band = 0; band < 5; ++band) {
    SCOPED_TRACE(band);
    const std::string placemark =
        "//k:Placemark[k:ExtendedData/k:Data[@name='feature']/k:value='threat zone'][" +
        std::to_string(band + 1) + "]";
    const std::vector<std::string> rings = kml.texts(placemark + "//k:Polygon//k:coordinates");
    EXPECT_EQ(kml.texts(placemark + "/k:MultiGeometry").size(), sides[band].size() > 1 ? 1u : 0u);
    ASSERT_EQ(rings.size(), sides[band].size());
    for (std::size_t part = 0; part < rings.size(); ++part) {
      std::istringstream tuples(rings[part]);
      std::vector<std::string> vertices{std::istream_iterator<std::string>(tuples), {}};
      EXPECT_EQ(vertices.front(), vertices.back());
      for (const std::string& vertex : vertices) {
        const double longitude = std::stod(vertex);
        EXPECT_LE(std::abs(longitude), 180);
        EXPECT_EQ(longitude > 0 ? "west" : "east", sides[band][part]) << vertex;
      }
    }
  }
  EXPECT_EQ(kml.texts("//k:Placemark/k:MultiGeometry/k:LineString").size(), 2u);
}

}  // namespace
}  // namespace zq::zqmap
