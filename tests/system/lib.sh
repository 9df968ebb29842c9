# Shared by the system tests (sourced): failure counting, and the checks that
# an installed tree is whole and its programs run from it alone.

failures=0
fail() {
  echo "FAIL: $*" >&2
  failures=$((failures + 1))
}

program_commands=(zqstart zqmeteo zqproj zqfield zqcross zqtrack zqguide)

# check_installed_tree PREFIX: the executable and its seven names in bin/, zqprint, the
# manual pages (compressed) under every name, README, the licence and the copyright, zqlog,
# zqmap, the settings file with its page zephrax.conf(5) and the CUPS printer's module.
check_installed_tree() {
  local prefix=$1 command page
  [ -x "$prefix/bin/zephrax" ] && [ ! -L "$prefix/bin/zephrax" ] || fail "no executable $prefix/bin/zephrax"
  [ -x "$prefix/bin/zqprint" ] || fail "no executable $prefix/bin/zqprint"
  for page in zephrax zqprint zqmap; do
    gzip -t "$prefix/share/man/man1/$page.1.gz" 2>/dev/null || fail "no compressed manual page $page.1.gz"
  done
  [ -x "$prefix/bin/zqmap" ] || fail "no executable $prefix/bin/zqmap"
  for command in "${program_commands[@]}"; do
    [ "$(readlink "$prefix/bin/$command")" = zephrax ] || fail "$prefix/bin/$command is not a link to zephrax"
    [ "$(readlink "$prefix/share/man/man1/$command.1.gz")" = zephrax.1.gz ] || fail "no manual page $command.1.gz"
  done
  [ -f "$prefix/share/doc/zephrax/README.md" ] || fail "no README in share/doc/zephrax"
  [ -f "$prefix/share/doc/zephrax/LICENSE" ] || fail "no licence in share/doc/zephrax"
  [ -f "$prefix/share/doc/zephrax/copyright" ] || fail "no copyright in share/doc/zephrax"
  [ -x "$prefix/bin/zqlog" ] && gzip -t "$prefix/share/man/man1/zqlog.1.gz" 2>/dev/null || fail "no zqlog or no zqlog.1"
  gzip -t "$prefix/share/man/man5/zephrax.conf.5.gz" 2>/dev/null || fail "no compressed manual page zephrax.conf.5.gz"
  compgen -G "$prefix/lib/zephrax/zephrax-cups.so" >/dev/null ||
    compgen -G "$prefix/lib/*/zephrax/zephrax-cups.so" >/dev/null || fail "no CUPS printer module in $prefix/lib"
  # The system's settings: in /etc for a /usr tree (the package's), else in the prefix's etc/.
  [ -f "$prefix/etc/zephrax/zephrax.conf" ] || [ -f "$prefix/../etc/zephrax/zephrax.conf" ] ||
    fail "no zephrax.conf"
}

# check_installed_run PREFIX VERSION SCRATCH: every name and zqmap answer --version from the
# installed tree, a run printing to CUPS loads the tree's own CUPS printer (a scenario of no keys
# stops at its first screen, status 3, where a printer that cannot be loaded refuses it, 2), and
# zqstart, started in an empty working directory on an 80 x 25 pseudo-terminal, draws its welcome
# screen and ends on Ctrl-C with status 130.
check_installed_run() {
  local prefix=$1 version=$2 scratch=$3 command said status
  for command in zephrax "${program_commands[@]}" zqmap; do
    said=$(cd / && env -i PATH=/usr/bin:/bin "$prefix/bin/$command" --version 2>&1 | head -n 1)
    [ "$said" = "$command (ZEPHRAX) $version" ] || fail "installed $command --version said '$said'"
  done
  local work="$scratch/work"
  mkdir -p "$work"
  : >"$scratch/no.keys"
  (cd "$work" && env -i PATH=/usr/bin:/bin HOME="$work" ZEPHRAX_TIME_SCALE=0 ZEPHRAX_PRINTER=cups: \
    "$prefix/bin/zqstart" --keys "$scratch/no.keys" >/dev/null 2>"$scratch/cups.err")
  status=$?
  [ "$status" -eq 3 ] || fail "installed zqstart printing to CUPS: status $status, $(cat "$scratch/cups.err")"
  : >"$scratch/screen"
  # Ctrl-C once the welcome screen is there (or after 10 s, on a machine far too slow).
  { for _ in $(seq 100); do
      grep -q "W E L C O M E" "$scratch/screen" && break
      sleep 0.1
    done
    printf '\003'; } |
    (cd "$work" && env -i PATH=/usr/bin:/bin TERM=xterm HOME="$work" ZEPHRAX_TIME_SCALE=0 \
      timeout 20 script -qfec "stty rows 25 cols 80; exec '$prefix/bin/zqstart'" /dev/null >"$scratch/screen")
  status=$?
  [ "$status" -eq 130 ] || fail "installed zqstart ended with status $status, not 130 for Ctrl-C"
  grep -q "W E L C O M E" "$scratch/screen" || fail "installed zqstart showed no welcome screen"
}

# build_package BUILD_DIR SCRATCH: builds the Debian package with CPack into SCRATCH/out and
# prints its path.
build_package() {
  local build=$1 scratch=$2 packages
  cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
    { cat "$scratch/cpack.log" >&2; echo "FAIL: cpack failed" >&2; return 1; }
  packages=("$scratch"/out/zephrax_*.deb)
  [ -f "${packages[0]}" ] || { echo "FAIL: no zephrax_*.deb built" >&2; return 1; }
  echo "${packages[0]}"
}
