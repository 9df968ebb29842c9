#include "text/command_options.h"

#include <getopt.h>

#include <algorithm>

#include "text/command_output.h"
#include "text/help_and_version.h"
#include "text/shown_safely.h"

namespace zq {

namespace {

constexpr CommandOption answers[] = {
    {.name = "help", .value = "", .help = "show this help and exit"},
    {.name = "version", .value = "", .help = "show the version and exit"},
};

// The options' names that begin with `name`, quoted for a message.
std::string candidates(std::span<const CommandOption> options, std::string_view name) {
  std::string out;
  for (const CommandOption& option : options)
    if (option.name.starts_with(name))
      out += (out.empty() ? "'--" : ", '--") + std::string(option.name) + "'";
  return out;
}

// Why getopt_long refused a long option, `argument` as typed ("--name=value").
std::string refusal(std::span<const CommandOption> options, std::string_view argument) {
  const std::string_view name = argument.substr(2, argument.find('=') - 2);
  const auto named =
      std::ranges::count_if(options, [&](const CommandOption& o) { return o.name.starts_with(name); });
  const auto exact = std::ranges::find(options, name, &CommandOption::name);
  if (named == 0) return "unknown option '" + shown_safely(argument) + "'";
  if (named > 1 && exact == options.end())
    return "option '--" + shown_safely(name) + "' is ambiguous: " + candidates(options, name);
  const CommandOption& option =
      exact != options.end()
          ? *exact
          : *std::ranges::find_if(options, [&](const CommandOption& o) { return o.name.starts_with(name); });
  return "option '--" + std::string(option.name) + "' takes no value";
}

std::string indented(std::string_view text, std::size_t column) {
  std::string out;
  for (char c : text) {
    out += c;
    if (c == '\n') out.append(column, ' ');
  }
  return out;
}

}  // namespace

bool CommandArguments::has(std::string_view name) const {
  return std::ranges::find(options, name, &GivenOption::name) != options.end();
}

std::optional<std::string> CommandArguments::value_of(std::string_view name) const {
  std::optional<std::string> value;
  for (const GivenOption& option : options)
    if (option.name == name) value = option.value;
  return value;
}

CommandArguments parse_command_arguments(int argc, const char* const* argv,
                                         std::span<const CommandOption> own) {
  std::vector<CommandOption> options(own.begin(), own.end());
  options.insert(options.end(), std::begin(answers), std::end(answers));
  std::vector<std::string> names;  // getopt_long wants them terminated
  names.reserve(options.size());
  std::vector<option> table;
  table.reserve(options.size() + 1);
  for (std::size_t n = 0; n < options.size(); ++n) {
    names.emplace_back(options[n].name);
    table.push_back({names.back().c_str(), options[n].value.empty() ? no_argument : required_argument,
                     nullptr, static_cast<int>(256 + n)});
  }
  table.push_back({nullptr, 0, nullptr, 0});
  // getopt_long moves the operands behind the options: a copy of the array is given it.
  std::vector<char*> arguments;
  arguments.reserve(static_cast<std::size_t>(argc) + 1);
  for (int n = 0; n < argc; ++n) arguments.push_back(const_cast<char*>(argv[n]));
  arguments.push_back(nullptr);
  CommandArguments parsed;
  opterr = 0;  // its own messages are not the system's
  optind = 0;  // from the start, whatever was read before
  for (;;) {
    const int found = getopt_long(argc, arguments.data(), ":", table.data(), nullptr);
    if (found == -1) break;
    // A short option (there are none) is named by its letter; getopt_long has moved past a long one.
    if (found == '?' && optopt > 0 && optopt < 256)
      throw UsageError("unknown option '-" + shown_safely(std::string(1, static_cast<char>(optopt))) + "'");
    if (found == '?') throw UsageError(refusal(options, arguments[static_cast<std::size_t>(optind) - 1]));
    const CommandOption& option = options[static_cast<std::size_t>((found == ':' ? optopt : found) - 256)];
    if (found == ':' || (!option.value.empty() && *optarg == '\0'))
      throw UsageError("option '--" + std::string(option.name) + "' requires an argument");
    if (option.name == "help" || option.name == "version") {
      (option.name == "help" ? parsed.help : parsed.version) = true;
      return parsed;
    }
    parsed.options.push_back({option.name, option.value.empty() ? "" : optarg});
  }
  for (int n = optind; n < argc; ++n) parsed.operands.emplace_back(arguments[static_cast<std::size_t>(n)]);
  return parsed;
}

std::string usage_error_text(std::string_view command, std::string_view problem) {
  const std::string name(command);
  return name + ": " + std::string(problem) + "\nTry '" + name + " --help'.\n";
}

ReadCommandLine read_command_line(int argc, const char* const* argv, std::span<const CommandOption> options) {
  ReadCommandLine read;
  try {
    read.given = parse_command_arguments(argc, argv, options);
  } catch (const UsageError& e) {
    read.action = CommandAction::usage_error;
    read.problem = e.what();
    return read;
  }
  if (read.given.help) read.action = CommandAction::help;
  if (read.given.version) read.action = CommandAction::version;
  return read;
}

int answer_command_line(std::string_view command, CommandAction action, std::string_view problem,
                        const std::function<std::string()>& help) {
  if (action == CommandAction::help) return write_answer(command, help());
  if (action == CommandAction::version) return write_answer(command, version_text(command));
  return refuse_command_line(command, problem);
}

int refuse_command_line(std::string_view command, std::string_view problem) {
  write_error({usage_error_text(command, problem)});
  return 2;
}

std::variant<CommandArguments, int> command_arguments(std::string_view command, int argc,
                                                      const char* const* argv,
                                                      std::span<const CommandOption> options,
                                                      const std::function<std::string()>& help) {
  ReadCommandLine read = read_command_line(argc, argv, options);
  if (read.action != CommandAction::run) return answer_command_line(command, read.action, read.problem, help);
  return std::move(read.given);
}

std::string help_list(std::string_view heading, std::span<const HelpItem> items, std::size_t column) {
  std::string out = std::string(heading) + ":\n";
  for (const HelpItem& item : items) {
    std::string line = "  " + std::string(item.name);
    // A name too long for its column has its meaning on the next line.
    if (line.size() + 2 > column)
      line += '\n' + std::string(column, ' ');
    else
      line.append(column - line.size(), ' ');
    out += line + indented(item.meaning, column) + '\n';
  }
  return out;
}

std::string options_help(std::span<const CommandOption> own, std::size_t column) {
  std::vector<std::string> names;
  names.reserve(own.size() + std::size(answers));
  std::vector<HelpItem> items;
  for (std::span<const CommandOption> part : {own, std::span<const CommandOption>(answers)})
    for (const CommandOption& option : part) {
      names.push_back("--" + std::string(option.name) + (option.value.empty() ? "" : " ") +
                      std::string(option.value));
      items.push_back({names.back(), option.help});
    }
  return help_list("Options", items, column);
}

}  // namespace zq
