#!/usr/bin/env bash
# The programs' executable carries no C++ streams and no C++ locale: linked in, they set up every
# facet of a locale at each start and add a third to the executable. A stream or a locale used
# anywhere in the programs' libraries brings them back (std::ios_base::Init, std::locale).
# Usage: no_streams.sh EXECUTABLE
set -u
executable=$1
found=$(nm "$executable" | grep -E ' _ZNSt8ios_base4Init| _ZNSt6locale' | head -3)
if [ -n "$found" ]; then
  echo "FAIL: $executable has the C++ streams or locale in it:" >&2
  echo "$found" >&2
  exit 1
fi
