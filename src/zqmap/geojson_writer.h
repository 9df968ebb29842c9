#pragma once
// The threat zones as an RFC 7946 GeoJSON FeatureCollection: the release point, a polygon per
// band with its distance, concentration, action and chemical, and the downwind centreline, each
// cut along the antimeridian where it crosses it. The assessment's machine time, run, exercise
// mark and title are properties of every feature, and members of the collection.

#include <string>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

// Throws UnwritableText (writable_text.h) for a text of the site or the assessment that is not
// UTF-8.
std::string geojson(const Site& site, const Assessment& assessment, const ThreatZones& zones);

// The band's action as the screen wrote it; a row the screen left empty (a concentration at the
// IDLH itself) is "none given".
std::string action_name(const DistanceResult& result);

}  // namespace zq::zqmap
