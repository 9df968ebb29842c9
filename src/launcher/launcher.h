#pragma once
// The launcher runs the programs one at a time in one process: it builds the
// program that a hand-over names, runs it until it hands over or ends, and
// saves the shared record and the console state before each start.

#include <filesystem>
#include <functional>

#include "dialogue/program.h"
#include "launcher/state_file.h"
#include "platform/settings/settings.h"

namespace zq {

// Runs programs from `first` until one ends the run. `before_start` is called
// with each program just before it is built.
void run_programs(Context& context, ProgramId first, const std::function<void(ProgramId)>& before_start);

// A before_start that hands `save` the run as it stands when each program starts. The
// first save waits until that program's first screen has been shown, so that start-up is
// not held up by the disk; every later one is made at its hand-over.
std::function<void(ProgramId)> saving_each_start(Context& context, std::function<void(const SavedRun&)> save);

// The record a run that is not resumed begins with: empty, but for a program started
// directly (any but ZQSTART), which finds the disk arrangement of the drive file in
// `directory` as ZQSTART would have left it.
SharedRecord record_for_first_start(ProgramId first, const std::filesystem::path& directory = ".");

// The whole system on the terminal, from the command line (command_line.h), with the settings of
// `system_settings` and the user's settings file. Returns the exit status.
int launch(int argc, const char* const* argv,
           const std::filesystem::path& system_settings = system_settings_file);

}  // namespace zq
