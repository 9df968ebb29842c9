#include "launcher/launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <functional>

#include "launcher/state_file.h"
#include "platform/files/files.h"
#include "testing/harness.h"

namespace zq {
namespace {

using testing::Harness;

// Each program is saved with the record as it stood when the program started.
TEST(Launcher, SavesTheRecordBeforeEachProgramStarts) {
  Harness h;
  h.keys.press(' ').type("y").press(' ').press('2').press('n').press(' ').press('x');
  std::vector<SavedRun> saved;
  auto save = [&](ProgramId program) {
    saved.push_back(
        SavedRun{h.record, h.console.state(), std::string(program_name(program)), 0, "", false, false});
    if (program == ProgramId::meteo) throw ProgramEnded{};  // stop before the next program's dialogue
  };
  EXPECT_THROW(run_programs(h.context, ProgramId::start, save), ProgramEnded);
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(saved[0].program, "ZQSTART");
  EXPECT_EQ(saved[0].record.pass_flag, "");
  EXPECT_EQ(saved[1].program, "ZQMETEO");
  EXPECT_EQ(saved[1].record.pass_flag, "1");
  EXPECT_EQ(saved[1].record.monitor_flag, "GOOD");
  // The console state crosses too: the title screen is still on it.
  EXPECT_EQ(saved[1].console.screen.text_at(5, 38, 11), "` ZEPHRAX '");

  // The saved run reads back whole, as a resumed run would start with it.
  auto path = h.directory / "run.state";
  save_run(path, saved[1]);
  auto loaded = load_run(path);
  ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded));
  EXPECT_EQ(std::get<SavedRun>(loaded), saved[1]);
}

// Each program shows its first screen before it touches the disk, and is saved before it reads
// its first key, with the run as it stood at its start.
TEST(Launcher, EachSaveFollowsItsProgramsFirstScreenBeforeItsFirstKey) {
  Harness h;
  h.keys.press(' ').type("y").press(' ').press('2').press('n').press(' ').press('x');
  int key_waits = 0;
  h.keys.on_key_wait([&](const Screen&) { ++key_waits; });
  struct Saved {
    std::size_t screens_shown;
    int key_waits;
    SavedRun run;
  };
  std::vector<Saved> saved;
  std::vector<Saved> started;
  StartSaves saves(h.context, [&](const SavedRun& run) {
    saved.push_back({h.keys.screens().size(), key_waits, run});
  });
  auto before_start = [&](ProgramId program) {
    started.push_back(
        {h.keys.screens().size(),
         key_waits,
         {h.record, h.console.state(), std::string(program_name(program)), 0, "", false, false}});
    saves(program);
  };
  EXPECT_THROW(run_programs(h.context, ProgramId::start, before_start), ScriptExhausted);
  ASSERT_EQ(saved.size(), 2u);
  for (std::size_t i = 0; i < saved.size(); ++i) {
    SCOPED_TRACE(saved[i].run.program);
    EXPECT_EQ(saved[i].screens_shown, started[i].screens_shown + 1);
    EXPECT_EQ(saved[i].key_waits, started[i].key_waits);
    EXPECT_EQ(saved[i].run, started[i].run);
  }
  EXPECT_EQ(saved[1].run.program, "ZQMETEO");
}

// A program that hands over or ends before it shows anything is saved as it started, before the
// next program's save; the end, or a run cut short, saves what still waits, once; nothing waits on
// the console after.
TEST(Launcher, ASaveThatFoundNoScreenIsMadeAtTheNextStartOrTheEnd) {
  enum class Then { next_start, end, cut_short };
  for (Then then : {Then::next_start, Then::end, Then::cut_short}) {
    SCOPED_TRACE(static_cast<int>(then));
    Harness h;
    std::vector<SavedRun> saved;
    StartSaves saves(h.context, [&](const SavedRun& run) { saved.push_back(run); });
    h.record.pass_flag = "1";
    saves(ProgramId::guide);
    EXPECT_TRUE(saved.empty());
    h.record.pass_flag = "2";  // what the program changed is not its start's
    if (then == Then::next_start) saves(ProgramId::meteo);
    if (then == Then::end) saves.save_ended();
    if (then == Then::cut_short) saves.save_pending();
    ASSERT_EQ(saved.size(), 1u);
    EXPECT_EQ(saved[0].program, "ZQGUIDE");
    EXPECT_EQ(saved[0].record.pass_flag, "1");
    EXPECT_EQ(saved[0].ended, then == Then::end);
    h.console.present();
    if (then == Then::next_start) {
      ASSERT_EQ(saved.size(), 2u);
      EXPECT_EQ(saved[1].program, "ZQMETEO");
      EXPECT_EQ(saved[1].record.pass_flag, "2");
      saves.save_ended();  // the run as its last program started, marked
      ASSERT_EQ(saved.size(), 3u);
      EXPECT_EQ(saved[2].program, "ZQMETEO");
      EXPECT_TRUE(saved[2].ended);
      h.console.present();
    }
    EXPECT_EQ(saved.size(), then == Then::next_start ? 3u : 1u);
  }
}

// How many writes of the state file the disk refuses before it takes them again.
int writes_to_refuse = 0;

// A disk that fails at the first save stops nothing: the run goes on to its next program,
// whose save finds the disk mended and leaves a run that resumes there.
TEST(Launcher, ASaveThatFailsLeavesTheRunGoingAndTheNextSaveReplacesTheFile) {
  Harness h;
  h.keys.press(' ').type("y").press(' ').press('2').press('n').press(' ').press('x');
  const auto path = h.directory / "run.state";
  const FileCalls working = file_calls();
  writes_to_refuse = 1;
  file_calls().write = [](int fd, const void* bytes, std::size_t count) -> ssize_t {
    if (writes_to_refuse > 0) return --writes_to_refuse, errno = ENOSPC, -1;
    return ::write(fd, bytes, count);
  };
  std::vector<std::string> failures;
  StartSaves save(h.context, [&](const SavedRun& run) {
    try {
      save_run(path, run);
    } catch (const std::runtime_error& e) {
      failures.push_back(e.what());
    }
  });
  // The keys run out at the meteorology's first screen, after its save.
  EXPECT_THROW(run_programs(h.context, ProgramId::start, std::ref(save)), ScriptExhausted);
  file_calls() = working;
  ASSERT_EQ(failures.size(), 1u);
  EXPECT_NE(failures[0].find("No space left on device"), std::string::npos) << failures[0];
  auto loaded = load_run(path);
  ASSERT_TRUE(std::holds_alternative<SavedRun>(loaded)) << std::get<std::string>(loaded);
  EXPECT_EQ(std::get<SavedRun>(loaded).program, "ZQMETEO");
}

TEST(Launcher, HelpFromStartUpGoesToTheHelpProgram) {
  Harness h;
  h.keys.press(key_f1);
  std::vector<std::string> started;
  auto save = [&](ProgramId program) {
    started.emplace_back(program_name(program));
    if (program != ProgramId::start) throw ProgramEnded{};
  };
  EXPECT_THROW(run_programs(h.context, ProgramId::start, save), ProgramEnded);
  EXPECT_EQ(started, (std::vector<std::string>{"ZQSTART", "ZQGUIDE"}));
  EXPECT_EQ(h.record.caller_module, "ZQSTART");
}

TEST(Launcher, AProgramsTuneStopsAtItsHandOver) {
  Harness h;
  auto output = std::make_unique<SilentOutput>();
  SilentOutput& heard = *output;
  Sound sound(std::move(output), 1.0);  // the tones take their real time
  Context context{h.record, h.console, h.printer, h.clock, sound, h.context.is_installed, h.assessments};
  h.record.caller_module = "ZQMETEO";
  h.record.disk_arrangement = "3";
  h.keys.press(' ');  // the help menu's tune has begun: leave at once
  auto save = [&](ProgramId program) {
    if (program == ProgramId::meteo) throw ProgramEnded{};
  };
  EXPECT_THROW(run_programs(context, ProgramId::guide, save), ProgramEnded);
  const std::size_t at_hand_over = heard.heard().size();
  EXPECT_LT(at_hand_over, 12u);  // the twelve notes last 176 ms
  sound.wait_until_quiet();
  EXPECT_EQ(heard.heard().size(), at_hand_over);
  sound.tone(440, 0.182f);  // and the next program starts in the foreground
  EXPECT_EQ(heard.heard().size(), at_hand_over + 1);
}

// ZQSTART reads the drive file itself; any other program started directly finds its arrangement.
TEST(Launcher, AProgramStartedDirectlyHasTheDriveFilesArrangement) {
  Harness h;
  EXPECT_EQ(record_for_first_start(ProgramId::meteo, h.directory).disk_arrangement, "3");  // no drive file
  std::ofstream(h.directory / "DRIVE.ZQX", std::ios::binary) << "   1" << std::string(46, ' ');
  for (ProgramId program : {ProgramId::meteo, ProgramId::projection, ProgramId::guide})
    EXPECT_EQ(record_for_first_start(program, h.directory).disk_arrangement, "1") << program_name(program);
  EXPECT_EQ(record_for_first_start(ProgramId::start, h.directory), SharedRecord{});
}

TEST(Launcher, ResumeRefusesAMissingOrDamagedStateFile) {
  Harness h;
  // The state directory is made, private, when a run first needs it.
  const std::filesystem::path state = h.directory / "state" / "deeper";
  ::setenv("ZEPHRAX_STATE_DIR", state.c_str(), 1);
  // No settings file of this machine's is read: neither the system's nor the user's is there.
  const char* config_home = std::getenv("XDG_CONFIG_HOME");
  const std::string kept_config_home = config_home ? config_home : "";  // empty is the same as unset
  ::setenv("XDG_CONFIG_HOME", h.directory.c_str(), 1);
  const std::filesystem::path no_system_settings = h.directory / "zephrax.conf";
  char command[] = "zqstart";
  char resume[] = "--resume";
  char* argv[] = {command, resume, nullptr};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launch(2, argv, no_system_settings), 2);
  struct stat made {};
  ASSERT_EQ(::stat(state.c_str(), &made), 0);
  EXPECT_EQ(made.st_mode & 0777, 0700u);
  std::ofstream(state / "run.state") << "zephrax-state 1\ncaller_module \"";
  EXPECT_EQ(launch(2, argv, no_system_settings), 2);
  // Whole and sealed, but with a value no program stores.
  SavedRun unarranged{SharedRecord{}, {}, "ZQMETEO", 0, "0123456789abcdef0123456789abcdef", false, false};
  unarranged.record.disk_arrangement = "7";
  save_run(state / "run.state", unarranged);
  EXPECT_EQ(launch(2, argv, no_system_settings), 2);
  // A run that came to its end is no run to resume either.
  SavedRun ended{h.record, h.console.state(), "ZQMETEO", 0, "0123456789abcdef0123456789abcdef", false, true};
  save_run(state / "run.state", ended);
  EXPECT_EQ(launch(2, argv, no_system_settings), 2);
  std::string said = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 4) << said;
  EXPECT_TRUE(said.starts_with("zqstart: there is no run to resume\nzqstart: cannot resume: ")) << said;
  EXPECT_NE(said.find("is damaged: disk_arrangement: "), std::string::npos) << said;
  EXPECT_TRUE(said.ends_with("\nzqstart: there is no run to resume: the last run ended\n")) << said;
  char unknown[] = "--restart";
  char* wrong[] = {command, unknown, nullptr};
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(launch(2, wrong), 2);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "zqstart: unknown option '--restart'\nTry 'zqstart --help'.\n");
  ::unsetenv("ZEPHRAX_STATE_DIR");
  ::setenv("XDG_CONFIG_HOME", kept_config_home.c_str(), 1);
}

}  // namespace
}  // namespace zq
