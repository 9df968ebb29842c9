#include "zqmap/cap_writer.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <vector>

#include "zqmap/geojson_writer.h"
#include "zqmap/labels.h"
#include "zqmap/writable_text.h"
#include "zqmap/xml_writer.h"

namespace zq::zqmap {

namespace {

struct Response {
  std::string_view action;  // as the log writes it
  std::string_view response_type, severity, headline, instruction;
};

constexpr Response responses[] = {
    {"Evacuate", "Evacuate", "Extreme", "Evacuate",
     "Leave the area at once, crosswind: not further downwind and not back toward the plant. Keep the "
     "windows of vehicles closed and their ventilation off. Follow the directions of the emergency "
     "services."},
    {"Shelter", "Shelter", "Severe", "Shelter in place",
     "Go indoors at once and stay there. Close all doors and windows, turn off ventilation, heating and "
     "air conditioning that draw in outside air, and stay tuned for further instructions."},
};

void require(bool holds, const TextOrigin& origin, const std::string& why) {
  if (!holds) throw UnwritableText(origin, why);
}

// CAP's dateTime: the offset always given, UTC as -00:00.
std::string cap_time(const std::string& machine_time) {
  return machine_time.ends_with("+00:00") ? machine_time.substr(0, machine_time.size() - 6) + "-00:00"
                                          : machine_time;
}

void require_alert_keys(const Assessment& a) {
  const TextOrigin run_id{"run_id", a.line_number};
  require(!a.run_id.empty(), run_id, "is missing: a CAP alert's identifier is made of it");
  require(std::ranges::all_of(a.run_id, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }),
          run_id, "is not hexadecimal digits, of which a CAP alert's identifier is made");
  require(!a.machine_time.empty(), {"machine_time", a.line_number}, "is missing: a CAP alert is sent at it");
}

// CAP forbids spaces, commas and restricted characters in the sender.
void require_sender(std::string_view sender) {
  const TextOrigin origin{"board.sender"};
  require(!sender.empty(), origin, "is not set (the CAP alert's sender: an address or a domain name)");
  require_writable(sender, origin, TextFormat::xml);
  require(sender.find_first_of(" \t\n\r,<&") == std::string_view::npos, origin,
          "holds a space, a comma, \"<\" or \"&\", which a CAP sender cannot");
}

std::string place_name(const Site& site) { return site.name.empty() ? site_text(site) : site.name; }

// WGS84 "latitude,longitude" pairs separated by spaces, the first pair again at the end.
std::string polygon_text(const Path& ring) {
  std::string text;
  char pair[64];
  for (LatLon p : ring) {
    std::snprintf(pair, sizeof pair, "%.6f,%.6f ", p.latitude, p.longitude);
    text += pair;
  }
  text.pop_back();
  return text;
}

std::string stretch(const Band& band, const Assessment& a) {
  const std::string outer = distance_text(band.result.distance_miles);
  return (band.inner_miles == 0 ? "up to " + outer : distance_text(band.inner_miles) + " to " + outer) +
         " downwind toward " + a.sector;
}

std::string number(const char* format, double value) {
  char text[32];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

std::string description(const Site& site, const Assessment& a) {
  std::string text = a.title + ". ";
  if (!a.accident.empty()) text += a.accident + ": ";
  text += a.chemical + " released at " + number("%.6g", a.release_rate_gps) + " g/s for " +
          number("%.3g", a.release_duration_h) + " h at " + place_name(site) + ". Wind from " +
          number("%g", a.wind_from_deg) + " degrees at " + number("%g", a.wind_speed_mph) +
          " mph, stability " + a.stability_class + ". Projected concentrations along the centreline toward " +
          a.sector + ":";
  for (const DistanceResult& r : a.results)
    text += " " + distance_text(r.distance_miles) + " " + ppm_text(r.concentration_ppm) + " (" +
            action_name(r) + "),";
  text.back() = '.';
  text += " IDLH " + std::to_string(a.idlh_ppm) + " ppm. Assessment of " + a.date + " " + a.time + ".";
  return text;
}

void info(XmlWriter& xml, const Site& site, const Assessment& a, const ThreatZones& zones,
          const Response& r) {
  const bool field_data = a.title.ends_with("USING FIELD DATA");  // measured by a field team
  std::vector<const Band*> bands;
  for (const Band& band : zones.bands)
    if (band.result.action == r.action) bands.push_back(&band);
  xml.start("info");
  xml.element("language", "en-US");
  xml.element("category", "CBRNE");
  xml.element("event", "Toxic chemical release");
  xml.element("responseType", r.response_type);
  xml.element("urgency", "Immediate");
  xml.element("severity", r.severity);
  xml.element("certainty", field_data ? "Observed" : "Likely");
  xml.element("senderName", place_name(site));
  const std::string reach = "up to " + distance_text(bands.back()->result.distance_miles) +
                            " downwind toward " + a.sector + " of " + place_name(site);
  const std::string mark = a.exercise ? std::string(exercise_mark) + ": " : "";
  xml.element("headline", mark + std::string(r.headline) + ": " + a.chemical + " release, " + reach);
  xml.element("description", description(site, a));
  xml.element("instruction", std::string(r.instruction) + " Affected: " + reach + ".");
  xml.start("parameter");
  xml.element("valueName", "chemical");
  xml.element("value", a.chemical);
  xml.end();
  for (const Band* band : bands) {
    xml.start("area");
    xml.element("areaDesc", stretch(*band, a) + " of " + place_name(site) + ", " +
                                ppm_text(band->result.concentration_ppm) + " at its outer edge");
    for (const Path& part : band->parts) xml.element("polygon", polygon_text(part));
    xml.end();
  }
  xml.end();
}

}  // namespace

std::string cap_identifier(const Assessment& a) {
  return "ZEPHRAX-" + a.run_id + "-" + std::to_string(a.line_number);
}

std::string cap_alert(const Site& site, const Assessment& a, const ThreatZones& zones,
                      std::string_view sender, const Assessment* previous) {
  require_writable(site, a, TextFormat::xml);
  require_alert_keys(a);
  require_sender(sender);
  if (previous) {
    require_writable(site, *previous, TextFormat::xml);
    require_alert_keys(*previous);
  }
  const std::vector<const Response*> called_for = [&] {
    std::vector<const Response*> found;
    for (const Response& r : responses)
      if (std::ranges::any_of(a.results, [&](const DistanceResult& d) { return d.action == r.action; }))
        found.push_back(&r);
    return found;
  }();

  XmlWriter xml("alert", cap_namespace);
  xml.element("identifier", cap_identifier(a));
  xml.element("sender", sender);
  xml.element("sent", cap_time(a.machine_time));
  xml.element("status", a.exercise ? "Exercise" : "Actual");
  xml.element("msgType", previous ? "Update" : "Alert");
  xml.element("scope", "Public");
  if (called_for.empty())
    xml.element("note", "No protective action is called for at any of the five distances: no area to warn.");
  if (previous)
    xml.element("references", std::string(sender) + "," + cap_identifier(*previous) + "," +
                                  cap_time(previous->machine_time));
  xml.element("incidents", a.run_id);
  for (const Response* r : called_for) info(xml, site, a, zones, *r);
  return xml.finished();
}

}  // namespace zq::zqmap
