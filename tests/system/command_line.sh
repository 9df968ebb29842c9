#!/usr/bin/env bash
# Every program name answers --help, --version and a wrong option as GNU
# programs do, and --help lists every setting of README's table.
# Usage: command_line.sh BIN_DIR README VERSION
set -u
bin=$1 readme=$2 version=$3
source "$(dirname "$0")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# run NAME ARGS...: sets status, out and err
run() {
  local name=$1
  shift
  "$bin/$name" "$@" >"$scratch/out" 2>"$scratch/err" </dev/null
  status=$?
  out=$(cat "$scratch/out")
  err=$(cat "$scratch/err")
}

for name in zephrax "${program_commands[@]}"; do
  run "$name" --help
  [ "$status" -eq 0 ] || fail "$name --help: exit status $status"
  [ -z "$err" ] || fail "$name --help wrote to standard error: $err"
  [[ "$out" == "Usage: $name "* ]] || fail "$name --help does not begin with its usage line"

  run "$name" --version
  [ "$status" -eq 0 ] || fail "$name --version: exit status $status"
  [ -z "$err" ] || fail "$name --version wrote to standard error: $err"
  [ "$out" = "$name (ZEPHRAX) $version" ] || fail "$name --version printed '$out'"

  for wrong in --bogus -x extra; do
    run "$name" "$wrong"
    [ "$status" -eq 2 ] || fail "$name $wrong: exit status $status"
    [ -z "$out" ] || fail "$name $wrong wrote to standard output"
    [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [[ "$err" == "Usage: $name "* ]] ||
      fail "$name $wrong: not one usage line on standard error: $err"
  done
done

# Output that cannot be written is an error, not a success.
if [ -w /dev/full ]; then
  "$bin/zqstart" --version >/dev/full 2>"$scratch/err"
  status=$?
  [ "$status" -eq 1 ] || fail "zqstart --version >/dev/full: exit status $status"
  grep -q "write error" "$scratch/err" || fail "zqstart --version >/dev/full said nothing on standard error"
fi

run zqstart --help
settings=$(grep -o '^| `ZEPHRAX_[A-Z_]*`' "$readme" | tr -d '|` ')
[ -n "$settings" ] || fail "no settings found in README's table"
for variable in $settings; do
  grep -q "^  $variable " <<<"$out" || fail "README's setting $variable is not in --help"
done

[ "$failures" -eq 0 ]
