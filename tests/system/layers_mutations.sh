#!/usr/bin/env bash
# The layer check catches what it is for: each include planted in a copy of src/ (a calculation
# reaching the dialogue above it, a program including another, a program reaching the platform
# past its ports, zqprint reaching the record it does not link) fails it, naming the file, as does
# a folder that no library builds.
# Usage: layers_mutations.sh SRC_DIR BUILD_DIR CHECK_ARGS...
set -u
src=$1 build=$2
shift 2
source "$(dirname "$0")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

plants=(
  'dispersion/stability.cpp|dialogue/box.h|zq_dispersion does not link zq_dialogue'
  'start/start_program.cpp|meteo/meteo_program.h|zq_start does not link zq_meteo'
  'start/start_program.cpp|platform/files/files.h|a program reaches the platform only through its ports'
  'zqprint/paper.cpp|record/record.h|zqprint_core does not link zq_record'
)
for plant in "${plants[@]}"; do
  IFS='|' read -r file header expected <<<"$plant"
  rm -rf "$scratch/src" && cp -r "$src" "$scratch/src"
  printf '#include "%s"\n' "$header" >>"$scratch/src/$file"
  said=$("$(dirname "$0")/layers.py" "$scratch/src" "$build" "$@")
  [ $? -ne 0 ] || fail "$file including $header passes the layer check"
  grep -qF "$file includes $header: $expected" <<<"$said" || fail "$file including $header: $said"
done
# A folder that no CMakeLists.txt builds is in no library, whatever it includes.
rm -rf "$scratch/src" && cp -r "$src" "$scratch/src"
mkdir "$scratch/src/unbuilt" && printf '#pragma once\n' >"$scratch/src/unbuilt/unbuilt.h"
said=$("$(dirname "$0")/layers.py" "$scratch/src" "$build" "$@")
grep -qF "unbuilt/unbuilt.h: in no library" <<<"$said" || fail "a folder no library builds passes: $said"
[ "$failures" -eq 0 ] && echo "every planted include fails the layer check"
exit $((failures > 0))
