// zqlog: the assessment log for people without a printer or a JSON tool. Lists the
// assessments one line each, shows one in full, keeps to one run, or passes the lines
// on as JSON, as it reads the log line by line. A damaged line is reported with its number and
// skipped.
#include <charconv>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "log/assessment_log.h"
#include "log/log_listing.h"
#include "log/log_reader.h"
#include "platform/files/files.h"
#include "platform/files/regular_file.h"
#include "platform/settings/settings.h"
#include "text/command_options.h"
#include "text/shown_safely.h"

namespace {

constexpr std::string_view usage_line = "Usage: zqlog [--run ID] [--show LINE] [--json] [--log FILE | FILE]";

constexpr std::string_view description =
    "Lists the assessments of ZEPHRAX's assessment log, one line each: the line\n"
    "number, the machine time, the run, the accident or the chemical and the five\n"
    "protective actions (0.3, 1, 2, 5 and 10 miles).\n";

constexpr zq::CommandOption command_options[] = {
    {.name = "run", .value = "ID", .help = "only the assessments of the run whose id begins with ID"},
    {.name = "show", .value = "LINE", .help = "the assessment on that line of the log in full, as a table"},
    {.name = "json", .value = "", .help = "the chosen lines as they are in the log, one JSON object each"},
    {.name = "log",
     .value = "FILE",
     .help = "the log to read (- for standard input; also FILE alone); without\n"
             "it, assessments.jsonl in the state directory"},
};

constexpr std::string_view notes =
    "A damaged line (or one holding a value no screen writes) is named on standard\n"
    "error and skipped.\n"
    "\n"
    "Exit status: 0 when the log was read, 1 when it cannot be or the line asked\n"
    "for holds no assessment, 2 for a wrong option, a bad setting or a damaged line.\n";

// An empty optional means the option was not given. The choices combine: with both run and show
// set, a line has to satisfy both to be printed.
struct Options {
  std::optional<std::string> run;
  std::optional<int> show;
  bool json = false;
  std::optional<std::string> file;
};

// A damaged line's reason, as every message, is shown safely and cut.
constexpr std::size_t damage_characters = 200;

enum class Outcome { shown, passed_over, damaged };

// One line of the log: shown as the options ask when it is chosen, named on standard error when
// it is damaged.
Outcome list_line(const zq::LogLine& line, const std::string& name, const Options& options) {
  if (zq::blank(line) || (options.run && zq::names_another_run(line.text, *options.run)))
    return Outcome::passed_over;
  try {
    const zq::AssessmentLine assessment = zq::read_log_line(line);
    if (options.run && !zq::of_run(assessment, *options.run)) return Outcome::passed_over;
    if (options.json)
      std::cout << zq::json_shown_safely(line.text) << "\n";
    else if (options.show)
      std::cout << zq::full_table(line.number, assessment);
    else
      std::cout << zq::list_line(line.number, assessment) << "\n";
    return Outcome::shown;
  } catch (const zq::DamagedLine& e) {
    std::cout.flush();  // the message among the lines, where the damage is
    std::cerr << "zqlog: " << name << ": " << zq::shown_safely(e.what(), damage_characters) << ": skipped\n";
    return Outcome::damaged;
  }
}

// Lists the chosen lines as it reads them. Returns the exit status.
int list_log(const zq::ReadSource& log, const std::string& name, const Options& options) {
  bool shown_any = false, damaged_any = false;
  if (!options.json && !options.show) std::cout << zq::list_heading() << "\n";
  zq::ForwardLines lines(log);
  for (std::optional<zq::LogLine> line = lines.next(); line; line = lines.next()) {
    if (options.show && line->number != *options.show) continue;
    const Outcome outcome = list_line(*line, name, options);
    shown_any |= outcome == Outcome::shown;
    damaged_any |= outcome == Outcome::damaged;
    if (options.show) break;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "zqlog: write error on standard output\n";
    return 1;
  }
  if (options.show && !shown_any && !damaged_any) {
    std::cerr << "zqlog: line " << *options.show << " of " << name << " holds no assessment"
              << (options.run ? " of that run" : "") << "\n";
    return 1;
  }
  return damaged_any ? 2 : 0;
}

// The options, or the exit status of a command line that asks for no listing: --help, --version,
// or a wrong one.
std::variant<Options, int> options_of(int argc, char** argv) {
  const std::variant<zq::CommandArguments, int> read =
      zq::command_arguments("zqlog", argc, argv, command_options, [] {
        return std::string(usage_line) + "\n" + std::string(description) + "\n" +
               zq::options_help(command_options, 16) + "\n" + zq::settings_help({"state_directory"}) + "\n" +
               std::string(notes);
      });
  if (const int* status = std::get_if<int>(&read)) return *status;
  const zq::CommandArguments& given = *std::get_if<zq::CommandArguments>(&read);
  Options options;
  options.json = given.has("json");
  options.run = given.value_of("run");
  if (const std::optional<std::string> text = given.value_of("show")) {
    int line = 0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), line);
    if (error != std::errc{} || end != text->data() + text->size() || line < 1)
      return zq::refuse_command_line(
          "zqlog", "--show needs the number of a line, not '" + zq::shown_safely(*text) + "'");
    options.show = line;
  }
  // The log is named once: by --log, or (as it always could be) alone.
  options.file = given.value_of("log");
  if (given.operands.size() > (options.file ? 0 : 1))
    return zq::refuse_command_line("zqlog",
                                   "unexpected argument '" + zq::shown_safely(given.operands.back()) + "'");
  if (!given.operands.empty()) options.file = given.operands[0];
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  const std::variant<Options, int> chosen = options_of(argc, argv);
  if (const int* status = std::get_if<int>(&chosen)) return *status;
  const Options& options = *std::get_if<Options>(&chosen);

  zq::Settings settings;
  try {
    settings = zq::read_settings(zq::settings_files());
  } catch (const zq::SettingsError& e) {
    std::cerr << "zqlog: " << e.what() << "\n";
    return 2;
  }
  if (!options.file && settings.state_directory.empty()) {
    std::cerr << "zqlog: no home directory, so no assessment log: give --log FILE\n";
    return 1;
  }
  const std::filesystem::path file = options.file ? std::filesystem::path(*options.file)
                                                  : settings.state_directory / zq::assessment_log_name;
  try {
    if (file == "-") return list_log(zq::StandardInput(), "standard input", options);
    return list_log(zq::RegularFile(file), zq::printable_path(file), options);
  } catch (const std::exception& e) {
    std::cout.flush();
    std::cerr << "zqlog: " << e.what() << "\n";
    return 1;
  }
}
