#!/usr/bin/env bash
# The manual page renders without a single groff warning and has the sections
# a reader looks for, every program, option and README setting.
# Usage: manual_page.sh PAGE README
set -u
page=$1 readme=$2
source "$(dirname "$0")/lib.sh"

warnings=$(groff -ww -z -man "$page" 2>&1)
[ -z "$warnings" ] || fail "groff warns: $warnings"
for section in NAME SYNOPSIS DESCRIPTION PROGRAMS OPTIONS ENVIRONMENT FILES "EXIT STATUS" EXAMPLE; do
  grep -q "^\.SH \"\?$section\"\?$" "$page" || fail "no section $section"
done
for command in "${program_commands[@]}"; do
  grep -q "^\.B $command" "$page" || fail "program $command not described"
done
for option in resume exercise record keys screens help version; do
  grep -q "^\.BI\? \\\\-\\\\-$option" "$page" || fail "option --$option not described"
done
for variable in $(grep -o '^| `ZEPHRAX_[A-Z_]*`' "$readme" | tr -d '|` '); do
  grep -q "^\.B $variable$" "$page" || fail "README's setting $variable is not in ENVIRONMENT"
done
# zqlog's own page and the settings files' render cleanly too.
for other in zqlog.1 zephrax.conf.5; do
  other_page="$(dirname "$page")/$other"
  warnings=$(groff -ww -z -man "$other_page" 2>&1)
  [ -f "$other_page" ] && [ -z "$warnings" ] || fail "$other missing or groff warns: $warnings"
done
[ "$failures" -eq 0 ]
