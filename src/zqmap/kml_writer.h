#pragma once
// The threat zones as an OGC KML 2.2 document for an earth browser: the bands styled by their
// action (Evacuate red, Shelter orange, None green, half transparent), each with a description
// balloon, the release point and the downwind centreline.

#include <string>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

std::string kml(const Site& site, const Assessment& assessment, const ThreatZones& zones);

}  // namespace zq::zqmap
