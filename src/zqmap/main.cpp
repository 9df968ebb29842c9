// zqmap: the threat zones of an assessment in the log as GIS files (GeoJSON, KML), as a CAP alert
// for the public-warning authority and as pictures for the Emergency Director (a north-up map and
// a plot of concentration against distance), placed at the plant's site.
#include <charconv>
#include <filesystem>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "log/assessment_log.h"
#include "log/log_reader.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/settings/settings.h"
#include "text/command_options.h"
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

constexpr std::string_view usage_line =
    "Usage: zqmap [--log FILE] [--run ID] [--index N] [--geojson OUT] [--kml OUT]\n"
    "             [--cap OUT] [--png OUT] [--pdf OUT] [--plot OUT.png|OUT.pdf] [--a4]\n"
    "       zqmap --help | --version";

constexpr std::string_view description =
    "Maps an assessment of the assessment log (assessments.jsonl in the state\n"
    "directory): the affected sector's bands between the five distances, coloured by\n"
    "protective action, around the plant's site. At least one output is needed; all\n"
    "are written, or none.\n";

constexpr CommandOption command_options[] = {
    {.name = "geojson", .value = "OUT", .help = "the threat zones as a GeoJSON FeatureCollection (RFC 7946)"},
    {.name = "kml", .value = "OUT", .help = "the same as KML 2.2 for an earth browser, styled by action"},
    {.name = "cap",
     .value = "OUT",
     .help = "a CAP 1.2 alert of the protective actions for the public-\n"
             "warning authority (an Update of the run's assessment before\n"
             "it)"},
    {.name = "png", .value = "OUT", .help = "the north-up map picture as PNG"},
    {.name = "pdf", .value = "OUT", .help = "the same as a one-page PDF"},
    {.name = "plot",
     .value = "OUT",
     .help = "concentration against distance, log-log, with IDLH, STEL and\n"
             "TLV-TWA; PNG or PDF by the name's ending (.png, .pdf)"},
    {.name = "a4",
     .value = "",
     .help = "the PDF pages (--pdf, a .pdf --plot) on A4 sheets; without it\n"
             "Letter"},
    {.name = "run", .value = "ID", .help = "an assessment of this run (its id, or a beginning of it)"},
    {.name = "index",
     .value = "N",
     .help = "the Nth assessment of the log (of the run with --run), from 1;\n"
             "without it the last"},
    {.name = "log", .value = "FILE", .help = "another assessment log"},
};

constexpr std::string_view exit_statuses =
    "Exit status:\n"
    "  0  every output was written\n"
    "  1  an output could not be written\n"
    "  2  a wrong command line, no site or one out of range, no such assessment in\n"
    "     the log, a text an output cannot carry, or a link, FIFO or another user's\n"
    "     file in its place\n";

struct Options {
  std::optional<std::filesystem::path> log;
  Selection selection;
  OutputFiles outputs;
};

// Every message goes out here, shown safely: it may quote the command line, the log or a setting.
void complain(std::string_view message) {
  std::cerr << "zqmap: " << shown_safely(message, path_characters) << '\n';
}

// Accepts digits with an optional minus sign and nothing else: "3" passes, while "3x", "+3", " 3"
// and a number too large for long give nullopt. The range is not checked here, so 0 and -1 pass as
// well.
std::optional<long> whole_number(std::string_view text) {
  long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<Options> parse_options(const CommandArguments& given) {
  if (!given.operands.empty()) {
    refuse_command_line("zqmap", "unexpected argument '" + shown_safely(given.operands[0]) + "'");
    return std::nullopt;
  }
  Options options;
  OutputFiles& out = options.outputs;
  for (auto [name, file] : {std::pair{"geojson", &out.geojson},
                            {"kml", &out.kml},
                            {"cap", &out.cap},
                            {"png", &out.png},
                            {"pdf", &out.pdf},
                            {"plot", &out.plot},
                            {"log", &options.log}})
    if (std::optional<std::string> value = given.value_of(name)) *file = std::filesystem::path(*value);
  if (given.has("a4")) out.sheet = zqprint::SheetSize::a4;
  options.selection.run = given.value_of("run");
  if (const std::optional<std::string> index = given.value_of("index")) {
    options.selection.index = whole_number(*index);
    if (!options.selection.index) {
      complain("--index needs a whole number, not \"" + *index + "\"");
      return std::nullopt;
    }
  }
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
  std::unique_ptr<RegularFile> log;
  std::string log_name;
};

std::optional<Chosen> chosen_assessment(const Options& options, const Settings& settings) {
  if (!options.log && settings.state_directory.empty()) {
    complain("no home directory, so no assessment log: give --log FILE");
    return std::nullopt;
  }
  const std::filesystem::path log =
      options.log ? *options.log : settings.state_directory / assessment_log_name;
  try {
    Chosen chosen{{}, std::make_unique<RegularFile>(log), printable_path(log)};
    chosen.assessment = select_assessment(*chosen.log, options.selection, chosen.log_name);
    return chosen;
  } catch (const AssessmentError& e) {
    complain(e.what());
  } catch (const std::exception& e) {
    complain("cannot read the assessment log: " + std::string(e.what()));
  }
  return std::nullopt;
}

int write_outputs(const Options& options, const Settings& settings, const Site& site, const Chosen& chosen) {
  AlertSource alert;
  Assessment assessment = chosen.assessment;
  if (options.outputs.cap) {
    // An alert's identifier names its line for good, counted from the start of the log, which only
    // grows; so do the lines of the run's alerts before it.
    assessment.line_number = static_cast<int>(number_from_start(*chosen.log, assessment.log_offset));
    alert.sender = settings.board.sender;
    alert.previous = previous_of_run(*chosen.log, assessment);
  }
  try {
    write_outputs(options.outputs, site, assessment, alert, chosen.log_name);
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
  const std::variant<CommandArguments, int> read =
      command_arguments("zqmap", argc, argv, command_options, [] {
        return std::string(usage_line) + "\n\n" + std::string(description) + "\n" +
               options_help(command_options, 18) + "\n" +
               settings_help(
                   {"site.latitude", "site.longitude", "site.name", "board.sender", "state_directory"}) +
               "\n" + std::string(exit_statuses);
      });
  if (const int* status = std::get_if<int>(&read)) return *status;
  const std::optional<Options> options = parse_options(*std::get_if<CommandArguments>(&read));
  if (!options) return refused;
  Site site;
  Settings settings;
  try {
    settings = read_settings(settings_files());
    site = site_of(settings.site);
  } catch (const std::runtime_error& e) {  // a bad setting, or no site
    complain(e.what());
    return refused;
  }
  const std::optional<Chosen> chosen = chosen_assessment(*options, settings);
  if (!chosen) return refused;
  return write_outputs(*options, settings, site, *chosen);
}

}  // namespace zq::zqmap

int main(int argc, char** argv) { return zq::zqmap::run(argc, argv); }
