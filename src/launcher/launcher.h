#pragma once
// The launcher runs the programs one at a time in one process: it builds the
// program that a hand-over names, runs it until it hands over or ends, and
// saves the shared record and the console state before each start.

#include <filesystem>
#include <functional>
#include <optional>

#include "dialogue/program.h"
#include "launcher/state_file.h"
#include "platform/settings/settings.h"

namespace zq {

// Runs programs from `first` until one ends the run. `before_start` is called
// with each program just before it is built.
void run_programs(Context& context, ProgramId first, const std::function<void(ProgramId)>& before_start);

// The before_start that hands `save` the run as it stands when each program starts. The save
// waits until that program's first screen has been shown, so that no screen is held up by the
// disk, and is made before the program reads a key, so that a run killed at its first prompt
// resumes there. A program that hands over or ends before it shows anything has its save made
// then, before the next one's; so has one whose run is cut short (the save made by save_pending).
class StartSaves {
 public:
  StartSaves(Context& context, std::function<void(const SavedRun&)> save);
  StartSaves(const StartSaves&) = delete;
  StartSaves& operator=(const StartSaves&) = delete;
  ~StartSaves();

  void operator()(ProgramId program);
  // The save that still waits for a screen, made now.
  void save_pending();
  // The run as its last program started, marked ended, so that --resume does not reopen it.
  void save_ended();

 private:
  Context& context_;
  std::function<void(const SavedRun&)> save_;
  std::optional<SavedRun> run_;  // as the last program started
  bool pending_ = false;         // run_ not saved yet
};

// The record a run that is not resumed begins with: empty, but for a program started
// directly (any but ZQSTART), which finds the disk arrangement of the drive file in
// `directory` as ZQSTART would have left it.
SharedRecord record_for_first_start(ProgramId first, const std::filesystem::path& directory = ".");

// The whole system on the terminal, from the command line (command_line.h), with the settings of
// `system_settings` and the user's settings file. Returns the exit status.
int launch(int argc, const char* const* argv,
           const std::filesystem::path& system_settings = system_settings_file);

}  // namespace zq
