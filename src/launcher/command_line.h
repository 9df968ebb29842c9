#pragma once
// The command line, as every program name reads it (text/command_options.h): the name
// the run was started under chooses its first program; --resume, --exercise, --record,
// --keys, --screens, --help and --version are the options; anything else is a usage
// error.

#include <string>
#include <string_view>

#include "record/program_id.h"
#include "text/command_options.h"

namespace zq {

struct CommandLine {
  CommandAction action = CommandAction::run;
  bool resume = false;
  bool exercise = false;
  std::string problem;  // for a usage error: "unknown option '--x'"
  // A recording of what the terminal is sent (--record); the keys of an unattended run on no
  // terminal (--keys) and where its screens go (--screens). Empty: not asked for.
  std::string record_file;
  std::string keys_file;
  std::string screens_file;
  std::string command = "zephrax";  // the name started under, without its directory
  ProgramId first_program = ProgramId::start;
};

CommandLine parse_command_line(int argc, const char* const* argv);

// The program a command name starts at: "zqproj" starts ZQPROJ; any other name
// (the executable's own, "zephrax", among them) starts ZQSTART.
ProgramId program_for_command(std::string_view command);

// The help's first line.
std::string usage_line(std::string_view command);
std::string help_text(std::string_view command);

}  // namespace zq
