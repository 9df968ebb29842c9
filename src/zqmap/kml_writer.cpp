#include "zqmap/kml_writer.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <utility>
#include <vector>

#include "zqmap/action_style.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/labels.h"
#include "zqmap/writable_text.h"
#include "zqmap/xml_writer.h"

namespace zq::zqmap {

namespace {

std::string coordinates(const Path& points) {
  std::string text;
  char vertex[64];
  for (LatLon p : points) {
    std::snprintf(vertex, sizeof vertex, "%.6f,%.6f,0 ", p.longitude, p.latitude);
    text += vertex;
  }
  text.pop_back();
  return text;
}

// The shortest digits that read back as the number.
std::string number_text(double value) {
  char text[32];
  const auto [end, error] = std::to_chars(text, text + sizeof text, value);
  return {text, end};
}

// KML colours are aabbggrr.
std::string kml_colour(const Colour& colour, double opacity) {
  char text[16];
  // Maps 0 to 1 onto 0 to 255: 0.5 gives 127.5, rounded to 128 and written as 80. A value outside
  // that range would no longer fit its two hex digits.
  auto byte = [](double v) { return static_cast<unsigned>(std::lround(v * 255)); };
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x", byte(opacity), byte(colour.blue), byte(colour.green),
                byte(colour.red));
  return text;
}

void styles(XmlWriter& xml) {
  for (const ActionStyle& style : action_styles) {
    xml.start("Style");
    xml.attribute("id", style.style_id);
    xml.start("LineStyle");
    xml.element("color", kml_colour(style.colour, 1));
    xml.element("width", "1.5");
    xml.end();
    xml.start("PolyStyle");
    xml.element("color", kml_colour(style.colour, zone_opacity));
    xml.end();
    xml.end();
  }
}

// The balloon is HTML: the operator's texts in it are escaped as HTML, then the whole as XML.
std::string html(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string balloon(const Assessment& a, const Band& band) {
  return "<b>" + html(band_label(band.result)) + "</b><br/>" + html(distance_text(band.inner_miles)) +
         " to " + html(distance_text(band.result.distance_miles)) + " downwind, sector " + html(a.sector) +
         "<br/>" + html(a.chemical) + " " + html(ppm_text(band.result.concentration_ppm)) + " (IDLH " +
         std::to_string(a.idlh_ppm) + " ppm, STEL " + std::to_string(a.stel_ppm) + " ppm, TLV-TWA " +
         std::to_string(a.tlv_twa_ppm) + " ppm)<br/>" + html(a.title) + "<br/>" + html(a.date + " " + a.time);
}

using Fields = std::vector<std::pair<const char*, std::string>>;

// What every placemark carries of the assessment, so that a GIS tool shows it with each feature.
Fields assessment_fields(const Assessment& a) {
  Fields fields;
  if (!a.machine_time.empty()) fields.emplace_back("machine_time", a.machine_time);
  if (!a.run_id.empty()) fields.emplace_back("run_id", a.run_id);
  fields.emplace_back("exercise", a.exercise ? "true" : "false");
  fields.emplace_back("title", a.title);
  fields.emplace_back("log_line", std::to_string(a.line_number));
  return fields;
}

// A placemark's name, description, time, style and fields, in the order KML's schema gives them;
// its geometry follows.
void start_placemark(XmlWriter& xml, const Assessment& a, const std::string& name,
                     const std::string& description, std::string_view style, const Fields& own_fields) {
  xml.start("Placemark");
  xml.element("name", name);
  if (!description.empty()) xml.element("description", description);
  if (!a.machine_time.empty()) {
    xml.start("TimeStamp");
    xml.element("when", a.machine_time);
    xml.end();
  }
  if (!style.empty()) xml.element("styleUrl", "#" + std::string(style));
  xml.start("ExtendedData");
  Fields fields = assessment_fields(a);
  fields.insert(fields.end(), own_fields.begin(), own_fields.end());
  for (const auto& [field, value] : fields) {
    xml.start("Data");
    xml.attribute("name", field);
    xml.element("value", value);
    xml.end();
  }
  xml.end();
}

void polygon(XmlWriter& xml, const Path& ring) {
  xml.start("Polygon");
  xml.start("outerBoundaryIs");
  xml.start("LinearRing");
  xml.element("coordinates", coordinates(ring));
  xml.end();
  xml.end();
  xml.end();
}

void line_string(XmlWriter& xml, const Path& line) {
  xml.start("LineString");
  xml.element("tessellate", "1");
  xml.element("coordinates", coordinates(line));
  xml.end();
}

// One geometry, or a MultiGeometry of the parts cut at the antimeridian.
void geometry(XmlWriter& xml, const std::vector<Path>& parts, void (*one)(XmlWriter&, const Path&)) {
  if (parts.size() > 1) xml.start("MultiGeometry");
  for (const Path& part : parts) one(xml, part);
  if (parts.size() > 1) xml.end();
}

}  // namespace

std::string kml(const Site& site, const Assessment& a, const ThreatZones& zones) {
  require_writable(site, a, TextFormat::xml);
  XmlWriter xml("kml", "http://www.opengis.net/kml/2.2");
  xml.start("Document");
  xml.element("name", a.title);
  xml.element("description", heading_line(site, a));
  styles(xml);

  start_placemark(xml, a, "Release point" + (site.name.empty() ? "" : ": " + site.name), "", "",
                  {{"feature", "release point"}, {"site", site.name}, {"chemical", a.chemical}});
  xml.start("Point");
  xml.element("coordinates", coordinates({zones.release}));
  xml.end();
  xml.end();

  for (const Band& band : zones.bands) {
    start_placemark(xml, a, band_label(band.result), balloon(a, band),
                    action_style(action_name(band.result)).style_id,
                    {{"feature", "threat zone"},
                     {"distance_miles", number_text(band.result.distance_miles)},
                     {"inner_distance_miles", number_text(band.inner_miles)},
                     {"concentration_ppm", number_text(band.result.concentration_ppm)},
                     {"action", action_name(band.result)},
                     {"chemical", a.chemical}});
    geometry(xml, band.parts, polygon);
    xml.end();
  }

  start_placemark(xml, a, "Downwind centreline, toward " + a.sector, "", "",
                  {{"feature", "downwind centreline"}, {"wind_to_deg", number_text(a.wind_to_deg)}});
  geometry(xml, zones.centreline_parts, line_string);
  xml.end();
  return xml.finished();
}

}  // namespace zq::zqmap
