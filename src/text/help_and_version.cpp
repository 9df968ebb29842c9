/*
 * Answers --help and --version: the argument is matched whole, the text goes to standard output,
 * and the exit status comes back, or nothing for another argument.
 */
#include "text/help_and_version.h"

#include <iostream>

#ifndef ZEPHRAX_VERSION
#error "ZEPHRAX_VERSION is set by the build"
#endif

namespace zq {

std::string_view software_version() { return ZEPHRAX_VERSION; }

std::string version_text(std::string_view command) {
  return std::string(command) + " (ZEPHRAX) " ZEPHRAX_VERSION "\n";
}

int write_answer(std::string_view command, std::string_view text) {
  // Flushed before the stream is tested, since a buffered write to a full disk can fail only once
  // it is pushed out.
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << command << ": write error on standard output\n";
  return 1;
}

std::optional<int> answer_help_or_version(std::string_view command, std::string_view argument,
                                          std::string_view help) {
  if (argument == "--help") return write_answer(command, help);
  if (argument == "--version") return write_answer(command, version_text(command));
  return std::nullopt;
}

}  // namespace zq
