#pragma once
// The threat zones as an OGC KML 2.2 document for an earth browser: the bands styled by their
// action (Evacuate red, Shelter orange, None green, half transparent), each with a description
// balloon, the release point and the downwind centreline. Every placemark carries the
// assessment's machine time (as its TimeStamp too), run, exercise mark and title in its
// ExtendedData, which GIS tools show as the feature's fields; what crosses the antimeridian is cut
// along it (a MultiGeometry of the parts).

#include <string>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

// Throws UnwritableText (writable_text.h) for a text of the site or the assessment that XML
// cannot carry.
std::string kml(const Site& site, const Assessment& assessment, const ThreatZones& zones);

}  // namespace zq::zqmap
