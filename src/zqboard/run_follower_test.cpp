#include "zqboard/run_follower.h"

#include <gtest/gtest.h>

#include <fstream>

#include "testing/assessment_lines.h"
#include "testing/temporary_directory.h"

namespace zq::zqboard {
namespace {

std::string line_of(const std::string& run, int n) {
  nlohmann::ordered_json line = nlohmann::ordered_json::parse(testing::mixed_actions_line(run));
  line["time"] = "19:58:" + std::to_string(10 + n);
  return line.dump() + "\n";
}

struct Log {
  testing::TemporaryDirectory directory{"zqboard-log"};
  std::filesystem::path file = directory / "assessments.jsonl";
  void append(const std::string& text) const {
    std::ofstream(file, std::ios::app | std::ios::binary) << text;
  }
  void replace(const std::string& text) const {
    std::ofstream(directory / "new", std::ios::binary) << text;
    std::filesystem::rename(directory / "new", file);
  }
};

std::vector<std::string> times(const RunLines& run) {
  std::vector<std::string> shown;
  for (const RunAssessment& a : run.assessments)
    shown.push_back(std::to_string(a.index) + "@" + a.value["time"].get<std::string>());
  return shown;
}

const std::string run_a(32, 'a'), run_b(32, 'b');

// From the end: the last run's lines only, past damaged and blank ones; a line still being
// written (no new line yet) is left until it is whole.
TEST(RunFollower, ReadsTheLastRunFromTheEnd) {
  const Log log;
  log.append(line_of(run_a, 1) + line_of(run_b, 1) + "{not json\n\n" + line_of(run_b, 2) + "[1,2]\n" +
             R"({"time":"no run id"})" + "\n" + line_of(run_b, 3) + line_of(run_b, 4).substr(0, 40));
  RunFollower follower(log.file);
  EXPECT_TRUE(follower.update());
  EXPECT_EQ(follower.run().run_id, run_b);
  EXPECT_EQ(times(follower.run()), (std::vector<std::string>{"1@19:58:11", "2@19:58:12", "3@19:58:13"}));
  EXPECT_FALSE(follower.update());
  log.append(line_of(run_b, 4).substr(40));  // the line completed
  EXPECT_TRUE(follower.update());
  EXPECT_EQ(times(follower.run()).back(), "4@19:58:14");
  log.append(line_of(run_a, 5));  // a new run begins: the board follows it
  EXPECT_TRUE(follower.update());
  EXPECT_EQ(follower.run().run_id, run_a);
  EXPECT_EQ(times(follower.run()), std::vector<std::string>{"1@19:58:15"});
}

// A log shortened, replaced by another file or taken away is read again from what it now holds.
TEST(RunFollower, ReadsAReplacedOrShortenedLogAgain) {
  const Log log;
  log.append(line_of(run_a, 1) + line_of(run_a, 2));
  RunFollower follower(log.file);
  follower.update();
  ASSERT_EQ(follower.run().assessments.size(), 2u);
  std::filesystem::resize_file(log.file, 0);
  log.append(line_of(run_b, 3));
  EXPECT_TRUE(follower.update());
  EXPECT_EQ(follower.run().run_id, run_b);
  EXPECT_EQ(times(follower.run()), std::vector<std::string>{"1@19:58:13"});
  // Longer than before, but another file: not taken as lines appended to the old one.
  log.replace(line_of(run_a, 4) + line_of(run_a, 5) + line_of(run_a, 6));
  EXPECT_TRUE(follower.update());
  EXPECT_EQ(times(follower.run()), (std::vector<std::string>{"1@19:58:14", "2@19:58:15", "3@19:58:16"}));
  std::filesystem::remove(log.file);
  EXPECT_TRUE(follower.update());
  EXPECT_TRUE(follower.run().assessments.empty());
  std::filesystem::create_directory(log.file);  // neither a log nor anything waited on
  EXPECT_FALSE(follower.update());
}

// What is kept is bounded by `most` and by the longest line, whatever the log holds.
TEST(RunFollower, KeepsTheRunsLastLinesOnly) {
  const Log log;
  for (int n = 0; n < 40; ++n) log.append(line_of(run_a, n));
  log.append("{\"run_id\":\"" + run_a + "\",\"x\":\"" + std::string(RunFollower::longest_line, 'x') +
             "\"}\n");
  RunFollower follower(log.file, 3);
  follower.update();
  EXPECT_EQ(times(follower.run()), (std::vector<std::string>{"1@19:58:47", "2@19:58:48", "3@19:58:49"}));
  log.append(line_of(run_a, 50) + line_of(run_a, 51));
  follower.update();
  EXPECT_EQ(times(follower.run()), (std::vector<std::string>{"3@19:58:49", "4@19:58:60", "5@19:58:61"}));
}

}  // namespace
}  // namespace zq::zqboard
