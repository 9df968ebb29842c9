#include "launcher/command_line.h"

#include <algorithm>
#include <cctype>
#include <span>
#include <vector>

#include "platform/settings/settings.h"
#include "text/shown_safely.h"

namespace zq {

namespace {

struct Option {
  std::string_view name;  // without the leading "--"
  std::string_view help;
  std::string_view value = {};  // what the option takes ("FILE"); nothing for one that takes none
};

constexpr Option options[] = {
    {"resume",
     "restart the program that was running when the last run stopped,\n"
     "from its beginning, with everything already confirmed"},
    {"exercise",
     "mark the run as an exercise: on every printed page, on every\n"
     "line of the assessment log, in the window title and in the\n"
     "border colour of the colour screens"},
    {"record",
     "record what the terminal is sent, with its times, to FILE\n"
     "(asciicast v2, as asciinema plays it); with --resume the\n"
     "recording goes on at its end",
     "FILE"},
    {"keys",
     "run on no terminal with the keys of FILE (one key to a token:\n"
     "SPACE, ENTER, F1..F10, ESC, ..., a character, or text in\n"
     "quotes; # begins a comment); paper and log as usual",
     "FILE"},
    {"screens",
     "with --keys: each screen a key was waited for at, and the last,\n"
     "as text, to OUT",
     "OUT"},
    {"help", "show this help and exit"},
    {"version", "show the version and exit"},
};

struct HelpItem {
  std::string_view name;
  std::string_view meaning;
};

constexpr HelpItem files[] = {
    {"DRIVE.ZQX",
     "disk arrangement, read from the working directory;\n"
     "a missing or unreadable one means a hard disk"},
    {"printer.prn", "printed output, in the working directory\n(unless ZEPHRAX_PRINTER names another)"},
    {"zephrax.conf",
     "settings as \"key = value\" lines: the system's\n"
     "/etc/zephrax/zephrax.conf, then the user's\n"
     "$XDG_CONFIG_HOME/zephrax/zephrax.conf (else\n"
     "~/.config/zephrax/zephrax.conf); the environment wins"},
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

// Each line of `text` after the first is indented to `column`.
std::string indented(std::string_view text, std::size_t column) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(column, ' ');
  }
  return out;
}

void append_items(std::string& out, std::string_view heading, std::span<const HelpItem> items) {
  constexpr std::size_t meaning_column = 22;
  out += heading;
  out += ":\n";
  for (const HelpItem& item : items) {
    std::string line = "  " + std::string(item.name);
    // A name too long for its column has its meaning on the next line.
    if (line.size() + 2 > meaning_column)
      line += '\n' + std::string(meaning_column, ' ');
    else
      line.append(meaning_column - line.size(), ' ');
    out += line + indented(item.meaning, meaning_column) + '\n';
  }
}

// The option that `argument` ("--name", or a unique beginning of one; "=value" after one that
// takes a value) names.
const Option* option_named(std::string_view argument) {
  if (!argument.starts_with("--") || argument.size() == 2) return nullptr;
  const std::size_t equals = argument.find('=');
  const std::string_view name = argument.substr(2, equals - 2);
  if (name.empty()) return nullptr;
  const Option* found = nullptr;
  for (const Option& option : options) {
    if (option.name == name) {
      found = &option;
      break;
    }
    if (option.name.starts_with(name)) {
      if (found) return nullptr;  // ambiguous
      found = &option;
    }
  }
  if (found && found->value.empty() && equals != std::string_view::npos) return nullptr;
  return found;
}

// The value of the option at argv[i], after its "=" or as the next argument (i then moves on to
// it), stored in the line. False when there is none.
bool take_value(CommandLine& line, const Option& option, int argc, const char* const* argv, int& i) {
  const std::string_view argument = argv[i];
  std::string_view value;
  if (const std::size_t equals = argument.find('='); equals != std::string_view::npos)
    value = argument.substr(equals + 1);
  else if (i + 1 < argc)
    value = argv[++i];
  if (value.empty()) return false;
  std::string& stored = option.name == "record" ? line.record_file
                        : option.name == "keys" ? line.keys_file
                                                : line.screens_file;
  stored = value;
  return true;
}

// A run on no terminal has nothing to record; its screens are written only for it. What is wrong
// with the options together, or nothing.
std::string run_options_problem(const CommandLine& line) {
  if (!line.keys_file.empty() && !line.record_file.empty())
    return "--record is for a run on the terminal, --keys for one without";
  if (line.keys_file.empty() && !line.screens_file.empty()) return "--screens is for a run with --keys";
  return "";
}

std::string_view base_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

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
  for (int i = 1; i < argc; ++i) {
    // "--" ends the options; the programs take no other arguments.
    if (std::string_view(argv[i]) == "--") {
      if (i + 1 == argc) break;
      ++i;
    }
    const std::string_view argument = argv[i];
    const Option* option = std::string_view(argv[i - 1]) == "--" ? nullptr : option_named(argument);
    if (!option) {
      line.action = CommandAction::usage_error;
      const std::string shown = shown_safely(argument);
      const bool an_option = argument.starts_with("-") && std::string_view(argv[i - 1]) != "--";
      line.problem = (an_option ? "unknown option '" : "unexpected argument '") + shown + "'";
      return line;
    }
    if (!option->value.empty()) {
      if (!take_value(line, *option, argc, argv, i)) {
        line.action = CommandAction::usage_error;
        line.problem = "option '--" + std::string(option->name) + "' needs a " + std::string(option->value);
        return line;
      }
      continue;
    }
    if (option->name == "help") {
      line.action = CommandAction::help;
      return line;
    }
    if (option->name == "version") {
      line.action = CommandAction::version;
      return line;
    }
    if (option->name == "exercise")
      line.exercise = true;
    else
      line.resume = true;
  }
  if (std::string problem = run_options_problem(line); !problem.empty()) {
    line.action = CommandAction::usage_error;
    line.problem = std::move(problem);
  }
  return line;
}

std::string usage_line(std::string_view command) { return "Usage: " + std::string(command) + " [OPTION]..."; }

std::string usage_error_text(std::string_view command, std::string_view problem) {
  const std::string name(command);
  return name + ": " + std::string(problem) + "\nTry '" + name + " --help'.\n";
}

std::string help_text(std::string_view command) {
  std::string out = usage_line(command) + "\n" + std::string(description) + "\nOptions:\n";
  constexpr std::size_t help_column = 17;
  for (const Option& option : options) {
    std::string line = "  --" + std::string(option.name);
    if (!option.value.empty()) line += " " + std::string(option.value);
    line += ' ';
    line.append(help_column - line.size(), ' ');
    out += line + indented(option.help, help_column) + '\n';
  }
  out += '\n';
  std::vector<HelpItem> settings;
  std::vector<std::string> meanings;
  meanings.reserve(all_settings().size());
  for (const Setting& setting : all_settings()) {
    meanings.push_back(std::string(setting.meaning) + "\n(in zephrax.conf: " + std::string(setting.key) +
                       ")");
    settings.push_back({setting.variable, meanings.back()});
  }
  append_items(out, "Settings (environment, else zephrax.conf)", settings);
  out += '\n';
  append_items(out, "Files", files);
  out += '\n';
  out += exit_statuses;
  out += "\nSee zephrax(1) for an example session.\n";
  return out;
}

}  // namespace zq
