#pragma once
// Which programs this build holds, and how each is built afresh at its start.

#include <memory>

#include "dialogue/program.h"

namespace zq {

using ProgramFactory = std::unique_ptr<Program> (*)(Context&);

// nullptr for a program that is not installed in this build.
ProgramFactory program_factory(ProgramId id);
bool program_installed(ProgramId id);
// The program's device-error handling, for an error met on its behalf after it has ended.
const ErrorPolicy& error_policy_of(ProgramId id);

}  // namespace zq
