#pragma once
// The command line of every command of the system (the programs' names, zqprint, zqlog, zqmap),
// read the one way, GNU's getopt_long: long options only, "--name VALUE" or "--name=VALUE", any
// unique beginning of a name, "--" ends the options, operands anywhere (a lone "-" is one), and
// --help and --version besides each command's own. The same table gives the help's options.

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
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
