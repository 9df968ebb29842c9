#pragma once
// The command line of every command of the system (the programs' names, zqprint, zqlog, zqmap),
// read the one way, GNU's getopt_long: long options only, "--name VALUE" or "--name=VALUE", any
// unique beginning of a name, "--" ends the options, operands anywhere (a lone "-" is one), and
// --help and --version besides each command's own. The same table gives the help's options.

#include <functional>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zq {

struct CommandOption {
  std::string_view name;   // without the leading "--"
  std::string_view value;  // what it takes, for the help ("FILE"); empty: no value
  std::string_view help;   // its lines in the help
};

struct GivenOption {
  std::string_view name;
  std::string value;  // empty for an option that takes none
};

struct CommandArguments {
  bool help = false;                 // --help: the rest is not read
  bool version = false;              // --version: the same
  std::vector<GivenOption> options;  // in their order
  std::vector<std::string> operands;

  bool has(std::string_view name) const;
  // The value of the last one given of the option, or nothing.
  std::optional<std::string> value_of(std::string_view name) const;
};

// What is wrong with a command line: "unknown option '--x'", quoted safely.
struct UsageError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Throws UsageError for an unknown or ambiguous option, a value given to one that takes none, and
// an option without its argument (an empty one is none).
CommandArguments parse_command_arguments(int argc, const char* const* argv,
                                         std::span<const CommandOption> options);

// What standard error gets for a usage error: the problem, then where to find help.
std::string usage_error_text(std::string_view command, std::string_view problem);

// What a command line asks of a command before anything else.
enum class CommandAction { run, help, version, usage_error };

// A command line read, nothing written yet: what it asks for, and its arguments or what is wrong
// with it.
struct ReadCommandLine {
  CommandAction action = CommandAction::run;
  CommandArguments given;
  std::string problem;  // for a usage error: "unknown option '--x'"
};
ReadCommandLine read_command_line(int argc, const char* const* argv, std::span<const CommandOption> options);

// The answer to a command line that asks for no run, and the status for the command to exit
// with: the help (`help` is asked for it only then) or the version on standard output, 0 (1 when
// the write fails); a usage error on standard error with where to find help, 2.
int answer_command_line(std::string_view command, CommandAction action, std::string_view problem,
                        const std::function<std::string()>& help);
// A usage error the command finds itself ("unexpected argument 'x'"), answered as above.
int refuse_command_line(std::string_view command, std::string_view problem);

// A command's start: its command line read and its arguments given back, or else answered and
// the status to exit with.
std::variant<CommandArguments, int> command_arguments(std::string_view command, int argc,
                                                      const char* const* argv,
                                                      std::span<const CommandOption> options,
                                                      const std::function<std::string()>& help);

struct HelpItem {
  std::string_view name;
  std::string_view meaning;  // lines, each indented to the column after the first
};

// "Heading:" and a line for each item, its meaning from `column` (on the next line when the name
// is too long for it).
std::string help_list(std::string_view heading, std::span<const HelpItem> items, std::size_t column);

// The help's "Options:" list: each option as "--name VALUE", then --help and --version.
std::string options_help(std::span<const CommandOption> options, std::size_t column);

}  // namespace zq
