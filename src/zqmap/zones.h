#pragma once
// The threat zones of an assessment around the site: for each of the five distances the band of
// the affected sector between the previous distance and this one, and the downwind centreline.
// Every vertex is the direct geodesic problem on WGS84 from the site. Each is also given cut
// along the antimeridian where it crosses it, the one cut that the GeoJSON (RFC 7946 3.1.9), the
// KML and the CAP alert all write.

#include <vector>

#include "zqmap/assessment.h"
#include "zqmap/site.h"

namespace zq::zqmap {

inline constexpr double metres_per_mile = 1609.344;
inline constexpr double sector_width_deg = 22.5;  // one point of the 16-point compass

struct LatLon {
  double latitude, longitude;  // degrees; longitude from -180 to 180
};

// The point distance_m from the start along the geodesic that leaves it at azimuth_deg (clockwise
// from north).
LatLon destination(LatLon start, double azimuth_deg, double distance_m);

// East and north of the site in metres on the azimuthal equidistant plane centred on it, where
// the distance and the azimuth from the site are true: the pictures are drawn on it.
struct PlanePoint {
  double east_m, north_m;
};
PlanePoint on_plane(const Site& site, LatLon point);

// Points in order: a closed ring or a line.
using Path = std::vector<LatLon>;

struct Band {
  DistanceResult result;  // at the band's outer edge
  double inner_miles;     // 0 for the first band, which is a wedge from the site
  Path ring;              // closed, counter-clockwise seen from above: the outer arc westward
  LatLon centre;          // halfway between the edges along the centreline
  // The ring cut along the antimeridian: the parts on either side of it, each closed and turning
  // as the ring does, with longitudes within -180 to 180; the ring alone where it does not cross.
  std::vector<Path> parts;
};

struct ThreatZones {
  LatLon release;
  double azimuth_deg;  // the direction the wind blows to
  std::vector<Band> bands;
  Path centreline;                     // from the site to the last distance
  std::vector<Path> centreline_parts;  // cut along the antimeridian as a band's ring is
};

ThreatZones threat_zones(const Site& site, const Assessment& assessment);

}  // namespace zq::zqmap
