#pragma once
// The launcher runs the programs one at a time in one process: it builds the
// program that a hand-over names, runs it until it hands over or ends, and
// saves the shared record and the console state before each start.

#include <filesystem>
#include <functional>

#include "frame/program.h"

namespace zq {

// Runs programs from `first` until one ends the run. `before_start` is called
// with each program just before it is built.
void run_programs(Context& context, ProgramId first, const std::function<void(ProgramId)>& before_start);

// The record a run that is not resumed begins with: empty, but for a program started
// directly (any but ZQSTART), which finds the disk arrangement of the drive file in
// `directory` as ZQSTART would have left it.
SharedRecord record_for_first_start(ProgramId first, const std::filesystem::path& directory = ".");

// The whole system on the terminal, from the command line (command_line.h). Returns the exit status.
int launch(int argc, const char* const* argv);

}  // namespace zq
