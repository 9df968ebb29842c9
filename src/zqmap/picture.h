#pragma once
// The pictures for the Emergency Director, drawn with cairo in DejaVu Sans: the north-up map of
// the threat zones (no map tiles), and the plot of concentration against distance on log-log axes
// with the chemical's exposure limits. Each is a PNG or a one-page PDF on Letter or A4 paper.

#include <filesystem>
#include <stdexcept>

#include "zqmap/assessment.h"
#include "zqmap/placement.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"
#include "zqprint/sheet.h"

namespace zq::zqmap {

enum class PictureFormat { png, pdf };
using zqprint::SheetSize;  // a PDF's paper, as zqprint's

struct PictureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The map's size and where things are on it, in pixels of the PNG (the PDF's points are these
// times its scale), for the tests that look at the picture.
inline constexpr int map_width = 1200, map_height = 900;
PicturePoint map_pixel(const Site& site, const ThreatZones& zones, LatLon point);
// The same on the inset that shows the first two bands enlarged.
PicturePoint inset_pixel(const Site& site, const ThreatZones& zones, LatLon point);

inline constexpr int plot_width = 1000, plot_height = 700;
inline constexpr Box plot_frame{110, 110, 720, 600};  // the axes

// A picture on a landscape PDF page: its units times scale, from the page's corner plus the margins.
struct PdfPage {
  double width_pt, height_pt;
  double scale, left_pt, top_pt;
};
PdfPage pdf_page(SheetSize sheet, int width, int height);

// Throw PictureError when the font is missing or the file cannot be written.
void write_map(const Site& site, const Assessment& assessment, const ThreatZones& zones,
               const std::filesystem::path& file, PictureFormat format, SheetSize sheet);
void write_plot(const Site& site, const Assessment& assessment, const std::filesystem::path& file,
                PictureFormat format, SheetSize sheet);

}  // namespace zq::zqmap
