// zqmap's writers on any texts: the site's name, the title, the accident and the chemical, cut
// from the input at each 0xFE byte. Each writer either refuses, and then one of the texts is one
// that its format cannot carry, or writes a file that libxml2 or the JSON parser reads back whole,
// with the texts as they were.
#include <libxml/parser.h>
#include <libxml/xpath.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "testing/assessment_lines.h"
#include "zqmap/cap_writer.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/kml_writer.h"
#include "zqmap/writable_text.h"

namespace {

using namespace zq::zqmap;

void require(bool holds) {
  if (!holds) std::abort();
}

// The string at the XPath (in any namespace, by local names) of the XML, or nothing when libxml2
// does not read it as well-formed XML.
std::string xml_string(const std::string& xml, const std::string& path) {
  xmlDocPtr document = xmlReadMemory(xml.data(), static_cast<int>(xml.size()), "fuzz.xml", nullptr,
                                     XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  require(document != nullptr);
  xmlXPathContextPtr context = xmlXPathNewContext(document);
  xmlXPathObjectPtr found = xmlXPathEvalExpression(BAD_CAST("string(" + path + ")").c_str(), context);
  std::string text = found && found->stringval ? reinterpret_cast<const char*>(found->stringval) : "";
  xmlXPathFreeObject(found);
  xmlXPathFreeContext(context);
  xmlFreeDoc(document);
  return text;
}

// Every text the writer was handed is one its format carries, or it refuses.
template <typename Write, typename Check>
void written_or_refused(const std::vector<std::string>& texts, TextFormat format, Write write, Check check) {
  bool carried = true;
  for (const std::string& text : texts) carried = carried && !unwritable(text, format);
  try {
    const std::string file = write();
    require(carried);
    check(file);
  } catch (const UnwritableText&) {
    require(!carried);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const Assessment logged = read_assessment(zq::testing::mixed_actions_line("5e0c4a1f"), 1);
  std::vector<std::string> texts(1);
  for (std::size_t n = 0; n < size; ++n) {
    if (data[n] == 0xFE && texts.size() < 4)
      texts.emplace_back();
    else
      texts.back() += static_cast<char>(data[n]);
  }
  texts.resize(4);
  const Site site{39.74, -75.53, texts[0]};
  Assessment a = logged;
  a.title = texts[1];
  a.accident = texts[2];
  a.chemical = texts[3];
  const ThreatZones zones = threat_zones(site, a);

  written_or_refused(
      texts, TextFormat::json, [&] { return geojson(site, a, zones); },
      [&](const std::string& file) {
        const auto collection = nlohmann::json::parse(file);
        require(collection["features"][0]["properties"]["site"] ==
                (texts[0].empty() ? nlohmann::json() : nlohmann::json(texts[0])));
        require(collection["title"] == texts[1]);
      });
  written_or_refused(
      texts, TextFormat::xml, [&] { return kml(site, a, zones); },
      [&](const std::string& file) {
        require(xml_string(file, "/*/*[local-name()='Document']/*[local-name()='name']") == texts[1]);
      });
  written_or_refused(
      texts, TextFormat::xml, [&] { return cap_alert(site, a, zones, "plant", nullptr); },
      [&](const std::string& file) {
        require(xml_string(file, "//*[local-name()='parameter']/*[local-name()='value']") == texts[3]);
      });
  return 0;
}
