// zqmap: the threat zones of an assessment in the log as GIS files (GeoJSON, KML) and as
// pictures for the Emergency Director (a north-up map and a plot of concentration against
// distance), placed at the plant's site.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "launcher/state_file.h"
#include "log/assessment_log.h"
#include "platform/files/files.h"
#include "platform/settings/settings.h"
#include "text/help_and_version.h"
#include "text/shown_safely.h"
#include "zqmap/assessment.h"
#include "zqmap/geojson_writer.h"
#include "zqmap/kml_writer.h"
#include "zqmap/picture.h"
#include "zqmap/site.h"
#include "zqmap/zones.h"

namespace zq::zqmap {

namespace {

constexpr int succeeded = 0;
constexpr int failed = 1;   // a file that cannot be written
constexpr int refused = 2;  // a wrong command line, no site, or no assessment to map

constexpr std::size_t largest_log = std::size_t(1) << 30;

constexpr std::string_view usage_line =
    "Usage: zqmap [--log FILE] [--run ID] [--index N] [--geojson OUT] [--kml OUT] [--png OUT] [--pdf OUT]\n"
    "             [--plot OUT.png|OUT.pdf] | --help | --version";

constexpr std::string_view help =
    "\n"
    "Maps an assessment of the assessment log (assessments.jsonl in the state directory):\n"
    "the affected sector's bands between the five distances, coloured by protective action,\n"
    "around the plant's site. At least one output is needed.\n"
    "\n"
    "Options:\n"
    "  --geojson OUT   the threat zones as a GeoJSON FeatureCollection (RFC 7946)\n"
    "  --kml OUT       the same as KML 2.2 for an earth browser, styled by action\n"
    "  --png OUT       the north-up map picture as PNG\n"
    "  --pdf OUT       the same as a one-page PDF\n"
    "  --plot OUT      concentration against distance, log-log, with IDLH, STEL and TLV-TWA;\n"
    "                  PNG or PDF by the name's ending (.png, .pdf)\n"
    "  --run ID        an assessment of this run (its id, or a beginning of it)\n"
    "  --index N       the Nth assessment of the log (of the run with --run), from 1;\n"
    "                  without it the last\n"
    "  --log FILE      another assessment log\n"
    "  --help          show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "Settings:\n"
    "  ZEPHRAX_SITE_LATITUDE   the plant's latitude, WGS84 degrees, north positive (-90 to 90)\n"
    "  ZEPHRAX_SITE_LONGITUDE  the plant's longitude, WGS84 degrees, east positive (-180 to 180)\n"
    "  ZEPHRAX_SITE_NAME       the plant's name, on the pictures and in the files\n"
    "  ZEPHRAX_STATE_DIR       the directory of assessments.jsonl\n"
    "\n"
    "Exit status:\n"
    "  0  every output was written\n"
    "  1  an output could not be written\n"
    "  2  a wrong command line, no site or one out of range, or no such assessment in the log\n";

struct Options {
  std::optional<std::filesystem::path> log;
  Selection selection;
  std::optional<std::filesystem::path> geojson, kml, png, pdf, plot;
};

// Every message goes out here, shown safely: it may quote the command line, the log or a setting.
void complain(std::string_view message) {
  std::cerr << "zqmap: " << shown_safely(message, path_characters) << '\n';
}

std::optional<long> whole_number(std::string_view text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Options> parse_options(int argc, char** argv) {
  Options options;
  for (int n = 1; n < argc; ++n) {
    const std::string_view arg = argv[n];
    std::optional<std::filesystem::path>* file = arg == "--geojson" ? &options.geojson
                                                 : arg == "--kml"   ? &options.kml
                                                 : arg == "--png"   ? &options.png
                                                 : arg == "--pdf"   ? &options.pdf
                                                 : arg == "--plot"  ? &options.plot
                                                 : arg == "--log"   ? &options.log
                                                                    : nullptr;
    const bool takes_value = file || arg == "--run" || arg == "--index";
    if (!takes_value) {
      std::cerr << usage_line << '\n';
      return std::nullopt;
    }
    if (n + 1 >= argc || std::string_view(argv[n + 1]).empty()) {
      complain(std::string(arg) + " needs a value");
      return std::nullopt;
    }
    const std::string_view value = argv[++n];
    if (file) {
      *file = std::filesystem::path(value);
    } else if (arg == "--run") {
      options.selection.run = std::string(value);
    } else if (!(options.selection.index = whole_number(value))) {
      complain("--index needs a whole number, not \"" + std::string(value) + "\"");
      return std::nullopt;
    }
  }
  if (!options.geojson && !options.kml && !options.png && !options.pdf && !options.plot) {
    complain("nothing to write: give --geojson, --kml, --png, --pdf or --plot");
    return std::nullopt;
  }
  if (options.plot && options.plot->extension() != ".png" && options.plot->extension() != ".pdf") {
    complain("--plot writes a .png or a .pdf file, not " + printable_path(*options.plot));
    return std::nullopt;
  }
  return options;
}

std::optional<Assessment> chosen_assessment(const Options& options) {
  std::filesystem::path log;
  try {
    log = options.log ? *options.log : chosen_state_directory() / assessment_log_name;
  } catch (const std::exception& e) {
    complain(e.what());
    return std::nullopt;
  }
  const auto content = read_regular_file(log, largest_log);
  if (const auto* problem = std::get_if<FileProblem>(&content)) {
    complain("cannot read the assessment log " + printable_path(log) + ": " + problem->reason);
    return std::nullopt;
  }
  try {
    return select_assessment(std::get<std::string>(content), options.selection, printable_path(log));
  } catch (const AssessmentError& e) {
    complain(e.what());
    return std::nullopt;
  }
}

bool write_text(const std::filesystem::path& file, const std::string& text) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) complain("cannot write " + printable_path(file) + ": " + std::strerror(errno));
  return bool(out);
}

PictureFormat format_of(const std::filesystem::path& file) {
  return file.extension() == ".pdf" ? PictureFormat::pdf : PictureFormat::png;
}

int write_outputs(const Options& options, const Site& site, const Assessment& assessment) {
  const ThreatZones zones = threat_zones(site, assessment);
  bool written = true;
  if (options.geojson) written &= write_text(*options.geojson, geojson(site, assessment, zones));
  if (options.kml) written &= write_text(*options.kml, kml(site, assessment, zones));
  try {
    if (options.png) write_map(site, assessment, zones, *options.png, PictureFormat::png);
    if (options.pdf) write_map(site, assessment, zones, *options.pdf, PictureFormat::pdf);
    if (options.plot) write_plot(site, assessment, *options.plot, format_of(*options.plot));
  } catch (const PictureError& e) {
    complain(e.what());
    written = false;
  }
  return written ? succeeded : failed;
}

}  // namespace

int run(int argc, char** argv) {
  const std::string help_text = std::string(usage_line) + '\n' + std::string(help);
  for (int n = 1; n < argc; ++n)
    if (const std::optional<int> answered = answer_help_or_version("zqmap", argv[n], help_text))
      return *answered;
  const std::optional<Options> options = parse_options(argc, argv);
  if (!options) return refused;
  // The site may stand in the settings files; the environment wins over them.
  if (std::optional<std::string> problem = apply_settings_files(settings_files())) {
    complain(*problem);
    return refused;
  }
  Site site;
  try {
    site = read_site();
  } catch (const SiteError& e) {
    complain(e.what());
    return refused;
  }
  const std::optional<Assessment> assessment = chosen_assessment(*options);
  if (!assessment) return refused;
  return write_outputs(*options, site, *assessment);
}

}  // namespace zq::zqmap

int main(int argc, char** argv) { return zq::zqmap::run(argc, argv); }
