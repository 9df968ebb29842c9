#include "zqmap/geojson_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "zqmap/writable_text.h"

namespace zq::zqmap {

namespace {

using json = nlohmann::ordered_json;

// RFC 7946 asks for no more than six decimals of a degree (about 0.1 m).
double rounded(double degrees) { return std::round(degrees * 1e6) / 1e6; }

// GeoJSON wants longitude first, the reverse of the order in LatLon.
json position(LatLon p) { return json::array({rounded(p.longitude), rounded(p.latitude)}); }

// Starts as an explicit array, so that no points give [] and not null.
json positions(const std::vector<LatLon>& points) {
  json list = json::array();
  for (LatLon p : points) list.push_back(position(p));
  return list;
}

// RFC 7946 (3.1.9): a geometry that crosses the antimeridian is given in its parts cut along it.
json polygon(const std::vector<Path>& parts) {
  if (parts.size() == 1) return {{"type", "Polygon"}, {"coordinates", json::array({positions(parts[0])})}};
  json polygons = json::array();
  for (const Path& part : parts) polygons.push_back(json::array({positions(part)}));
  return {{"type", "MultiPolygon"}, {"coordinates", std::move(polygons)}};
}

json line_string(const std::vector<Path>& parts) {
  if (parts.size() == 1) return {{"type", "LineString"}, {"coordinates", positions(parts[0])}};
  json lines = json::array();
  for (const Path& part : parts) lines.push_back(positions(part));
  return {{"type", "MultiLineString"}, {"coordinates", std::move(lines)}};
}

// A text the log or the site does not have is written as null, so a reader can tell it from a real
// value.
json text_or_null(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

// A GIS tool shows a feature's properties, not the collection's: each feature carries the
// assessment's time, run, exercise mark and title.
json feature(const Assessment& a, json geometry, json properties) {
  properties["machine_time"] = text_or_null(a.machine_time);
  properties["run_id"] = text_or_null(a.run_id);
  properties["exercise"] = a.exercise;
  properties["title"] = a.title;
  properties["log_line"] = a.line_number;
  return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

}  // namespace

// The words must stay those in action_styles, where the colour of a band is looked up by name.
std::string action_name(const DistanceResult& result) {
  return result.action.empty() ? "none given" : result.action;
}

std::string geojson(const Site& site, const Assessment& a, const ThreatZones& zones) {
  require_writable(site, a, TextFormat::json);
  json features = json::array();
  features.push_back(feature(a, {{"type", "Point"}, {"coordinates", position(zones.release)}},
                             {{"feature", "release point"},
                              {"site", text_or_null(site.name)},
                              {"accident", text_or_null(a.accident)},
                              {"chemical", a.chemical},
                              {"release", text_or_null(a.release)}}));
  for (const Band& band : zones.bands)
    features.push_back(feature(a, polygon(band.parts),
                               {{"feature", "threat zone"},
                                {"distance_miles", band.result.distance_miles},
                                {"inner_distance_miles", band.inner_miles},
                                {"concentration_ppm", band.result.concentration_ppm},
                                {"action", action_name(band.result)},
                                {"chemical", a.chemical},
                                {"idlh_ppm", a.idlh_ppm},
                                {"stel_ppm", a.stel_ppm},
                                {"tlv_twa_ppm", a.tlv_twa_ppm},
                                {"sector", a.sector},
                                {"wind_to_deg", a.wind_to_deg}}));
  features.push_back(feature(a, line_string(zones.centreline_parts),
                             {{"feature", "downwind centreline"},
                              {"wind_from_deg", a.wind_from_deg},
                              {"wind_to_deg", a.wind_to_deg},
                              {"wind_speed_mph", a.wind_speed_mph},
                              {"stability_class", a.stability_class}}));
  const json collection{
      {"type", "FeatureCollection"},
      {"title", a.title},
      {"date", a.date},
      {"time", a.time},
      {"machine_time", text_or_null(a.machine_time)},
      {"run_id", text_or_null(a.run_id)},
      {"exercise", a.exercise},
      {"log_line", a.line_number},
      {"site",
       {{"name", text_or_null(site.name)}, {"latitude", site.latitude}, {"longitude", site.longitude}}},
      {"features", std::move(features)}};
  // Control characters are escaped as RFC 8259 asks; the texts are UTF-8, seen to above.
  return collection.dump(1, ' ', false, json::error_handler_t::strict) + "\n";
}

}  // namespace zq::zqmap
