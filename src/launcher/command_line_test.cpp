#include "launcher/command_line.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

#include "text/command_options.h"
#include "text/help_and_version.h"

namespace zq {
namespace {

CommandLine parsed(std::vector<const char*> arguments) {
  arguments.insert(arguments.begin(), "/usr/bin/zqstart");
  return parse_command_line(static_cast<int>(arguments.size()), arguments.data());
}

TEST(CommandLine, OptionsInTheOrderGiven) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    bool resume;
    const char* problem = "";
  };
  const Case cases[] = {
      {{}, CommandAction::run, false},
      {{"--resume"}, CommandAction::run, true},
      {{"--res"}, CommandAction::run, true},  // a unique abbreviation
      {{"--help"}, CommandAction::help, false},
      {{"--h"}, CommandAction::help, false},
      {{"--version"}, CommandAction::version, false},
      {{"--resume", "--version"}, CommandAction::version, true},
      {{"--help", "--bogus"}, CommandAction::help, false},  // help is acted on where it stands
      {{"--bogus", "--help"}, CommandAction::usage_error, false, "unknown option '--bogus'"},
      {{"--resume=yes"}, CommandAction::usage_error, false, "option '--resume' takes no value"},
      {{"--re"}, CommandAction::usage_error, false, "option '--re' is ambiguous: '--resume', '--record'"},
      {{"--resumed"}, CommandAction::usage_error, false, "unknown option '--resumed'"},
      {{"-h"}, CommandAction::usage_error, false, "unknown option '-h'"},
      {{"--resume", "--"}, CommandAction::run, true},  // the end of the options
      {{"--", "--help"}, CommandAction::usage_error, false, "unexpected argument '--help'"},  // an argument
      {{"resume"}, CommandAction::usage_error, false, "unexpected argument 'resume'"},
      {{""}, CommandAction::usage_error, false, "unexpected argument ''"},
      {{"--x\x1b[2J"},
       CommandAction::usage_error,
       false,
       "unknown option '--x?[2J'"},  // nothing raw to the terminal
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed(c.arguments);
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(" '") + a + "'";
    EXPECT_EQ(line.action, c.action) << shown;
    EXPECT_EQ(line.resume, c.resume) << shown;
    EXPECT_EQ(line.problem, c.problem) << shown;
    EXPECT_EQ(line.command, "zqstart");
  }
}

TEST(CommandLine, AnExerciseIsMarkedWithOrWithoutAResume) {
  EXPECT_FALSE(parsed({"--resume"}).exercise);
  EXPECT_TRUE(parsed({"--exercise"}).exercise);
  const CommandLine both = parsed({"--ex", "--resume"});
  EXPECT_TRUE(both.exercise && both.resume);
  EXPECT_EQ(usage_error_text("zqproj", "unknown option '--x'"),
            "zqproj: unknown option '--x'\nTry 'zqproj --help'.\n");
}

// The options that take a file: next argument or after "=", never empty, and only together where
// they make sense (nothing to record on no terminal; screens only of a run on no terminal).
TEST(CommandLine, OptionsWithAFile) {
  struct Case {
    std::vector<const char*> arguments;
    CommandAction action;
    std::string record, keys, screens;
  };
  const Case cases[] = {
      {{"--record", "run.cast"}, CommandAction::run, "run.cast", "", ""},
      {{"--record=run.cast", "--resume"}, CommandAction::run, "run.cast", "", ""},
      {{"--rec", "--help"}, CommandAction::run, "--help", "", ""},  // the value, whatever it looks like
      {{"--re", "x"}, CommandAction::usage_error, "", "", ""},      // --record or --resume
      {{"--record"}, CommandAction::usage_error, "", "", ""},
      {{"--record="}, CommandAction::usage_error, "", "", ""},
      {{"--keys", "drill.keys", "--screens", "out.txt"}, CommandAction::run, "", "drill.keys", "out.txt"},
      {{"--k=drill.keys"}, CommandAction::run, "", "drill.keys", ""},
      {{"--screens", "out.txt"}, CommandAction::usage_error, "", "", "out.txt"},
      {{"--keys", "a", "--record", "b"}, CommandAction::usage_error, "b", "a", ""},
      {{"--=x"}, CommandAction::usage_error, "", "", ""},
  };
  for (const Case& c : cases) {
    const CommandLine line = parsed(c.arguments);
    std::string shown;
    for (const char* a : c.arguments) shown += std::string(" '") + a + "'";
    EXPECT_EQ(line.action, c.action) << shown;
    if (line.action != CommandAction::run) {
      EXPECT_NE(line.problem, "") << shown;  // said, with "Try --help"
      continue;
    }
    EXPECT_EQ(line.record_file, c.record) << shown;
    EXPECT_EQ(line.keys_file, c.keys) << shown;
    EXPECT_EQ(line.screens_file, c.screens) << shown;
  }
}

TEST(CommandLine, TheNameStartedUnderChoosesTheFirstProgram) {
  const std::pair<const char*, ProgramId> cases[] = {
      {"zqstart", ProgramId::start},       {"/opt/bin/zqmeteo", ProgramId::meteo},
      {"./zqproj", ProgramId::projection}, {"zqfield", ProgramId::field},
      {"zqcross", ProgramId::crosswind},   {"zqtrack", ProgramId::track},
      {"zqguide", ProgramId::guide},       {"zephrax", ProgramId::start},
      {"ZQPROJ", ProgramId::start},        {"zqproj.old", ProgramId::start},
  };
  for (const auto& [path, program] : cases) {
    const char* argv[] = {path, nullptr};
    EXPECT_EQ(parse_command_line(1, argv).first_program, program) << path;
  }
  // No name at all: the executable's own.
  EXPECT_EQ(parse_command_line(0, nullptr).command, "zephrax");
  // A link of any name: the name begins every message, shown safely.
  const char* odd[] = {"/tmp/]0;zqzqproj", nullptr};
  EXPECT_EQ(parse_command_line(1, odd).command, "?]0;zq?zqproj");
}

TEST(CommandLine, HelpFitsTheTerminalAndNamesEveryOptionAndProgram) {
  const std::string help = help_text("zqtrack");
  EXPECT_TRUE(help.starts_with(usage_line("zqtrack") + "\n"));
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
  for (const char* word :
       {"--resume", "--exercise", "--record FILE", "--keys FILE", "--screens OUT", "--help", "--version",
        "zqstart", "zqmeteo", "zqproj", "zqfield", "zqcross", "zqtrack", "zqguide", "DRIVE.ZQX", "run.state",
        "assessments.jsonl", "Exit status"})
    EXPECT_NE(help.find(word), std::string::npos) << word;
  EXPECT_EQ(usage_line("zqtrack").find('\n'), std::string::npos);
  EXPECT_TRUE(version_text("zqtrack").starts_with("zqtrack (ZEPHRAX) " ZEPHRAX_VERSION "\nCopyright (C) "));
}

}  // namespace
}  // namespace zq
