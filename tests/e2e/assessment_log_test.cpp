// The assessment log of real runs: one line for each result screen, kept
// across hand-overs and a resumed run; a state directory that cannot be
// written leaves the run going and is reported once when it ends.
#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <vector>

#include "start_dialogue.h"
#include "state_directory.h"

namespace zq::e2e {
namespace {

using nlohmann::json;

const std::string elevated_default_title =
    "OFFSITE DOSE PROJECTION FOR ELEVATED RELEASE USING DEFAULT VALUES";
const std::string ground_default_title = "OFFSITE DOSE PROJECTION FOR GROUND RELEASE USING DEFAULT VALUES";
const std::string recalculation_menu = "CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION.";
const std::string recalculate_or_stop = "' to recalculate, `";

std::vector<json> log_lines(const std::filesystem::path& state_directory) {
  std::ifstream in(state_directory / "assessments.jsonl");
  std::vector<json> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// From start-up with the default meteorology to the AHF transfer break's result screen.
void first_assessment_to_the_result(PtySession& session, std::string_view printer = "n") {
  ASSERT_TRUE(go_to_method_menu(session, "2", printer));
  ASSERT_TRUE(answer(session, "1.  Design Basis Accidents", "1"));
  ASSERT_TRUE(answer(session, "1.  AHF Transfer Break", "1"));
  ASSERT_TRUE(answer(session, "RELEASE RATE:  93 lb/sec", " "));
  ASSERT_TRUE(session.wait_for_text(elevated_default_title)) << session.screen_dump();
}

// The result screen's key, no grid, no plume display.
void past_the_after_result_questions(PtySession& session) {
  session.send(" ");
  ASSERT_TRUE(answer(session, "Do you want to calculate off-centerline dose rates?", "n"));
  ASSERT_TRUE(answer(session, "Do you want to display plume location and travel?", "n"));
  ASSERT_TRUE(session.wait_for_text(recalculate_or_stop)) << session.screen_dump();
}

TEST(AssessmentLogE2e, EachResultAddsALineAcrossHandOversAndAResumedRun) {
  StateDirectory state;
  {
    PtySession first(zqstart, {}, {}, state.path());
    ASSERT_NO_FATAL_FAILURE(first_assessment_to_the_result(first));
    ASSERT_EQ(log_lines(state.path()).size(), 1u);
    ASSERT_NO_FATAL_FAILURE(past_the_after_result_questions(first));
    first.send("r");
    ASSERT_TRUE(first.wait_for_text(recalculation_menu)) << first.screen_dump();
    first.hang_up();
    EXPECT_EQ(first.wait_for_exit(), 1);
  }
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  ASSERT_TRUE(answer(resumed, recalculation_menu, "3"));  // the same meteorology, a design-basis accident
  ASSERT_TRUE(answer(resumed, "3.  AHF Tank Rupture", "3"));
  ASSERT_TRUE(answer(resumed, "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "));
  ASSERT_TRUE(resumed.wait_for_text(ground_default_title)) << resumed.screen_dump();
  ASSERT_NO_FATAL_FAILURE(past_the_after_result_questions(resumed));
  resumed.send("s");
  EXPECT_EQ(resumed.wait_for_exit(), 0) << resumed.screen_dump();
  EXPECT_FALSE(resumed.screen_contains("assessment log"));

  const std::vector<json> lines = log_lines(state.path());
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["title"], elevated_default_title);
  EXPECT_EQ(lines[0]["source"]["accident"], "AHF Transfer Break");
  EXPECT_EQ(lines[0]["meteorology"]["wind_speed_mph"], 4);
  EXPECT_EQ(lines[1]["title"], ground_default_title);
  EXPECT_EQ(lines[1]["source"]["accident"], "AHF Tank Rupture");
  EXPECT_EQ(lines[1]["meteorology"]["wind_speed_mph"], 2);
  // The resumed run keeps the run clock's date.
  EXPECT_EQ(lines[1]["date"], lines[0]["date"]);

  // Every line tells the machine's time, the run (the same one after the resume), the software
  // and the machine, and that it is no exercise.
  char host[256] = {};
  ::gethostname(host, sizeof host - 1);
  const std::regex iso_8601(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d[+-]\d\d:\d\d)");
  const std::regex run_id("[0-9a-f]{32}");
  for (const json& line : lines) {
    EXPECT_EQ(line["kind"], "projected result");
    EXPECT_TRUE(std::regex_match(line["machine_time"].get<std::string>(), iso_8601)) << line["machine_time"];
    EXPECT_TRUE(std::regex_match(line["run_id"].get<std::string>(), run_id)) << line["run_id"];
    EXPECT_EQ(line["run_id"], lines[0]["run_id"]);
    EXPECT_FALSE(line["software_version"].get<std::string>().empty());
    EXPECT_EQ(line["host"], host);
    EXPECT_EQ(line["exercise"], false);
  }
  EXPECT_LE(lines[0]["machine_time"], lines[1]["machine_time"]);

  // That run came to its end: there is nothing to resume.
  PtySession again(zqstart, {"--resume"}, {}, state.path());
  EXPECT_EQ(again.wait_for_exit(), 2);
  EXPECT_TRUE(again.screen_contains("zqstart: there is no run to resume: the last run ended"))
      << again.screen_dump();
}

// A run begun as an exercise: every log line, every printed page, the window title and the
// border say so, also once it is resumed without being told again.
TEST(AssessmentLogE2e, AnExerciseIsMarkedEverywhereAndStaysOneWhenResumed) {
  StateDirectory state;
  const TerminalSize larger{27, 84};  // a border to see
  std::string first_run_id;
  {
    PtySession first(zqstart, {"--exercise"}, larger, state.path());
    first_assessment_to_the_result(first, "y");
    EXPECT_EQ(first.window_title(), "ZEPHRAX - EXERCISE EXERCISE EXERCISE");
    const int magenta = ansi[5];
    EXPECT_EQ(first.colours_at(1, 1).background, magenta);
    EXPECT_EQ(first.colours_at(27, 84).background, magenta);
    EXPECT_EQ(first.colours_at(2, 3).background, ansi[pc_blue]);  // the screen itself is unchanged
    past_the_after_result_questions(first);
    const std::string printed = first.printed();
    EXPECT_TRUE(printed.starts_with("                           EXERCISE EXERCISE EXERCISE\r\n")) << printed;
    // Each page the reports ended: the mark as its last line, then the form feed.
    std::size_t feeds = 0;
    for (std::size_t at = printed.find('\f'); at != std::string::npos; at = printed.find('\f', at + 1)) {
      ++feeds;
      EXPECT_EQ(printed.substr(at - 26, 26), "EXERCISE EXERCISE EXERCISE");
    }
    EXPECT_GE(feeds, 2u);  // the meteorological page and the Emergency Director's report
    first.send("r");
    ASSERT_TRUE(first.wait_for_text(recalculation_menu)) << first.screen_dump();
    first.hang_up();
    EXPECT_EQ(first.wait_for_exit(), 1);
  }
  PtySession resumed(zqstart, {"--resume"}, larger, state.path());
  ASSERT_TRUE(answer(resumed, recalculation_menu, "3"));
  EXPECT_EQ(resumed.window_title(), "ZEPHRAX - EXERCISE EXERCISE EXERCISE");
  EXPECT_EQ(resumed.colours_at(1, 1).background, ansi[5]);
  ASSERT_TRUE(answer(resumed, "3.  AHF Tank Rupture", "3"));
  ASSERT_TRUE(answer(resumed, "AHF CHEMICAL TANK RUPTURE (GROUND RELEASE)", " "));
  ASSERT_TRUE(resumed.wait_for_text(ground_default_title)) << resumed.screen_dump();
  past_the_after_result_questions(resumed);
  resumed.send("s");
  EXPECT_EQ(resumed.wait_for_exit(), 0) << resumed.screen_dump();
  // What the resumed run printed, its last page closed by the mark when the run ended.
  const std::string printed = resumed.printed();
  EXPECT_TRUE(printed.starts_with("                           EXERCISE EXERCISE EXERCISE\r\n")) << printed;
  EXPECT_TRUE(printed.ends_with("EXERCISE EXERCISE EXERCISE\f")) << printed;

  const std::vector<json> lines = log_lines(state.path());
  ASSERT_EQ(lines.size(), 2u);
  for (const json& line : lines) {
    EXPECT_EQ(line["exercise"], true);
    EXPECT_EQ(line["run_id"], lines[0]["run_id"]);
  }
}

TEST(AssessmentLogE2e, AStateDirectoryThatCannotBeWrittenLeavesTheRunGoing) {
  StateDirectory state;
  const std::filesystem::path blocked = state.path() / "blocked";
  PtySession session(zqstart, {}, {}, blocked);
  // The start-up saves the run just after its first screen; once that save is made, nothing
  // touches the directory before the next hand-over, so it can be taken away without a race.
  ASSERT_TRUE(session.wait_until([&] { return std::filesystem::exists(blocked / "run.state"); }))
      << session.screen_dump();
  // A file where the state directory should be: no saved run, no log line, whoever runs the test.
  std::filesystem::remove_all(blocked);
  std::ofstream(blocked) << "not a directory\n";
  ASSERT_NO_FATAL_FAILURE(first_assessment_to_the_result(session));
  EXPECT_FALSE(session.screen_contains("assessment")) << session.screen_dump();
  ASSERT_NO_FATAL_FAILURE(past_the_after_result_questions(session));
  session.send("s");
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();
  int reports = 0;
  for (int row = 1; row <= 25; ++row)
    if (session.row_text(row).find("1 assessment was not written to the assessment log") != std::string::npos)
      ++reports;
  EXPECT_EQ(reports, 1) << session.screen_dump();
}

// The state directory swapped for a symbolic link after the first save: the run goes on, nothing
// is written where the link leads, and the end says that the run could not be saved and the line
// was not logged. The directory moved away keeps the first save.
TEST(AssessmentLogE2e, AStateDirectorySwappedForASymbolicLinkIsRefusedNotFollowed) {
  StateDirectory state;
  const std::filesystem::path held = state.path() / "held";
  const std::filesystem::path moved = state.path() / "moved";
  const std::filesystem::path elsewhere = state.path() / "elsewhere";
  std::filesystem::create_directory(elsewhere);
  PtySession session(zqstart, {}, {}, held);
  ASSERT_TRUE(session.wait_until([&] { return std::filesystem::exists(held / "run.state"); }))
      << session.screen_dump();
  std::filesystem::rename(held, moved);
  std::filesystem::create_directory_symlink(elsewhere, held);
  first_assessment_to_the_result(session);
  past_the_after_result_questions(session);
  session.send("s");
  EXPECT_EQ(session.wait_for_exit(), 0) << session.screen_dump();
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
  EXPECT_TRUE(std::filesystem::exists(moved / "run.state"));
  EXPECT_FALSE(std::filesystem::exists(moved / "assessments.jsonl"));
  EXPECT_TRUE(session.screen_contains("the run could not be saved")) << session.screen_dump();
  EXPECT_TRUE(session.screen_contains("has been made a symbolic link")) << session.screen_dump();
  EXPECT_TRUE(session.screen_contains("1 assessment was not written to the assessment log"))
      << session.screen_dump();
}

}  // namespace
}  // namespace zq::e2e
