#include "zqmap/picture.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <numeric>
#include <string>
#include <utility>
#include <vector>

#include "zqmap/action_style.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/labels.h"

namespace zq::zqmap {

namespace {

// check_font looks for this name and each text is set in it. The message in check_font spells the
// name out, so the two change together.
constexpr const char* font_family = "DejaVu Sans";

// The map: the farthest ring's radius around the site, the panel of labels to its right.
constexpr double map_centre_x = 430, map_centre_y = 505, map_radius = 360;
// The map's circle ends at x = 430 + 360 = 790, which leaves 60 pixels before the panel.
constexpr double panel_left = 850;

constexpr Colour ink{0.1, 0.1, 0.1}, ring_grey{0.45, 0.45, 0.45}, exercise_magenta{0.75, 0.0, 0.55};

// One deleter for both handle types; the overload picks the right cairo call.
struct CairoDestroy {
  void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
};
using Surface = std::unique_ptr<cairo_surface_t, CairoDestroy>;
using Context = std::unique_ptr<cairo_t, CairoDestroy>;

// The font is the one named, never a look-alike fontconfig would put in its place.
void check_font() {
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(font_family));
  // FcFontMatch expects a pattern that has been through both substitutions. It returns the nearest
  // font even when the wanted one is absent, which is why the family is compared below.
  FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, wanted, &result);
  FcChar8* family = nullptr;
  const bool found = match && FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                     std::string(reinterpret_cast<const char*>(family)) == font_family;
  // The family string belongs to the match, so the comparison has to come before this.
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(wanted);
  if (!found) throw PictureError("the font DejaVu Sans is not installed (Debian package fonts-dejavu-core)");
}

void check(cairo_status_t status, const std::filesystem::path& file) {
  if (status != CAIRO_STATUS_SUCCESS)
    throw PictureError("cannot write " + file.string() + ": " + cairo_status_to_string(status));
}

// Draws a width x height picture into a PNG of as many pixels, or onto a PDF page of the sheet.
void render(const std::filesystem::path& file, PictureFormat format, SheetSize sheet, int width, int height,
            const std::function<void(cairo_t*)>& draw) {
  check_font();
  const PdfPage page = pdf_page(sheet, width, height);
  Surface surface(format == PictureFormat::png
                      ? cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height)
                      : cairo_pdf_surface_create(file.c_str(), page.width_pt, page.height_pt));
  check(cairo_surface_status(surface.get()), file);
  Context cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  if (format == PictureFormat::pdf) {
    cairo_translate(cr.get(), page.left_pt, page.top_pt);
    cairo_scale(cr.get(), page.scale, page.scale);
  }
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

void use_font(cairo_t* cr, double size, bool bold) {
  cairo_select_font_face(cr, font_family, CAIRO_FONT_SLANT_NORMAL,
                         bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(cr, size);
}

double text_width(cairo_t* cr, const std::string& line, double size, bool bold = false) {
  use_font(cr, size, bold);
  cairo_text_extents_t extents;
  cairo_text_extents(cr, line.c_str(), &extents);
  return extents.x_advance;
}

// The size at which a text of the given size fits the width.
double fitted_size(cairo_t* cr, const std::string& line, double size, double width, bool bold = false) {
  const double natural = text_width(cr, line, size, bold);
  return natural > width ? size * width / natural : size;
}

// The box a text with its baseline at y takes: its advance, from its font's ascent to its descent.
Box text_box(cairo_t* cr, const std::string& line, double x, double y, double size, Align align = Align::left,
             bool bold = false) {
  const double width = text_width(cr, line, size, bold);
  cairo_font_extents_t font;
  cairo_font_extents(cr, &font);
  const double left = align == Align::left ? x : align == Align::centre ? x - width / 2 : x - width;
  return {left, y - font.ascent, left + width, y + font.descent};
}

// Writes text with its baseline at y.
void text(cairo_t* cr, const std::string& line, double x, double y, double size, Align align = Align::left,
          bool bold = false) {
  const Box box = text_box(cr, line, x, y, size, align, bold);
  cairo_move_to(cr, box.left, y);
  cairo_show_text(cr, line.c_str());
  cairo_new_path(cr);  // the next path starts where it is drawn, not at the end of the text
}

// A text placed by its box, with its baseline where the box says.
struct Label {
  std::string line;
  double size;
  Box box;
  double baseline;
};

// The label of the given size centred on a point.
Label centred_label(cairo_t* cr, const std::string& line, PicturePoint at, double size, bool bold = false) {
  const Box measure = text_box(cr, line, at.x, 0, size, Align::centre, bold);
  const double shift = at.y - (measure.top + measure.bottom) / 2;
  return {line, size, {measure.left, measure.top + shift, measure.right, measure.bottom + shift}, shift};
}

constexpr double halo_margin = 2;

// A label on a white ground, readable over the rings and the zones.
void haloed_label(cairo_t* cr, const Label& label) {
  const Box ground = label.box.grown(halo_margin);
  cairo_set_source_rgba(cr, 1, 1, 1, 0.85);
  cairo_rectangle(cr, ground.left, ground.top, ground.right - ground.left, ground.bottom - ground.top);
  cairo_fill(cr);
  colour(cr, ink);
  text(cr, label.line, label.box.left, label.baseline, label.size);
}

// A text broken into lines that fit the room, at spaces or, in a word longer than a line, between
// two characters; in at most `most` lines, at a smaller size where it must.
struct Lines {
  std::vector<std::string> lines;
  double size;
};
Lines wrapped(cairo_t* cr, const std::string& line, double size, double room, bool bold, std::size_t most) {
  for (;; size *= 0.95) {
    std::vector<std::string> lines{""};
    for (std::size_t at = 0; at < line.size();) {
      std::size_t next = at + 1;
      while (next < line.size() && (static_cast<unsigned char>(line[next]) & 0xC0) == 0x80) ++next;
      const std::string character = line.substr(at, next - at);
      at = next;
      if (text_width(cr, lines.back() + character, size, bold) <= room) {
        lines.back() += character;
      } else if (character == " ") {
        lines.emplace_back();
      } else if (const std::size_t space = lines.back().rfind(' '); space != std::string::npos && space > 0) {
        std::string rest = lines.back().substr(space + 1) + character;
        lines.back().erase(space);
        lines.push_back(std::move(rest));
      } else {
        lines.push_back(character);
      }
    }
    if (lines.size() <= most || size < 4) return {lines, size};
  }
}

// Two texts on one line where they fit it at three quarters of the size or more, else the first in
// at most `most` lines and the second under it.
struct Text {
  double size, room;
  bool bold;
};
std::vector<Lines> one_line_or_more(cairo_t* cr, const std::string& first, const std::string& between,
                                    const std::string& second, const Text& set, std::size_t most) {
  const std::string line = first + between + second;
  if (fitted_size(cr, line, set.size, set.room, set.bold) >= 0.75 * set.size) return {{{line}, set.size}};
  return {wrapped(cr, first, set.size, set.room, set.bold, most), {{second}, set.size}};
}

// Draws the lines from a first baseline down, each fitted to the room and as far below the one
// above as its size asks; returns the last baseline.
double lines_of(cairo_t* cr, const std::vector<Lines>& texts, double x, double y, double room, bool bold,
                Align align = Align::left) {
  bool first = true;
  for (const Lines& lines : texts)
    for (const std::string& line : lines.lines) {
      if (!std::exchange(first, false)) y += lines.size * 1.25;
      text(cr, line, x, y, fitted_size(cr, line, lines.size, room, bold), align, bold);
    }
  return y;
}

// The title, and under it the site and when (on more lines for a long site name), beside the
// exercise mark.
void heading(cairo_t* cr, const Site& site, const Assessment& a, double width) {
  colour(cr, ink);
  text(cr, a.title, 30, 42, fitted_size(cr, a.title, 22, width - 60, true), Align::left, true);
  double room = width - 60;
  if (a.exercise) {
    colour(cr, exercise_magenta);
    text(cr, exercise_mark, width - 30, 70, 18, Align::right, true);
    room -= text_width(cr, exercise_mark, 18, true) + 20;
    colour(cr, ink);
  }
  lines_of(cr, one_line_or_more(cr, site_text(site), "   ", when_text(a), {16, room, false}, 1), 30, 70, room,
           false);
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
  // Plain digits from 0.001 up to below a million: 100000 stays "100000", while 1000000 becomes
  // "1e+06" and 0.0001 becomes "1e-04".
  std::snprintf(text, sizeof text, value >= 1e6 || value < 1e-3 ? "%.0e" : "%g", value);
  return text;
}

// --- The map ---

// Where a circle of the map is drawn: the whole map, or the inset of the nearest bands.
struct MapFrame {
  // A reference, so a frame must not outlive the site it was made from.
  const Site& site;
  double centre_x, centre_y, radius;
  double reach_miles;  // the distance at the radius
  // With a radius of 360 and a reach of 10 miles, a mile takes 36 pixels.
  double pixels_per_metre() const { return radius / (reach_miles * metres_per_mile); }
  // The site lies at the centre. Picture y grows downward, so north is subtracted: at 36 pixels a
  // mile, a point 5 miles north of the site is drawn at y = 505 - 180 = 325.
  PicturePoint at(LatLon point) const {
    const PlanePoint p = on_plane(site, point);
    return {centre_x + p.east_m * pixels_per_metre(), centre_y - p.north_m * pixels_per_metre()};
  }
};

// The last band must be the farthest, as its outer distance sets the scale; there must be at least
// one band.
MapFrame frame_of(const Site& site, const ThreatZones& zones) {
  return {site, map_centre_x, map_centre_y, map_radius, zones.bands.back().result.distance_miles};
}

// The first two bands again, a little beyond the second distance, large enough to read: on the
// whole map the first is a sliver.
constexpr std::size_t inset_bands = 2;
MapFrame inset_of(const Site& site, const ThreatZones& zones) {
  return {site, 1020, 765, 85, zones.bands[inset_bands - 1].result.distance_miles * 1.2};
}

// Fills each ring half transparent and outlines it in the full colour of its action. The frame
// does no clipping: bands beyond its reach are drawn too, and the inset cuts them off with its own
// clip.
void zone_bands(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  for (const Band& band : zones.bands) {
    for (LatLon vertex : band.ring) {
      const PicturePoint p = frame.at(vertex);
      // With an empty path the first call only sets the starting point, so no separate move is
      // needed. The stroke at the end empties the path for the next band.
      cairo_line_to(cr, p.x, p.y);
    }
    cairo_close_path(cr);
    const Colour& c = action_style(action_name(band.result)).colour;
    colour(cr, c, zone_opacity);
    // Keeps the path, so the outline below follows the same ring.
    cairo_fill_preserve(cr);
    colour(cr, c);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);
  }
}

double ring_radius(const MapFrame& frame, double miles) {
  return miles * metres_per_mile * frame.pixels_per_metre();
}

void range_rings(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  cairo_set_line_width(cr, 1);
  colour(cr, ring_grey);
  for (const Band& band : zones.bands) {
    if (band.result.distance_miles > frame.reach_miles) break;
    cairo_new_sub_path(cr);
    cairo_arc(cr, frame.centre_x, frame.centre_y, ring_radius(frame, band.result.distance_miles), 0,
              2 * std::numbers::pi);
    cairo_stroke(cr);
  }
}

Box release_dot(const MapFrame& frame) {
  constexpr double radius = 3;
  return {frame.centre_x - radius, frame.centre_y - radius, frame.centre_x + radius, frame.centre_y + radius};
}

// The rings' labels straight north or south of the site, on the side away from the zones, where
// each stands as far from the next as the rings do; one too close to the label inside it (or to
// the release point) is left out.
std::vector<Label> ring_labels(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones) {
  const double away = std::cos(zones.azimuth_deg * std::numbers::pi / 180) > 1e-6 ? 1 : -1;  // 1: south
  std::vector<Label> labels;
  Box inner = release_dot(frame);
  for (const Band& band : zones.bands) {
    const double miles = band.result.distance_miles;
    if (miles > frame.reach_miles) break;
    const Label label = centred_label(
        cr, distance_text(miles), {frame.centre_x, frame.centre_y + away * ring_radius(frame, miles)}, 13);
    if (label.box.grown(halo_margin).overlaps(inner)) continue;
    labels.push_back(label);
    inner = label.box.grown(halo_margin);
  }
  return labels;
}

void release_point(cairo_t* cr, const MapFrame& frame) {
  const Box dot = release_dot(frame);
  cairo_arc(cr, frame.centre_x, frame.centre_y, (dot.right - dot.left) / 2, 0, 2 * std::numbers::pi);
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
    // The angle runs clockwise from north: sine gives x, and cosine is subtracted because y grows
    // downward.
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
  // Steps are whole miles from 1 mile up and tenths below. A reach of 11 miles gives 5.5, so the
  // bar is 5 miles and about 164 pixels long; a reach of 1.5 gives 0.75, so the bar is 0.7 miles
  // and 168 pixels long.
  const double step = quarter_miles >= 2 ? std::floor(quarter_miles) : quarter_miles >= 1 ? 1 : 0.1;
  // The max keeps the bar at 0.1 miles where the quarter is shorter than one step, instead of
  // letting it fall to zero.
  const double miles = std::max(step, std::floor(quarter_miles / step) * step);
  const double length = miles * metres_per_mile * frame.pixels_per_metre();
  colour(cr, ink);
  cairo_set_line_width(cr, 1);
  // The left half is filled and the right half only outlined, so the middle can be read off as
  // half the distance.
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
    // The other actions are listed even if no band has them. A skipped entry does not move y, so
    // the rows below close up.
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

// Each band is numbered, nearest first, in the list and on the map: inside the band where the
// number fits, else beside it; one of the nearest bands too small for it on the whole map is
// numbered on the inset only. (Lines from a list in distance order to bands that point north
// would cross one another.)
constexpr double tag_radius = 9;

Box tag_box(PicturePoint centre) {
  return {centre.x - tag_radius, centre.y - tag_radius, centre.x + tag_radius, centre.y + tag_radius};
}

void tag(cairo_t* cr, std::size_t number, PicturePoint centre) {
  cairo_new_sub_path(cr);
  cairo_arc(cr, centre.x, centre.y, tag_radius, 0, 2 * std::numbers::pi);
  cairo_set_source_rgb(cr, 1, 1, 1);
  cairo_fill_preserve(cr);
  colour(cr, ink);
  cairo_set_line_width(cr, 1.2);
  cairo_stroke(cr);
  const Label digit = centred_label(cr, std::to_string(number), centre, 12, true);
  text(cr, digit.line, digit.box.left, digit.baseline, digit.size, Align::left, true);
}

// The direction of a bearing on the picture, a unit step.
PicturePoint step_toward(double bearing_deg) {
  const double b = bearing_deg * std::numbers::pi / 180;
  return {std::sin(b), -std::cos(b)};
}

// Where a band's number may go: on its centreline, or just outside either edge, about halfway out.
std::vector<LabelCandidate> tag_places(const MapFrame& frame, const ThreatZones& zones, const Band& band,
                                       bool shown_elsewhere) {
  const double inner = ring_radius(frame, band.inner_miles),
               outer = ring_radius(frame, band.result.distance_miles);
  if (shown_elsewhere && outer - inner < 2 * tag_radius + 4) return {{std::nullopt, 0}};
  std::vector<LabelCandidate> places;
  const double half_angle = sector_width_deg / 2 * std::numbers::pi / 180;
  const PicturePoint centre_line = step_toward(zones.azimuth_deg);
  for (double along : {0.5, 0.35, 0.65, 0.2, 0.8}) {
    const double r = inner + along * (outer - inner);
    const double off_middle = std::abs(along - 0.5);
    const bool fits = outer - inner >= 2 * tag_radius + 4 && r * std::sin(half_angle) >= tag_radius + 3 &&
                      r - tag_radius >= inner + 2 && r + tag_radius <= outer - 2;
    if (fits)
      places.push_back(
          {tag_box({frame.centre_x + r * centre_line.x, frame.centre_y + r * centre_line.y}), off_middle});
    for (double side : {1.0, -1.0}) {
      const double edge = zones.azimuth_deg + side * sector_width_deg / 2;
      const PicturePoint on_edge = step_toward(edge), outward = step_toward(edge + side * 90);
      const double gap = tag_radius + 3;
      places.push_back({tag_box({frame.centre_x + r * on_edge.x + gap * outward.x,
                                 frame.centre_y + r * on_edge.y + gap * outward.y}),
                        10 + off_middle});
    }
  }
  if (shown_elsewhere) places.push_back({std::nullopt, 100});
  return places;
}

// The numbers of the bands wholly within the frame, where they go (none for a band left out).
std::vector<std::optional<PicturePoint>> band_tags(const MapFrame& frame, const ThreatZones& zones,
                                                   const std::vector<Label>& rings,
                                                   const std::vector<Box>& clear_of,
                                                   bool nearest_shown_elsewhere) {
  std::vector<std::vector<LabelCandidate>> candidates;
  for (std::size_t n = 0; n < zones.bands.size() && zones.bands[n].result.distance_miles <= frame.reach_miles;
       ++n)
    candidates.push_back(
        tag_places(frame, zones, zones.bands[n], nearest_shown_elsewhere && n < inset_bands));
  std::vector<Box> keep_clear = clear_of;
  keep_clear.push_back(release_dot(frame).grown(2));
  for (const Label& label : rings) keep_clear.push_back(label.box.grown(halo_margin));
  const std::vector<std::size_t> chosen = choose_label_places(candidates, keep_clear);
  std::vector<std::optional<PicturePoint>> tags;
  for (std::size_t n = 0; n < chosen.size(); ++n) {
    const std::optional<Box>& box = candidates[n][chosen[n]].box;
    tags.push_back(
        box ? std::optional<PicturePoint>({(box->left + box->right) / 2, (box->top + box->bottom) / 2})
            : std::nullopt);
  }
  return tags;
}

// The list of the bands in the panel, nearest first, a row each.
constexpr double list_top = 300, list_row_height = 50;

void band_list(cairo_t* cr, const Assessment& a, const ThreatZones& zones, double x) {
  colour(cr, ink);
  const std::string toward = "downwind, toward " + a.sector + " (" + degrees_text(a.wind_to_deg) + ")";
  const double room = map_width - 20 - x;
  double y = lines_of(cr, one_line_or_more(cr, a.chemical, " ", toward, {15, room, true}, 2), x, list_top,
                      room, true) +
             14;
  for (std::size_t row = 0; row < zones.bands.size(); ++row, y += list_row_height) {
    const Band& band = zones.bands[row];
    tag(cr, row + 1, {x + tag_radius, y + 20});
    colour(cr, action_style(action_name(band.result)).colour, zone_opacity);
    cairo_rectangle(cr, x + 26, y, 10, 40);
    cairo_fill(cr);
    colour(cr, ink);
    text(cr, distance_text(band.inner_miles) + " to " + distance_text(band.result.distance_miles), x + 44,
         y + 15, 13);
    text(cr, ppm_text(band.result.concentration_ppm) + "  " + action_name(band.result), x + 44, y + 34, 15,
         Align::left, true);
  }
  text(cr, "IDLH " + std::to_string(a.idlh_ppm) + " ppm", x, y + 10, 13);
  text(cr, "wind from " + degrees_text(a.wind_from_deg) + " at " + number_text(a.wind_speed_mph) + " mph,", x,
       y + 28, 13);
  text(cr, "class " + a.stability_class, x, y + 46, 13);
}

// The zones, their rings and the release point on the whole map or the inset, the bands numbered.
void zones_drawn(cairo_t* cr, const MapFrame& frame, const ThreatZones& zones,
                 const std::vector<Box>& clear_of, bool nearest_shown_elsewhere) {
  zone_bands(cr, frame, zones);
  range_rings(cr, frame, zones);
  const std::vector<Label> rings = ring_labels(cr, frame, zones);
  for (const Label& label : rings) haloed_label(cr, label);
  release_point(cr, frame);
  const auto tags = band_tags(frame, zones, rings, clear_of, nearest_shown_elsewhere);
  for (std::size_t n = 0; n < tags.size(); ++n)
    if (tags[n]) tag(cr, n + 1, *tags[n]);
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
  zones_drawn(cr, frame, zones, {}, false);
  cairo_restore(cr);
}

// What lies around the map's circle, kept clear of the bands' numbers.
constexpr Box compass_area{30, 105, 130, 215}, scale_bar_area{25, 820, 250, 860};

void map_picture(cairo_t* cr, const Site& site, const Assessment& a, const ThreatZones& zones) {
  const MapFrame frame = frame_of(site, zones);
  heading(cr, site, a, map_width);
  zones_drawn(cr, frame, zones, {compass_area, scale_bar_area}, true);
  compass_rose(cr, 80, 160);
  scale_bar(cr, frame, 40, map_height - 70);
  legend(cr, zones, panel_left, 130);
  band_list(cr, a, zones, panel_left);
  inset(cr, inset_of(site, zones), zones);
  footer(cr, a, map_width, map_height);
}

// --- The plot ---

constexpr double plot_left = plot_frame.left, plot_right = plot_frame.right, plot_top = plot_frame.top,
                 plot_bottom = plot_frame.bottom;
constexpr Colour grid_grey{0.78, 0.78, 0.78};

// Maps a value to a picture coordinate by its logarithm. Values and both ends must be above 0, and
// low must differ from high.
struct LogAxis {
  double low, high;  // the ends, in the axis's unit
  double from, to;   // the ends on the picture
  double at(double value) const {
    // The end may lie before the start, as on the y axis, which runs from 600 up to 110: with 1 to
    // 10000 ppm, 100 is halfway and lands at 600 - 245 = 355.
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
  // Equal limits would lie on top of each other with their labels, so they share one line and one
  // label.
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

// The decades that hold every value, none of them at an end, where its point would sit on the axes.
LogAxis decades_around(const std::vector<double>& values, double from, double to) {
  double low = 1, high = 10;
  if (!values.empty()) {
    constexpr double exactly = 1e-9;  // a power of ten that its logarithm misses by a rounding
    low = std::pow(10.0, std::ceil(std::log10(*std::ranges::min_element(values)) - exactly) - 1);
    high = std::pow(10.0, std::floor(std::log10(*std::ranges::max_element(values)) + exactly) + 1);
  }
  return {low, high, from, to};
}

constexpr double limit_label_size = 14, point_label_size = 13, point_radius = 7;

// The heights of the limits' labels: at their lines, or moved apart as little as keeps them clear
// of one another, in the order of their lines.
std::vector<double> limit_label_heights(cairo_t* cr, const std::vector<Limit>& limits, const LogAxis& y) {
  std::vector<std::size_t> order(limits.size());
  std::iota(order.begin(), order.end(), 0);
  std::ranges::sort(order, {}, [&](std::size_t n) { return -limits[n].ppm; });  // from the top down
  const Box one = centred_label(cr, "IDLH", {0, 0}, limit_label_size, true).box;
  const double apart = one.bottom - one.top + 2;
  std::vector<double> heights(limits.size());
  double previous = -1e9;
  for (std::size_t n : order)
    previous = heights[n] = std::max(std::round(y.at(limits[n].ppm)), previous + apart);
  return heights;
}

// Each point's label beside it, inside the axes: the first of its places that is clear of the other
// labels and of the points, the line through them and the limits' lines where that can be had.
std::vector<Label> point_labels(cairo_t* cr, const std::vector<std::string>& lines,
                                const std::vector<PicturePoint>& points,
                                const std::vector<double>& limit_heights) {
  std::vector<Box> markers;
  markers.reserve(points.size());
  for (const PicturePoint& p : points)
    markers.push_back(
        {p.x - point_radius - 1, p.y - point_radius - 1, p.x + point_radius + 1, p.y + point_radius + 1});
  const Box inside_axes = plot_frame.grown(-3);
  std::vector<std::vector<Label>> places(lines.size());
  std::vector<std::vector<LabelCandidate>> candidates(lines.size());
  for (std::size_t n = 0; n < lines.size(); ++n) {
    const Box at_origin = text_box(cr, lines[n], 0, 0, point_label_size);
    const double width = at_origin.right, above = -at_origin.top, below = at_origin.bottom;
    const PicturePoint p = points[n];
    double cost = 0;
    for (double gap : {10.0, 28.0}) {
      // Right above, right below, left above, left below, above, below.
      const double lefts[] = {p.x + gap,         p.x + gap,       p.x - gap - width,
                              p.x - gap - width, p.x - width / 2, p.x - width / 2};
      const double baselines[] = {p.y - gap + 3,         p.y + gap + above - 3, p.y - gap + 3,
                                  p.y + gap + above - 3, p.y - gap - below,     p.y + gap + above};
      for (int place = 0; place < 6; ++place, ++cost) {
        const Box box{lefts[place], baselines[place] - above, lefts[place] + width, baselines[place] + below};
        if (box.left < inside_axes.left || box.right > inside_axes.right || box.top < inside_axes.top ||
            box.bottom > inside_axes.bottom)
          continue;
        double crossings = 0;
        for (std::size_t s = 1; s < points.size(); ++s)
          crossings += crosses({points[s - 1], points[s]}, box) ? 20 : 0;
        for (double h : limit_heights) crossings += box.top < h && h < box.bottom ? 8 : 0;
        places[n].push_back({lines[n], point_label_size, box, baselines[place]});
        candidates[n].push_back({box, cost + crossings});
      }
    }
    if (candidates[n].empty()) {  // no room inside the axes: right above, as it comes
      const Box box{p.x + 10, p.y - 7 - above, p.x + 10 + width, p.y - 7 + below};
      places[n].push_back({lines[n], point_label_size, box, p.y - 7});
      candidates[n].push_back({box, 0});
    }
  }
  const std::vector<std::size_t> chosen = choose_label_places(candidates, markers);
  std::vector<Label> labels;
  for (std::size_t n = 0; n < lines.size(); ++n) labels.push_back(places[n][chosen[n]]);
  return labels;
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
  // Every decade labelled where they stand far enough apart, else every second, third, ...
  const double decade_height = y.at(y.low) - y.at(y.low * 10);
  const int every = std::max(1, int(std::ceil(24 / decade_height)));
  int counted = 0;
  for (double decade = y.low; decade <= y.high * 1.001; decade *= 10)
    if (counted++ % every == 0)
      text(cr, number_text(decade), plot_left - 8, y.at(decade) + 5, 13, Align::right);
  for (const DistanceResult& r : a.results)
    text(cr, number_text(r.distance_miles), x.at(r.distance_miles), plot_bottom + 20, 13, Align::centre);
  text(cr, "distance downwind (miles), toward " + a.sector, (plot_left + plot_right) / 2, plot_bottom + 46,
       14, Align::centre);
  // Up the left side, on a second line beside the first for a long chemical name.
  cairo_save(cr);
  cairo_translate(cr, 30, (plot_top + plot_bottom) / 2);
  cairo_rotate(cr, -std::numbers::pi / 2);
  const double axis_room = plot_bottom - plot_top;
  lines_of(cr,
           one_line_or_more(cr, a.chemical, " ", "concentration on the centreline (ppm)",
                            {14, axis_room, false}, 1),
           0, 0, axis_room, false, Align::centre);
  cairo_restore(cr);

  // The exposure limits, labelled at the right; labels too close for their lines are moved apart
  // and joined to them.
  const std::vector<double> label_heights = limit_label_heights(cr, limits, y);
  for (std::size_t n = 0; n < limits.size(); ++n) {
    const Limit& l = limits[n];
    const double height = std::round(y.at(l.ppm));
    colour(cr, l.colour);
    cairo_set_line_width(cr, 2);
    const double dashes[] = {10, 5};
    cairo_set_dash(cr, dashes, l.dashed ? 2 : 0, 0);
    cairo_move_to(cr, plot_left, height);
    cairo_line_to(cr, plot_right, height);
    cairo_stroke(cr);
    cairo_set_dash(cr, nullptr, 0, 0);
    if (std::abs(label_heights[n] - height) > 1) {
      cairo_set_line_width(cr, 1);
      cairo_move_to(cr, plot_right, height);
      cairo_line_to(cr, plot_right + 8, label_heights[n]);
      cairo_stroke(cr);
    }
    const Label label = centred_label(cr, l.label, {0, label_heights[n]}, limit_label_size, true);
    text(cr, l.label, plot_right + 10, label.baseline, limit_label_size, Align::left, true);
  }

  // The five projected points joined, each in the colour of its action and labelled.
  std::vector<PicturePoint> points;
  for (const DistanceResult& r : a.results)
    if (r.concentration_ppm > 0) points.push_back({x.at(r.distance_miles), y.at(r.concentration_ppm)});
  cairo_set_line_width(cr, 2.5);
  colour(cr, ink);
  for (const PicturePoint& p : points) cairo_line_to(cr, p.x, p.y);
  cairo_stroke(cr);
  std::vector<std::string> lines;
  for (const DistanceResult& r : a.results) {
    if (r.concentration_ppm <= 0) continue;
    const PicturePoint p = points[lines.size()];
    cairo_arc(cr, p.x, p.y, point_radius, 0, 2 * std::numbers::pi);
    colour(cr, action_style(action_name(r)).colour);
    cairo_fill_preserve(cr);
    colour(cr, ink);
    cairo_set_line_width(cr, 1.2);
    cairo_stroke(cr);
    lines.push_back(ppm_text(r.concentration_ppm) + "  " + action_name(r));
  }
  std::vector<double> limit_heights;
  limit_heights.reserve(limits.size());
  for (const Limit& l : limits) limit_heights.push_back(y.at(l.ppm));
  const std::vector<Label> labels = point_labels(cr, lines, points, limit_heights);
  for (const Label& label : labels) text(cr, label.line, label.box.left, label.baseline, label.size);
  if (values.size() < a.results.size() + limits.size())
    text(cr, "concentrations of 0 ppm or below are not on the log axis", plot_left, plot_top - 12, 12);
  footer(cr, a, plot_width, plot_height);
}

}  // namespace

// Uses the same frame as map_picture, so the result is the pixel where the PNG shows the point; a
// PDF scales it by map_pdf_scale.
PicturePoint map_pixel(const Site& site, const ThreatZones& zones, LatLon point) {
  return frame_of(site, zones).at(point);
}

// The same for the inset. A point beyond its reach still gets a position, though the clip hides
// what is drawn there.
PicturePoint inset_pixel(const Site& site, const ThreatZones& zones, LatLon point) {
  return inset_of(site, zones).at(point);
}

PdfPage pdf_page(SheetSize sheet, int width, int height) {
  constexpr double margin_pt = 18;  // a quarter inch, within what printers cannot reach
  const zqprint::SheetDimensions portrait = zqprint::sheet_dimensions(sheet);
  const double page_width = portrait.height_pt, page_height = portrait.width_pt;
  const double scale = std::min((page_width - 2 * margin_pt) / width, (page_height - 2 * margin_pt) / height);
  return {page_width, page_height, scale, (page_width - width * scale) / 2,
          (page_height - height * scale) / 2};
}

void write_map(const Site& site, const Assessment& assessment, const ThreatZones& zones,
               const std::filesystem::path& file, PictureFormat format, SheetSize sheet) {
  render(file, format, sheet, map_width, map_height,
         [&](cairo_t* cr) { map_picture(cr, site, assessment, zones); });
}

void write_plot(const Site& site, const Assessment& assessment, const std::filesystem::path& file,
                PictureFormat format, SheetSize sheet) {
  render(file, format, sheet, plot_width, plot_height,
         [&](cairo_t* cr) { plot_picture(cr, site, assessment); });
}

}  // namespace zq::zqmap
