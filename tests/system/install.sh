#!/usr/bin/env bash
# `cmake --install` into a scratch prefix gives a whole tree whose programs run
# from it alone. Usage: install.sh BUILD_DIR VERSION
set -u
build=$1 version=$2
source "$(dirname "$0")/lib.sh"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

cmake --install "$build" --prefix "$scratch/prefix" >"$scratch/install.log" ||
  { cat "$scratch/install.log" >&2; fail "cmake --install failed"; exit 1; }
check_installed_tree "$scratch/prefix"
check_installed_run "$scratch/prefix" "$version" "$scratch"
# man finds the page under a program name in the installed tree.
if command -v man >/dev/null; then
  page=$(MANPATH="$scratch/prefix/share/man" man -P cat zqstart 2>/dev/null)
  grep -q "zqstart" <<<"$page" && grep -q "EXIT STATUS" <<<"$page" || fail "man zqstart does not show zephrax(1)"
  page=$(MANPATH="$scratch/prefix/share/man" man -P cat zqprint 2>/dev/null)
  grep -q "standard input" <<<"$page" || fail "man zqprint does not show zqprint(1)"
fi
[ "$failures" -eq 0 ]
