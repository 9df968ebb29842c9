#!/usr/bin/env bash
# Builds the fuzz targets (fuzz/<name>_fuzz.cpp) with clang's libFuzzer and the address and
# undefined-behaviour sanitizers in build-fuzz/, then runs each for the given number of seconds
# (default 60), starting from its seeds in fuzz/corpus/<name>/, FUZZ_JOBS targets at a time
# (default: one per processor). New inputs it finds go to build-fuzz/corpus/<name>/, a crashing
# or hanging input to build-fuzz/<name>-crash-* (or -timeout-*, -oom-*), each target's log to
# build-fuzz/logs/<name>.log. Fails when any target found a fault.
set -euo pipefail
seconds=${1:-60}
jobs=${FUZZ_JOBS:-$(nproc)}
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-fuzz
cmake -S "$root" -B "$build" -DZEPHRAX_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
names=()
for source in "$root"/fuzz/*_fuzz.cpp; do
  target=$(basename "$source" .cpp)
  names+=("${target%_fuzz}")
done
cmake --build "$build" -j "$jobs" --target "${names[@]/%/_fuzz}"
mkdir -p "$build/logs"

run_target() {
  local name=$1 seeds=()
  echo failed >"$build/logs/$name.status"
  mkdir -p "$build/corpus/$name"
  [ -d "$root/fuzz/corpus/$name" ] && seeds=("$root/fuzz/corpus/$name")
  # A single input that takes over 20 seconds is a hang.
  if "$build/bin/${name}_fuzz" -max_total_time="$seconds" -timeout=20 -artifact_prefix="$build/$name-" \
      "$build/corpus/$name" "${seeds[@]}" >"$build/logs/$name.log" 2>&1; then
    echo "fuzz $name: $(grep -o 'Done [0-9]* runs in [0-9]* second(s)' "$build/logs/$name.log" || echo done)"
    echo passed >"$build/logs/$name.status"
  else
    echo "fuzz $name: FAILED (build-fuzz/logs/$name.log):"
    tail -n 40 "$build/logs/$name.log"
  fi
}

for name in "${names[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
  run_target "$name" &
done
wait
! grep -l failed "$build"/logs/*.status >/dev/null
