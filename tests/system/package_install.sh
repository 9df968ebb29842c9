#!/usr/bin/env bash
# The Debian package installed on this machine: its programs run from an empty directory, and
# purging it leaves none of its files. It changes the machine, so it runs only under CI (CI=true)
# or when asked for (ZEPHRAX_TEST_INSTALL=1), and is skipped otherwise (status 77). Installing
# needs root. Usage: package_install.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
source "$(dirname "$0")/lib.sh"
if [ "${CI:-}" != true ] && [ "${ZEPHRAX_TEST_INSTALL:-}" != 1 ]; then
  echo "skipped: installing the package changes this machine; it runs under CI (CI=true) or with ZEPHRAX_TEST_INSTALL=1"
  exit 77
fi
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

# One package test at a time on a machine; a zephrax already installed is somebody's, and is left
# alone.
if [ "$(id -u)" -ne 0 ]; then
  fail "installing the package needs root"
elif dpkg-query -W -f='${Status}' zephrax 2>/dev/null | grep -q "install ok installed"; then
  fail "a zephrax package is installed on this machine already: not installing over it"
else
  deb=$(build_package "$build" "$scratch") || exit 1
  exec 9>/tmp/zephrax-package-test.lock
  flock 9
  apt_options=(-y -qq -o DPkg::Lock::Timeout=300)
  remove_package() { DEBIAN_FRONTEND=noninteractive apt-get purge "${apt_options[@]}" zephrax >/dev/null 2>&1; }
  trap 'remove_package; rm -rf "$scratch"' EXIT
  if DEBIAN_FRONTEND=noninteractive apt-get install "${apt_options[@]}" "$deb" >"$scratch/apt.log" 2>&1; then
    check_installed_tree /usr
    check_installed_run /usr "$version" "$scratch/installed"
    remove_package || fail "apt-get purge zephrax failed"
    [ ! -e /usr/bin/zephrax ] && [ ! -e /usr/share/man/man1/zephrax.1.gz ] ||
      fail "files of the package are left after its removal"
  else
    fail "apt-get install of the package failed: $(cat "$scratch/apt.log")"
  fi
fi
[ "$failures" -eq 0 ]
