/*
 * Builds the GeoJSON text for one assessment's threat zones. The features are gathered as a point,
 * the bands and the centreline, then wrapped in a collection with the assessment's details. Areas
 * and lines take the same path: longitudes are unwrapped around the site, and if a point falls
 * past 180 or -180 the shape is cut at that meridian and the part beyond is turned back into
 * range. The cutting compares longitudes as plain numbers, so it must follow the unwrapping.
 * Ordered JSON keeps members in the order written here.
 */
#include "zqmap/geojson_writer.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>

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

// RFC 7946 (3.1.9): a geometry that crosses the antimeridian is cut in two along it. The points
// unwrapped around the site's longitude are continuous; a part beyond 180 or -180 degrees is
// moved back by a whole turn.
std::vector<LatLon> unwrapped(std::vector<LatLon> points, double site_longitude) {
  // The remainder lies between -180 and 180, which puts each point within half a turn of the site.
  // With the site at 179.98, a point at -179.99 differs by -359.97, the remainder is 0.03, and the
  // point becomes 180.01.
  for (LatLon& p : points) p.longitude = site_longitude + std::remainder(p.longitude - site_longitude, 360);
  return points;
}

// Interpolates the latitude in a straight line between a and b. They must lie on different sides
// of the meridian, or the division could be by zero. The longitude is returned as given, not
// calculated, so both parts of a cut share exactly the same edge.
LatLon on_meridian(LatLon a, LatLon b, double longitude) {
  const double t = (longitude - a.longitude) / (b.longitude - a.longitude);
  return {a.latitude + t * (b.latitude - a.latitude), longitude};
}

// The part of a closed ring west (keep_west) or east of the meridian, closed again; the ring's
// turning is kept.
std::vector<LatLon> clipped_ring(const std::vector<LatLon>& ring, double meridian, bool keep_west) {
  // A point on the meridian counts as inside for both halves.
  auto inside = [&](LatLon p) { return keep_west ? p.longitude <= meridian : p.longitude >= meridian; };
  std::vector<LatLon> out;
  // The ring repeats its first point at the end, so going over neighbouring pairs covers each edge
  // once. Each edge gives its start if that is inside, then the crossing if there is one. For
  // longitudes 179, 181, 181, 179, 179 cut at 180, the west half becomes 179, 180, 180, 179 and
  // the closing 179.
  for (std::size_t n = 0; n + 1 < ring.size(); ++n) {
    const LatLon a = ring[n], b = ring[n + 1];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(on_meridian(a, b, meridian));
  }
  // Closes the half again; a half without points stays empty, and polygon() drops it.
  if (!out.empty()) out.push_back(out.front());
  return out;
}

// The parts of a line on either side of the meridian.
std::vector<std::vector<LatLon>> cut_line(const std::vector<LatLon>& line, double meridian) {
  std::vector<std::vector<LatLon>> parts(1);
  for (std::size_t n = 0; n < line.size(); ++n) {
    // A point on the meridian counts as west here. The crossing ends one part and begins the next,
    // so the two halves of the line meet without a gap.
    if (n > 0 && (line[n - 1].longitude <= meridian) != (line[n].longitude <= meridian)) {
      const LatLon crossing = on_meridian(line[n - 1], line[n], meridian);
      parts.back().push_back(crossing);
      parts.push_back({crossing});
    }
    parts.back().push_back(line[n]);
  }
  return parts;
}

// Back within -180 to 180: the meridian of the cut is 180 on the side it was reached from.
std::vector<LatLon> turned_back(std::vector<LatLon> points, double meridian) {
  // The whole part is moved or none of it, since its points on the cut must go along: 180 to
  // 180.01 becomes -180 to -179.99. The small margin keeps rounding on the meridian itself from
  // moving the part on the near side.
  const bool beyond =
      std::ranges::any_of(points, [&](LatLon p) { return std::abs(p.longitude) > 180 + 1e-9; });
  for (LatLon& p : points)
    if (beyond) p.longitude -= std::copysign(360.0, meridian);
  return points;
}

// The meridian a geometry unwrapped around the site crosses, if it crosses one.
std::optional<double> antimeridian_crossed(const std::vector<LatLon>& unwrapped_points) {
  // The first point out of range decides the side. Only one meridian is returned, so a geometry
  // must not reach past both.
  for (LatLon p : unwrapped_points)
    if (std::abs(p.longitude) > 180) return std::copysign(180.0, p.longitude);
  return std::nullopt;
}

json polygon(const std::vector<LatLon>& ring, double site_longitude) {
  const std::vector<LatLon> whole = unwrapped(ring, site_longitude);
  const std::optional<double> meridian = antimeridian_crossed(whole);
  // Without a crossing the ring goes out as it came, not as the unwrapped copy. The extra array is
  // there because a polygon's coordinates are a list of rings.
  if (!meridian) return {{"type", "Polygon"}, {"coordinates", json::array({positions(ring)})}};
  json parts = json::array();
  for (bool west : {true, false}) {
    const std::vector<LatLon> part = clipped_ring(whole, *meridian, west);
    // A closed ring needs at least four positions in GeoJSON, so an empty half or a mere touch of
    // the meridian is left out.
    if (part.size() >= 4) parts.push_back(json::array({positions(turned_back(part, *meridian))}));
  }
  if (parts.size() == 1) return {{"type", "Polygon"}, {"coordinates", parts[0]}};  // wholly beyond it
  return {{"type", "MultiPolygon"}, {"coordinates", std::move(parts)}};
}

// Works as polygon() does, except that the parts follow the line from its start and are not sorted
// by side.
json line_string(const std::vector<LatLon>& line, double site_longitude) {
  const std::vector<LatLon> whole = unwrapped(line, site_longitude);
  const std::optional<double> meridian = antimeridian_crossed(whole);
  if (!meridian) return {{"type", "LineString"}, {"coordinates", positions(line)}};
  json parts = json::array();
  for (const std::vector<LatLon>& part : cut_line(whole, *meridian))
    parts.push_back(positions(turned_back(part, *meridian)));
  return {{"type", "MultiLineString"}, {"coordinates", std::move(parts)}};
}

// A text the log or the site does not have is written as null, so a reader can tell it from a real
// value.
json text_or_null(const std::string& text) { return text.empty() ? json(nullptr) : json(text); }

json feature(json geometry, json properties) {
  return {{"type", "Feature"}, {"geometry", std::move(geometry)}, {"properties", std::move(properties)}};
}

}  // namespace

// The words must stay those in action_styles, where the colour of a band is looked up by name.
std::string action_name(const DistanceResult& result) {
  return result.action.empty() ? "none given" : result.action;
}

std::string geojson(const Site& site, const Assessment& a, const ThreatZones& zones) {
  // The order is fixed: the release point, the bands from the list of zones, then the centreline.
  // The tests find features by their place.
  json features = json::array();
  features.push_back(feature({{"type", "Point"}, {"coordinates", position(zones.release)}},
                             {{"feature", "release point"},
                              {"site", text_or_null(site.name)},
                              {"accident", text_or_null(a.accident)},
                              {"chemical", a.chemical},
                              {"release", text_or_null(a.release)}}));
  for (const Band& band : zones.bands)
    features.push_back(
        feature(polygon(band.ring, site.longitude), {{"feature", "threat zone"},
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
  features.push_back(
      feature(line_string(zones.centreline, site.longitude), {{"feature", "downwind centreline"},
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
  // Bytes that are not valid UTF-8, as a site name may hold, are replaced by U+FFFD; with the
  // default handler dump() would throw on them and no file text would result.
  return collection.dump(1, ' ', false, json::error_handler_t::replace) + "\n";
}

}  // namespace zq::zqmap
