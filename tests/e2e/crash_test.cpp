// The crash test: a scripted run killed (SIGKILL) at random moments, many of them
// inside a hand-over or the state write, each followed by --resume. Whatever the
// moment, the resumed run starts in a program of the run with the record the operator
// had confirmed: never a damaged state file.
#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

// The keys of a first assessment up to the design-basis menu, typed all at once: colour
// monitor, no printer, the defaults confirmed, the first accident chosen.
const std::string whole_script = " y 2n   y 1";

struct Screen {
  const char* text;
  bool after_start_up;  // the colour monitor answered: the background is blue
};
const Screen resumed_screens[] = {
    {"W E L C O M E", false},
    {"THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.", true},
    {"THIS SECTION ALLOWS YOU TO SELECT", true},
    {"1.  AHF Transfer Break", true},
    {"** DEFAULT VALUES **", true},
    {"METEOROLOGICAL INPUT DATA", true},
};

TEST(CrashE2e, AHundredKillsAtRandomMomentsEachResumeWithTheRecordIntact) {
  std::mt19937 random(20261223);
  std::uniform_int_distribution<int> moment_us(0, 60000);
  int resumed = 0;
  for (int kill_number = 0; kill_number < 100; ++kill_number) {
    SCOPED_TRACE(kill_number);
    const std::filesystem::path state =
        std::filesystem::temp_directory_path() / ("zq-crash-" + std::to_string(getpid()) + "-" + std::to_string(kill_number));
    std::filesystem::create_directories(state);
    std::filesystem::permissions(state, std::filesystem::perms::owner_all);
    {
      PtySession run(zqstart, {}, {}, state);
      ASSERT_TRUE(run.wait_for_text("W E L C O M E")) << run.screen_dump();  // saved before it started
      run.send(whole_script);
      std::this_thread::sleep_for(std::chrono::microseconds(moment_us(random)));
      kill(run.pid(), SIGKILL);
      EXPECT_EQ(run.wait_for_exit(), 128 + SIGKILL);
    }
    PtySession again(zqstart, {"--resume"}, {}, state);
    const Screen* shown = nullptr;
    EXPECT_TRUE(again.wait_until([&] {
      if (!again.screen_contains("cannot resume"))
        for (const Screen& screen : resumed_screens)
          if (again.screen_contains(screen.text)) shown = &screen;
      return shown != nullptr || again.screen_contains("cannot resume");
    })) << again.screen_dump();
    EXPECT_FALSE(again.screen_contains("cannot resume")) << again.screen_dump();
    if (shown) {
      ++resumed;
      if (shown->after_start_up) {
        EXPECT_EQ(again.colours_at(1, 1).background, ansi[pc_blue]) << again.screen_dump();
      }
    }
    std::filesystem::remove_all(state);
  }
  EXPECT_EQ(resumed, 100);
}

}  // namespace
}  // namespace zq::e2e
