#pragma once
// What zqmap makes of an assessment, for the board: the threat zones as GeoJSON for the map, and
// the plot of concentration against distance as PNG.

#include <filesystem>
#include <string>

#include "zqmap/site.h"

namespace zq::zqboard {

// Both throw std::runtime_error (zqmap's AssessmentError, PictureError) when the line cannot be
// mapped or the picture cannot be drawn.
std::string zones_geojson(const zqmap::Site& site, const std::string& line);
// A line of the log with its number there, which a CAP alert's identifier is made of.
struct NumberedLine {
  const std::string& text;
  int line_number;
};
// The assessment as a CAP 1.2 alert (zqmap's writer): an Update of `previous`, the run's
// assessment before it, where there is one.
std::string cap_xml(const zqmap::Site& site, NumberedLine line, const NumberedLine* previous,
                    const std::string& sender);

// The plot is drawn into `scratch`, the board's own directory, and read back.
std::string plot_png(const zqmap::Site& site, const std::string& line, const std::filesystem::path& scratch);

}  // namespace zq::zqboard
