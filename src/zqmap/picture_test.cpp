// The pictures as a reader meets them: the PNG's pixels at the bands' centres, the PDF's text
// through pdftotext, and the plot's IDLH line at its height between the decades of a log axis.
#include "zqmap/picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"
#include "testing/temporary_directory.h"
#include "zqmap/action_style.h"
#include "zqmap/geojson_writer.h"

namespace zq::zqmap {
namespace {

std::string output_of(const std::string& command) {
  std::string out;
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  char buffer[4096];
  while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get())) out.append(buffer, n);
  return out;
}

// The text with every run of blanks and line ends as one space.
std::string words(const std::string& text) {
  std::string out;
  for (char c : text) {
    const bool blank = c == ' ' || c == '\n' || c == '\f' || c == '\t';
    if (!blank)
      out += c;
    else if (!out.empty() && out.back() != ' ')
      out += ' ';
  }
  return out;
}

class Png {
 public:
  explicit Png(const std::filesystem::path& file)
      : surface_(cairo_image_surface_create_from_png(file.c_str())) {}
  ~Png() { cairo_surface_destroy(surface_); }
  bool loaded() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  int height() const { return cairo_image_surface_get_height(surface_); }
  // Red, green and blue, 0 to 255.
  std::array<int, 3> at(int x, int y) const {
    const unsigned char* row =
        cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    const uint32_t pixel = reinterpret_cast<const uint32_t*>(row)[x];
    return {int(pixel >> 16 & 0xff), int(pixel >> 8 & 0xff), int(pixel & 0xff)};
  }

 private:
  cairo_surface_t* surface_;
};

class Pictures : public ::testing::Test {
 protected:
  const Site site_{39.74, -75.53, "Riverside Works"};
  testing::TemporaryDirectory directory_{"zqmap-picture"};
};

TEST_F(Pictures, MapBandsCarryTheirActionsColour) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const ThreatZones zones = threat_zones(site_, a);
  const std::filesystem::path file = directory_ / "map.png";
  write_map(site_, a, zones, file, PictureFormat::png);
  const Png png(file);
  ASSERT_TRUE(png.loaded());
  EXPECT_EQ(png.width(), map_width);
  EXPECT_EQ(png.height(), map_height);
  auto expect_colour = [&](PicturePoint p, const Band& band, const char* where) {
    const Colour& c = action_style(action_name(band.result)).colour;
    const std::array<int, 3> got = png.at(int(p.x), int(p.y));
    // Half transparent over white.
    const double expected[] = {c.red, c.green, c.blue};
    for (int channel = 0; channel < 3; ++channel)
      EXPECT_NEAR(got[channel], 255 * (zone_opacity * expected[channel] + 1 - zone_opacity), 3)
          << where << ": band to " << band.result.distance_miles << " mi (" << action_name(band.result)
          << ") channel " << channel;
  };
  // The first band reaches 11 pixels from the site on the whole map, under the release point's dot.
  for (std::size_t d = 1; d < zones.bands.size(); ++d)
    expect_colour(map_pixel(site_, zones, zones.bands[d].centre), zones.bands[d], "map");
  // On the inset the first two; the first sampled in its outer part, where it is 6 pixels wide.
  const LatLon first = destination(zones.release, zones.azimuth_deg, 0.25 * metres_per_mile);
  expect_colour(inset_pixel(site_, zones, first), zones.bands[0], "inset");
  expect_colour(inset_pixel(site_, zones, zones.bands[1].centre), zones.bands[1], "inset");
}

TEST_F(Pictures, MapLabelsInThePdf) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const std::filesystem::path file = directory_ / "map.pdf";
  write_map(site_, a, threat_zones(site_, a), file, PictureFormat::pdf);
  const std::string text = words(output_of("pdftotext -raw " + file.string() + " -"));
  for (const char* label : {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES",
                            "Riverside Works 39.7400 N 75.5300 W", "12-23-2026 19:58:36", "run 5e0c4a1f",
                            "EXERCISE EXERCISE EXERCISE", "0 mi to 0.3 mi", "9000 ppm Evacuate",
                            "2400 ppm Shelter", "500 ppm none given", "120 ppm None", "40 ppm None", "0.3 mi",
                            "10 mi", "toward ESE (112.5°)", "Protective action"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " not in: " << text;
}

TEST_F(Pictures, NoExerciseMarkOnARealEvent) {
  const Assessment a = read_assessment(testing::mixed_actions_line("5e0c", false), 1);
  const std::filesystem::path map = directory_ / "map.pdf", plot = directory_ / "plot.pdf";
  write_map(site_, a, threat_zones(site_, a), map, PictureFormat::pdf);
  write_plot(site_, a, plot, PictureFormat::pdf);
  EXPECT_EQ(
      output_of("pdftotext " + map.string() + " - " + "; pdftotext " + plot.string() + " -").find("EXERCISE"),
      std::string::npos);
}

TEST_F(Pictures, PlotLimitsLabelled) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const std::filesystem::path file = directory_ / "plot.pdf";
  write_plot(site_, a, file, PictureFormat::pdf);
  const std::string text = words(output_of("pdftotext -raw " + file.string() + " -"));
  for (const char* label : {"IDLH 500 ppm", "STEL 50 ppm", "TLV-TWA 25 ppm", "9000 ppm Evacuate",
                            "40 ppm None", "EXERCISE EXERCISE EXERCISE", "NH3 concentration"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " not in: " << text;
}

// The rows of a column whose three neighbouring pixels (two to either side) all have the colour.
std::vector<double> rows_of(const Png& png, int x, std::array<int, 3> colour) {
  std::vector<double> rows;
  for (int y = 0; y < png.height(); ++y)
    if (png.at(x - 2, y) == colour && png.at(x, y) == colour && png.at(x + 2, y) == colour)
      rows.push_back(y + 0.5);
  return rows;
}

TEST_F(Pictures, PlotIdlhLineAtItsHeightOnTheLogAxis) {
  const Assessment a = read_assessment(testing::default_ahf_line(), 1);  // IDLH 20 ppm
  const std::filesystem::path file = directory_ / "plot.png";
  write_plot(site_, a, file, PictureFormat::png);
  const Png png(file);
  ASSERT_TRUE(png.loaded());
  const int column = 500;  // between the vertical lines at 2 and 5 miles
  const std::vector<double> decades = rows_of(png, column, {199, 199, 199});
  const std::vector<double> idlh = rows_of(png, column, {204, 0, 0});
  ASSERT_EQ(idlh.size(), 2u) << "a line 2 pixels thick";
  const double idlh_row = (idlh[0] + idlh[1]) / 2;
  // The axis runs from 1 to 10000 ppm: the lines at 1000, 100 and 10 ppm between its ends,
  // evenly spaced; 20 ppm is log10(2) of the way from 10 to 100.
  ASSERT_EQ(decades.size(), 3u);
  EXPECT_NEAR(decades[1] - decades[0], decades[2] - decades[1], 1.0);
  const double ten = decades[2], hundred = decades[1];
  EXPECT_NEAR((ten - idlh_row) / (ten - hundred), std::log10(2.0), 0.01);
}

}  // namespace
}  // namespace zq::zqmap
