#!/usr/bin/env bash
# The manual page describes what the programs' --help names: every option, the input script's events
# (orvalde-snapshot --help points to the manual for them) and every exit status the programs use.
# Usage: manual_test.sh BIN_DIR MANUAL_PAGE
set -euo pipefail
export LC_ALL=C
bin="$1" page="$2"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

text=$(MANWIDTH=200 man -l "$page" 2>/dev/null | col -b)
section() { awk -v name="$1" '/^[A-Z][A-Z ]+$/ { on = ($0 == name) } on' <<<"$text"; }

for program in orvalde orvalde-snapshot; do
  for option in $("$bin/$program" --help | grep -oE -- '(^|[ [|])--?[a-z][a-z-]*' | grep -oE -- '--?[a-z-]+' | sort -u); do
    grep -qF -- "$option" <<<"$text" || fail "$program --help names $option; the manual does not"
  done
done
for event in "down x y button" "up x y button" "move x y buttons" "wheel delta" "resize w h"; do
  grep -qF -- "$event" <<<"$(section "SNAPSHOT TOOL")" || fail "the manual's snapshot tool lacks the input event \"$event\""
done
for status in 0 1 2; do
  grep -qE "^ +$status( |\$)" <<<"$(section "EXIT STATUS")" || fail "the manual's exit statuses lack $status"
done

[ "$failures" -eq 0 ] && echo "the manual describes every option, input event and exit status"
exit $((failures > 0))
