#pragma once
// The pictures for the Emergency Director, drawn with cairo in DejaVu Sans: the north-up map of
// the threat zones (no map tiles), and the plot of concentration against distance on log-log axes
// with the chemical's exposure limits. Each is a PNG or a one-page PDF.

#include <filesystem>
#include <stdexcept>

#include "zqmap/assessment.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

enum class PictureFormat { png, pdf };

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The map's size and where the site is on it, in pixels of the PNG (points of the PDF times
// map_pdf_scale), for the tests that look at the picture.
inline constexpr int map_width = 1200, map_height = 900;
inline constexpr double map_pdf_scale = 0.66;  // a landscape page of 11 by 8.25 inches
struct PicturePoint {
  double x, y;
};
PicturePoint map_pixel(const Site& site, const ThreatZones& zones, LatLon point);
// The same on the inset that shows the first two bands enlarged.
PicturePoint inset_pixel(const Site& site, const ThreatZones& zones, LatLon point);

inline constexpr int plot_width = 1000, plot_height = 700;

// Throw PictureError when the font is missing or the file cannot be written.
void write_map(const Site& site, const Assessment& assessment, const ThreatZones& zones,
               const std::filesystem::path& file, PictureFormat format);
void write_plot(const Site& site, const Assessment& assessment, const std::filesystem::path& file,
                PictureFormat format);

}  // namespace zq::zqmap
