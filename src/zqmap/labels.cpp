#include "zqmap/labels.h"

#include <cmath>
#include <cstdio>

#include "zqmap/geojson_writer.h"

namespace zq::zqmap {

std::string distance_text(double miles) {
  char text[32];
  std::snprintf(text, sizeof text, "%g mi", miles);
  return text;
}

std::string ppm_text(double ppm) {
  char text[48];
  if (std::abs(ppm) >= 1000) {
    // The unit is the place of the third significant digit: for 2263 the logarithm's floor is 3,
    // the unit 10 and the text "2260 ppm". Plain %.3g would write 2.26e+03.
    const double unit = std::pow(10.0, std::floor(std::log10(std::abs(ppm))) - 2);
    std::snprintf(text, sizeof text, "%.0f ppm", std::round(ppm / unit) * unit);
  } else {
    std::snprintf(text, sizeof text, "%.3g ppm", ppm);
  }
  return text;
}

std::string band_label(const DistanceResult& result) {
  return distance_text(result.distance_miles) + "  " + ppm_text(result.concentration_ppm) + "  " +
         action_name(result);
}

std::string site_text(const Site& site) {
  char place[64];
  std::snprintf(place, sizeof place, "%.4f %c  %.4f %c", std::abs(site.latitude),
                site.latitude < 0 ? 'S' : 'N', std::abs(site.longitude), site.longitude < 0 ? 'W' : 'E');
  return site.name.empty() ? place : site.name + "  " + place;
}

std::string when_text(const Assessment& a) {
  std::string line = a.date + " " + a.time;
  if (!a.run_id.empty()) line += "   run " + a.run_id.substr(0, 8);
  return line;
}

std::string heading_line(const Site& site, const Assessment& a) {
  return site_text(site) + "   " + when_text(a);
}

}  // namespace zq::zqmap
