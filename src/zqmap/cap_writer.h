#pragma once
// The assessment as an OASIS CAP 1.2 alert for the public-warning authority: one info per
// protective action the assessment calls for (Evacuate, Shelter), each with an area per band of
// that action whose polygon is the band (one per part where the antimeridian cuts it). An
// assessment that calls for none is an alert without info (the schema allows it), saying so in its
// note, so that a later one still updates the alerts before it. A later assessment of the same run
// is an Update that references the one before it.

#include <string>
#include <string_view>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

inline constexpr std::string_view cap_namespace = "urn:oasis:names:tc:emergency:cap:1.2";

// The alert's identifier: the run id and the assessment's line in the log.
std::string cap_identifier(const Assessment& assessment);

// `sender` identifies the originator (board.sender: an address or a domain name, no space, comma,
// "<" or "&"); `previous` is the assessment before this one of the same run, or null. Throws
// UnwritableText (writable_text.h) for a text XML cannot carry, for no or a bad sender, and for an
// assessment without the run id or the machine time an alert is made of.
std::string cap_alert(const Site& site, const Assessment& assessment, const ThreatZones& zones,
                      std::string_view sender, const Assessment* previous);

}  // namespace zq::zqmap
