#include "log/log_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testing/assessment_lines.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;

struct Read {
  long number;
  std::uint64_t offset;
  std::string text;
  bool too_long;
  bool operator==(const Read&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Read& r) {
  return out << r.number << "@" << r.offset << (r.too_long ? " too long" : " '" + r.text.substr(0, 20) + "'");
}

template <class Lines>
std::vector<Read> all_of(Lines& lines) {
  std::vector<Read> read;
  while (const std::optional<LogLine> line = lines.next())
    read.push_back({line->number, line->offset, std::string(line->text), line->too_long});
  return read;
}

class LogReaderTest : public ::testing::Test {
 protected:
  fs::path write(const std::string& content, const std::string& name = "assessments.jsonl") {
    const fs::path file = directory_.path() / name;
    std::ofstream(file, std::ios::binary) << content;
    return file;
  }
  void append(const fs::path& file, const std::string& content) {
    std::ofstream(file, std::ios::binary | std::ios::app) << content;
  }
  testing::TemporaryDirectory directory_{"log-reader-test"};
};

// Both ways give the same lines, numbered from the start and back from the end: blank lines, a
// last line without its line feed, and a line too long to hold, at every place in the file.
TEST_F(LogReaderTest, LinesForwardAndBackAreTheSame) {
  const std::string too_long(longest_log_line + 1, 'x');
  const std::string longest(longest_log_line, 'y');
  const std::vector<std::string> files = {
      "",
      "\n",
      "a",
      "a\n",
      "a\n\nb",
      "a\r\n  \nb\n",
      too_long,
      too_long + "\n",
      "a\n" + too_long + "\nb\n",
      "a\n" + too_long,
      longest + "\n" + too_long + too_long + "\n" + longest,
      std::string(3 * longest_log_line, '\n'),
  };
  for (const std::string& content : files) {
    SCOPED_TRACE(content.size());
    const RegularFile file(write(content));
    ForwardLines forward(file);
    BackwardLines backward(file);
    std::vector<Read> ahead = all_of(forward), back = all_of(backward);
    ASSERT_EQ(ahead.size(), back.size());
    for (std::size_t n = 0; n < ahead.size(); ++n) {
      Read& from_end = back[back.size() - 1 - n];
      EXPECT_EQ(from_end.number, -static_cast<long>(ahead.size() - n));
      from_end.number = ahead[n].number;
      EXPECT_EQ(ahead[n].number, static_cast<long>(n + 1));
      EXPECT_EQ(from_end, ahead[n]);
      if (ahead[n].too_long)
        EXPECT_EQ(ahead[n].text, "");
      else
        EXPECT_EQ(ahead[n].text, content.substr(ahead[n].offset, ahead[n].text.size()));
    }
  }
}

TEST_F(LogReaderTest, OnlyARegularFileIsALog) {
  const std::pair<fs::path, std::string> refused[] = {
      {directory_.path(), "is a directory"},
      {"/dev/zero", "is not a regular file"},
      {directory_.path() / "none.jsonl", "does not exist"},
  };
  for (const auto& [path, reason] : refused) {
    try {
      RegularFile file(path);
      ADD_FAILURE() << path << " opened";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), path.string() + " " + reason);
    }
  }
}

// What a board reads: the last lines, the lines of a run, the lines added since it looked.
TEST_F(LogReaderTest, TheLastLinesAndTheLinesOfARun) {
  const std::string a = testing::mixed_actions_line("aaaa1111"), b = testing::mixed_actions_line("bbbb2222");
  const fs::path log = write(a + a + "{\"damaged\n" + b + "\n" + b + "{\"damaged\n");
  const RegularFile file(log);

  const std::vector<LogEntry> last = last_entries(file, 3);
  ASSERT_EQ(last.size(), 3u);
  EXPECT_EQ(last[0].line_number, -4);
  EXPECT_EQ(last[0].line->run_id, "bbbb2222");
  EXPECT_EQ(last[2].line_number, -1);
  EXPECT_EQ(last[2].damage, "the last line: not JSON (at byte 10)");
  EXPECT_EQ(last_entries(file, 100).size(), 6u);

  const std::vector<LogEntry> run_b = run_entries(file, "bbbb", 10);
  ASSERT_EQ(run_b.size(), 2u);  // not the damaged lines after and before it
  EXPECT_EQ(run_b[0].line_number, -4);
  EXPECT_EQ(run_b[1].line_number, -2);
  const std::vector<LogEntry> run_a = run_entries(file, "aaaa1111", 1);
  ASSERT_EQ(run_a.size(), 1u);
  EXPECT_EQ(run_a[0].line_number, -6);
  EXPECT_TRUE(run_entries(file, "cccc", 10).empty());
}

TEST_F(LogReaderTest, TheLinesAddedSince) {
  const std::string a = testing::mixed_actions_line("aaaa1111"), b = testing::mixed_actions_line("bbbb2222");
  const fs::path log = directory_.path() / "assessments.jsonl";
  LogFollower follower(log);
  EXPECT_TRUE(follower.new_entries().empty());  // no log yet
  write(a);
  EXPECT_TRUE(follower.new_entries().empty());  // what was there at the first look is not new
  append(log, b + b.substr(0, 100));            // a line being written
  std::vector<LogEntry> added = follower.new_entries();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].line->run_id, "bbbb2222");
  EXPECT_EQ(added[0].line_number, 0);  // not counted: followed from the end
  append(log, b.substr(100));
  added = follower.new_entries();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added[0].line.has_value()) << added[0].damage;

  // Replaced by a shorter log: read from its start, and counted.
  const fs::path replacement = write(a + "\n" + b, "new.jsonl");
  fs::rename(replacement, log);
  added = follower.new_entries();
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[0].line_number, 1);
  EXPECT_EQ(added[1].line_number, 3);
  append(log, "\n" + a);
  added = follower.new_entries();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_EQ(added[0].line_number, 5);
}

// A line being written when the log is first looked at is not new, but its rest is no line.
TEST_F(LogReaderTest, ALineBeingWrittenAtTheFirstLookComesWhole) {
  const std::string b = testing::mixed_actions_line("bbbb2222");
  const fs::path log = write(b + b.substr(0, 100));
  LogFollower follower(log);
  EXPECT_TRUE(follower.new_entries().empty());
  append(log, b.substr(100));
  const std::vector<LogEntry> added = follower.new_entries();
  ASSERT_EQ(added.size(), 1u);
  EXPECT_TRUE(added[0].line.has_value()) << added[0].damage;
}

}  // namespace
}  // namespace zq
