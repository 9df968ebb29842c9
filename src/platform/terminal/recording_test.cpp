#include "platform/terminal/recording.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "testing/file_contents.h"
#include "testing/temporary_directory.h"

namespace zq {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

std::vector<std::string> lines_of(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

void write_file(const fs::path& file, std::string_view content) {
  std::ofstream(file, std::ios::binary) << content;
}

class Recording : public ::testing::Test {
 protected:
  testing::TemporaryDirectory directory;
  fs::path file = directory / "run.cast";
};

// The header a player needs, then one event a send, its bytes exactly, its time after the last.
TEST_F(Recording, AHeaderThenEachSendWithItsTime) {
  write_file(file, "an older recording\n");
  {
    TerminalRecording recording(file, false);
    recording.start(100, 30, "xterm-256color");
    recording.output("\x1b[H\x1b[2J\"ZEPHRAX\" \\ \xe2\x94\x8c\r\n");
    recording.output("");       // nothing sent, nothing recorded
    recording.resize(100, 30);  // the same size
    recording.resize(120, 40);
    recording.output("\a");
    EXPECT_EQ(recording.failure(), "");
  }
  const std::vector<std::string> lines = lines_of(file);
  ASSERT_EQ(lines.size(), 4u);
  const json header = json::parse(lines[0]);
  EXPECT_EQ(header["version"], 2);
  EXPECT_EQ(header["width"], 100);
  EXPECT_EQ(header["height"], 30);
  EXPECT_NEAR(header["timestamp"].get<double>(), static_cast<double>(std::time(nullptr)), 5);
  EXPECT_EQ(header["env"]["TERM"], "xterm-256color");
  const json first = json::parse(lines[1]), resize = json::parse(lines[2]), bell = json::parse(lines[3]);
  EXPECT_EQ(first[1], "o");
  EXPECT_EQ(first[2], "\x1b[H\x1b[2J\"ZEPHRAX\" \\ \xe2\x94\x8c\r\n");
  EXPECT_EQ(resize[1], "r");
  EXPECT_EQ(resize[2], "120x40");
  EXPECT_EQ(bell[2], "\a");
  EXPECT_GE(first[0].get<double>(), 0.0);
  EXPECT_LE(first[0].get<double>(), resize[0].get<double>());
  EXPECT_LE(resize[0].get<double>(), bell[0].get<double>());
  struct stat info;
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0600u);
}

// A resumed run goes on with the recording its killed run left: no second header, its times after
// the last one there, its size said where it differs, a half-written line cut off first.
TEST_F(Recording, AResumedRunGoesOnAfterTheLastWholeLine) {
  write_file(file,
             "{\"version\": 2, \"width\": 80, \"height\": 25}\n"
             "[1.500000, \"o\", \"A\"]\n"
             "[7.250000, \"o\", \"B\"]\n"
             "[7.3, \"o\", \"hal");
  {
    TerminalRecording recording(file, true);
    recording.start(90, 25, "xterm");
    recording.output("C");
  }
  const std::vector<std::string> lines = lines_of(file);
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[2], "[7.250000, \"o\", \"B\"]");
  const json resize = json::parse(lines[3]), output = json::parse(lines[4]);
  EXPECT_EQ(resize[2], "90x25");
  EXPECT_EQ(output[2], "C");
  EXPECT_GE(resize[0].get<double>(), 7.25);
  EXPECT_GE(output[0].get<double>(), resize[0].get<double>());
  EXPECT_LT(output[0].get<double>(), 10.0);

  // Nothing there yet: a recording begins.
  const fs::path fresh = directory / "fresh.cast";
  TerminalRecording(fresh, true).start(80, 25, "xterm");
  ASSERT_EQ(lines_of(fresh).size(), 1u);
  EXPECT_EQ(json::parse(lines_of(fresh)[0])["version"], 2);
}

TEST_F(Recording, AFileThatIsNoRecordingIsNotGoneOnWith) {
  for (std::string_view content : {"some notes\n", "{\"version\": 1, \"width\": 80, \"height\": 25}\n",
                                   "{\"version\": 2, \"width\": \"80\", \"height\": 25}\n"}) {
    write_file(file, content);
    EXPECT_THROW(TerminalRecording(file, true), std::runtime_error) << content;
    EXPECT_EQ(testing::file_contents(file), content);
  }
}

// A disk that takes only part of a line: the part is taken back out and the recording ends there,
// so what it holds still plays; the run is told once.
TEST_F(Recording, ALineTheDiskCutsShortEndsTheRecordingWhole) {
  TerminalRecording recording(file, false);
  recording.start(80, 25, "xterm");
  recording.output("first");
  const auto size = fs::file_size(file);
  auto previous_handler = std::signal(SIGXFSZ, SIG_IGN);
  rlimit before{};
  getrlimit(RLIMIT_FSIZE, &before);
  rlimit small = before;
  small.rlim_cur = size + 10;
  setrlimit(RLIMIT_FSIZE, &small);
  recording.output(std::string(100, 'x'));
  setrlimit(RLIMIT_FSIZE, &before);
  std::signal(SIGXFSZ, previous_handler);
  recording.output("after");
  EXPECT_NE(recording.failure().find("stopped short"), std::string::npos) << recording.failure();
  EXPECT_EQ(fs::file_size(file), size);
  const std::vector<std::string> lines = lines_of(file);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(json::parse(lines[1])[2], "first");
}

}  // namespace
}  // namespace zq
