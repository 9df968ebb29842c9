// Runs a reviewer and a trainer meet: a run recorded and played back through a terminal
// emulator, and the same run typed in a terminal and given as a keys file.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <span>
#include <sstream>

#include "start_dialogue.h"
#include "state_directory.h"
#include "testing/file_contents.h"

namespace zq::e2e {
namespace {

namespace fs = std::filesystem;

// A first assessment from start-up, with the printer, to the stop.
std::vector<Step> first_assessment() {
  std::vector<Step> steps = first_assessment_steps("2", "y");
  steps.insert(steps.end(), {
                                {"' to recalculate, `", "s"},
                            });
  return steps;
}

// The step's key as a keys file names it.
std::string token_of(const Step& step) { return step.keys == " " ? "SPACE" : std::string(step.keys); }

// Waits for the step's text, keeps what the terminal shows then, and sends the step's key.
template <class Keep>
void take_step(PtySession& session, const Step& step, Keep keep) {
  ASSERT_TRUE(session.wait_for_text(step.prompt)) << "waiting for \"" << step.prompt << "\"\n"
                                                  << session.screen_dump();
  keep();
  session.send(step.keys);
}

// Everything the terminal shows: each cell's character and colours.
std::string snapshot(const TerminalScreen& terminal) {
  std::string shown = terminal.screen_dump();
  for (int row = 1; row <= terminal.size().rows; ++row)
    for (int column = 1; column <= terminal.size().columns; ++column) {
      const CellColours c = terminal.colours_at(row, column);
      shown += std::to_string(c.foreground.value_or(-2)) + "/" + std::to_string(c.background.value_or(-2)) +
               (c.bold ? "b" : "") + (c.blink ? "k" : "") + " ";
    }
  return shown;
}

// The recording played through a terminal emulator: what it shows after each send.
struct Replay {
  std::vector<std::string> shown;
  int headers = 0;
  bool times_in_order = true;
};
Replay replay(const fs::path& recording) {
  Replay result;
  std::ifstream in(recording);
  std::string line;
  std::getline(in, line);
  const nlohmann::json header = nlohmann::json::parse(line);
  result.headers = header["version"] == 2 ? 1 : 0;
  TerminalScreen terminal({header["height"].get<int>(), header["width"].get<int>()});
  double last = 0;
  while (std::getline(in, line)) {
    const nlohmann::json event = nlohmann::json::parse(line);
    if (event.is_object()) ++result.headers;
    if (!event.is_array()) continue;
    result.times_in_order = result.times_in_order && event[0].get<double>() >= last;
    last = event[0].get<double>();
    if (event[1] == "r") {
      const std::string size = event[2].get<std::string>();  // "COLSxROWS"
      terminal.resize({std::stoi(size.substr(size.find('x') + 1)), std::stoi(size)});
    }
    if (event[1] == "o") {
      terminal.feed(event[2].get<std::string>());
      result.shown.push_back(snapshot(terminal));
    }
  }
  return result;
}

// Whether `wanted` are shown in this order among `shown`.
bool shown_in_order(const std::vector<std::string>& wanted, const std::vector<std::string>& shown) {
  auto at = shown.begin();
  for (const std::string& screen : wanted) {
    at = std::find(at, shown.end(), screen);
    if (at == shown.end()) return false;
  }
  return true;
}

// A reviewer replays what the operator saw: every screen the run waited at is in the recording in
// its order, also when the run was killed and resumed, its recording going on in the same file;
// and asciinema itself reads the file back to the same screen.
TEST(RecordedRunE2e, TheRecordingReplaysTheScreensTheRunShowedAcrossAKillAndItsResume) {
  StateDirectory state;
  const fs::path recording = state.path() / "run.cast";
  std::vector<std::string> seen;
  {
    PtySession session(zqstart, {"--record", recording.string()}, {}, state.path());
    const std::vector<Step> steps = first_assessment();
    for (const Step& step : std::span(steps).first(13))
      take_step(session, step, [&] { seen.push_back(snapshot(session.terminal())); });
    ASSERT_TRUE(session.wait_for_text("OFFSITE DOSE PROJECTION")) << session.screen_dump();
    seen.push_back(snapshot(session.terminal()));
    kill(session.pid(), SIGKILL);
    ASSERT_EQ(session.wait_for_exit(), 128 + SIGKILL);
  }
  const Replay killed = replay(recording);
  EXPECT_TRUE(shown_in_order(seen, killed.shown));
  ASSERT_FALSE(killed.shown.empty());
  EXPECT_EQ(killed.shown.back(), seen.back());  // all that the killed run showed

  PtySession resumed(zqstart, {"--resume", "--record", recording.string()}, {}, state.path());
  ASSERT_TRUE(answer(resumed, "THIS SECTION ALLOWS YOU TO SELECT", " "));
  ASSERT_TRUE(resumed.wait_for_text("1.  Design Basis Accidents")) << resumed.screen_dump();
  const std::string menu = snapshot(resumed.terminal());
  resumed.send("\x03");
  ASSERT_EQ(resumed.wait_for_exit(), 130);

  const Replay whole = replay(recording);
  EXPECT_EQ(whole.headers, 1);
  EXPECT_TRUE(whole.times_in_order);
  EXPECT_TRUE(shown_in_order(seen, whole.shown));
  EXPECT_NE(std::find(whole.shown.begin() + static_cast<long>(killed.shown.size()), whole.shown.end(), menu),
            whole.shown.end());

  // The player's own reading of the file (it wants a terminal): it shows what the replay shows.
  PtySession player("/usr/bin/asciinema", {"cat", recording.string()});
  ASSERT_EQ(player.wait_for_exit(), 0) << player.screen_dump();
  EXPECT_EQ(snapshot(player.terminal()), whole.shown.back());
}

// What changes from one run to the next by itself: the clock.
std::string without_clock(std::string text) {
  text = std::regex_replace(text, std::regex("[0-9]{2}:[0-9]{2}(:[0-9]{2})?"), "hh:mm");
  return std::regex_replace(text, std::regex("[0-9]{2}-[0-9]{2}-[0-9]{4}"), "mm-dd-yyyy");
}

std::string trimmed_rows(const PtySession& session) {
  std::string text;
  for (int row = 1; row <= 25; ++row) {
    std::string line = session.row_text(row);
    line.erase(line.find_last_not_of(' ') + 1);
    text += line + '\n';
  }
  return text;
}

// The screens a keys run wrote, without their headings.
std::vector<std::string> transcript_screens(const fs::path& file) {
  std::vector<std::string> screens;
  std::istringstream in(testing::file_contents(file));
  for (std::string line; std::getline(in, line);) {
    if (line.starts_with("--- screen ")) {
      screens.emplace_back();
      continue;
    }
    if (!screens.empty()) screens.back() += line + '\n';
  }
  return screens;
}

struct Ran {
  int status;
  std::string out, err;
};
// zqstart with the arguments, in the directory, its printer and state there too; `limits` are
// the shell's commands that set them (ulimit).
Ran run_keys(const fs::path& directory, const std::string& arguments, const std::string& limits = "") {
  const std::string command =
      "cd '" + directory.string() + "' && " + limits + " ZEPHRAX_TIME_SCALE=0 ZEPHRAX_PRINTER=printer.out " +
      "ZEPHRAX_STATE_DIR=state " + zqstart + " " + arguments + " >out 2>err </dev/null";
  const int status = std::system(command.c_str());
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, testing::file_contents(directory / "out"),
          testing::file_contents(directory / "err")};
}

// A trainer's scenario: the keys of a file give the screens and the paper of the same keys typed
// in a terminal, and the log's line; when they run out first, the screen it stopped at.
TEST(ScenarioE2e, AKeysFileGivesTheScreensAndPaperOfTheSameKeysTyped) {
  PtySession session(zqstart);
  std::vector<std::string> typed;
  for (const Step& step : first_assessment())
    take_step(session, step, [&] { typed.push_back(without_clock(trimmed_rows(session))); });
  ASSERT_EQ(session.wait_for_exit(), 0);

  StateDirectory directory;
  std::string keys = "# the first assessment of a drill\n";
  for (const Step& step : first_assessment()) keys += token_of(step) + "\n";
  std::ofstream(directory.path() / "drill.keys") << keys;
  const Ran ran = run_keys(directory.path(), "--keys drill.keys --screens screens.txt");
  ASSERT_EQ(ran.status, 0) << ran.err;
  EXPECT_EQ(ran.out, "");
  EXPECT_EQ(ran.err, "");
  std::vector<std::string> screens = transcript_screens(directory.path() / "screens.txt");
  for (std::string& screen : screens) screen = without_clock(screen);
  EXPECT_EQ(screens, typed);
  EXPECT_EQ(without_clock(testing::file_contents(directory.path() / "printer.out")),
            without_clock(session.printed()));
  EXPECT_NE(session.printed().find("DOSE CALCULATION INFORMATION"), std::string::npos);
  // The log as any run writes it; the saved run an operator may resume is left alone.
  const std::string log = testing::file_contents(directory.path() / "state" / "assessments.jsonl");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1);
  EXPECT_FALSE(fs::exists(directory.path() / "state" / "run.state"));

  // Without its last key, the run waits at the stop question for ever: the keys run out.
  keys.erase(keys.rfind("s\n"));
  std::ofstream(directory.path() / "short.keys") << keys;
  const Ran short_of_keys = run_keys(directory.path(), "--keys short.keys");
  EXPECT_EQ(short_of_keys.status, 3);
  EXPECT_EQ(without_clock(short_of_keys.out), typed.back());
  EXPECT_NE(short_of_keys.err.find("ran out"), std::string::npos) << short_of_keys.err;

  std::ofstream(directory.path() / "bad.keys") << "SPACE y\n# next\nSPACE ENTRE\n";
  const Ran bad = run_keys(directory.path(), "--keys bad.keys");
  EXPECT_EQ(bad.status, 2);
  EXPECT_EQ(bad.err,
            "zqstart: bad.keys, line 3: 'ENTRE': no key has this name (text goes in double quotes)\n");
}

// A drill of thousands of assessments runs in the memory of one: under 64 MiB of address space,
// a tenth of what keeping each of its screens took, it comes to its last key, every result logged.
TEST(ScenarioE2e, ALongKeysFileRunsInBoundedMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the address sanitizer reserves far more address space than any limit here";
#endif
  constexpr int assessments = 3000;
  StateDirectory directory;
  std::ofstream keys(directory.path() / "long.keys");
  keys << "SPACE y SPACE 2 n SPACE SPACE SPACE y SPACE 1 1 SPACE SPACE n n\n";
  for (int i = 1; i < assessments; ++i) keys << "r 3 2 SPACE SPACE n n  # the next accident's result\n";
  keys.close();
  const Ran ran = run_keys(directory.path(), "--keys long.keys", "ulimit -v 65536;");
  EXPECT_EQ(ran.status, 3) << ran.err;
  EXPECT_NE(ran.out.find("Press `R' to recalculate, `S' to stop."), std::string::npos) << ran.out;
  const std::string log = testing::file_contents(directory.path() / "state" / "assessments.jsonl");
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), assessments);
}

}  // namespace
}  // namespace zq::e2e
