// A run that loses its terminal goes on from the program it was in, with the
// record the operator had already confirmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "start_dialogue.h"

namespace zq::e2e {
namespace {

class StateDirectory {
 public:
  StateDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "zq-state-XXXXXX").string();
    if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a state directory");
    path_ = pattern;
  }
  ~StateDirectory() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

const std::string meteo_intro = "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.";

TEST(ResumeE2e, ARunWhoseTerminalWasClosedResumesInItsLastProgram) {
  StateDirectory state;
  {
    PtySession first(zqstart, {}, {}, state.path());
    go_to_title(first);
    first.send(" ");
    ASSERT_TRUE(first.wait_for_text(meteo_intro)) << first.screen_dump();
    first.hang_up();
    EXPECT_EQ(first.wait_for_exit(), 1);
  }
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  ASSERT_TRUE(resumed.wait_for_text(meteo_intro)) << resumed.screen_dump();
  // The colour monitor answered before the hang-up still holds: brown on blue.
  EXPECT_EQ(resumed.colours_at(6, 13).background, ansi[pc_blue]);
  resumed.send(" ");
  ASSERT_TRUE(resumed.wait_for_text("** DEFAULT VALUES **")) << resumed.screen_dump();
}

TEST(ResumeE2e, AKilledRunResumesToo) {
  StateDirectory state;
  {
    PtySession first(zqstart, {}, {}, state.path());
    go_to_title(first);
    first.send(" ");
    ASSERT_TRUE(first.wait_for_text(meteo_intro)) << first.screen_dump();
  }  // the session kills the program
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  EXPECT_TRUE(resumed.wait_for_text(meteo_intro)) << resumed.screen_dump();
}

TEST(ResumeE2e, NothingToResumeIsSaidInOneLine) {
  StateDirectory state;
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  EXPECT_EQ(resumed.wait_for_exit(), 2);
  EXPECT_TRUE(resumed.screen_contains("cannot resume")) << resumed.screen_dump();
}

}  // namespace
}  // namespace zq::e2e
