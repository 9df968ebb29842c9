/*
 * Tests the log reader in two ways: by calling its functions on a sample log held in memory, and
 * by running the zqlog command on the same sample written to a file. The sample mixes good,
 * cut-off, empty and non-object lines, so the line numbers, the messages and the counts expected
 * in the tests all depend on its order. The command test checks standard output, standard error
 * and the exit status together.
 */
#include "log/log_reader.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "log/assessment_log.h"
#include "testing/harness.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

// Two runs: an AHF transfer break of an exercise, then a back-calculated source and the manual
// chemical's result of another run; a damaged line between them, and an empty one.
std::string sample_log() {
  return R"({"kind":"projected result","machine_time":"2026-12-25T19:58:36+01:00","date":"12-25-2026","time":"19:58:36","run_id":"aaaaaaaa11111111aaaaaaaa11111111","exercise":true,"software_version":"0.1.0","host":"pc","program":"ZQPROJ","release":"elevated","source":{"accident":"AHF Transfer Break","chemical":{"abbreviation":"AHF","full_name":"Anhydrous Hydrogen Flouride"}},"results":[{"distance_miles":0.3,"concentration_ppm":2259.0103,"action":"Shelter"},{"distance_miles":1.0,"concentration_ppm":608.2,"action":"Shelter"},{"distance_miles":2.0,"concentration_ppm":20,"action":null},{"distance_miles":5.0,"concentration_ppm":15,"action":"None"},{"distance_miles":10.0,"concentration_ppm":1,"action":"Evacuate"}],"title":"OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES"}
{"kind":"projected result","machine_time":"2026-12-25T20:0
{"kind":"back-calculated source","machine_time":"2026-12-25T21:00:00+01:00","run_id":"bbbbbbbb22222222bbbbbbbb22222222","exercise":false,"source":{"accident":null,"chemical":{"abbreviation":"CL2","full_name":"Chlorine\u001b[2J"}},"results":[{"action":null},{"action":null},{"action":null},{"action":null},{"action":null}]}

[1, 2]
{"kind":"projected result","machine_time":"2026-12-25T21:00:05+01:00","run_id":"bbbbbbbb22222222bbbbbbbb22222222","exercise":false,"source":{"accident":null,"chemical":{"abbreviation":"CL2","full_name":"Chlorine"}},"results":[{"action":"Evacuate"},{"action":"Evacuate"},{"action":"Shelter"},{"action":"None"},{"action":"None"}]}
)";
}

TEST(LogReader, ADamagedLineIsNamedAndSkipped) {
  std::istringstream in(sample_log());
  const LogReading reading = read_assessment_log(in);
  ASSERT_EQ(reading.entries.size(), 3u);
  EXPECT_EQ(reading.entries[0].line_number, 1);
  EXPECT_EQ(reading.entries[1].line_number, 3);
  EXPECT_EQ(reading.entries[2].line_number, 6);
  ASSERT_EQ(reading.damaged.size(), 2u);
  // Only the beginning is compared, because the rest is the JSON library's own wording.
  EXPECT_TRUE(reading.damaged[0].starts_with("line 2: not JSON")) << reading.damaged[0];
  EXPECT_EQ(reading.damaged[1], "line 5: not a JSON object");
  EXPECT_TRUE(of_run(reading.entries[1], "bbbbbbbb"));
  EXPECT_TRUE(of_run(reading.entries[1], "bbbbbbbb22222222bbbbbbbb22222222"));
  EXPECT_FALSE(of_run(reading.entries[0], "bbbbbbbb"));
  // An empty id must match no entry, although each text begins with the empty string.
  EXPECT_FALSE(of_run(reading.entries[0], ""));
}

TEST(LogReader, OneLineEachAndOneInFull) {
  std::istringstream in(sample_log());
  const LogReading reading = read_assessment_log(in);
  EXPECT_EQ(list_heading(),
            "LINE  MACHINE TIME               RUN       ACCIDENT OR CHEMICAL     0.3 MI   1 MI     2 MI     "
            "5 MI     "
            "10 MI");
  // The null action at 2 miles appears as "-". "Evacuate" fills 8 of its 9 columns, so a single
  // blank parts it from EXERCISE.
  EXPECT_EQ(list_line(reading.entries[0]),
            "1     2026-12-25T19:58:36+01:00  aaaaaaaa  AHF Transfer Break       Shelter  Shelter  -        "
            "None     "
            "Evacuate EXERCISE");
  // A typed name's control characters never reach the terminal; a long name is cut to its column.
  EXPECT_EQ(list_line(reading.entries[1]),
            "3     2026-12-25T21:00:00+01:00  bbbbbbbb  Chlorine?[2J (source)    -        -        -        "
            "-        -");
  // Nothing follows the last action when the entry is no exercise, and the padding after it is
  // removed.
  EXPECT_EQ(list_line(reading.entries[2]),
            "6     2026-12-25T21:00:05+01:00  bbbbbbbb  Chlorine                 Evacuate Evacuate Shelter  "
            "None     "
            "None");

  const std::string table = full_table(reading.entries[0]);
  EXPECT_TRUE(table.starts_with("Line 1 of the assessment log\n\n")) << table;
  // Names are padded to 34 characters after an indent of two. Each row searched for starts with a
  // line break, so it must begin its line. The last one stops after "20 ", since the action behind
  // it is null.
  for (const char* row :
       {"\n  machine_time                      2026-12-25T19:58:36+01:00\n",
        "\n  exercise                          yes\n",
        "\n  source.chemical.full_name         Anhydrous Hydrogen Flouride\n",
        "\n  Distance (miles)  Concentration (ppm)   Action\n",
        "\n  0.3               2259.0103             Shelter\n", "\n  2.0               20 "})
    EXPECT_NE(table.find(row), std::string::npos) << row << "\n" << table;
  // The results belong in the table at the end and must not turn up a second time among the named
  // values.
  EXPECT_EQ(table.find("results."), std::string::npos) << table;
}

// A real log written by the assessment log, read by the command.
TEST(LogReader, TheCommand) {
  testing::Harness h;
  const fs::path file = h.directory / "assessments.jsonl";
  {
    // The inner block closes the stream, so the whole sample is on disk before the command reads
    // it.
    std::ofstream out(file);
    out << sample_log();
  }
  // Runs zqlog through the shell with both outputs sent to files, which are read back into out and
  // err. Input comes from /dev/null, so the command cannot wait for a keyboard. The result is the
  // exit status, or -1 if the command did not end normally.
  auto zqlog = [&](const std::string& arguments, std::string& out, std::string& err) {
    const fs::path o = h.directory / "out", e = h.directory / "err";
    const int status = std::system((std::string(ZQLOG_COMMAND) + " " + arguments + " >" + o.string() + " 2>" +
                                    e.string() + " </dev/null")
                                       .c_str());
    auto read = [](const fs::path& p) {
      std::ifstream in(p);
      std::ostringstream text;
      text << in.rdbuf();
      return text.str();
    };
    out = read(o);
    err = read(e);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  };
  std::string out, err;
  ::setenv("ZEPHRAX_STATE_DIR", h.directory.c_str(), 1);  // the default log is the state directory's
  EXPECT_EQ(zqlog("", out, err), 0) << err;
  ::unsetenv("ZEPHRAX_STATE_DIR");
  // Four line breaks: the heading and the three entries. Damaged lines are reported on standard
  // error and do not count here.
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 4) << out;
  // The reason in brackets is taken from the message itself, as it is the JSON library's text;
  // everything around it is compared exactly.
  EXPECT_EQ(err, "zqlog: " + file.string() + ": line 2: not JSON (" +
                     err.substr(err.find('(') + 1, err.find(')') - err.find('(') - 1) +
                     "): skipped\nzqlog: " + file.string() + ": line 5: not a JSON object: skipped\n");

  // Four characters of the id are enough to choose the run. With --json each output line must
  // parse again as an object, and two of the sample's entries belong to this run.
  EXPECT_EQ(zqlog("--run bbbb --json " + file.string(), out, err), 0);
  std::istringstream lines(out);
  int count = 0;
  for (std::string line; std::getline(lines, line); ++count)
    EXPECT_EQ(nlohmann::json::parse(line)["run_id"], "bbbbbbbb22222222bbbbbbbb22222222");
  EXPECT_EQ(count, 2);

  EXPECT_EQ(zqlog("--show=6 " + file.string(), out, err), 0);
  EXPECT_TRUE(out.starts_with("Line 6 of the assessment log\n")) << out;
  EXPECT_EQ(zqlog("--show 2 " + file.string(), out, err), 1);
  EXPECT_NE(err.find("line 2 of " + file.string() + " holds no assessment"), std::string::npos) << err;
  EXPECT_EQ(zqlog("--show 1 --run bbbb " + file.string(), out, err), 1);

  // Errors in the arguments end with status 2; a log that cannot be read, as below, ends with 1.
  EXPECT_EQ(zqlog("--bogus", out, err), 2);
  EXPECT_EQ(err, "zqlog: unknown option '--bogus'\nTry 'zqlog --help'.\n");
  EXPECT_EQ(zqlog("--show x", out, err), 2);
  EXPECT_EQ(zqlog(h.directory.string() + "/nothing.jsonl", out, err), 1);
  EXPECT_NE(err.find("cannot read"), std::string::npos) << err;
  EXPECT_EQ(zqlog("--help", out, err), 0);
  EXPECT_TRUE(out.starts_with("Usage: zqlog ")) << out;
}

}  // namespace
}  // namespace zq
