#!/usr/bin/env bash
# The Debian package: built by CPack, it declares the ncurses runtime among its
# dependencies, and unpacked into a scratch root (dpkg -x) it holds a whole tree
# whose programs run from it. Usage: package.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
source "$(dirname "$0")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cpack --config "$build/CPackConfig.cmake" -B "$scratch/out" >"$scratch/cpack.log" 2>&1 ||
  { cat "$scratch/cpack.log" >&2; fail "cpack failed"; exit 1; }
packages=("$scratch"/out/zephrax_*.deb)
[ -f "${packages[0]}" ] || { fail "no zephrax_*.deb built"; exit 1; }
deb=${packages[0]}

[ "$(dpkg-deb -f "$deb" Package)" = zephrax ] || fail "package name is not zephrax"
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "package version is not $version"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libtinfo6 fonts-dejavu-core; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library: $depends"
done

[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = /etc/zephrax/zephrax.conf ] ||
  fail "the system's settings file is not the package's conffile"
dpkg -x "$deb" "$scratch/root"
check_installed_tree "$scratch/root/usr"
# Nothing in the packaged programs points back into the source tree.
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
for program in "$scratch"/root/usr/bin/*; do
  [ -L "$program" ] && continue
  ! grep -qaF "$source_tree" "$program" || fail "$(basename "$program") names the source tree $source_tree"
done
check_installed_run "$scratch/root/usr" "$version" "$scratch"
[ "$failures" -eq 0 ]
