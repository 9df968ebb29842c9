#pragma once
// A resumed record comes from a file, so from outside: before a program gets it,
// every value must be one the programs themselves could have stored.

#include <optional>
#include <string>

#include "record/record.h"

namespace zq {

// Why the record holds a value no program would have stored ("wind_speed_3m: out of
// its range"), or nothing when it holds none. Values still at their first state
// (0, an empty text, an absent table) are the record of a run not yet that far.
std::optional<std::string> implausible_value(const SharedRecord& record);

}  // namespace zq
