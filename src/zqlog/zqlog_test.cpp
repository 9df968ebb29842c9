// The zqlog command on logs written by the log's writer, and on logs that are not.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "testing/assessment_lines.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

struct Outcome {
  int status;
  std::string out, err;
};

class ZqlogCommand : public ::testing::Test {
 protected:
  fs::path log(const std::string& lines) {
    std::ofstream(log_, std::ios::binary) << lines;
    return log_;
  }
  // The command, its standard input what `feed` writes (nothing when empty).
  Outcome zqlog(const std::string& arguments, const std::string& feed = "") {
    const fs::path out = directory_ / "out", err = directory_ / "err";
    const int status =
        std::system(((feed.empty() ? "" : feed + " | ") + "ZEPHRAX_STATE_DIR=" + directory_.path().string() +
                     " " + ZQLOG_COMMAND + " " + arguments + " >" + out.string() + " 2>" + err.string() +
                     (feed.empty() ? " </dev/null" : ""))
                        .c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::file_contents(out),
            testing::file_contents(err)};
  }

  testing::TemporaryDirectory directory_{"zqlog-test"};
  const fs::path log_ = directory_ / "assessments.jsonl";
};

// Two runs: the default AHF assessment of one, then a typed chemical's back-calculated source and
// an exercise's result of another; a damaged line between them, and an empty one.
std::string two_runs() {
  AssessmentLine typed = testing::mixed_actions_assessment("bbbbbbbb22222222bbbbbbbb22222222", false);
  typed.kind = "back-calculated source";
  typed.accident.clear();
  typed.chemical = "CL2";
  typed.chemical_full_name = "Chlorine\x1b[2J gas from the east tank farm";  // longer than any column
  for (DistanceResult& result : typed.results) result.action.clear();
  return json_line(testing::default_ahf_assessment()) +
         "{\"kind\":\"projected result\",\"machine_time\":\"2026-12-25T20:0\n" + json_line(typed) + "\n" +
         testing::mixed_actions_line("bbbbbbbb22222222bbbbbbbb22222222");
}

TEST_F(ZqlogCommand, ListsAsItReadsNamingDamagedLines) {
  log(two_runs());
  const Outcome run = zqlog("");  // the state directory's log
  EXPECT_EQ(run.status, 2);       // a damaged line
  const std::string time = "2026-12-25T19:58:36+00:00";
  EXPECT_EQ(
      run.out,
      "LINE  MACHINE TIME               RUN       0.3 MI   1 MI     2 MI     5 MI     10 MI    ACCIDENT OR "
      "CHEMICAL\n"
      "1     " +
          time +
          "  5e0c4a1f  Shelter  Shelter  Shelter  Shelter  Shelter  AHF Transfer Break\n"
          "3     " +
          time +
          "  bbbbbbbb  -        -        -        -        -        "
          "Chlorine?[2J gas from the east tank farm (source)\n"
          "5     " +
          time + "  bbbbbbbb  Evacuate Shelter  -        None     None     NH3 Transfer Break  EXERCISE\n");
  EXPECT_EQ(run.err, "zqlog: " + log_.string() + ": line 2: not JSON (at byte 59): skipped\n");

  // The same from a pipe, where the log has no offsets to read by.
  const Outcome piped = zqlog("--log -", "cat " + log_.string());
  EXPECT_EQ(piped.status, 2);
  EXPECT_EQ(piped.out, run.out);
  EXPECT_EQ(piped.err, "zqlog: standard input: line 2: not JSON (at byte 59): skipped\n");

  const Outcome json = zqlog("--run bbbb --json " + log_.string());
  EXPECT_EQ(json.status, 2);
  std::istringstream lines(json.out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(nlohmann::json::parse(line)["run_id"], "bbbbbbbb22222222bbbbbbbb22222222");
  EXPECT_EQ(count, 2);
}

TEST_F(ZqlogCommand, ShowsOneLineInFull) {
  log(two_runs());
  const Outcome run = zqlog("--show=5");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(
      run.out.starts_with("Line 5 of the assessment log\n\n  kind                              projected "
                          "result\n"))
      << run.out;
  for (const char* row :
       {"\n  exercise                          yes\n",
        "\n  source.chemical.full_name         Anhydrous Ammonia\n",
        "\n  source.field_reading              -\n", "\n  Distance (miles)  Concentration (ppm)   Action\n",
        "\n  0.3               9000.0                Evacuate\n", "\n  2.0               500.0  "})
    EXPECT_NE(run.out.find(row), std::string::npos) << row << "\n" << run.out;
  EXPECT_EQ(run.out.find("results."), std::string::npos) << run.out;

  const struct {
    const char* arguments;
    int status;
    std::string err;
  } refusals[] = {
      {"--show 2", 2, ": line 2: not JSON (at byte 59): skipped\n"},
      {"--show 4", 1, "zqlog: line 4 of " + log_.string() + " holds no assessment\n"},
      {"--show 9", 1, "zqlog: line 9 of " + log_.string() + " holds no assessment\n"},
      {"--show 1 --run bbbb", 1, " holds no assessment of that run\n"},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.arguments);
    const Outcome refused = zqlog(refusal.arguments);
    EXPECT_EQ(refused.status, refusal.status);
    EXPECT_TRUE(refused.err.ends_with(refusal.err)) << refused.err;
  }
}

// A log that cannot be read is said so, before any heading; a line that holds no assessment is
// damaged, not a row of dashes.
// --json gives each line's value as it is, but nothing in it reaches the terminal raw: the
// characters that steer one go out as their escapes, a tab or carriage return between tokens as a space.
TEST_F(ZqlogCommand, TheJsonOfALineSteersNoTerminal) {
  AssessmentLine named = testing::default_ahf_assessment();
  named.chemical_full_name =
      "CSI \xC2\x9B"
      "2J OSC \xC2\x9D"
      "0;x DEL \x7F RLO \xE2\x80\xAE"
      "end";
  std::string line = json_line(named);
  line.insert(1, "\r\t");
  log(line + "\n");
  const Outcome run = zqlog("--json");
  EXPECT_EQ(run.status, 0);
  for (const std::string_view raw : {"\xC2\x9B", "\xC2\x9D", "\x7F", "\xE2\x80\xAE", "\r"})
    EXPECT_EQ(run.out.find(raw), std::string::npos) << run.out;
  EXPECT_EQ(run.out.substr(0, 3), "{  ");
  EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(line));
}

TEST_F(ZqlogCommand, WhatIsNoLog) {
  const struct {
    std::string log, arguments;
    int status;
    std::string err;
  } cases[] = {
      {"", "/dev/zero", 1, "zqlog: /dev/zero is not a regular file\n"},
      {"", directory_.path().string(), 1, "zqlog: " + directory_.path().string() + " is a directory\n"},
      {"", (directory_ / "none").string(), 1,
       "zqlog: " + (directory_ / "none").string() + " does not exist\n"},
      {"{\"kind\":\"projected result\"}\n", "", 2,
       "zqlog: " + log_.string() + ": line 1: key 'machine_time' is missing: skipped\n"},
      {std::string(20 << 20, 'x') + "\n" + testing::default_ahf_line(), "", 2,
       "zqlog: " + log_.string() + ": line 1: longer than 65536 bytes: skipped\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.err);
    log(c.log);
    const Outcome run = zqlog(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.err, c.err);
    if (c.status == 1) {
      EXPECT_EQ(run.out, "");
    }
  }
}

}  // namespace
}  // namespace zq
