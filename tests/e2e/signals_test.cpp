// How a run ends when the machine or the operator ends it: every signal the run
// handles ends it at once with its own status, a fatal one still gives the terminal
// back, and a terminal the run cannot use is refused in one line.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "printer_pipe.h"
#include "start_dialogue.h"

namespace zq::e2e {
namespace {

PtySession zqstart_under(const std::string& shell_command) {
  return PtySession("/bin/sh", {"-c", shell_command});
}

void expect_terminal_given_back(const PtySession& session) {
  EXPECT_FALSE(session.in_alternate_screen()) << session.screen_dump();
  EXPECT_TRUE(session.cursor_visible());
}

TEST(SignalsE2e, EachHandledSignalEndsTheRunWithItsStatus) {
  const struct {
    int signal_number;
    int status;
  } cases[] = {{SIGINT, 130}, {SIGTERM, 128 + SIGTERM}, {SIGHUP, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    PtySession session(zqstart);
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
    kill(session.pid(), c.signal_number);
    EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(1000)), c.status);
    expect_terminal_given_back(session);
  }
}

// The sound's player: the one thread of the run besides the program's own.
std::optional<pid_t> player_thread(pid_t pid) {
  std::vector<pid_t> others;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task"))
    if (const pid_t tid = std::stoi(task.path().filename().string()); tid != pid) others.push_back(tid);
  if (others.size() != 1) return std::nullopt;
  return others.front();
}

// The kernel may give a signal sent to the run to any of its threads; sent to the player's thread
// alone, it must still end the run at once, while the program waits for a key. The player starts
// with the first tune, the help menu's; until then the run has one thread.
TEST(SignalsE2e, ASignalSentToTheSoundPlayersThreadEndsTheRunAsWell) {
  std::vector<Step> to_help = start_up_steps();
  to_help.push_back({"Press any key to continue.", " ", true});
  to_help.push_back({"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " ", true});
  to_help.push_back({"** DEFAULT VALUES **", "\x1bOP"});  // F1: help
  const struct {
    int signal_number;
    int status;
  } cases[] = {{SIGTERM, 128 + SIGTERM}, {SIGHUP, 1}, {SIGINT, 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.signal_number);
    PtySession session(zqstart);
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
    EXPECT_FALSE(player_thread(session.pid()));
    ASSERT_TRUE(walk(session, to_help));
    ASSERT_TRUE(session.wait_for_text("H E L P   M E N U")) << session.screen_dump();
    const std::optional<pid_t> player = player_thread(session.pid());
    ASSERT_TRUE(player);
    ASSERT_EQ(syscall(SYS_tgkill, session.pid(), *player, c.signal_number), 0);
    EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(1000)), c.status);
    expect_terminal_given_back(session);
  }
}

// Whatever the run waits for: a key, a typed line, a counted pause, an animation.
TEST(SignalsE2e, ASignalEndsEveryKindOfWait) {
  const struct {
    const char* wait;
    std::vector<std::pair<const char*, const char*>> answers;  // prompt, keys
    const char* waiting_at;
  } cases[] = {
      {"key", {}, "***  PRESS SPACE BAR TO CONTINUE  ***"},
      {"line", {{"***  PRESS SPACE BAR TO CONTINUE  ***", " "}, {"Are these correct? (Y/N)", "n"}}, "Date:"},
      {"pause",
       {{"***  PRESS SPACE BAR TO CONTINUE  ***", " "},
        {"Are these correct? (Y/N)", "y"},
        {"***  PRESS SPACE BAR TO CONTINUE.  ***", " "},
        {"CHOICE ?", "2"},
        {"CHOICE (Y/N) ?", "y"}},
       "Make sure the printer is on!"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.wait);
    PtySession session(zqstart_under("ZEPHRAX_TIME_SCALE=1 exec '" + zqstart + "'"));
    for (const auto& [prompt, keys] : c.answers) ASSERT_TRUE(answer(session, prompt, keys));
    ASSERT_TRUE(session.wait_for_text(c.waiting_at)) << session.screen_dump();
    kill(session.pid(), SIGTERM);
    EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(1000)), 128 + SIGTERM);
    expect_terminal_given_back(session);
  }
}

// Keys keep coming (each refused) while the signal arrives: it still ends the run at once.
TEST(SignalsE2e, ASignalEndsTheRunWhileKeysFloodIn) {
  PtySession session(zqstart);
  ASSERT_TRUE(go_to_title(session));  // past the monitor question: every key of the flood is read by a wait
  session.send(std::string(20000, 'x'));
  kill(session.pid(), SIGTERM);
  EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(1000)), 128 + SIGTERM);
  expect_terminal_given_back(session);
}

// The crash's own status (and core dump) stays true; the operator gets a usable terminal.
TEST(SignalsE2e, AFatalSignalGivesTheTerminalBackThenTakesItsDefaultCourse) {
  for (int signal_number : {SIGSEGV, SIGABRT, SIGBUS, SIGFPE, SIGQUIT, SIGILL, SIGUSR1}) {
    SCOPED_TRACE(signal_number);
    PtySession session(zqstart_under("ulimit -c 0; exec '" + zqstart + "'"));
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
    ASSERT_TRUE(session.in_alternate_screen() || !session.cursor_visible());
    kill(session.pid(), signal_number);
    EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(2000)), 128 + signal_number);
    expect_terminal_given_back(session);
  }
}

// The meteorological report starts printing to the stalled printer; the run must still end at once.
TEST(SignalsE2e, AStalledPrinterHoldsNothingOff) {
  const struct {
    const char* what;
    int signal_number;  // 0: the keys are typed
    const char* keys;
    int status;
  } cases[] = {
      {"SIGTERM", SIGTERM, "", 128 + SIGTERM}, {"SIGINT", SIGINT, "", 130}, {"Ctrl-C", 0, "\x03", 130}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::filesystem::path directory =
        std::filesystem::temp_directory_path() / ("zq-stalled-" + std::to_string(getpid()));
    std::filesystem::create_directories(directory);
    {
      PrinterPipe printer(directory / "printer");
      printer.stall();  // its reader stopped taking bytes: the pipe is full before the report starts
      PtySession session(
          zqstart_under("ZEPHRAX_PRINTER='" + printer.path().string() + "' exec '" + zqstart + "'"));
      ASSERT_TRUE(go_to_title(session, "2", "y"));
      session.send(" ");
      ASSERT_TRUE(answer(session, "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " "));
      ASSERT_TRUE(answer(session, "** DEFAULT VALUES **", "y"));
      session.settle();  // printing
      const auto asked = std::chrono::steady_clock::now();
      if (c.signal_number) kill(session.pid(), c.signal_number);
      session.send(c.keys);
      EXPECT_EQ(session.wait_for_exit(std::chrono::milliseconds(2000)), c.status);
      EXPECT_LT(std::chrono::steady_clock::now() - asked, std::chrono::seconds(1));
      expect_terminal_given_back(session);
    }
    std::filesystem::remove_all(directory);
  }
}

TEST(SignalsE2e, ATerminalTheRunCannotUseIsRefusedInOneLine) {
  const struct {
    std::string settings;
    std::string line;
  } cases[] = {
      {"exec '" + zqstart + "' </dev/null", "zqstart: standard input is not a terminal"},
      {"exec '" + zqstart + "' </dev/zero", "zqstart: standard input is not a terminal"},
      {"exec '" + zqstart + "' >/dev/null", "zqstart: standard output is not a terminal"},
      {"TERM=dumb exec '" + zqstart + "'", "zqstart: the terminal type \"dumb\" cannot place the cursor"},
      {"stty rows 0 cols 0; exec '" + zqstart + "'", "zqstart: the terminal reports no size (0 x 0)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    PtySession session(zqstart_under(c.settings));
    EXPECT_EQ(session.wait_for_exit(), 1);
    EXPECT_EQ(session.row_text(1).substr(0, c.line.size()), c.line) << session.screen_dump();
    EXPECT_EQ(session.row_text(2).find_first_not_of(' '), std::string::npos) << session.screen_dump();
  }
}

}  // namespace
}  // namespace zq::e2e
