#pragma once
// A resumed run comes from a file, so from outside: before a program gets it, every
// value must be one the programs themselves could have stored.

#include <optional>
#include <string>

#include "launcher/state_file.h"

namespace zq {

// Why the run holds a value no program would have stored ("wind_speed_3m: out of its
// range"), or nothing when it holds none. Each field of the record is held to the values
// record_fields() gives it; values still at their first state (0, an empty text, an absent
// table) are the record of a run not yet that far.
std::optional<std::string> implausible_value(const SavedRun& run);

}  // namespace zq
