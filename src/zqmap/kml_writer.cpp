/*
 * Builds the KML document as one string: kml writes the head and the shared styles, then the
 * release point, a polygon for each band in the order of zones.bands, and the centreline. A band
 * names its style by id, so the id that action_style returns must be among those styles wrote from
 * action_styles. Free texts of the site and the assessment pass through escaped; coordinates and
 * kml_colour shape the numbers. Nothing is written to disk here.
 */
#include "zqmap/kml_writer.h"

#include <cmath>
#include <cstdio>

#include "zqmap/action_style.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/labels.h"

namespace zq::zqmap {

namespace {

// Texts from the log and the settings are the operator's: escaped, so none can open an element.
std::string escaped(std::string_view text) {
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
      default:
        out += c;
    }
  }
  return out;
}

// Gives KML tuples of longitude, latitude and altitude 0, separated by blanks. Six decimals are
// about 0.1 m of latitude. There must be at least one point, since the blank after the last tuple
// is cut off unconditionally.
std::string coordinates(const std::vector<LatLon>& points) {
  std::string text;
  char vertex[64];
  for (LatLon p : points) {
    std::snprintf(vertex, sizeof vertex, "%.6f,%.6f,0 ", p.longitude, p.latitude);
    text += vertex;
  }
  text.pop_back();
  return text;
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

std::string styles() {
  std::string out;
  for (const ActionStyle& style : action_styles)
    out += "    <Style id=\"" + std::string(style.style_id) + "\">\n      <LineStyle><color>" +
           kml_colour(style.colour, 1) + "</color><width>1.5</width></LineStyle>\n      <PolyStyle><color>" +
           kml_colour(style.colour, zone_opacity) + "</color></PolyStyle>\n    </Style>\n";
  return out;
}

// An XML parser leaves entities inside CDATA as they are, so the escapes reach the browser, which
// reads the balloon as HTML and decodes them there. Escaping > also keeps a "]]>" in a title from
// ending the section early.
std::string balloon(const Assessment& a, const Band& band) {
  return "<![CDATA[<b>" + escaped(band_label(band.result)) + "</b><br/>" +
         escaped(distance_text(band.inner_miles)) + " to " +
         escaped(distance_text(band.result.distance_miles)) + " downwind, sector " + escaped(a.sector) +
         "<br/>" + escaped(a.chemical) + " " + escaped(ppm_text(band.result.concentration_ppm)) + " (IDLH " +
         std::to_string(a.idlh_ppm) + " ppm, STEL " + std::to_string(a.stel_ppm) + " ppm, TLV-TWA " +
         std::to_string(a.tlv_twa_ppm) + " ppm)<br/>" + escaped(a.title) + "<br/>" +
         escaped(a.date + " " + a.time) + "]]>";
}

}  // namespace

std::string kml(const Site& site, const Assessment& a, const ThreatZones& zones) {
  std::string out =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<kml xmlns=\"http://www.opengis.net/kml/2.2\">\n  <Document>\n    <name>" +
      escaped(a.title) + "</name>\n    <description>" + escaped(heading_line(site, a)) + "</description>\n" +
      styles();
  out += "    <Placemark>\n      <name>Release point" + (site.name.empty() ? "" : ": " + escaped(site.name)) +
         "</name>\n      <Point><coordinates>" + coordinates({zones.release}) +
         "</coordinates></Point>\n    </Placemark>\n";
  for (const Band& band : zones.bands)
    out += "    <Placemark>\n      <name>" + escaped(band_label(band.result)) +
           "</name>\n      <description>" + balloon(a, band) + "</description>\n      <styleUrl>#" +
           std::string(action_style(action_name(band.result)).style_id) +
           "</styleUrl>\n      <Polygon><outerBoundaryIs><LinearRing><coordinates>" + coordinates(band.ring) +
           "</coordinates></LinearRing></outerBoundaryIs></Polygon>\n    </Placemark>\n";
  out += "    <Placemark>\n      <name>Downwind centreline, toward " + escaped(a.sector) +
         "</name>\n      <LineString><tessellate>1</tessellate><coordinates>" +
         coordinates(zones.centreline) +
         "</coordinates></LineString>\n    </Placemark>\n  </Document>\n</kml>\n";
  return out;
}

}  // namespace zq::zqmap
