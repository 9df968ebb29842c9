#include "text/help_and_version.h"

#include "text/command_output.h"

#if !defined(ZEPHRAX_VERSION) || !defined(ZEPHRAX_COPYRIGHT)
#error "ZEPHRAX_VERSION and ZEPHRAX_COPYRIGHT are set by the build"
#endif

namespace zq {

std::string_view software_version() { return ZEPHRAX_VERSION; }

std::string version_text(std::string_view command) {
  return std::string(command) + " (ZEPHRAX) " ZEPHRAX_VERSION
                                "\n"
                                "Copyright (C) " ZEPHRAX_COPYRIGHT
                                "\n"
                                "License MIT <https://opensource.org/license/mit>.\n"
                                "This is free software: you are free to change and redistribute it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n";
}

int write_answer(std::string_view command, std::string_view text) {
  if (write_output({text})) return 0;
  write_error({command, ": write error on standard output\n"});
  return 1;
}

}  // namespace zq
