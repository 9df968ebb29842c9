#include "log/assessment_log.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <chrono>
#include <csignal>
#include <functional>
#include <future>

#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "testing/harness.h"
#include "testing/records.h"

namespace zq {
namespace {

using nlohmann::json;
using testing::Harness;

// An AHF transfer break on the default meteorology: the elevated level from 22.5 degrees at
// 4 mph, class C; the ground level at 2 mph, class D.
SharedRecord ahf_transfer_break() {
  SharedRecord r;
  testing::first_assessment_weather(r);
  r.sector_ground = "SW";
  r.accident_id = "1";
  r.user_source_flag = "NO";
  r.air_sample_mark = "2";
  r.draeger_mark = "1";
  r.chemical_abbrev = "AHF";
  r.chemical_full_name = "Anhydrous Hydrogen Flouride";
  r.molecular_weight = 20;
  r.idlh_ppm = 20;
  r.stel_ppm = 3;
  r.tlv_twa_ppm = 3;
  r.release_rate_gps = 42272.22f;
  r.release_duration_h = 0.283f;
  r.conc = {2262.6f, 478.1f, 20, 19.9f, 1.25e-3f};
  return r;
}

ShownResult elevated_default_values() {
  return {ProgramId::projection,
          true,
          "default values",
          "  OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES",
          {"  Shelter ", "  Shelter ", "", "   None  ", "   None  "},
          std::nullopt};
}

std::vector<std::string> lines_of(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST(AssessmentLog, OneLineHoldsTheClockTheMeteorologyTheSourceAndTheResults) {
  Harness h;
  h.clock.set("01/02/1999", "08:30");  // the operator's clock; the machine's stays 06-15-1994 14:15
  const RunIdentity run{"0123456789abcdef0123456789abcdef", "9.9.9", "plant-pc", true};
  const std::string line = assessment_line(ahf_transfer_break(), h.clock, elevated_default_values(), run);
  ASSERT_EQ(line.find('\n'), line.size() - 1);
  const json j = json::parse(line);
  EXPECT_EQ(j["kind"], "projected result");
  EXPECT_TRUE(j["machine_time"].get<std::string>().starts_with("1994-06-15T14:15:00")) << j["machine_time"];
  EXPECT_EQ(j["machine_time"].get<std::string>().size(), 25u) << j["machine_time"];  // with "+hh:mm"
  EXPECT_EQ(j["date"], "01-02-1999");
  EXPECT_EQ(j["time"], "08:30:00");
  EXPECT_EQ(j["run_id"], run.run_id);
  EXPECT_EQ(j["exercise"], true);
  EXPECT_EQ(j["software_version"], "9.9.9");
  EXPECT_EQ(j["host"], "plant-pc");
  EXPECT_EQ(j["program"], "ZQPROJ");
  EXPECT_EQ(j["release"], "elevated");
  EXPECT_EQ(j["meteorology"],
            json::parse(R"({"level": "20 m", "wind_from_deg": 22.5, "wind_to_deg": 202.5, "wind_speed_mph": 4,
                            "stability_class": "C/SLIGHTLY UNSTABLE", "sector": "SSW", "ambient_temp_f": 62})"));
  // Singles as their shortest digits, as the screen's numbers were rounded from them.
  EXPECT_EQ(j["source"], json::parse(R"({"accident": "AHF Transfer Break",
      "chemical": {"abbreviation": "AHF", "full_name": "Anhydrous Hydrogen Flouride", "molecular_weight": 20, "idlh_ppm": 20, "stel_ppm": 3, "tlv_twa_ppm": 3},
      "method": "design-basis default values", "release_rate_gps": 42272.22, "release_duration_h": 0.283,
      "field_reading": null})"));
  // An action the screen leaves blank (a concentration equal to the IDLH) is null.
  EXPECT_EQ(j["results"], json::parse(R"([
      {"distance_miles": 0.3, "concentration_ppm": 2262.6, "action": "Shelter"},
      {"distance_miles": 1, "concentration_ppm": 478.1, "action": "Shelter"},
      {"distance_miles": 2, "concentration_ppm": 20, "action": null},
      {"distance_miles": 5, "concentration_ppm": 19.9, "action": "None"},
      {"distance_miles": 10, "concentration_ppm": 0.00125, "action": "None"}])"));
  EXPECT_EQ(j["title_variant"], "default values");
  EXPECT_EQ(j["title"], "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES");
}

TEST(AssessmentLog, TheGroundReleaseAndAFieldReading) {
  Harness h;
  SharedRecord r = ahf_transfer_break();
  r.air_sample_mark = "1";
  r.accident_id = "0";
  ShownResult shown = elevated_default_values();
  shown.elevated_release = false;
  shown.field_reading = FieldReading{"air sample", 10, 1};
  shown.program = ProgramId::field;
  shown.actions = {};
  const json j = json::parse(assessment_line(r, h.clock, shown, {}));
  EXPECT_EQ(j["kind"], "back-calculated source");
  EXPECT_EQ(j["exercise"], false);
  EXPECT_EQ(j["results"][0]["action"], nullptr);
  EXPECT_EQ(j["release"], "ground");
  EXPECT_EQ(j["meteorology"]["level"], "3 m");
  EXPECT_EQ(j["meteorology"]["wind_speed_mph"], 2);
  EXPECT_EQ(j["meteorology"]["stability_class"], "D/NEUTRAL");
  EXPECT_EQ(j["meteorology"]["sector"], "SW");
  EXPECT_EQ(j["source"]["accident"], nullptr);
  EXPECT_EQ(j["source"]["method"], "air sample");
  EXPECT_EQ(j["source"]["field_reading"],
            json::parse(R"({"method": "air sample", "reading_ppm": 10, "distance_miles": 1})"));
  // A typed text that is not UTF-8 is mended, never a lost line.
  r.chemical_abbrev = "X\xff";
  EXPECT_EQ(json::parse(assessment_line(r, h.clock, shown, {}))["source"]["chemical"]["abbreviation"],
            "X\xEF\xBF\xBD");
}

TEST(AssessmentLog, RunIdsAre128RandomBits) {
  const std::string a = new_run_id(), b = new_run_id();
  EXPECT_EQ(a.size(), 32u);
  EXPECT_EQ(a.find_first_not_of("0123456789abcdef"), std::string::npos) << a;
  EXPECT_NE(a, b);
}

TEST(AssessmentLog, LinesAreAppendedToAPrivateFile) {
  Harness h;
  const auto file = h.directory / "assessments.jsonl";
  std::ofstream(file) << "{\"earlier\": true}\n";
  ::chmod(file.c_str(), 0600);
  AssessmentLog log(file);
  log.append(ahf_transfer_break(), h.clock, elevated_default_values());
  AssessmentLog after_a_hand_over(file);
  after_a_hand_over.append(ahf_transfer_break(), h.clock, elevated_default_values());
  const auto lines = lines_of(file);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "{\"earlier\": true}");
  EXPECT_EQ(json::parse(lines[2])["program"], "ZQPROJ");
  EXPECT_TRUE(log.failure().empty());

  const auto created = h.directory / "new.jsonl";
  AssessmentLog(created).append(ahf_transfer_break(), h.clock, elevated_default_values());
  struct stat status {};
  ASSERT_EQ(::stat(created.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
}

TEST(AssessmentLog, ALineThatCannotBeWrittenIsCountedNotThrown) {
  Harness h;
  std::ofstream(h.directory / "file") << "not a directory";
  AssessmentLog log(h.directory / "file" / "assessments.jsonl");
  EXPECT_NO_THROW(log.append(ahf_transfer_break(), h.clock, elevated_default_values()));
  EXPECT_EQ(log.failure().find("1 assessment was not written to the assessment log: cannot open "), 0u)
      << log.failure();
  log.append(ahf_transfer_break(), h.clock, elevated_default_values());
  EXPECT_EQ(log.failure().find("2 assessments were not written"), 0u) << log.failure();
  EXPECT_NE(log.failure().find("Not a directory"), std::string::npos) << log.failure();

  // Never through a symbolic link.
  std::filesystem::create_symlink(h.directory / "elsewhere", h.directory / "linked.jsonl");
  AssessmentLog linked(h.directory / "linked.jsonl");
  linked.append(ahf_transfer_break(), h.clock, elevated_default_values());
  EXPECT_FALSE(linked.failure().empty());
  EXPECT_FALSE(std::filesystem::exists(h.directory / "elsewhere"));
}

// A full disk lets part of a line through: that part is taken back out, so the log holds whole
// lines only. The file size limit plays the full disk.
TEST(AssessmentLog, APartLineIsTakenBackOut) {
  Harness h;
  const auto file = h.directory / "assessments.jsonl";
  const std::string earlier = "{\"earlier\": true}\n";
  std::ofstream(file) << earlier;
  AssessmentLog log(file);
  rlimit old_limit{};
  ::getrlimit(RLIMIT_FSIZE, &old_limit);
  auto* old_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit limit = old_limit;
  limit.rlim_cur = earlier.size() + 10;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  log.append(ahf_transfer_break(), h.clock, elevated_default_values());
  ::setrlimit(RLIMIT_FSIZE, &old_limit);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(lines_of(file), std::vector<std::string>{"{\"earlier\": true}"});
  EXPECT_NE(log.failure().find("only part of a line fit in"), std::string::npos) << log.failure();
  EXPECT_NE(log.failure().find("(taken back out)"), std::string::npos) << log.failure();
}

// Appends one line, which must come back within seconds: a log open that waited for a reader would
// hold up the result screen. A waiting open is let go by a reader so that the test ends.
void append_promptly(AssessmentLog& log, const Harness& h, const std::filesystem::path& file) {
  auto appended = std::async(std::launch::async,
                             [&] { log.append(ahf_transfer_break(), h.clock, elevated_default_values()); });
  if (appended.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return;
  ADD_FAILURE() << "the append waited for a reader of " << file;
  const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
  appended.wait();
  ::close(reader);
}

// The log is the user's own regular file of one name, made private: a FIFO (read or not), a hard
// link to another file and a symbolic link are refused and left as they were; a log of mode 0644
// is made 0600 and written.
TEST(AssessmentLog, OnlyAPrivateRegularFileOfOneNameIsWritten) {
  const std::string earlier = "{\"earlier\": true}\n";
  int reader = -1;
  const struct {
    const char* what;
    std::function<void(const std::filesystem::path& file, const std::filesystem::path& other)> arrange;
    const char* reason;  // empty when the line is written
  } cases[] = {
      {"a FIFO nobody reads", [](auto& file, auto&) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
       "is not a regular file"},
      {"a FIFO being read",
       [&](auto& file, auto&) {
         ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
         reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
         ASSERT_GE(reader, 0);
       },
       "is not a regular file"},
      {"a hard link",
       [&](auto& file, auto& other) {
         std::ofstream(other) << earlier;
         std::filesystem::create_hard_link(other, file);
       },
       "has another name (a hard link)"},
      {"a symbolic link",
       [&](auto& file, auto& other) {
         std::ofstream(other) << earlier;
         std::filesystem::create_symlink(other, file);
       },
       "is a symbolic link"},
      {"mode 0644",
       [&](auto& file, auto&) {
         std::ofstream(file) << earlier;
         ASSERT_EQ(::chmod(file.c_str(), 0644), 0);
       },
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Harness h;
    const auto file = h.directory / "assessments.jsonl";
    const auto other = h.directory / "other.jsonl";
    c.arrange(file, other);
    AssessmentLog log(file);
    append_promptly(log, h, file);
    if (reader >= 0) {
      char byte;
      EXPECT_EQ(::read(reader, &byte, 1), 0);  // nothing was written into the FIFO
      ::close(std::exchange(reader, -1));
    }
    if (*c.reason) {
      EXPECT_NE(log.failure().find(c.reason), std::string::npos) << log.failure();
      if (std::filesystem::exists(other)) {
        EXPECT_EQ(lines_of(other), std::vector<std::string>{"{\"earlier\": true}"});
      }
      continue;
    }
    EXPECT_EQ(log.failure(), "");
    EXPECT_EQ(lines_of(file).size(), 2u);
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 07777, 0600u);
  }
}

// The log's directory is the one first opened: swapped for a symbolic link during the run, it is
// refused, and nothing reaches the directory the link leads to.
TEST(AssessmentLog, ADirectorySwappedForASymbolicLinkIsRefusedNotFollowed) {
  Harness h;
  const auto state = h.directory / "state";
  const auto moved = h.directory / "moved";
  const auto elsewhere = h.directory / "elsewhere";
  std::filesystem::create_directory(state);
  std::filesystem::create_directory(elsewhere);
  AssessmentLog log(held_from_first_use([&] { return state; }));
  log.append(ahf_transfer_break(), h.clock, elevated_default_values());
  std::filesystem::rename(state, moved);
  std::filesystem::create_directory_symlink(elsewhere, state);
  log.append(ahf_transfer_break(), h.clock, elevated_default_values());
  EXPECT_NE(log.failure().find("1 assessment was not written"), std::string::npos) << log.failure();
  EXPECT_NE(log.failure().find("has been made a symbolic link"), std::string::npos) << log.failure();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_EQ(lines_of(moved / "assessments.jsonl").size(), 1u);
}

}  // namespace
}  // namespace zq
