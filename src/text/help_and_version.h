#pragma once
// What every command of the system (the programs' names, zqprint, zqlog, zqmap) answers to --help
// and --version: the text on standard output, exit status 0; a write that fails is an error.

#include <string>
#include <string_view>

namespace zq {

// The software's version, "0.1.0".
std::string_view software_version();

// What --version writes, as GNU programs write it: "zqlog (ZEPHRAX) 0.1.0", then the copyright
// line and the licence.
std::string version_text(std::string_view command);

// Writes the help or the version to standard output. A write that fails (a full disk, a closed
// pipe) is named on standard error. Returns the exit status: 0, or 1 after a failed write.
int write_answer(std::string_view command, std::string_view text);

}  // namespace zq
