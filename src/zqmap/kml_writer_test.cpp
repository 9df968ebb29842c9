// The KML read back with libxml2: its styles by action and the bands that use them.
#include "zqmap/kml_writer.h"

#include <gtest/gtest.h>
#include <libxml/parser.h>
#include <libxml/xpath.h>
#include <libxml/xpathInternals.h>

#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"

namespace zq::zqmap {
namespace {

// Parses once and answers XPath queries. The context points into the document, so it is made after
// it and freed before it; the order of the two fields decides the first.
class Kml {
 public:
  explicit Kml(const std::string& text)
      : document_(
            xmlReadMemory(text.data(), static_cast<int>(text.size()), "zones.kml", nullptr, XML_PARSE_NONET)),
        context_(document_ ? xmlXPathNewContext(document_) : nullptr) {
    // XPath 1.0 matches an unprefixed name only outside any namespace, so the queries must write
    // k: before each element.
    if (context_) xmlXPathRegisterNs(context_, BAD_CAST "k", BAD_CAST "http://www.opengis.net/kml/2.2");
  }
  ~Kml() {
    if (context_) xmlXPathFreeContext(context_);
    if (document_) xmlFreeDoc(document_);
  }
  bool parsed() const { return context_ != nullptr; }

  // Gives the text of the matching nodes in document order, with entities decoded. A path that
  // matches nothing or cannot be evaluated gives an empty list.
  std::vector<std::string> texts(const char* path) const {
    std::vector<std::string> found;
    xmlXPathObjectPtr result = xmlXPathEvalExpression(BAD_CAST path, context_);
    if (result && result->nodesetval)
      for (int n = 0; n < result->nodesetval->nodeNr; ++n) {
        xmlChar* content = xmlNodeGetContent(result->nodesetval->nodeTab[n]);
        // The string copies the content, which libxml2 allocated and which is freed right after.
        found.emplace_back(reinterpret_cast<const char*>(content));
        xmlFree(content);
      }
    xmlXPathFreeObject(result);
    return found;
  }

 private:
  xmlDocPtr document_;
  xmlXPathContextPtr context_;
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

}  // namespace
}  // namespace zq::zqmap
