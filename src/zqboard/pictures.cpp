#include "zqboard/pictures.h"

#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "zqmap/assessment.h"
#include "zqmap/cap_writer.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/picture.h"
#include "zqmap/zones.h"

namespace zq::zqboard {

std::string zones_geojson(const zqmap::Site& site, const std::string& line) {
  const zqmap::Assessment assessment = zqmap::read_assessment(line, 0);
  return zqmap::geojson(site, assessment, zqmap::threat_zones(site, assessment));
}

std::string cap_xml(const zqmap::Site& site, NumberedLine line, const NumberedLine* previous,
                    const std::string& sender) {
  const zqmap::Assessment assessment = zqmap::read_assessment(line.text, line.line_number);
  std::optional<zqmap::Assessment> before;
  if (previous) before = zqmap::read_assessment(previous->text, previous->line_number);
  return zqmap::cap_alert(site, assessment, zqmap::threat_zones(site, assessment), sender,
                          before ? &*before : nullptr);
}

std::string plot_png(const zqmap::Site& site, const std::string& line, const std::filesystem::path& scratch) {
  const zqmap::Assessment assessment = zqmap::read_assessment(line, 0);
  const std::filesystem::path file = scratch / "plot.png";
  zqmap::write_plot(site, assessment, file, zqmap::PictureFormat::png, zqmap::SheetSize::letter);
  std::ifstream in(file, std::ios::binary);
  std::string png((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::filesystem::remove(file);
  if (png.empty()) throw std::runtime_error("the plot could not be read back");
  return png;
}

}  // namespace zq::zqboard
