// The terminal backend on terminals other than the usual one, through the
// start-up program: another locale, fewer colours, a termination signal, idling.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// The start-up program with some of its environment changed.
PtySession zqstart_with(const std::string& settings, TerminalSize size = {}) {
  return PtySession("/bin/sh", {"-c", settings + " exec '" + zqstart + "'"}, size);
}

TEST(TerminalE2e, PlainLocaleDrawsBoxesWithTheLineSet) {
  PtySession session = zqstart_with("LANG=C LC_ALL=C");
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  // The emulator shows the terminal's line-drawing characters as their Unicode forms.
  for (int row = 1; row <= 7; ++row) EXPECT_EQ(session.text_at(row, 1, 40), welcome_box[row - 1]) << row;
  session.send("é");  // no character in this locale: ignored, and no hold on the next keys
  ASSERT_TRUE(answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", " "));
  EXPECT_TRUE(session.wait_for_text("Are these correct? (Y/N)")) << session.screen_dump();
}

// Each of these is one key that the monitor question does not take: refused once, never read as a digit.
TEST(TerminalE2e, EveryKeyIsOneKeyAndAQuestionRefusesTheOnesItDoesNotTake) {
  PtySession session = zqstart_with("ZEPHRAX_TIME_SCALE=0.05");
  ASSERT_TRUE(answer(session, "***  PRESS SPACE BAR TO CONTINUE  ***", "\x1b[5~"));  // Page Up is any key
  ASSERT_TRUE(answer(session, "Are these correct? (Y/N)", "y"));
  ASSERT_TRUE(answer(session, "***  PRESS SPACE BAR TO CONTINUE.  ***", "\x1b"));  // and so is Esc
  ASSERT_TRUE(session.wait_for_text("CHOICE ?")) << session.screen_dump();
  const struct {
    const char* what;
    const char* bytes;
  } keys[] = {
      {"Tab", "\t"},
      {"Esc", "\x1b"},
      {"Ctrl-A", "\x01"},
      {"Page Up", "\x1b[5~"},
      {"Page Down", "\x1b[6~"},
      {"Insert", "\x1b[2~"},
      {"Delete", "\x1b[3~"},
      {"F12", "\x1b[24~"},
      {"clear screen", "\x1b[2J"},
      {"left arrow", "\x1b[D"},
      {"title string", "\x1b]0;2\x07"},
      {"unknown sequence", "\x1b[2;1x"},
  };
  for (const auto& key : keys) {
    session.send(key.bytes);
    EXPECT_TRUE(session.wait_for_text("INCORRECT INPUT, TRY AGAIN")) << key.what << "\n"
                                                                     << session.screen_dump();
    EXPECT_TRUE(session.wait_until([&] { return !session.screen_contains("INCORRECT INPUT"); })) << key.what;
    EXPECT_FALSE(session.screen_contains("CHOICE -")) << key.what << "\n" << session.screen_dump();
  }
  session.send("2");
  EXPECT_TRUE(session.wait_for_text("CHOICE - Color")) << session.screen_dump();
}

// The screen as text, the clock's time masked: two runs started a moment apart show the same.
std::string screen_without_time(const PtySession& session) {
  return std::regex_replace(session.screen_dump(), std::regex("[0-9]{2}:[0-9]{2}:[0-9]{2}"), "hh:mm:ss");
}

// Terminal types whose strings carry padding or that draw lines and colours their own way show
// the first screens as the usual terminal type does, read by the same emulator.
TEST(TerminalE2e, OtherTerminalTypesShowTheSameFirstScreens) {
  const std::pair<std::string_view, std::string_view> steps[] = {
      {"***  PRESS SPACE BAR TO CONTINUE  ***", " "},
      {"Are these correct? (Y/N)", "y"},
      {"***  PRESS SPACE BAR TO CONTINUE.  ***", " "},
      {"CHOICE ?", "1"},
      {"CHOICE (Y/N) ?", "n"},
      {"*** PRESS SPACE BAR TO CONTINUE. ***", " "},
      {"Press any key to continue.", " "},
  };
  for (const char* term : {"vt100", "vt220", "linux"}) {
    PtySession usual = zqstart_with("LANG=C LC_ALL=C");
    PtySession other = zqstart_with(std::string("TERM=") + term + " LANG=C LC_ALL=C");
    for (auto [prompt, key] : steps) {
      ASSERT_TRUE(usual.wait_for_text(prompt)) << usual.screen_dump();
      ASSERT_TRUE(other.wait_for_text(prompt)) << term << "\n" << other.screen_dump();
      const std::string shown = screen_without_time(other);
      EXPECT_EQ(shown, screen_without_time(usual)) << term << " at " << prompt;
      if (shown != screen_without_time(usual)) break;  // the later screens would differ as well
      usual.send(key);
      other.send(key);
    }
  }
}

// Where the terminal has no alternate screen, the run's last screen (the cleared one, with its
// function-key labels) would stay under the lines that say where the run went: the whole screen
// holds those three lines alone, one under another.
TEST(TerminalE2e, OnTerminalsWithoutAnAlternateScreenOnlyTheEndOfRunLinesStand) {
  for (const char* term : {"linux", "vt100", "vt220", "xterm-256color"}) {
    PtySession session = zqstart_with(std::string("TERM=") + term + " LANG=C LC_ALL=C");
    std::vector<Step> steps = first_assessment_steps();
    steps.push_back({"' to recalculate, `", "s"});
    ASSERT_TRUE(walk(session, steps)) << term;
    ASSERT_EQ(session.wait_for_exit(), 0) << term << "\n" << session.screen_dump();
    const std::string expected =
        "Printed output: nothing\nAssessment log: " +
        (session.state_directory() / "assessments.jsonl").string() +
        " (1 new line)\nSaved run: " + (session.state_directory() / "run.state").string() + "\n";
    // Every row, blank ones too: where the three lines stand is the terminal's own matter.
    std::string shown;
    for (int row = 1; row <= session.size().rows; ++row) {
      std::string text = session.row_text(row);
      text.erase(text.find_last_not_of(' ') + 1);
      shown += text + "\n";
    }
    shown.erase(0, shown.find_first_not_of('\n'));
    shown.erase(shown.find_last_not_of('\n') + 2);
    EXPECT_EQ(shown, expected) << term;
  }
}

TEST(TerminalE2e, EightColourTerminalShowsTheSameColours) {
  PtySession session = zqstart_with("TERM=xterm");
  ASSERT_TRUE(go_to_title(session));
  EXPECT_EQ(session.colours_at(5, 24).foreground, ansi[pc_red]);
  EXPECT_EQ(session.colours_at(5, 38).foreground, ansi[pc_white]);
  EXPECT_EQ(session.colours_at(1, 3).foreground, ansi[pc_brown]);
  EXPECT_EQ(session.colours_at(1, 3).background, ansi[pc_blue]);
}

TEST(TerminalE2e, TerminationSignalEndsTheRunAndRestoresTheTerminal) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  kill(session.pid(), SIGTERM);
  EXPECT_EQ(session.wait_for_exit(), 128 + SIGTERM);
  EXPECT_FALSE(session.in_alternate_screen());
  EXPECT_TRUE(session.cursor_visible());
}

long processor_ticks(pid_t pid) {
  std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
  std::string field;
  for (int i = 0; i < 13; ++i) stat >> field;  // the name holds no spaces here
  long user = 0, system = 0;
  stat >> user >> system;
  return user + system;
}

TEST(TerminalE2e, WaitingForAKeyTakesNoProcessorTime) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("***  PRESS SPACE BAR TO CONTINUE  ***")) << session.screen_dump();
  long before = processor_ticks(session.pid());
  std::this_thread::sleep_for(std::chrono::seconds(1));
  EXPECT_LE(processor_ticks(session.pid()) - before, sysconf(_SC_CLK_TCK) / 20);  // at most 5%
}

// The times the threads of the process have gone to sleep, each sleep ended by a wake-up.
long voluntary_switches(pid_t pid) {
  long switches = 0;
  for (const auto& task : std::filesystem::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
    std::ifstream status(task.path() / "status");
    for (std::string line; std::getline(status, line);)
      if (line.starts_with("voluntary_ctxt_switches:")) switches += std::stol(line.substr(24));
  }
  return switches;
}

// Once the help menu's tune has played, the sound's player sleeps with the rest of the run: no
// thread wakes while the operator reads.
TEST(TerminalE2e, AfterATuneNoThreadWakesAtAPrompt) {
  PtySession session(zqstart);
  std::vector<Step> to_help = start_up_steps();
  to_help.push_back({"Press any key to continue.", " ", true});
  to_help.push_back({"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", " ", true});
  to_help.push_back({"** DEFAULT VALUES **", "\x1bOP"});  // F1: help, with its tune
  ASSERT_TRUE(walk(session, to_help));
  ASSERT_TRUE(session.wait_for_text("H E L P   M E N U")) << session.screen_dump();
  session.settle();
  const std::filesystem::directory_iterator tasks("/proc/" + std::to_string(session.pid()) + "/task");
  ASSERT_EQ(std::distance(begin(tasks), end(tasks)), 2) << "the program's thread and the player's";
  const long before = voluntary_switches(session.pid());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  EXPECT_EQ(voluntary_switches(session.pid()) - before, 0);
}

// A resize signal that leaves the size as it was sends nothing; a real resize repaints once.
TEST(TerminalE2e, AResizeToTheSameSizeSendsNothing) {
  PtySession session(zqstart);
  ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
  const std::size_t before = session.bytes_received();
  ::kill(session.pid(), SIGWINCH);
  session.settle();
  EXPECT_EQ(session.bytes_received(), before);
  session.resize({27, 82});
  ASSERT_TRUE(session.wait_until([&] { return session.text_at(2, 2, 3) == "┌──"; })) << session.screen_dump();
  EXPECT_EQ(session.text_at(3, 2, 40), welcome_box[1]);
}

// However small the terminal is made in between, the screen is whole again at 80 x 25.
TEST(TerminalE2e, TheScreenComesBackAfterATinyTerminal) {
  for (TerminalSize tiny : {TerminalSize{1, 1}, TerminalSize{1, 80}, TerminalSize{25, 1}}) {
    PtySession session(zqstart);
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();
    session.resize(tiny);
    session.settle();
    session.resize({25, 80});
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << tiny.rows << " x " << tiny.columns;
    session.settle();
    for (int row = 1; row <= 7; ++row)
      EXPECT_EQ(session.text_at(row, 1, 40), welcome_box[row - 1]) << tiny.rows << " x " << tiny.columns;
    EXPECT_TRUE(session.screen_contains("***  PRESS SPACE BAR TO CONTINUE  ***")) << session.screen_dump();
  }
}

// What the program draws while the terminal is too small for it is what comes back: here the end
// of the inputs box's animation, which runs on meanwhile.
TEST(TerminalE2e, TheScreenDrawnWhileTooSmallComesBack) {
  PtySession session(zqstart, {}, {}, {}, 0.5);
  std::vector<Step> to_the_animation = start_up_steps("2", "n");
  to_the_animation.resize(to_the_animation.size() - 2);  // up to the printer's question
  ASSERT_TRUE(walk(session, to_the_animation));
  ASSERT_TRUE(session.wait_for_text("CHOICE (Y/N) ?"));
  session.send("n");
  session.resize({24, 80});
  ASSERT_TRUE(session.wait_for_text("needs a terminal of at least 80 x 25")) << session.screen_dump();
  EXPECT_FALSE(session.screen_contains("*** PRESS SPACE BAR TO CONTINUE. ***"));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the animation's 1.1 seconds
  session.resize({25, 80});
  ASSERT_TRUE(session.wait_for_text("*** PRESS SPACE BAR TO CONTINUE. ***")) << session.screen_dump();
  EXPECT_FALSE(session.screen_contains("needs a terminal"));
}

}  // namespace
}  // namespace zq::e2e
