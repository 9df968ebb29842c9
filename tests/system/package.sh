#!/usr/bin/env bash
# The Debian package: built by CPack, it declares the ncurses runtime among its
# dependencies, lintian finds no error and no warning in it, its programs are hardened as
# Debian's are (BIND_NOW, RELRO, fortified calls: readelf), its Installed-Size is
# what its files take, unpacked into a scratch root (dpkg -x) it holds a whole tree
# whose programs run from it. Installing it on the machine is package_install.sh's.
# Usage: package.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
source "$(dirname "$0")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

deb=$(build_package "$build" "$scratch") || exit 1

[ "$(dpkg-deb -f "$deb" Package)" = zephrax ] || fail "package name is not zephrax"
[ "$(dpkg-deb -f "$deb" Version)" = "$version-1" ] || fail "package version is not $version-1"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libncursesw6 libtinfo6 fonts-dejavu-core; do
  grep -qE "(^|, )$library( |,|$)" <<<"$depends" || fail "Depends does not name $library: $depends"
done

# A maintainer who can be written to, and a description that names every command of the package.
! dpkg-deb -f "$deb" Maintainer | grep -qE "@example\.(org|com|net)>" || fail "the Maintainer is an example address"
description=$(dpkg-deb -f "$deb" Description)
for command in $(dpkg-deb -c "$deb" | awk '$6 ~ /^\.\/usr\/bin\// && $1 !~ /^l/ { sub(".*/", "", $6); print $6 }'); do
  [ "$command" = zephrax ] || grep -qw "$command" <<<"$description" || fail "the Description does not name $command"
done
[ "$(dpkg-deb --ctrl-tarfile "$deb" | tar -xO ./conffiles)" = /etc/zephrax/zephrax.conf ] ||
  fail "the system's settings file is not the package's conffile"
# lintian: not one error or warning (its overrides, shipped in the package, are each explained).
command -v lintian >/dev/null || fail "lintian is not installed (scripts/install-deps.sh installs it)"
lintian_said=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v "^running with root privileges")
! grep -E "^[EW]: " <<<"$lintian_said" || fail "lintian finds errors or warnings"
# Installed-Size as dpkg counts it: each file rounded up to whole KiB, a KiB for each link or folder.
counted=$(dpkg-deb -c "$deb" | awk '$1 ~ /^-/ { kib += int(($3 + 1023) / 1024); next } { kib += 1 }
  END { print kib - 1 }')  # the root folder "./" is not counted
installed_size=$(dpkg-deb -f "$deb" Installed-Size)
[ "$installed_size" = "$counted" ] || fail "Installed-Size is $installed_size KiB for $counted KiB of files"

dpkg -x "$deb" "$scratch/root"
check_installed_tree "$scratch/root/usr"
# Debian's hardening in every program and module (lintian tells it only among its informations):
# relocations done at start and then read-only, and the C library's checked calls in the commands.
! grep -E "^I: .*hardening-" <<<"$lintian_said" || fail "lintian finds hardening missing"
for elf in "$scratch"/root/usr/bin/* "$scratch"/root/usr/lib/*/zephrax/*.so; do
  [ -L "$elf" ] && continue
  readelf -d "$elf" | grep -qE "\(FLAGS\).*BIND_NOW" || fail "$elf is not linked with -z now"
  readelf -lW "$elf" | grep -q GNU_RELRO || fail "$elf has no read-only relocations (-z relro)"
  [[ $elf == */bin/* ]] || continue
  readelf --dyn-syms -W "$elf" | grep -qE " __[a-z]+_chk(@|$)" || fail "$elf calls no fortified function"
done
# Nothing in the packaged programs points back into the source tree.
source_tree=$(cd "$(dirname "$0")/../.." && pwd)
for program in "$scratch"/root/usr/bin/*; do
  [ -L "$program" ] && continue
  ! grep -qaF "$source_tree" "$program" || fail "$(basename "$program") names the source tree $source_tree"
done
check_installed_run "$scratch/root/usr" "$version" "$scratch"

[ "$failures" -eq 0 ]
