#include "zqmap/picture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "zqmap/action_style.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/labels.h"

namespace zq::zqmap {

namespace {

constexpr const char* font_family = "DejaVu Sans";

// The map: the farthest ring's radius around the site, the panel of labels to its right.
constexpr double map_centre_x = 430, map_centre_y = 505, map_radius = 360;
constexpr double panel_left = 850;

constexpr Colour ink{0.1, 0.1, 0.1}, ring_grey{0.45, 0.45, 0.45}, exercise_magenta{0.75, 0.0, 0.55};

struct CairoDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using Context = std::unique_ptr<cairo_t, CairoDestroy>;

// The font is the one named, never a look-alike fontconfig would put in its place.
void check_font() {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(font_family));
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcChar8* family = nullptr;
  const bool found = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                     std::string(reinterpret_cast<const char*>(family)) == font_family;
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  if (!found) throw PictureError("the font DejaVu Sans is not installed (Debian package fonts-dejavu-core)");
}

void check(cairo_status_t status, const std::filesystem::path& file) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw PictureError("cannot write " + file.string() + ": " + cairo_status_to_string(status));
}

// Draws a width x height picture into a PNG of as many pixels, or a PDF page scaled by pdf_scale.
void render(const std::filesystem::path& file, PictureFormat format, int width, int height, double pdf_scale,
            const std::function<void(cairo_t*)>& draw) {
  check_font();
  Surface surface(format == PictureFormat::png
                      ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                      : cairo_pdf_surface_create(file.c_str(), width * pdf_scale, height * pdf_scale));
  check(cairo_surface_status(surface.get()), file);
  Context cr(cairo_create(surface.get()));
  if (format == PictureFormat::pdf) cairo_scale(cr.get(), pdf_scale, pdf_scale);
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  draw(cr.get());
  check(cairo_status(cr.get()), file);
  cr.reset();
  if (format == PictureFormat::png) {
    check(cairo_surface_write_to_png(surface.get(), file.c_str()), file);
  } else {
    cairo_surface_finish(surface.get());
    check(cairo_surface_status(surface.get()), file);
  }
}

void colour(cairo_t* cr, const Colour& c, double alpha = 1) {
  cairo_set_source_rgba(cr, c.red, c.green, c.blue, alpha);
}

enum class Align { left, centre, right };

// Writes text with its baseline at y; returns its width.
double text(cairo_t* cr, const std::string& line, double x, double y, double size, Align align = Align::left,
            bool bold = false) {
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, line.c_str(), &extents);
  const double shift = align == Align::left     ? 0
                       : align == Align::centre ? extents.x_advance / 2
                                                : extents.x_advance;
  cairo_move_to(cr, x - shift, y);
  cairo_show_text(cr, line.c_str());
  cairo_new_path(cr);  // the next path starts where it is drawn, not at the end of the text
  return extents.x_advance;
}

// A text on a white ground, readable over the rings and the zones.
void haloed_text(cairo_t* cr, const std::string& line, double x, double y, double size) {
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, line.c_str(), &extents);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_rectangle(cr, x - extents.x_advance / 2 - 2, y - size, extents.x_advance + 4, size * 1.3);
  cairo_fill(cr);
  colour(cr, ink);
  text(cr, line, x, y, size, Align::centre);
}

void heading(cairo_t* cr, const Site& site, const Assessment& a, double width) {
  colour(cr, ink);
  // A long title is set smaller to fit the width.
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
  cairo_set_font_size(cr, 22);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, a.title.c_str(), &extents);
  text(cr, a.title, 30, 42, std::min(22.0, 22 * (width - 60) / extents.x_advance), Align::left, true);
  text(cr, heading_line(site, a), 30, 70, 16);
  if (a.exercise) {
    colour(cr, exercise_magenta);
    text(cr, exercise_mark, width - 30, 70, 18, Align::right, true);
  }
}

void footer(cairo_t* cr, const Assessment& a, double width, double height) {
  colour(cr, ring_grey);
  text(cr, "ZEPHRAX zqmap: assessment on " + place_in_log(a), 30, height - 16, 12);
  if (a.exercise) {
    colour(cr, exercise_magenta);
    text(cr, exercise_mark, width - 30, height - 16, 18, Align::right, true);
  }
}

std::string degrees_text(double degrees) {
  char value[32];
  std::snprintf(value, sizeof value, "%g\u00b0", degrees);
  return value;
}

std::string number_text(double value) {
  char text[32];
  std::snprintf(text, sizeof text, value >= 1e6 || value < 1e-3 ? "%.0e" : "%g", value);
  return text;
}

// --- The map ---

// Where a circle of the map is drawn: the whole map, or the inset of the nearest bands.
struct MapFrame {
  const Site& site;
  double centre_x, centre_y, radius;
  double reach_miles;  // the distance at the radius
  double pixels_per_metre() const { return radius / (reach_miles * metres_per_mile); }
  PicturePoint at(LatLon point) const {
    const PlanePoint p = on_plane(site, point);
    return {centre_x + p.east_m * pixels_per_metre(), centre_y - p.north_m * pixels_per_metre()};
  }
};

MapFrame frame_of(const Site& site, const ThreatZones& zones) {
  return {site, map_centre_x, map_centre_y, map_radius, zones.bands.back().result.distance_miles};
}

// The first two bands again, a little beyond the second distance, large enough to read: on the
// whole map the first is a sliver.
MapFrame inset_of(const Site& site, const ThreatZones& zones) {
  return {site, 1020, 765, 85, zones.bands[1].result.distance_miles * 1.2};
}

void zone_bands(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  for (const Band& band : zones.bands) {
    for (LatLon vertex : band.ring) {
      const PicturePoint p = frame.at(vertex);
      cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    const Colour& c = action_style(action_name(band.result)).colour;
    colour(cr, c, zone_opacity);
    cairo_fill_preserve(cr);
    colour(cr, c);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

void range_rings(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  cairo_set_line_width(cr, 1);
  const double upwind = zones.azimuth_deg + 180;
  for (const Band& band : zones.bands) {
    const double miles = band.result.distance_miles;
    if (miles > frame.reach_miles) break;
    colour(cr, ring_grey);
    cairo_new_sub_path(cr);
    cairo_arc(cr, frame.centre_x, frame.centre_y, miles * metres_per_mile * frame.pixels_per_metre(), 0,
              2 * std::numbers::pi);
    cairo_stroke(cr);
  }
  // The labels on the upwind side, away from the zones, each clear of the one inside it.
  double last_radius = -100;
  for (const Band& band : zones.bands) {
    if (band.result.distance_miles > frame.reach_miles) break;
    const double radius = band.result.distance_miles * metres_per_mile * frame.pixels_per_metre();
    if (radius - last_radius < 18) continue;
    const PicturePoint p =
        frame.at(destination(zones.release, upwind, band.result.distance_miles * metres_per_mile));
    haloed_text(cr, distance_text(band.result.distance_miles), p.x, p.y + 5, 13);
    last_radius = radius;
  }
}

void release_point(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  const PicturePoint p = frame.at(zones.release);
  cairo_arc(cr, p.x, p.y, 3, 0, 2 * std::numbers::pi);
  colour(cr, ink);
  cairo_fill(cr);
}

void compass_rose(cairo_t* cr, double x, double y) {
  constexpr double r = 34;
  colour(cr, ink);
  cairo_set_line_width(cr, 1.2);
  for (int quarter = 0; quarter < 4; ++quarter) {
    const double a = quarter * std::numbers::pi / 2;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + r * std::sin(a), y - r * std::cos(a));
  }
  cairo_stroke(cr);
  // The north point filled, the others open.
  cairo_move_to(cr, x, y - r);
  cairo_line_to(cr, x - 7, y - 8);
  cairo_line_to(cr, x + 7, y - 8);
  cairo_close_path(cr);
  cairo_fill(cr);
  text(cr, "N", x, y - r - 6, 16, Align::centre, true);
  text(cr, "E", x + r + 10, y + 5, 12, Align::centre);
  text(cr, "S", x, y + r + 15, 12, Align::centre);
  text(cr, "W", x - r - 10, y + 5, 12, Align::centre);
}

void scale_bar(cairo_t* cr, const MapFrame& frame, double x, double y) {
  // A whole number of miles near a quarter of the map's width.
  const double quarter_miles = map_radius / 2 / (metres_per_mile * frame.pixels_per_metre());
  const double step = quarter_miles >= 2 ? std::floor(quarter_miles) : quarter_miles >= 1 ? 1 : 0.1;
  const double miles = std::max(step, std::floor(quarter_miles / step) * step);
  const double length = miles * metres_per_mile * frame.pixels_per_metre();
  colour(cr, ink);
  cairo_set_line_width(cr, 1);
  for (int half = 0; half < 2; ++half) {
    cairo_rectangle(cr, x + half * length / 2, y, length / 2, 8);
    if (half == 0) {
      cairo_fill_preserve(cr);
    }
    cairo_stroke(cr);
  }
  text(cr, "0", x, y + 24, 12, Align::centre);
  text(cr, distance_text(miles), x + length, y + 24, 12, Align::centre);
  text(cr, number_text(miles / 2), x + length / 2, y + 24, 12, Align::centre);
}

void legend(cairo_t* cr, const ThreatZones& zones, double x, double y) {
  colour(cr, ink);
  text(cr, "Protective action", x, y, 15, Align::left, true);
  y += 12;
  for (const ActionStyle& style : action_styles) {
    const bool shown = std::ranges::any_of(
        zones.bands, [&](const Band& b) { return action_name(b.result) == style.action; });
    if (style.action == "none given" && !shown) continue;
    colour(cr, style.colour, zone_opacity);
    cairo_rectangle(cr, x, y, 30, 18);
    cairo_fill_preserve(cr);
    colour(cr, style.colour);
    cairo_stroke(cr);
    colour(cr, ink);
    text(cr, std::string(style.action), x + 40, y + 14, 14);
    y += 26;
  }
  cairo_arc(cr, x + 15, y + 9, 3, 0, 2 * std::numbers::pi);
  cairo_fill(cr);
  text(cr, "release point", x + 40, y + 14, 14);
}

// A box per band in the panel, joined to the band's side that faces the panel.
void band_labels(cairo_t* cr, const MapFrame& frame, const Assessment& a, const ThreatZones& zones, double x,
                 double y) {
  colour(cr, ink);
  text(cr, a.chemical + " downwind, toward " + a.sector + " (" + degrees_text(a.wind_to_deg) + ")", x, y, 15,
       Align::left, true);
  y += 14;
  struct Anchored {
    const Band* band;
    PicturePoint anchor;
  };
  std::vector<Anchored> labels;
  for (const Band& band : zones.bands) {
    const double middle_m = (band.inner_miles + band.result.distance_miles) / 2 * metres_per_mile;
    PicturePoint anchor{-1e9, 0};
    for (double edge : {zones.azimuth_deg - sector_width_deg / 2, zones.azimuth_deg + sector_width_deg / 2}) {
      const PicturePoint p = frame.at(destination(zones.release, edge, middle_m));
      if (p.x > anchor.x) anchor = p;
    }
    labels.push_back({&band, anchor});
  }
  // From the top down in the order of their bands, so that no two leader lines cross.
  std::ranges::stable_sort(labels, {}, [](const Anchored& l) { return l.anchor.y; });
  for (const auto& [band_pointer, anchor] : labels) {
    const Band& band = *band_pointer;
    const Colour& c = action_style(action_name(band.result)).colour;
    colour(cr, ink, 0.6);
    cairo_set_line_width(cr, 0.8);
    cairo_move_to(cr, x - 4, y + 20);
    cairo_line_to(cr, anchor.x, anchor.y);
    cairo_stroke(cr);
    colour(cr, c, zone_opacity);
    cairo_rectangle(cr, x, y, 10, 40);
    cairo_fill(cr);
    colour(cr, ink);
    text(cr, distance_text(band.inner_miles) + " to " + distance_text(band.result.distance_miles), x + 18,
         y + 15, 13);
    text(cr, ppm_text(band.result.concentration_ppm) + "  " + action_name(band.result), x + 18, y + 34, 15,
         Align::left, true);
    y += 54;
  }
  colour(cr, ink);
  text(cr, "IDLH " + std::to_string(a.idlh_ppm) + " ppm", x, y + 10, 13);
  text(cr, "wind from " + degrees_text(a.wind_from_deg) + " at " + number_text(a.wind_speed_mph) + " mph,", x,
       y + 28, 13);
  text(cr, "class " + a.stability_class, x, y + 46, 13);
}

void inset(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  colour(cr, ink);
  text(cr, "The nearest bands enlarged", frame.centre_x - frame.radius - 60,
       frame.centre_y - frame.radius - 8, 13, Align::left, true);
  cairo_save(cr);
  cairo_arc(cr, frame.centre_x, frame.centre_y, frame.radius, 0, 2 * std::numbers::pi);
  colour(cr, ring_grey);
  cairo_set_line_width(cr, 1);
  cairo_stroke_preserve(cr);
  cairo_clip(cr);
  zone_bands(cr, frame, zones);
  range_rings(cr, frame, zones);
  release_point(cr, frame, zones);
  cairo_restore(cr);
}

void map_picture(cairo_t* cr, const Site& site, const Assessment& a, const ThreatZones& zones) {
  const MapFrame frame = frame_of(site, zones);
  heading(cr, site, a, map_width);
  zone_bands(cr, frame, zones);
  range_rings(cr, frame, zones);
  release_point(cr, frame, zones);
  compass_rose(cr, 80, 160);
  scale_bar(cr, frame, 40, map_height - 70);
  legend(cr, zones, panel_left, 130);
  band_labels(cr, frame, a, zones, panel_left, 300);
  inset(cr, inset_of(site, zones), zones);
  footer(cr, a, map_width, map_height);
}

// --- The plot ---

constexpr double plot_left = 110, plot_right = 720, plot_top = 110, plot_bottom = 600;
constexpr Colour grid_grey{0.78, 0.78, 0.78};

struct LogAxis {
  double low, high;  // the ends, in the axis's unit
  double from, to;   // the ends on the picture
  double at(double value) const {
    return from + (std::log10(value) - std::log10(low)) / (std::log10(high) - std::log10(low)) * (to - from);
  }
};

struct Limit {
  std::string label;
  double ppm;
  Colour colour;
  bool dashed;
};

std::vector<Limit> limits_of(const Assessment& a) {
  std::vector<Limit> limits{
      {"IDLH " + std::to_string(a.idlh_ppm) + " ppm", double(a.idlh_ppm), {0.80, 0.0, 0.0}, false}};
  if (a.stel_ppm == a.tlv_twa_ppm) {
    limits.push_back({"STEL and TLV-TWA " + std::to_string(a.stel_ppm) + " ppm",
                      double(a.stel_ppm),
                      {0.0, 0.35, 0.75},
                      true});
  } else {
    limits.push_back(
        {"STEL " + std::to_string(a.stel_ppm) + " ppm", double(a.stel_ppm), {0.55, 0.2, 0.75}, true});
    limits.push_back({"TLV-TWA " + std::to_string(a.tlv_twa_ppm) + " ppm",
                      double(a.tlv_twa_ppm),
                      {0.0, 0.35, 0.75},
                      true});
  }
  std::erase_if(limits, [](const Limit& l) { return l.ppm <= 0; });  // nothing to draw on a log axis
  return limits;
}

// The decades that hold every value.
LogAxis decades_around(const std::vector<double>& values, double from, double to) {
  double low = 1, high = 10;
  if (!values.empty()) {
    low = std::pow(10.0, std::floor(std::log10(*std::ranges::min_element(values))));
    high = std::pow(10.0, std::ceil(std::log10(*std::ranges::max_element(values))));
    if (high <= low) high = low * 10;
  }
  return {low, high, from, to};
}

void plot_picture(cairo_t* cr, const Site& site, const Assessment& a) {
  heading(cr, site, a, plot_width);
  const std::vector<Limit> limits = limits_of(a);
  std::vector<double> values;
  for (const DistanceResult& r : a.results)
    if (r.concentration_ppm > 0) values.push_back(r.concentration_ppm);
  for (const Limit& l : limits) values.push_back(l.ppm);
  const LogAxis y = decades_around(values, plot_bottom, plot_top);
  const LogAxis x{a.results.front().distance_miles / 1.5, a.results.back().distance_miles * 1.5, plot_left,
                  plot_right};

  // Decade lines across, the five distances up.
  cairo_set_line_width(cr, 1);
  colour(cr, grid_grey);
  for (double decade = y.low; decade <= y.high * 1.001; decade *= 10) {
    cairo_move_to(cr, plot_left, std::round(y.at(decade)) + 0.5);
    cairo_line_to(cr, plot_right, std::round(y.at(decade)) + 0.5);
  }
  for (const DistanceResult& r : a.results) {
    cairo_move_to(cr, std::round(x.at(r.distance_miles)) + 0.5, plot_top);
    cairo_line_to(cr, std::round(x.at(r.distance_miles)) + 0.5, plot_bottom);
  }
  cairo_stroke(cr);
  colour(cr, ink);
  cairo_rectangle(cr, plot_left, plot_top, plot_right - plot_left, plot_bottom - plot_top);
  cairo_stroke(cr);
  for (double decade = y.low; decade <= y.high * 1.001; decade *= 10)
    text(cr, number_text(decade), plot_left - 8, y.at(decade) + 5, 13, Align::right);
  for (const DistanceResult& r : a.results)
    text(cr, number_text(r.distance_miles), x.at(r.distance_miles), plot_bottom + 20, 13, Align::centre);
  text(cr, "distance downwind (miles), toward " + a.sector, (plot_left + plot_right) / 2, plot_bottom + 46,
       14, Align::centre);
  cairo_save(cr);
  cairo_translate(cr, 30, (plot_top + plot_bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  text(cr, a.chemical + " concentration on the centreline (ppm)", 0, 0, 14, Align::centre);
  cairo_restore(cr);

  // The exposure limits, labelled at the right.
  cairo_set_line_width(cr, 2);
  for (const Limit& l : limits) {
    const double height = std::round(y.at(l.ppm));
    colour(cr, l.colour);
    const double dashes[] = {10, 5};
    cairo_set_dash(cr, dashes, l.dashed ? 2 : 0, 0);
    cairo_move_to(cr, plot_left, height);
    cairo_line_to(cr, plot_right, height);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    text(cr, l.label, plot_right + 10, height + 5, 14, Align::left, true);
  }

  // The five projected points joined, each in the colour of its action and labelled.
  cairo_set_line_width(cr, 2.5);
  colour(cr, ink);
  for (const DistanceResult& r : a.results)
    if (r.concentration_ppm > 0) cairo_line_to(cr, x.at(r.distance_miles), y.at(r.concentration_ppm));
  cairo_stroke(cr);
  for (const DistanceResult& r : a.results) {
    if (r.concentration_ppm <= 0) continue;
    const double px = x.at(r.distance_miles), py = y.at(r.concentration_ppm);
    cairo_arc(cr, px, py, 7, 0, 2 * std::numbers::pi);
    colour(cr, action_style(action_name(r)).colour);
    cairo_fill_preserve(cr);
    colour(cr, ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    text(cr, ppm_text(r.concentration_ppm) + "  " + action_name(r), px + 10, py - 10, 13);
  }
  if (values.size() < a.results.size() + limits.size())
    text(cr, "concentrations of 0 ppm or below are not on the log axis", plot_left, plot_top - 12, 12);
  footer(cr, a, plot_width, plot_height);
}

}  // namespace

PicturePoint map_pixel(const Site& site, const ThreatZones& zones, LatLon point) {
  return frame_of(site, zones).at(point);
}

PicturePoint inset_pixel(const Site& site, const ThreatZones& zones, LatLon point) {
  return inset_of(site, zones).at(point);
}

void write_map(const Site& site, const Assessment& assessment, const ThreatZones& zones,
               const std::filesystem::path& file, PictureFormat format) {
  render(file, format, map_width, map_height, map_pdf_scale,
         [&](cairo_t* cr) { map_picture(cr, site, assessment, zones); });
}

void write_plot(const Site& site, const Assessment& assessment, const std::filesystem::path& file,
                PictureFormat format) {
  render(file, format, plot_width, plot_height, map_pdf_scale,
         [&](cairo_t* cr) { plot_picture(cr, site, assessment); });
}

}  // namespace zq::zqmap
