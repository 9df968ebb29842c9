#!/usr/bin/env bash
# zqmap(1) renders without a groff warning, has the sections a reader looks for, and describes
# every option and setting that `zqmap --help` lists. Usage: zqmap_manual_page.sh PAGE ZQMAP
set -u
page=$1 zqmap=$2
source "$(dirname "$0")/lib.sh"

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT "EXIT STATUS" EXAMPLE "SEE ALSO"; do
  grep -q "^\.SH \"\?$section\"\?$" "$page" || fail "no section $section"
done
for option in $("$zqmap" --help | grep -o '^  --[a-z]*' | sed 's/^  --//'); do
  grep -q "^\.BI\? \\\\-\\\\-$option" "$page" || fail "option --$option not described"
done
for variable in $("$zqmap" --help | grep -o '^  ZEPHRAX_[A-Z_]*'); do
  grep -q "^\.B $variable$" "$page" || fail "setting $variable is not in ENVIRONMENT"
done
[ "$failures" -eq 0 ]
