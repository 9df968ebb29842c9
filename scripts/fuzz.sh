#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/<name>_fuzz.cpp) with clang's libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/, then runs each for the given number of seconds
# (default 60), starting from its seeds in fuzz/corpus/<name>/. New inputs it finds go to
# build-fuzz/corpus/<name>/, a crashing input to build-fuzz/.
set -euo pipefail
seconds=${1:-60}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DZEPHRAX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
for source in "$root"/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  name=${target%_fuzz}
  cmake --build "$build" --target "$target" -j 4
  mkdir -p "$build/corpus/$name"
  seeds=()
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  "$build/bin/$target" -max_total_time="$seconds" -artifact_prefix="$build/" \
    "$build/corpus/$name" "${seeds[@]}"
done
