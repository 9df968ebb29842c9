// zqmap: the threat zones of an assessment in the log as GIS files (GeoJSON, KML), as a CAP alert
// for the public-warning authority and as pictures for the Emergency Director (a north-up map and
// a plot of concentration against distance), placed at the plant's site.
#include <charconv>
#include <filesystem>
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
#include "zqmap/outputs.h"
#include "zqmap/previous_assessment.h"
#include "zqmap/site.h"

namespace zq::zqmap {

namespace {

constexpr int succeeded = 0;
constexpr int failed = 1;   // a file that cannot be written
constexpr int refused = 2;  // a wrong command line, no site, no assessment to map, a text or a place
                            // an output cannot take

constexpr std::size_t largest_log = std::size_t(1) << 30;

constexpr std::string_view usage_line =
    "Usage: zqmap [--log FILE] [--run ID] [--index N] [--geojson OUT] [--kml OUT] [--cap OUT] [--png OUT]\n"
    "             [--pdf OUT] [--plot OUT.png|OUT.pdf] | --help | --version";

constexpr std::string_view help =
    "\n"
    "Maps an assessment of the assessment log (assessments.jsonl in the state directory):\n"
    "the affected sector's bands between the five distances, coloured by protective action,\n"
    "around the plant's site. At least one output is needed; all are written, or none.\n"
    "\n"
    "Options:\n"
    "  --geojson OUT   the threat zones as a GeoJSON FeatureCollection (RFC 7946)\n"
    "  --kml OUT       the same as KML 2.2 for an earth browser, styled by action\n"
    "  --cap OUT       a CAP 1.2 alert of the protective actions for the public-warning\n"
    "                  authority (an Update of the run's assessment before it)\n"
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
    "  ZEPHRAX_BOARD_SENDER    the CAP alert's sender (an address or a domain name)\n"
    "  ZEPHRAX_STATE_DIR       the directory of assessments.jsonl\n"
    "\n"
    "Exit status:\n"
    "  0  every output was written\n"
    "  1  an output could not be written\n"
    "  2  a wrong command line, no site or one out of range, no such assessment in the log,\n"
    "     a text an output cannot carry, or a link, FIFO or another user's file in its place\n";

struct Options {
  std::optional<std::filesystem::path> log;
  Selection selection;
  OutputFiles outputs;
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
    OutputFiles& out = options.outputs;
    std::optional<std::filesystem::path>* file = arg == "--geojson" ? &out.geojson
                                                 : arg == "--kml"   ? &out.kml
                                                 : arg == "--cap"   ? &out.cap
                                                 : arg == "--png"   ? &out.png
                                                 : arg == "--pdf"   ? &out.pdf
                                                 : arg == "--plot"  ? &out.plot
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
  const OutputFiles& out = options.outputs;
  if (!out.geojson && !out.kml && !out.cap && !out.png && !out.pdf && !out.plot) {
    complain("nothing to write: give --geojson, --kml, --cap, --png, --pdf or --plot");
    return std::nullopt;
  }
  if (out.plot && out.plot->extension() != ".png" && out.plot->extension() != ".pdf") {
    complain("--plot writes a .png or a .pdf file, not " + printable_path(*out.plot));
    return std::nullopt;
  }
  return options;
}

// The assessment chosen, with the log it was chosen from.
struct Chosen {
  Assessment assessment;
  std::string log, log_name;
};

std::optional<Chosen> chosen_assessment(const Options& options) {
  std::filesystem::path log;
  try {
    log = options.log ? *options.log : chosen_state_directory() / assessment_log_name;
  } catch (const std::exception& e) {
    complain(e.what());
    return std::nullopt;
  }
  auto content = read_regular_file(log, largest_log);
  if (const auto* problem = std::get_if<FileProblem>(&content)) {
    complain("cannot read the assessment log " + printable_path(log) + ": " + problem->reason);
    return std::nullopt;
  }
  try {
    Chosen chosen{{}, std::move(std::get<std::string>(content)), printable_path(log)};
    chosen.assessment = select_assessment(chosen.log, options.selection, chosen.log_name);
    return chosen;
  } catch (const AssessmentError& e) {
    complain(e.what());
    return std::nullopt;
  }
}

int write_outputs(const Options& options, const Site& site, const Chosen& chosen) {
  AlertSource alert;
  if (options.outputs.cap) {
    alert.sender = environment_setting("board.sender").value_or("");
    alert.previous = previous_of_run(chosen.log, chosen.assessment);
  }
  try {
    write_outputs(options.outputs, site, chosen.assessment, alert, chosen.log_name);
    return succeeded;
  } catch (const OutputRefused& e) {
    complain(e.what());
    return refused;
  } catch (const std::exception& e) {
    complain(e.what());
    return failed;
  }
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
  const std::optional<Chosen> chosen = chosen_assessment(*options);
  if (!chosen) return refused;
  return write_outputs(*options, site, *chosen);
}

}  // namespace zq::zqmap

int main(int argc, char** argv) { return zq::zqmap::run(argc, argv); }
