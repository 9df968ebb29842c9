#include "launcher/command_line.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "platform/settings/settings.h"
#include "text/command_options.h"
#include "text/shown_safely.h"

namespace zq {

namespace {

constexpr CommandOption options[] = {
    {.name = "resume",
     .value = "",
     .help = "restart the program that was running when the last run stopped,\n"
             "from its beginning, with everything already confirmed"},
    {.name = "exercise",
     .value = "",
     .help = "mark the run as an exercise: on every printed page, on every\n"
             "line of the assessment log, in the window title and in the\n"
             "border colour of the colour screens"},
    {.name = "record",
     .value = "FILE",
     .help = "record what the terminal is sent, with its times, to FILE\n"
             "(asciicast v2, as asciinema plays it); with --resume the\n"
             "recording goes on at its end"},
    {.name = "keys",
     .value = "FILE",
     .help = "run on no terminal with the keys of FILE (one key to a token:\n"
             "SPACE, ENTER, F1..F10, ESC, ..., a character, or text in\n"
             "quotes; # begins a comment); paper and log as usual"},
    {.name = "screens",
     .value = "OUT",
     .help = "with --keys: each screen a key was waited for at, and the last,\n"
             "as text, to OUT"},
};

constexpr HelpItem files[] = {
    {"DRIVE.ZQX",
     "disk arrangement, read from the working directory;\n"
     "a missing or unreadable one means a hard disk"},
    {"printer.prn", "printed output, in the working directory\n(unless the printer setting names another)"},
    {"zephrax.conf",
     "settings as \"key = value\" lines: the system's\n"
     "/etc/zephrax/zephrax.conf, then the user's\n"
     "$XDG_CONFIG_HOME/zephrax/zephrax.conf (else\n"
     "~/.config/zephrax/zephrax.conf); the environment wins;\n"
     "see zephrax.conf(5)"},
    {"run.state", "the saved run, in the state directory, for --resume"},
    {"assessments.jsonl", "one JSON line for each result shown, in the state\ndirectory"},
};

constexpr std::string_view description =
    "ZEPHRAX projects the concentrations of an accidental release of a toxic\n"
    "chemical at 0.3, 1, 2, 5 and 10 miles downwind and the protective action\n"
    "for each distance, on an 80 x 25 terminal.\n"
    "\n"
    "zqstart begins a run at the start-up dialogue; each other name begins it at\n"
    "its own program: zqmeteo (meteorology), zqproj (dose projection), zqfield\n"
    "(field sampling), zqcross (off-centerline grid), zqtrack (plume display),\n"
    "zqguide (help).\n";

constexpr std::string_view exit_statuses =
    "Exit status:\n"
    "  0       the run ended, or help or the version was shown\n"
    "  1       the terminal failed or was hung up\n"
    "  2       a wrong option, a bad setting (or a CUPS printer that cannot be\n"
    "          loaded), or no run to resume\n"
    "  128+N   ended by signal N (130: Ctrl-C)\n";

// A run on no terminal has nothing to record; its screens are written only for it. What is wrong
// with the options together, or nothing.
std::string run_options_problem(const CommandLine& line) {
  // The conflict with --record is looked at first, so it is the one reported when --screens is
  // given as well.
  if (!line.keys_file.empty() && !line.record_file.empty())
    return "--record is for a run on the terminal, --keys for one without";
  if (line.keys_file.empty() && !line.screens_file.empty()) return "--screens is for a run with --keys";
  return "";
}

// A path without a slash is its own base name; "/usr/bin/zqstart" gives "zqstart".
std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

// Only the program's name is lowered, not the command, so "zqproj" matches while "ZQPROJ" falls
// through to the start program. The lambda takes unsigned char because std::tolower is undefined
// for negative values.
ProgramId program_for_command(std::string_view command) {
  for (ProgramId id : all_programs) {
    std::string name(program_name(id));
    std::ranges::transform(name, name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name == command) return id;
  }
  return ProgramId::start;
}

CommandLine parse_command_line(int argc, const char* const* argv) {
  CommandLine line;
  if (argc > 0 && argv[0] && *argv[0]) line.command = base_name(argv[0]);
  line.first_program = program_for_command(line.command);
  line.command = shown_safely(line.command);  // it begins every message: a link may have any name
  ReadCommandLine read = read_command_line(argc, argv, options);
  line.action = read.action;
  line.problem = std::move(read.problem);
  if (line.action == CommandAction::usage_error) return line;
  const CommandArguments& given = read.given;
  line.resume = given.has("resume");
  line.exercise = given.has("exercise");
  line.record_file = given.value_of("record").value_or("");
  line.keys_file = given.value_of("keys").value_or("");
  line.screens_file = given.value_of("screens").value_or("");
  if (line.action != CommandAction::run) return line;
  // The programs take no operands.
  std::string problem = given.operands.empty()
                            ? run_options_problem(line)
                            : "unexpected argument '" + shown_safely(given.operands[0]) + "'";
  if (!problem.empty()) {
    line.action = CommandAction::usage_error;
    line.problem = std::move(problem);
  }
  return line;
}

std::string usage_line(std::string_view command) { return "Usage: " + std::string(command) + " [OPTION]..."; }

std::string help_text(std::string_view command) {
  std::string out = usage_line(command) + "\n" + std::string(description) + "\n" + options_help(options, 17);
  out += '\n';
  out += settings_help();
  out += '\n';
  out += help_list("Files", files, 22);
  out += '\n';
  out += exit_statuses;
  out += "\nSee zephrax(1) for an example session.\n";
  return out;
}

}  // namespace zq
