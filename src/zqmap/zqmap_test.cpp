// The zqmap command: the assessment it chooses, what it refuses (a clear message, exit status 2,
// nothing written), its files read back by the tools a GIS user has (GDAL's ogrinfo, xmllint),
// outputs written all or none, and the CAP alert's update of the run's alert before it.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"
#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq::zqmap {
namespace {

// What a finished command leaves behind. The status is -1 when it did not exit by itself, for
// instance when a signal ended it.
struct Outcome {
  int status;
  std::string out, err;
};

// A text as one word of the shell, whatever bytes it holds.
std::string quoted(const std::string& text) {
  std::string word = "'";
  for (char c : text) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return word + "'";
}

// Assignments that stand between env -i and the command, which makes them part of its otherwise
// empty environment.
constexpr const char* plant =
    "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-75.53 ZEPHRAX_SITE_NAME=Works";

// The sanitizers' settings of a sanitized build (its leak suppressions among them) go on to the
// command, whatever else the clean environment leaves out.
std::string sanitizer_settings() {
  std::string settings;
  // The quotes keep a value with blanks or colons in one piece when the shell splits the command.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"})
    if (const char* value = std::getenv(name)) settings += std::string(" ") + name + "='" + value + "'";
  return settings;
}

class ZqmapCommand : public ::testing::Test {
 protected:
  ZqmapCommand() { std::filesystem::create_directory(directory_ / "state"); }

  // Opening truncates the file, so each call replaces the whole log. The stream is closed at the
  // end of the statement, before a command can read it.
  void log(const std::string& lines) { std::ofstream(directory_ / "state" / "assessments.jsonl") << lines; }

  // The command with the site settings given (none when empty), in a clean environment, writing
  // the outputs (by default every one but the CAP alert) into the directory.
  Outcome zqmap(const std::string& site, const std::string& arguments = "",
                const std::string& outputs = every_output) {
    return run(std::string(ZQMAP_COMMAND) + " " + outputs + " " + arguments, site);
  }

  // A command line in the directory, in the clean environment with the settings given.
  Outcome run(const std::string& command_line, const std::string& settings = "") {
    const std::string d = directory_.path().string();
    const std::string command = "cd " + d + " && env -i PATH=/usr/bin:/bin " + sanitizer_settings() +
                                " XDG_CONFIG_HOME=" + d + "/config ZEPHRAX_STATE_DIR=" + d + "/state " +
                                settings + " " + command_line + " >stdout 2>stderr";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::file_contents(directory_ / "stdout"),
            testing::file_contents(directory_ / "stderr")};
  }

  // The string xmllint finds at the path in the file (without the line end it adds).
  std::string xpath(const char* file, const std::string& path) {
    std::string found = run("xmllint --xpath " + quoted("string(" + path + ")") + " " + file).out;
    if (found.ends_with('\n')) found.pop_back();
    return found;
  }

  static constexpr const char* every_output =
      "--geojson out.geojson --kml out.kml --png out.png --pdf out.pdf --plot plot.png";

  // Looks for the same five names that zqmap passes to the command; an output added there has to
  // be added here.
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
  const auto collection = nlohmann::json::parse(testing::file_contents(directory_ / "out.geojson"));
  EXPECT_EQ(collection["log_line"], -1);  // found back from the end
  EXPECT_EQ(collection["site"]["name"], "Works");
  EXPECT_NE(testing::file_contents(directory_ / "out.kml").find("<kml"), std::string::npos);
  EXPECT_TRUE(testing::file_contents(directory_ / "out.png").starts_with("\x89PNG"));
  EXPECT_TRUE(testing::file_contents(directory_ / "out.pdf").starts_with("%PDF"));
  EXPECT_TRUE(testing::file_contents(directory_ / "plot.png").starts_with("\x89PNG"));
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
  const auto collection = nlohmann::json::parse(testing::file_contents(directory_ / "out.geojson"));
  EXPECT_EQ(collection["site"]["name"], "Named");  // the environment wins over the file
  EXPECT_EQ(collection["features"][0]["geometry"]["coordinates"][1], 40.0);
}

TEST_F(ZqmapCommand, ChoosesByRunAndIndex) {
  log(testing::mixed_actions_line("aaaa1111") + "\n" + testing::mixed_actions_line("bbbb2222") +
      testing::mixed_actions_line("aaaa1111") + testing::default_ahf_line());
  const struct {
    const char* arguments;
    int line;
  } choices[] = {{"", -1},  // the last: found back from the end
                 {"--index 1", 1},  {"--index 3", 4}, {"--run aaaa", -2}, {"--run aaaa1111 --index 1", 1},
                 {"--run bbbb", -3}};
  for (const auto& choice : choices) {
    const Outcome run = zqmap(plant, choice.arguments);
    ASSERT_EQ(run.status, 0) << choice.arguments << ": " << run.err;
    EXPECT_EQ(nlohmann::json::parse(testing::file_contents(directory_ / "out.geojson"))["log_line"],
              choice.line)
        << choice.arguments;
  }
}

// The last distance at 1e9 miles: the zones of its band would never end.
std::string far_distance() {
  nlohmann::json line = nlohmann::json::parse(testing::mixed_actions_line());
  line["results"][4]["distance_miles"] = 1e9;
  return line.dump() + "\n";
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
       "zqmap: ZEPHRAX_SITE_LATITUDE must be a number from -90 to 90, not '90.5'"},
      {"longitude out of range", "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-180.01",
       testing::default_ahf_line(), "",
       "zqmap: ZEPHRAX_SITE_LONGITUDE must be a number from -180 to 180, not '-180.01'"},
      {"latitude not a number", "ZEPHRAX_SITE_LATITUDE=39N ZEPHRAX_SITE_LONGITUDE=-75.53",
       testing::default_ahf_line(), "",
       "zqmap: ZEPHRAX_SITE_LATITUDE must be a number from -90 to 90, not '39N'"},
      {"empty log", plant, "", "", "assessments.jsonl holds no assessment"},
      {"damaged line", plant, testing::default_ahf_line() + "{\"date\":\"12-23-2026\",\"ti\n", "",
       "assessments.jsonl: the last line: not JSON (at byte 25)"},
      {"line of another shape", plant, "{\"date\":\"12-23-2026\"}\n", "",
       "assessments.jsonl: the last line: key 'time' is missing"},
      {"a distance no screen writes", plant, far_distance(), "",
       "assessments.jsonl: the last line: results[4].distance_miles is out of range: 1e+09 (0.3 to 10)"},
      {"a line that is too long", plant, std::string(70000, ' ') + "x\n", "",
       "assessments.jsonl: the last line: longer than 65536 bytes"},
      {"a log that is a device", plant, "", "--log /dev/zero",
       "zqmap: cannot read the assessment log: /dev/zero is not a regular file"},
      {"a log that is a directory", plant, "", "--log /",
       "zqmap: cannot read the assessment log: / is a directory"},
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
  // log is not called, so the file does not exist; that is told apart from the empty log above,
  // which can be read but holds no assessment.
  const Outcome run = zqmap(plant);
  EXPECT_EQ(run.status, 2);
  EXPECT_NE(run.err.find("cannot read the assessment log"), std::string::npos) << run.err;
  EXPECT_TRUE(nothing_written());
}

// Site names of every kind, read back from the files as a GIS user's tools read them: GDAL's
// ogrinfo (its KML and GeoJSON drivers) and xmllint. What a file cannot carry is refused, with
// the setting named, and nothing is written.
TEST_F(ZqmapCommand, HostileNamesReadBackByGisTools) {
  log(testing::mixed_actions_line("5e0c4a1f9b2d47e8"));
  const std::string site =
      "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-75.53 ZEPHRAX_BOARD_SENDER=plant";
  const std::string outputs = "--geojson out.geojson --kml out.kml --cap out.cap";
  for (const std::string& name : {std::string("<Works> & \"Co\" 'x' ]]>"), std::string(10000, 'W')}) {
    SCOPED_TRACE(name.substr(0, 30));
    const Outcome written = zqmap(site + " ZEPHRAX_SITE_NAME=" + quoted(name), "", outputs);
    ASSERT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(run("xmllint --noout out.kml out.cap").status, 0);
    for (const char* file : {"out.kml", "out.geojson"}) {
      const Outcome read = run(std::string("ogrinfo -ro -al -q ") + file);
      ASSERT_EQ(read.status, 0) << file << ": " << read.err;
      EXPECT_NE(read.out.find("site (String) = " + name), std::string::npos) << file;
      EXPECT_NE(read.out.find("run_id (String) = 5e0c4a1f9b2d47e8"), std::string::npos) << file;
    }
    EXPECT_EQ(xpath("out.cap", "//*[local-name()='senderName']"), name);
  }

  // A site name no file can carry is refused where it is read, as every setting is, before any
  // output is made.
  const struct {
    const char* what;
    std::string name, outputs;
  } refused[] = {
      {"a bell in XML", "Works\a", outputs},
      {"an escape in KML", "Works\x1b[2J", "--kml out.kml"},
      {"Latin-1 in GeoJSON", "Usine \xE9tal", "--geojson out.geojson"},
      {"controls in GeoJSON", "W\x01\a", "--geojson out.geojson"},
  };
  for (const auto& r : refused) {
    SCOPED_TRACE(r.what);
    std::filesystem::remove(directory_ / "out.geojson");
    std::filesystem::remove(directory_ / "out.kml");
    std::filesystem::remove(directory_ / "out.cap");
    const Outcome run = zqmap(site + " ZEPHRAX_SITE_NAME=" + quoted(r.name), "", r.outputs);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find("ZEPHRAX_SITE_NAME must be UTF-8 text without control characters"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(nothing_written());
    EXPECT_FALSE(std::filesystem::exists(directory_ / "out.cap"));
  }
}

// A second output that cannot be written leaves the first unwritten as well, and an earlier file
// in its place as it was; no temporary file is left.
TEST_F(ZqmapCommand, AllOutputsOrNone) {
  log(testing::mixed_actions_line());
  std::ofstream(directory_ / "out.kml") << "earlier";
  std::ofstream(directory_ / "file") << "a file, not a directory";
  for (const char* second : {"--geojson missing/out.geojson", "--png file/out.png"}) {
    SCOPED_TRACE(second);
    const Outcome run = zqmap(plant, "", std::string("--kml out.kml --plot plot.png ") + second);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("cannot"), std::string::npos) << run.err;
    EXPECT_EQ(testing::file_contents(directory_ / "out.kml"), "earlier");
    EXPECT_FALSE(std::filesystem::exists(directory_ / "plot.png"));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(directory_.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"file", "out.kml", "state", "stderr", "stdout"}));
  }
  const Outcome run = zqmap(plant, "", "--kml out.kml --plot plot.png");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_NE(testing::file_contents(directory_ / "out.kml").find("<kml"), std::string::npos);
}

// A symbolic link, a FIFO or another user's file in an output's place is refused, never written
// through nor waited on, and nothing else is written.
TEST_F(ZqmapCommand, RefusesWhatStandsInAnOutputsPlace) {
  log(testing::mixed_actions_line());
  const std::filesystem::path precious = directory_ / "precious";
  std::ofstream(precious) << "keep";
  std::filesystem::create_symlink(precious, directory_ / "link.kml");
  ASSERT_EQ(mkfifo((directory_ / "fifo.geojson").c_str(), 0600), 0);
  std::ofstream(directory_ / "theirs.png") << "theirs";
  const bool can_give_away = chown((directory_ / "theirs.png").c_str(), 4321, 4321) == 0;  // only as root
  struct Case {
    const char* output;
    const char* message;
  };
  std::vector<Case> cases = {{"--kml link.kml", "link.kml is a symbolic link"},
                             {"--geojson fifo.geojson", "fifo.geojson is not a regular file"},
                             {"--kml out.kml --cap state", "state is not a regular file"}};
  if (can_give_away) cases.push_back({"--png theirs.png", "theirs.png belongs to another user"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    const Outcome run = zqmap(std::string(plant) + " ZEPHRAX_BOARD_SENDER=plant", "",
                              std::string("--pdf out.pdf ") + c.output);
    EXPECT_EQ(run.status, 2);
    EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    EXPECT_TRUE(nothing_written());
  }
  EXPECT_EQ(testing::file_contents(precious), "keep");
  EXPECT_EQ(testing::file_contents(directory_ / "theirs.png"), "theirs");
}

// The CAP alert of the last assessment of a run updates the alert of the run's assessment before
// it, whatever lines of other runs lie between; the first of a run is an alert of its own. The
// sender may come from the settings file.
TEST_F(ZqmapCommand, CapAlertUpdatesTheRunsAlertBeforeIt) {
  log(testing::mixed_actions_line("aaaa1111") + testing::mixed_actions_line("bbbb2222") + "{\"damaged\n" +
      testing::mixed_actions_line("aaaa1111"));
  std::filesystem::create_directories(directory_ / "config" / "zephrax");
  std::ofstream(directory_ / "config" / "zephrax" / "zephrax.conf") << "board.sender = works@example.org\n";
  // The identifier names the line from the start of the log, also for the last one, found from its end.
  const struct {
    const char* arguments;
    const char* identifier;
    const char* message_type;
    const char* references;
  } alerts[] = {
      {"", "ZEPHRAX-aaaa1111-4", "Update", "works@example.org,ZEPHRAX-aaaa1111-1,2026-12-25T19:58:36-00:00"},
      {"--index 1", "ZEPHRAX-aaaa1111-1", "Alert", ""},
      {"--index 2", "ZEPHRAX-bbbb2222-2", "Alert", ""}};
  for (const auto& a : alerts) {
    SCOPED_TRACE(a.arguments);
    const Outcome run = zqmap(plant, a.arguments, "--cap out.cap");
    ASSERT_EQ(run.status, 0) << run.err;
    const auto text = [&](const std::string& element) {
      return xpath("out.cap", "/*/*[local-name()='" + element + "']");
    };
    EXPECT_EQ(text("identifier"), a.identifier);
    EXPECT_EQ(text("msgType"), a.message_type);
    EXPECT_EQ(text("references"), a.references);
    EXPECT_EQ(text("sender"), "works@example.org");
  }
  std::filesystem::remove(directory_ / "config" / "zephrax" / "zephrax.conf");
  const Outcome no_sender = zqmap(plant, "", "--cap none.cap");
  EXPECT_EQ(no_sender.status, 2);
  EXPECT_NE(no_sender.err.find("zqmap: board.sender (ZEPHRAX_BOARD_SENDER) is not set"), std::string::npos)
      << no_sender.err;
  EXPECT_FALSE(std::filesystem::exists(directory_ / "none.cap"));
}

// The README's example alert is what zqmap writes from the README's example line.
TEST_F(ZqmapCommand, TheReadmesAlertIsWhatItWrites) {
  const Outcome run = zqmap(
      "ZEPHRAX_SITE_LATITUDE=39.74 ZEPHRAX_SITE_LONGITUDE=-75.53 ZEPHRAX_SITE_NAME='Riverside Works' "
      "ZEPHRAX_BOARD_SENDER=plant@example.org",
      std::string("--log ") + ZQMAP_DOCS + "/default-ahf.jsonl", "--cap alert.cap");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(testing::file_contents(directory_ / "alert.cap"),
            testing::file_contents(std::string(ZQMAP_DOCS) + "/default-ahf.cap"));
}

}  // namespace
}  // namespace zq::zqmap
