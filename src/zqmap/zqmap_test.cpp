// The zqmap command: the assessment it chooses, and what it refuses (a clear message, exit
// status 2, nothing written).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "testing/assessment_lines.h"
#include "testing/temporary_directory.h"

namespace zq::zqmap {
namespace {

struct Outcome {
  int status;
  std::string out, err;
};

std::string contents(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

constexpr const char* plant =
    "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-75.53 ZEPHRAX_SITE_NAME=Works";

// The sanitizers' settings of a sanitized build (its leak suppressions among them) go on to the
// command, whatever else the clean environment leaves out.
std::string sanitizer_settings() {
  std::string settings;
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) settings += std::string(" ") + name + "='" + value + "'";
  return settings;
}

class ZqmapCommand : public ::testing::Test {
 protected:
  ZqmapCommand() { std::filesystem::create_directory(directory_ / "state"); }

  void log(const std::string& lines) { std::ofstream(directory_ / "state" / "assessments.jsonl") << lines; }

  // The command with the site settings given (none when empty), in a clean environment, writing
  // every output into the directory.
  Outcome zqmap(const std::string& site, const std::string& arguments = "") {
    const std::string d = directory_.path().string();
    const std::string command = "cd " + d + " && env -i PATH=/usr/bin:/bin " + sanitizer_settings() +
                                " XDG_CONFIG_HOME=" + d + "/config ZEPHRAX_STATE_DIR=" + d + "/state " +
                                site + " " + ZQMAP_COMMAND +
                                " --geojson out.geojson --kml out.kml --png out.png" +
                                " --pdf out.pdf --plot plot.png " + arguments + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contents(directory_ / "stdout"),
            contents(directory_ / "stderr")};
  }

  bool nothing_written() const {
    for (const char* name : {"out.geojson", "out.kml", "out.png", "out.pdf", "plot.png"})
      if (std::filesystem::exists(directory_ / name)) return false;
    return true;
  }

  zq::testing::TemporaryDirectory directory_{"zqmap-test"};
};

TEST_F(ZqmapCommand, WritesEveryOutputOfTheLastAssessment) {
  log(testing::default_ahf_line() + testing::mixed_actions_line());
  const Outcome run = zqmap(plant);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const auto collection = nlohmann::json::parse(contents(directory_ / "out.geojson"));
  EXPECT_EQ(collection["log_line"], 2);
  EXPECT_EQ(collection["site"]["name"], "Works");
  EXPECT_NE(contents(directory_ / "out.kml").find("<kml"), std::string::npos);
  EXPECT_TRUE(contents(directory_ / "out.png").starts_with("\x89PNG"));
  EXPECT_TRUE(contents(directory_ / "out.pdf").starts_with("%PDF"));
  EXPECT_TRUE(contents(directory_ / "plot.png").starts_with("\x89PNG"));
}

TEST_F(ZqmapCommand, MapOnLetterOrWithA4OnA4) {
  log(testing::default_ahf_line());
  for (const auto& [arguments, size] :
       {std::pair{"", "792 x 612 pts (letter)"}, std::pair{"--a4", "841.89 x 595.276 pts (A4)"}}) {
    ASSERT_EQ(zqmap(plant, arguments).status, 0) << arguments;
    const std::string check =
        "pdfinfo " + (directory_ / "out.pdf").string() + " | grep -q 'Page size: *" + size + "'";
    EXPECT_EQ(std::system(check.c_str()), 0) << arguments;
  }
}

TEST_F(ZqmapCommand, TakesTheSiteFromTheSettingsFileWhereTheEnvironmentHasNone) {
  log(testing::default_ahf_line());
  std::filesystem::create_directories(directory_ / "config" / "zephrax");
  std::ofstream(directory_ / "config" / "zephrax" / "zephrax.conf")
      << "site.latitude = 40\nsite.longitude = -75\nsite.name = Filed Works\n";
  const Outcome run = zqmap("ZEPHRAX_SITE_NAME=Named");
  ASSERT_EQ(run.status, 0) << run.err;
  const auto collection = nlohmann::json::parse(contents(directory_ / "out.geojson"));
  EXPECT_EQ(collection["site"]["name"], "Named");  // the environment wins over the file
  EXPECT_EQ(collection["features"][0]["geometry"]["coordinates"][1], 40.0);
}

TEST_F(ZqmapCommand, ChoosesByRunAndIndex) {
  log(testing::mixed_actions_line("aaaa1111") + "\n" + testing::mixed_actions_line("bbbb2222") +
      testing::mixed_actions_line("aaaa1111") + testing::default_ahf_line());
  const struct {
    const char* arguments;
    int line;
  } choices[] = {{"", 5},
                 {"--index 1", 1},
                 {"--index 3", 4},
                 {"--run aaaa", 4},
                 {"--run aaaa1111 --index 1", 1},
                 {"--run bbbb", 3}};
  for (const auto& choice : choices) {
    const Outcome run = zqmap(plant, choice.arguments);
    ASSERT_EQ(run.status, 0) << choice.arguments << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(contents(directory_ / "out.geojson"))["log_line"], choice.line)
        << choice.arguments;
  }
}

TEST_F(ZqmapCommand, Refusals) {
  const struct {
    const char* what;
    std::string site, log, arguments, message;
  } refusals[] = {
      {"no site", "", testing::default_ahf_line(), "",
       "zqmap: no site: site.latitude (ZEPHRAX_SITE_LATITUDE) is not set"},
      {"no longitude", "ZEPHRAX_SITE_LATITUDE=39.74", testing::default_ahf_line(), "",
       "zqmap: no site: site.longitude (ZEPHRAX_SITE_LONGITUDE) is not set"},
      {"latitude out of range", "ZEPHRAX_SITE_LATITUDE=90.5 ZEPHRAX_SITE_LONGITUDE=-75.53",
       testing::default_ahf_line(), "",
       "zqmap: site.latitude (ZEPHRAX_SITE_LATITUDE) is out of range: 90.5 (-90 to 90)"},
      {"longitude out of range", "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-180.01",
       testing::default_ahf_line(), "",
       "zqmap: site.longitude (ZEPHRAX_SITE_LONGITUDE) is out of range: -180.01"},
      {"latitude not a number", "ZEPHRAX_SITE_LATITUDE=39N ZEPHRAX_SITE_LONGITUDE=-75.53",
       testing::default_ahf_line(), "", "zqmap: site.latitude (ZEPHRAX_SITE_LATITUDE) is not a number"},
      {"empty log", plant, "", "", "assessments.jsonl holds no assessment"},
      {"damaged line", plant, testing::default_ahf_line() + "{\"date\":\"12-23-2026\",\"ti\n", "",
       "assessments.jsonl: line 2 is not an assessment: not a JSON object"},
      {"line of another shape", plant, "{\"date\":\"12-23-2026\"}\n", "",
       "assessments.jsonl: line 1 is not an assessment: key 'time' not found"},
      {"index past the end", plant, testing::default_ahf_line() + testing::default_ahf_line(), "--index 3",
       "assessments.jsonl holds 2 assessments: there is no number 3"},
      {"index 0", plant, testing::default_ahf_line(), "--index 0",
       "assessments.jsonl holds 1 assessment: there is no number 0"},
      {"no such run", plant, testing::mixed_actions_line("aaaa"), "--run bbbb",
       "assessments.jsonl holds no assessment of run bbbb"},
      {"plot of no picture format", plant, testing::default_ahf_line(), "--plot plot.svg",
       "zqmap: --plot writes a .png or a .pdf file, not plot.svg"},
      {"index not a number", plant, testing::default_ahf_line(), "--index last",
       "zqmap: --index needs a whole number, not \"last\""},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    log(refusal.log);
    const Outcome run = zqmap(refusal.site, refusal.arguments);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(refusal.message), std::string::npos) << run.err;
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    EXPECT_TRUE(nothing_written());
  }
}

TEST_F(ZqmapCommand, NoLogAtAll) {
  const Outcome run = zqmap(plant);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot read the assessment log"), std::string::npos) << run.err;
  EXPECT_TRUE(nothing_written());
}

}  // namespace
}  // namespace zq::zqmap
