// A run that loses its terminal goes on from the program it was in, with the
// record the operator had already confirmed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "accidents/chemicals.h"
#include "start_dialogue.h"
#include "state_directory.h"
#include "testing/file_contents.h"

namespace zq::e2e {
namespace {

const std::string meteo_intro = "THIS NEXT SECTION IS FOR METEOROLOGICAL DATA INPUT.";

TEST(ResumeE2e, ARunWhoseTerminalWasClosedResumesInItsLastProgram) {
  StateDirectory state;
  {
    PtySession first(zqstart, {}, {}, state.path());
    ASSERT_TRUE(go_to_title(first));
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
    ASSERT_TRUE(go_to_title(first));
    first.send(" ");
    ASSERT_TRUE(first.wait_for_text(meteo_intro)) << first.screen_dump();
    ASSERT_TRUE(first.wait_until_idle()) << "the meteorology's first prompt never waited";
  }  // the session kills the program at the next program's first prompt
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  EXPECT_TRUE(resumed.wait_for_text(meteo_intro)) << resumed.screen_dump();
}

// The longest chemical name the form takes, in accented letters: 52 characters on the
// screen, twice as many bytes of UTF-8.
TEST(ResumeE2e, ALongAccentedChemicalNameIsSavedAtTheHandOverAndResumed) {
  std::string name, saved_name;
  for (int i = 0; i < 52; ++i) name += "é", saved_name += "\\xc3\\xa9";
  StateDirectory state;
  const std::filesystem::path state_file = state.path() / "run.state";
  {
    PtySession first(zqstart, {}, {}, state.path());
    ASSERT_TRUE(go_to_method_menu(first));
    ASSERT_TRUE(answer(first, "CHOICE ?", "2"));
    ASSERT_TRUE(answer(first, "TYPE  ?", std::string(1, manual_chemical_menu_key)));
    ASSERT_TRUE(answer(first, "CHEMICAL NAME:", name + "\r"));
    for (const char* value : {"-29", "1", "10", "10", "3", "1", "30", "70.9", "CL2"})
      first.send(value + std::string("\r"));
    ASSERT_TRUE(answer(first, "CL2 Conc.", " "));
    ASSERT_TRUE(answer(first, "Do you want to calculate off-centerline dose rates?", "n"));
    ASSERT_TRUE(answer(first, "Do you want to display plume location and travel?", "n"));
    ASSERT_TRUE(answer(first, "' to recalculate, `", "r"));
    ASSERT_TRUE(first.wait_for_text("CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION."))
        << first.screen_dump();
    const std::string saved = testing::file_contents(state_file);
    EXPECT_NE(saved.find("\nprogram \"ZQMETEO\"\n"), std::string::npos) << saved;
    EXPECT_NE(saved.find("\nchemical_full_name \"" + saved_name + "\"\n"), std::string::npos) << saved;
  }
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  EXPECT_TRUE(resumed.wait_for_text("CHOOSE A LOCATION IN WHICH TO BEGIN THE RECALCULATION."))
      << resumed.screen_dump();
}

// A state directory that is a file, or lies under one, is refused as a damaged file is.
TEST(ResumeE2e, AStateDirectoryThatIsAFileIsRefusedInOneLine) {
  StateDirectory state;
  const std::filesystem::path not_a_directory = state.path() / "file";
  std::ofstream(not_a_directory) << "x";
  for (const std::filesystem::path& directory : {not_a_directory, not_a_directory / "below"}) {
    SCOPED_TRACE(directory);
    PtySession resumed(
        "/bin/sh", {"-c", "ZEPHRAX_STATE_DIR='" + directory.string() + "' exec '" + zqstart + "' --resume"});
    EXPECT_EQ(resumed.wait_for_exit(), 2);
    EXPECT_EQ(resumed.row_text(1).rfind("zqstart: cannot resume: ", 0), 0u) << resumed.screen_dump();
    EXPECT_EQ(resumed.row_text(2).find_first_not_of(' '), std::string::npos) << resumed.screen_dump();
  }
}

// A save that fails goes unsaid while the run goes on; the end tells whether the last one failed.
TEST(ResumeE2e, OnlyAFailureOfTheLastSaveIsReported) {
  for (bool mended : {false, true}) {
    SCOPED_TRACE(mended);
    StateDirectory state;
    const std::filesystem::path in_the_way = state.path() / "file";
    std::ofstream(in_the_way) << "x";
    PtySession session("/bin/sh", {"-c", "ZEPHRAX_STATE_DIR='" + (in_the_way / "below").string() + "' '" +
                                             zqstart + "'; echo \"status $?\""});
    ASSERT_TRUE(session.wait_for_text("W E L C O M E")) << session.screen_dump();  // its save failed
    if (mended) std::filesystem::remove(in_the_way);
    ASSERT_TRUE(go_to_title(session));
    session.send(" ");
    ASSERT_TRUE(session.wait_for_text(meteo_intro)) << session.screen_dump();
    // The save follows the screen: made, it is there soon after.
    const auto saved = [&] { return std::filesystem::exists(in_the_way / "below" / "run.state"); };
    EXPECT_EQ(mended ? session.wait_until(saved) : saved(), mended);
    session.send("\x03");
    ASSERT_TRUE(session.wait_for_text("status 130")) << session.screen_dump();
    EXPECT_EQ(session.screen_contains("the run could not be saved"), !mended) << session.screen_dump();
  }
}

TEST(ResumeE2e, NothingToResumeIsSaidInOneLine) {
  StateDirectory state;
  PtySession resumed(zqstart, {"--resume"}, {}, state.path());
  EXPECT_EQ(resumed.wait_for_exit(), 2);
  EXPECT_TRUE(resumed.screen_contains("zqstart: there is no run to resume")) << resumed.screen_dump();
}

}  // namespace
}  // namespace zq::e2e
