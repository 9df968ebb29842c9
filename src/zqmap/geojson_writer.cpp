#include "zqmap/geojson_writer.h"

#include <cmath>
#include <nlohmann/json.hpp>

namespace zq::zqmap {

namespace {

using json = nlohmann::ordered_json;

// RFC 7946 asks for no more than six decimals of a degree (about 0.1 m).
double rounded(double degrees) { return std::round(degrees * 1e6) / 1e6; }

json position(LatLon p) { return json::array({rounded(p.longitude), rounded(p.latitude)}); }

json positions(const std::vector<LatLon>& points) {
  json list = json::array();
  for (LatLon p : points) list.push_back(position(p));
  return list;
}

json text_or_null(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

json feature(json geometry, json properties) {
  return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

}  // namespace

std::string action_name(const DistanceResult& result) {
  return result.action.empty() ? "none given" : result.action;
}

std::string geojson(const Site& site, const Assessment& a, const ThreatZones& zones) {
  json features = json::array();
  features.push_back(feature({{"type", "Point"}, {"coordinates", position(zones.release)}},
                             {{"feature", "release point"},
                              {"site", text_or_null(site.name)},
                              {"accident", text_or_null(a.accident)},
                              {"chemical", a.chemical},
                              {"release", text_or_null(a.release)}}));
  for (const Band& band : zones.bands)
    features.push_back(feature({{"type", "Polygon"}, {"coordinates", json::array({positions(band.ring)})}},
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
  features.push_back(feature({{"type", "LineString"}, {"coordinates", positions(zones.centreline)}},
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
  return collection.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zq::zqmap
