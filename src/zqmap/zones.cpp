/*
 * Builds the threat zones as rings of geodesic points. threat_zones walks the results in order,
 * carrying each distance over as the next band's inner edge, so they must come nearest first and
 * there must be at least one. Every vertex goes through destination, and on_plane later flattens
 * such points to metres around the site.
 */
#include "zqmap/zones.h"

#include <GeographicLib/AzimuthalEquidistant.hpp>
#include <GeographicLib/Geodesic.hpp>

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
  ThreatZones zones{release, centre, {}, {}};
  double inner_miles = 0;
  for (const DistanceResult& result : assessment.results) {
    Band band{result, inner_miles, {}, {}};
    const double inner_m = inner_miles * metres_per_mile, outer_m = result.distance_miles * metres_per_mile;
    // Azimuths grow clockwise, so the outer arc is walked from the clockwise edge back and the
    // inner one forward: counter-clockwise seen from above.
    add_arc(band.ring, release, clockwise, anticlockwise, outer_m);
    // At radius 0 an inner arc would be 31 copies of the site, so one vertex stands for it.
    if (inner_m > 0)
      add_arc(band.ring, release, anticlockwise, clockwise, inner_m);
    else
      band.ring.push_back(release);
    band.ring.push_back(band.ring.front());
    band.centre = destination(release, centre, (inner_m + outer_m) / 2);
    zones.bands.push_back(std::move(band));
    inner_miles = result.distance_miles;
  }
  const double last_miles = assessment.results.back().distance_miles;
  // The strict bound leaves the last distance to the line after the loop, which adds it once even
  // off the 0.25 mile grid: 10 miles give 40 points here and one more there.
  for (double miles = 0; miles < last_miles; miles += centreline_step_miles)
    zones.centreline.push_back(destination(release, centre, miles * metres_per_mile));
  zones.centreline.push_back(destination(release, centre, last_miles * metres_per_mile));
  return zones;
}

}  // namespace zq::zqmap
