#!/usr/bin/env bash
# clang-tidy over every source file of src/ with the checks of .clang-tidy; fails on any finding.
# Usage: scripts/tidy.sh [BUILD_DIR]  (a configured build tree; its compile_commands.json is read)
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
[ -f "$build/compile_commands.json" ] || cmake -S . -B "$build" >/dev/null
run-clang-tidy-14 -p "$build" -quiet -j "$(nproc)" "$PWD/src/" > "$build/tidy.log" 2>&1 || {
  grep -E 'warning:|error:' "$build/tidy.log" | sort -u
  echo "clang-tidy found the faults above (whole output: $build/tidy.log)" >&2
  exit 1
}
echo "clang-tidy: no findings"
