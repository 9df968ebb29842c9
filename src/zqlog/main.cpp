// zqlog: the assessment log for people without a printer or a JSON tool. Lists the
// assessments one line each, shows one in full, keeps to one run, or passes the lines
// on as JSON. A damaged line is reported with its number and skipped.
#include <cerrno>
#include <charconv>
#include <cstring>
#include <fstream>
#include <iostream>
#include <optional>
#include <string>
#include <string_view>

#include "launcher/state_file.h"
#include "log/log_reader.h"
#include "platform/files/files.h"
#include "platform/settings/settings.h"
#include "text/help_and_version.h"
#include "text/shown_safely.h"

namespace {

constexpr std::string_view help =
    "Usage: zqlog [--run ID] [--show LINE] [--json] [FILE]\n"
    "Lists the assessments of ZEPHRAX's assessment log, one line each: the line\n"
    "number, the machine time, the run, the accident or the chemical and the five\n"
    "protective actions (0.3, 1, 2, 5 and 10 miles).\n"
    "\n"
    "Options:\n"
    "  --run ID      only the assessments of the run whose id begins with ID\n"
    "  --show LINE   the assessment on that line of the log in full, as a table\n"
    "  --json        the chosen lines as they are in the log, one JSON object each\n"
    "  --help        show this help and exit\n"
    "  --version     show the version and exit\n"
    "\n"
    "FILE is the log to read; without it, assessments.jsonl in the state directory\n"
    "(ZEPHRAX_STATE_DIR, or state_directory in zephrax.conf, else\n"
    "$XDG_STATE_HOME/zephrax, else ~/.local/state/zephrax).\n"
    "A damaged line is named on standard error and skipped.\n"
    "\n"
    "Exit status: 0 when the log was read, 1 when it cannot be or the line asked\n"
    "for holds no assessment, 2 for a wrong option or a bad setting.\n";

struct Options {
  std::optional<std::string> run;
  std::optional<int> show;
  bool json = false;
  std::optional<std::string> file;
};

int usage_error(std::string_view problem) {
  std::cerr << "zqlog: " << problem << "\nTry 'zqlog --help'.\n";
  return 2;
}

// A damaged line's reason ends with the parser's message, which quotes the bytes it read.
constexpr std::size_t damage_characters = 200;

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view argument = argv[i];
    auto value = [&](std::string_view name) -> std::optional<std::string> {
      if (argument.starts_with(std::string(name) + "=")) return std::string(argument.substr(name.size() + 1));
      if (argument == name && i + 1 < argc) return std::string(argv[++i]);
      return std::nullopt;
    };
    if (const std::optional<int> answered = zq::answer_help_or_version("zqlog", argument, help))
      return *answered;
    if (argument == "--json") {
      options.json = true;
    } else if (argument.starts_with("--run")) {
      options.run = value("--run");
      if (!options.run || options.run->empty()) return usage_error("--run needs a run id");
    } else if (argument.starts_with("--show")) {
      const std::optional<std::string> text = value("--show");
      int line = 0;
      if (!text ||
          std::from_chars(text->data(), text->data() + text->size(), line).ptr !=
              text->data() + text->size() ||
          line < 1)
        return usage_error("--show needs the number of a line");
      options.show = line;
    } else if (argument.starts_with("-")) {
      return usage_error("unknown option '" + zq::shown_safely(argument) + "'");
    } else if (options.file) {
      return usage_error("unexpected argument '" + zq::shown_safely(argument) + "'");
    } else {
      options.file = argument;
    }
  }

  if (std::optional<std::string> problem = zq::apply_settings_files(zq::settings_files())) {
    std::cerr << "zqlog: " << *problem << "\n";
    return 2;
  }
  std::filesystem::path file;
  try {
    file = options.file ? std::filesystem::path(*options.file)
                        : zq::chosen_state_directory() / "assessments.jsonl";
  } catch (const std::exception& e) {
    std::cerr << "zqlog: " << e.what() << "\n";
    return 1;
  }
  const std::string name = zq::printable_path(file);
  std::ifstream in(file);
  if (!in) {
    std::cerr << "zqlog: cannot read " << name << ": " << std::strerror(errno) << "\n";
    return 1;
  }
  const zq::LogReading reading = zq::read_assessment_log(in);
  for (const std::string& damage : reading.damaged)
    std::cerr << "zqlog: " << name << ": " << zq::shown_safely(damage, damage_characters) << ": skipped\n";

  bool shown_any = false;
  if (!options.json && !options.show) std::cout << zq::list_heading() << "\n";
  for (const zq::LogEntry& entry : reading.entries) {
    if (options.run && !zq::of_run(entry, *options.run)) continue;
    if (options.show && entry.line_number != *options.show) continue;
    shown_any = true;
    if (options.json)
      std::cout << entry.text << "\n";
    else if (options.show)
      std::cout << zq::full_table(entry);
    else
      std::cout << zq::list_line(entry) << "\n";
  }
  if (options.show && !shown_any) {
    std::cerr << "zqlog: line " << *options.show << " of " << name << " holds no assessment"
              << (options.run ? " of that run" : "") << "\n";
    return 1;
  }
  std::cout.flush();
  if (!std::cout) {
    std::cerr << "zqlog: write error on standard output\n";
    return 1;
  }
  return 0;
}
