#include "zqmap/zones.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>
#include <algorithm>
#include <cmath>
#include <optional>

namespace zq::zqmap {

namespace {

// Vertices along each arc: one every 0.75 degrees of azimuth, so the arc reads as an arc.
constexpr int arc_vertices = 31;
constexpr double centreline_step_miles = 0.25;

void add_arc(std::vector<LatLon>& ring, LatLon site, double from_deg, double to_deg, double distance_m) {
  // Dividing by 30 puts a vertex on both edges: 22.5 degrees in 30 steps of 0.75. The step is
  // negative when from_deg is the larger, which gives the walk its direction.
  for (int n = 0; n < arc_vertices; ++n)
    ring.push_back(destination(site, from_deg + (to_deg - from_deg) * n / (arc_vertices - 1), distance_m));
}

// The points unwrapped around the site's longitude are continuous; a part beyond 180 or -180
// degrees is moved back by a whole turn once cut off.
Path unwrapped(Path points, double site_longitude) {
  for (LatLon& p : points) p.longitude = site_longitude + std::remainder(p.longitude - site_longitude, 360);
  return points;
}

LatLon on_meridian(LatLon a, LatLon b, double longitude) {
  const double t = (longitude - a.longitude) / (b.longitude - a.longitude);
  return {a.latitude + t * (b.latitude - a.latitude), longitude};
}

// The part of a closed ring west (keep_west) or east of the meridian, closed again; the ring's
// turning is kept.
Path clipped_ring(const Path& ring, double meridian, bool keep_west) {
  auto inside = [&](LatLon p) { return keep_west ? p.longitude <= meridian : p.longitude >= meridian; };
  Path out;
  for (std::size_t n = 0; n + 1 < ring.size(); ++n) {
    const LatLon a = ring[n], b = ring[n + 1];
    if (inside(a)) out.push_back(a);
    if (inside(a) != inside(b)) out.push_back(on_meridian(a, b, meridian));
  }
  if (!out.empty()) out.push_back(out.front());
  return out;
}

// The parts of a line on either side of the meridian.
std::vector<Path> cut_line(const Path& line, double meridian) {
  std::vector<Path> parts(1);
  for (std::size_t n = 0; n < line.size(); ++n) {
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
Path turned_back(Path points, double meridian) {
  const bool beyond =
      std::ranges::any_of(points, [&](LatLon p) { return std::abs(p.longitude) > 180 + 1e-9; });
  for (LatLon& p : points)
    if (beyond) p.longitude -= std::copysign(360.0, meridian);
  return points;
}

// The meridian a path unwrapped around the site crosses, if it crosses one.
std::optional<double> antimeridian_crossed(const Path& unwrapped_points) {
  for (LatLon p : unwrapped_points)
    if (std::abs(p.longitude) > 180) return std::copysign(180.0, p.longitude);
  return std::nullopt;
}

std::vector<Path> ring_parts(const Path& ring, double site_longitude) {
  const Path whole = unwrapped(ring, site_longitude);
  const std::optional<double> meridian = antimeridian_crossed(whole);
  if (!meridian) return {ring};
  std::vector<Path> parts;
  for (bool west : {true, false}) {
    const Path part = clipped_ring(whole, *meridian, west);
    if (part.size() >= 4) parts.push_back(turned_back(part, *meridian));  // a ring wholly beyond it: one
  }
  return parts;
}

std::vector<Path> line_parts(const Path& line, double site_longitude) {
  const Path whole = unwrapped(line, site_longitude);
  const std::optional<double> meridian = antimeridian_crossed(whole);
  if (!meridian) return {line};
  std::vector<Path> parts;
  for (const Path& part : cut_line(whole, *meridian)) parts.push_back(turned_back(part, *meridian));
  return parts;
}

}  // namespace

LatLon destination(LatLon start, double azimuth_deg, double distance_m) {
  LatLon end;
  GeographicLib::Geodesic::WGS84().Direct(start.latitude, start.longitude, azimuth_deg, distance_m,
                                          end.latitude, end.longitude);
  return end;
}

PlanePoint on_plane(const Site& site, LatLon point) {
  static const GeographicLib::AzimuthalEquidistant plane(GeographicLib::Geodesic::WGS84());
  PlanePoint p;
  double azimuth, scale;
  plane.Forward(site.latitude, site.longitude, point.latitude, point.longitude, p.east_m, p.north_m, azimuth,
                scale);
  return p;
}

ThreatZones threat_zones(const Site& site, const Assessment& assessment) {
  const LatLon release{site.latitude, site.longitude};
  const double centre = assessment.wind_to_deg;
  const double clockwise = centre + sector_width_deg / 2, anticlockwise = centre - sector_width_deg / 2;
  ThreatZones zones{release, centre, {}, {}, {}};
  double inner_miles = 0;
  for (const DistanceResult& result : assessment.results) {
    Band band{result, inner_miles, {}, {}, {}};
    const double inner_m = inner_miles * metres_per_mile, outer_m = result.distance_miles * metres_per_mile;
    // Azimuths grow clockwise, so the outer arc is walked from the clockwise edge back and the
    // inner one forward: counter-clockwise seen from above.
    add_arc(band.ring, release, clockwise, anticlockwise, outer_m);
    if (inner_m > 0)
      add_arc(band.ring, release, anticlockwise, clockwise, inner_m);
    else
      band.ring.push_back(release);
    band.ring.push_back(band.ring.front());
    band.centre = destination(release, centre, (inner_m + outer_m) / 2);
    band.parts = ring_parts(band.ring, site.longitude);
    zones.bands.push_back(std::move(band));
    inner_miles = result.distance_miles;
  }
  const double last_miles = assessment.results.back().distance_miles;
  for (double miles = 0; miles < last_miles; miles += centreline_step_miles)
    zones.centreline.push_back(destination(release, centre, miles * metres_per_mile));
  zones.centreline.push_back(destination(release, centre, last_miles * metres_per_mile));
  zones.centreline_parts = line_parts(zones.centreline, site.longitude);
  return zones;
}

}  // namespace zq::zqmap
