#!/usr/bin/env bash
# Every program name answers --help, --version and a wrong option as GNU
# programs do, and --help lists every setting of README's table (options.py runs the
# table of command lines through zqstart, zqlog, zqmap and zqprint). A bad line in a
# settings file refuses the run, naming the file and the line; --resume with no run
# to resume is refused. An executable whose CUPS printer is not installed beside it refuses a run
# that prints to CUPS, saying why.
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
  [ "$(head -n 1 <<<"$out")" = "$name (ZEPHRAX) $version" ] || fail "$name --version printed '$out'"

  for wrong in --bogus -x extra; do
    run "$name" "$wrong"
    [ "$status" -eq 2 ] || fail "$name $wrong: exit status $status"
    [ -z "$out" ] || fail "$name $wrong wrote to standard output"
    [ "$err" = "$name: $(if [ "$wrong" = extra ]; then echo "unexpected argument"; else echo "unknown option"; fi) '$wrong'
Try '$name --help'." ] || fail "$name $wrong: not the problem and where to find help on standard error: $err"
  done
done

# Output that cannot be written is an error, not a success.
if [ -w /dev/full ]; then
  for name in zqstart zqprint zqlog zqmap; do
    for option in --help --version; do
      "$bin/$name" "$option" >/dev/full 2>"$scratch/err"
      status=$?
      [ "$status" -eq 1 ] || fail "$name $option >/dev/full: exit status $status"
      [ "$(cat "$scratch/err")" = "$name: write error on standard output" ] ||
        fail "$name $option >/dev/full said '$(cat "$scratch/err")' on standard error"
    done
  done
fi

# Settings files: the user's (under XDG_CONFIG_HOME) is read before anything is started.
mkdir -p "$scratch/config/zephrax"
printf 'printer = here.prn\nprnter = typo\n' >"$scratch/config/zephrax/zephrax.conf"
XDG_CONFIG_HOME="$scratch/config" run zqstart
[ "$status" -eq 2 ] || fail "a bad settings line: exit status $status"
[ "$err" = "zqstart: $scratch/config/zephrax/zephrax.conf:2: unknown setting 'prnter'" ] ||
  fail "a bad settings line: $err"
ZEPHRAX_STATE_DIR="$scratch/state" XDG_CONFIG_HOME="$scratch/none" run zqstart --resume
[ "$status" -eq 2 ] && [ "$err" = "zqstart: there is no run to resume" ] || fail "--resume with no run: $status $err"
ZEPHRAX_EXERCISE=perhaps XDG_CONFIG_HOME="$scratch/none" run zqstart
[ "$status" -eq 2 ] &&
  [ "$err" = "zqstart: ZEPHRAX_EXERCISE must be 1 or 0 (yes or no, true or false, on or off), not 'perhaps'" ] ||
  fail "a bad ZEPHRAX_EXERCISE: $err"
# A value no setting takes is refused before anything starts, from a file as from the environment.
printf 'sound = beeper\n' >"$scratch/config/zephrax/zephrax.conf"
XDG_CONFIG_HOME="$scratch/config" run zqstart
[ "$status" -eq 2 ] &&
  [ "$err" = "zqstart: $scratch/config/zephrax/zephrax.conf:1: sound must be silent, wav:PATH or alsa, not 'beeper'" ] ||
  fail "sound = beeper: $status $err"

mkdir -p "$scratch/alone"
cp "$bin/zephrax" "$scratch/alone/zqstart"
ZEPHRAX_PRINTER=cups: XDG_CONFIG_HOME="$scratch/none" "$scratch/alone/zqstart" >"$scratch/out" 2>"$scratch/err" </dev/null
status=$?
[ "$status" -eq 2 ] && grep -q "^zqstart: printer (ZEPHRAX_PRINTER): the CUPS printer cannot be loaded: .*zephrax-cups.so" "$scratch/err" ||
  fail "no CUPS printer beside the executable: exit status $status, $(cat "$scratch/err")"

run zqstart --help
settings=$(grep -o '^| `ZEPHRAX_[A-Z_]*`' "$readme" | tr -d '|` ')
[ -n "$settings" ] || fail "no settings found in README's table"
for variable in $settings; do
  grep -qE "^  $variable( |$)" <<<"$out" || fail "README's setting $variable is not in --help"
done

[ "$failures" -eq 0 ]
