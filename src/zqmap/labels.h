#pragma once
// The texts the maps and the plot write, the same on every picture and in the KML balloons.

#include <string>

#include "zqmap/assessment.h"
#include "zqmap/site.h"

namespace zq::zqmap {

std::string distance_text(double miles);               // "0.3 mi", "10 mi"
std::string ppm_text(double ppm);                      // three significant figures: "2260 ppm", "15.3 ppm"
std::string band_label(const DistanceResult& result);  // "0.3 mi  2260 ppm  Shelter"
std::string site_text(const Site& site);               // "Riverside Works  40.0000 N  75.0000 W"
// The log's date and time and the run: "12-23-2026 19:58:36   run 5e0c4a1f".
std::string when_text(const Assessment& assessment);
// The site and when_text, for the line under a title.
std::string heading_line(const Site& site, const Assessment& assessment);

inline constexpr const char* exercise_mark = "EXERCISE EXERCISE EXERCISE";

}  // namespace zq::zqmap
