// The pictures as a reader meets them: the PNG's pixels at the bands' centres, the PDF's words
// and their boxes through pdftotext, the page through pdfinfo, and the plot's IDLH line at its
// height between the decades of a log axis.
#include "zqmap/picture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>
#include <set>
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

// A word of a PDF page as pdftotext -bbox reads it, in points from the page's top left corner.
struct Word {
  std::string text;
  Box box;
};

struct PdfWords {
  double width = 0, height = 0;
  std::vector<Word> words;  // in the order pdftotext reads them
};

PdfWords words_of(const std::filesystem::path& pdf) {
  const std::string html = output_of("pdftotext -bbox " + pdf.string() + " -");
  PdfWords page;
  const std::regex size(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  const std::regex word(
      R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
  if (std::smatch m; std::regex_search(html, m, size)) page = {std::stod(m[1]), std::stod(m[2]), {}};
  for (auto w = std::sregex_iterator(html.begin(), html.end(), word); w != std::sregex_iterator(); ++w)
    page.words.push_back(
        {(*w)[5], {std::stod((*w)[1]), std::stod((*w)[2]), std::stod((*w)[3]), std::stod((*w)[4])}});
  return page;
}

// Every pair of words that overlap, and every word off the page, named; empty when none.
std::string crowded_words(const PdfWords& page) {
  std::string faults;
  auto name = [](const Word& w) {
    return "\"" + w.text + "\" at " + std::to_string(int(w.box.left)) + "," + std::to_string(int(w.box.top));
  };
  for (std::size_t a = 0; a < page.words.size(); ++a) {
    const Box& box = page.words[a].box;
    if (box.left < 0 || box.top < 0 || box.right > page.width || box.bottom > page.height)
      faults += name(page.words[a]) + " off the page; ";
    for (std::size_t b = a + 1; b < page.words.size(); ++b)
      if (box.grown(-0.05).overlaps(page.words[b].box))  // a twentieth of a point of rounding
        faults += name(page.words[a]) + " over " + name(page.words[b]) + "; ";
  }
  return faults;
}

// The words set smaller than three quarters of the footer's, named; empty when none.
std::string small_words(const PdfWords& page) {
  const auto footer = std::ranges::find(page.words, "ZEPHRAX", &Word::text);
  if (footer == page.words.end()) return "no footer";
  const double least = 0.75 * (footer->box.bottom - footer->box.top);
  std::string faults;
  for (const Word& w : page.words)
    if (w.box.bottom - w.box.top < least) faults += "\"" + w.text + "\" ";
  return faults;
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
  write_map(site_, a, zones, file, PictureFormat::png, SheetSize::letter);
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
  // Three quarters out along the centreline, clear of the band's number halfway.
  auto outer_part = [&](const Band& band) {
    const double miles = band.inner_miles + 0.75 * (band.result.distance_miles - band.inner_miles);
    return destination(zones.release, zones.azimuth_deg, miles * metres_per_mile);
  };
  // The first band reaches 11 pixels from the site on the whole map, under the release point's dot.
  for (std::size_t d = 1; d < zones.bands.size(); ++d)
    expect_colour(map_pixel(site_, zones, outer_part(zones.bands[d])), zones.bands[d], "map");
  // On the inset the first two; the first sampled in its outer part, where it is 6 pixels wide.
  const LatLon first = destination(zones.release, zones.azimuth_deg, 0.25 * metres_per_mile);
  expect_colour(inset_pixel(site_, zones, first), zones.bands[0], "inset");
  expect_colour(inset_pixel(site_, zones, outer_part(zones.bands[1])), zones.bands[1], "inset");
}

TEST_F(Pictures, MapLabelsInThePdf) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const std::filesystem::path file = directory_ / "map.pdf";
  write_map(site_, a, threat_zones(site_, a), file, PictureFormat::pdf, SheetSize::letter);
  const std::string text = words(output_of("pdftotext -raw " + file.string() + " -"));
  for (const char* label : {"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES",
                            "Riverside Works 39.7400 N 75.5300 W", "12-23-2026 19:58:36", "run 5e0c4a1f",
                            "EXERCISE EXERCISE EXERCISE", "1 0 mi to 0.3 mi", "9000 ppm Evacuate",
                            "2400 ppm Shelter", "500 ppm none given", "120 ppm None", "40 ppm None", "0.3 mi",
                            "10 mi", "toward ESE (112.5°)", "Protective action"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " not in: " << text;
}

// The mixed assessment toward another sector, with other concentrations and one action for all
// where given.
Assessment toward(double to_deg, const std::string& sector, const std::vector<double>& ppm = {},
                  const std::string& action = "") {
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(testing::mixed_actions_line());
  line["meteorology"]["wind_to_deg"] = to_deg;
  line["meteorology"]["wind_from_deg"] = std::fmod(to_deg + 180, 360);
  line["meteorology"]["sector"] = sector;
  for (std::size_t d = 0; d < ppm.size(); ++d) line["results"][d]["concentration_ppm"] = ppm[d];
  if (!action.empty())
    for (auto& result : line["results"]) result["action"] = action;
  return read_assessment(line.dump(), 1);
}

// The list's rows from the top down, each as its distances: "0.3-1".
std::vector<std::string> band_rows(const std::vector<Word>& words) {
  std::vector<std::pair<double, std::string>> rows;
  for (std::size_t n = 0; n + 4 < words.size(); ++n)
    if (words[n + 1].text == "mi" && words[n + 2].text == "to" && words[n + 4].text == "mi")
      rows.emplace_back(words[n].box.top, words[n].text + "-" + words[n + 3].text);
  std::ranges::sort(rows);
  std::vector<std::string> names;
  names.reserve(rows.size());
  for (const auto& row : rows) names.push_back(row.second);
  return names;
}

double distance(PicturePoint a, PicturePoint b) { return std::hypot(a.x - b.x, a.y - b.y); }

// From a point to an area's outline, 0 inside it.
double distance_to_area(PicturePoint p, const std::vector<PicturePoint>& outline) {
  bool inside = false;
  double nearest = 1e9;
  for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
    const PicturePoint a = outline[i], b = outline[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    nearest = std::min(nearest, distance(p, {a.x + t * dx, a.y + t * dy}));
  }
  return inside ? 0 : nearest;
}

// The numbers of the bands on the map and on the inset, each checked to be nearer its band than
// any other; returns the numbers seen, the map's and the inset's.
std::pair<std::set<int>, std::set<int>> band_numbers(const PdfWords& page, const Site& site,
                                                     const ThreatZones& zones) {
  const PdfPage on_page = pdf_page(SheetSize::letter, map_width, map_height);
  using Frame = PicturePoint (*)(const Site&, const ThreatZones&, LatLon);
  auto radius = [&](Frame frame, double miles) {
    return distance(frame(site, zones, zones.release),
                    frame(site, zones, destination(zones.release, 0, miles * metres_per_mile)));
  };
  std::pair<std::set<int>, std::set<int>> seen;
  for (std::size_t n = 0; n < page.words.size(); ++n) {
    const Word& w = page.words[n];
    if (w.text.size() != 1 || w.text[0] < '1' || w.text[0] > '5') continue;
    if (n + 1 < page.words.size() && page.words[n + 1].text == "mi") continue;  // a distance
    const PicturePoint at{((w.box.left + w.box.right) / 2 - on_page.left_pt) / on_page.scale,
                          ((w.box.top + w.box.bottom) / 2 - on_page.top_pt) / on_page.scale};
    const bool on_map = distance(at, map_pixel(site, zones, zones.release)) <
                        radius(map_pixel, zones.bands.back().result.distance_miles);
    const bool on_inset = distance(at, inset_pixel(site, zones, zones.release)) <
                          radius(inset_pixel, zones.bands[1].result.distance_miles * 1.2);
    if (!on_map && !on_inset) continue;
    const Frame frame = on_map ? map_pixel : inset_pixel;
    const int number = w.text[0] - '0';
    std::vector<double> apart;
    for (const Band& band : zones.bands) {
      std::vector<PicturePoint> outline;
      for (LatLon vertex : band.ring) outline.push_back(frame(site, zones, vertex));
      apart.push_back(distance_to_area(at, outline));
    }
    EXPECT_EQ(std::ranges::min_element(apart) - apart.begin(), number - 1)
        << "number " << number << (on_map ? " on the map" : " on the inset") << " nearer another band";
    (on_map ? seen.first : seen.second).insert(number);
  }
  return seen;
}

// Toward every sector, and with long names and concentrations huge or tiny: no word over another,
// off the page or too small to read, the list from the nearest band down, each band numbered beside or on
// itself (the nearest two on the inset, where they are large enough to read).
TEST_F(Pictures, MapReadsRightTowardEverySector) {
  const char* sectors[] = {"N", "NNE", "NE", "ENE", "E", "ESE", "SE", "SSE",
                           "S", "SSW", "SW", "WSW", "W", "WNW", "NW", "NNW"};
  struct Case {
    std::string what;
    Site site;
    Assessment assessment;
  };
  std::vector<Case> cases;
  cases.reserve(16 + 4);
  for (int n = 0; n < 16; ++n) cases.push_back({sectors[n], site_, toward(n * 22.5, sectors[n])});
  cases.push_back({"a long site name",
                   {39.74, -75.53, "Riverside Works Anhydrous Hydrogen Fluoride Alkylation Unit North Gate"},
                   toward(67.5, "ENE")});
  Assessment long_chemical = toward(157.5, "SSE");
  long_chemical.chemical = std::string(52, 'M');  // as long as the chemical's field on the screen
  cases.push_back({"a long chemical name", site_, long_chemical});
  cases.push_back({"huge concentrations", site_, toward(270, "W", {3e9, 1e9, 4e8, 1e8, 5e7}, "Evacuate")});
  cases.push_back({"tiny concentrations", site_, toward(90, "E", {0.004, 0.001, 5e-4, 2e-4, 1e-4}, "None")});
  const std::vector<std::string> nearest_first{"0-0.3", "0.3-1", "1-2", "2-5", "5-10"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ThreatZones zones = threat_zones(c.site, c.assessment);
    const std::filesystem::path file = directory_ / "map.pdf";
    write_map(c.site, c.assessment, zones, file, PictureFormat::pdf, SheetSize::letter);
    const PdfWords page = words_of(file);
    ASSERT_GT(page.words.size(), 60u);
    EXPECT_EQ(crowded_words(page), "");
    EXPECT_EQ(small_words(page), "");
    EXPECT_EQ(band_rows(page.words), nearest_first);
    const auto [on_map, on_inset] = band_numbers(page, c.site, zones);
    EXPECT_TRUE(on_map.contains(3) && on_map.contains(4) && on_map.contains(5) && !on_map.contains(1));
    EXPECT_EQ(on_inset, (std::set<int>{1, 2}));
  }
}

TEST_F(Pictures, NoExerciseMarkOnARealEvent) {
  const Assessment a = read_assessment(testing::mixed_actions_line("5e0c", false), 1);
  const std::filesystem::path map = directory_ / "map.pdf", plot = directory_ / "plot.pdf";
  write_map(site_, a, threat_zones(site_, a), map, PictureFormat::pdf, SheetSize::letter);
  write_plot(site_, a, plot, PictureFormat::pdf, SheetSize::letter);
  EXPECT_EQ(
      output_of("pdftotext " + map.string() + " - " + "; pdftotext " + plot.string() + " -").find("EXERCISE"),
      std::string::npos);
}

TEST_F(Pictures, PlotLimitsLabelled) {
  const Assessment a = read_assessment(testing::mixed_actions_line(), 1);
  const std::filesystem::path file = directory_ / "plot.pdf";
  write_plot(site_, a, file, PictureFormat::pdf, SheetSize::letter);
  const std::string text = words(output_of("pdftotext -raw " + file.string() + " -"));
  for (const char* label : {"IDLH 500 ppm", "STEL 50 ppm", "TLV-TWA 25 ppm", "9000 ppm Evacuate",
                            "40 ppm None", "EXERCISE EXERCISE EXERCISE", "NH3 concentration"})
    EXPECT_NE(text.find(label), std::string::npos) << label << " not in: " << text;
}

// Points close together, crowded at one height, huge, tiny, some of 0 ppm, limits a ppm apart, and
// long names: no word over another, off the page or too small to read, every word within the axes
// or outside them (none across their lines), the limits' labels in the order of their lines.
TEST_F(Pictures, PlotReadsRightWhateverTheConcentrations) {
  const std::string long_name(52, 'M');  // as long as the chemical's field on the screen
  const struct {
    const char* what;
    std::vector<double> ppm;
    const char* action;
    int idlh, stel, tlv;
    std::string chemical, site;
  } cases[] = {
      {"the default AHF run", {2259, 608, 287, 159, 113}, "Shelter", 20, 3, 3, "AHF", site_.name},
      {"all at one height", {100, 100, 100, 100, 100}, "Shelter", 20, 3, 3, "AHF", site_.name},
      {"huge", {3e9, 1e9, 4e8, 1e8, 5e7}, "Evacuate", 20, 3, 3, "AHF", site_.name},
      {"tiny, all None", {0.004, 0.001, 5e-4, 2e-4, 1e-4}, "None", 20, 3, 3, "AHF", site_.name},
      {"some of 0 ppm", {0, 100, 0, 50, 20}, "Shelter", 20, 3, 3, "AHF", site_.name},
      {"limits a ppm apart", {15, 8, 5, 3, 2}, "None", 20, 19, 18, "AHF", site_.name},
      {"long names",
       {2259, 608, 287, 159, 113},
       "Shelter",
       20,
       3,
       3,
       long_name,
       "Riverside Works Anhydrous Hydrogen Fluoride Alkylation Unit North Gate"},
  };
  const PdfPage on_page = pdf_page(SheetSize::letter, plot_width, plot_height);
  const Box axes{
      on_page.left_pt + plot_frame.left * on_page.scale, on_page.top_pt + plot_frame.top * on_page.scale,
      on_page.left_pt + plot_frame.right * on_page.scale, on_page.top_pt + plot_frame.bottom * on_page.scale};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    nlohmann::ordered_json line = nlohmann::ordered_json::parse(testing::mixed_actions_line());
    for (std::size_t d = 0; d < c.ppm.size(); ++d) {
      line["results"][d]["concentration_ppm"] = c.ppm[d];
      line["results"][d]["action"] = c.action;
    }
    line["source"]["chemical"]["idlh_ppm"] = c.idlh;
    line["source"]["chemical"]["stel_ppm"] = c.stel;
    line["source"]["chemical"]["tlv_twa_ppm"] = c.tlv;
    line["source"]["chemical"]["abbreviation"] = c.chemical;
    const std::filesystem::path file = directory_ / "plot.pdf";
    write_plot({site_.latitude, site_.longitude, c.site}, read_assessment(line.dump(), 1), file,
               PictureFormat::pdf, SheetSize::letter);
    const PdfWords page = words_of(file);
    EXPECT_EQ(crowded_words(page), "");
    EXPECT_EQ(small_words(page), "");
    std::vector<double> limit_tops;
    for (const Word& w : page.words) {
      const Box& b = w.box;
      const bool within =
          b.left >= axes.left && b.right <= axes.right && b.top >= axes.top && b.bottom <= axes.bottom;
      EXPECT_TRUE(within || !b.overlaps(axes)) << '"' << w.text << "\" across the axes";
      if (w.text == "IDLH" || w.text == "STEL" || w.text == "TLV-TWA") limit_tops.push_back(b.top);
    }
    EXPECT_EQ(limit_tops.size(), 3u);
    EXPECT_TRUE(std::ranges::is_sorted(limit_tops)) << "IDLH, STEL, TLV-TWA from the top down";
  }
}

// Both pictures on the paper zqprint prints on, landscape: Letter, or A4.
TEST_F(Pictures, PdfPagesOnLetterOrA4) {
  const Assessment a = read_assessment(testing::default_ahf_line(), 1);
  for (const auto& [sheet, size] : {std::pair{SheetSize::letter, "792 x 612 pts (letter)"},
                                    std::pair{SheetSize::a4, "841.89 x 595.276 pts (A4)"}}) {
    write_map(site_, a, threat_zones(site_, a), directory_ / "map.pdf", PictureFormat::pdf, sheet);
    write_plot(site_, a, directory_ / "plot.pdf", PictureFormat::pdf, sheet);
    for (const char* name : {"map.pdf", "plot.pdf"})
      EXPECT_NE(
          output_of("pdfinfo " + (directory_ / name).string()).find("Page size:       " + std::string(size)),
          std::string::npos)
          << name;
  }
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
  write_plot(site_, a, file, PictureFormat::png, SheetSize::letter);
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
