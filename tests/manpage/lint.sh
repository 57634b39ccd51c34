#!/bin/sh
# The manual page renders with groff at the strictest warning level, and
# man(1) formats it for an 80-column terminal, both without a word on
# standard error.
set -u
page=${1:?usage: lint.sh kalvo.1}
errors=$(groff -ww -man -Tutf8 -z "$page" 2>&1 >/dev/null)
[ -z "$errors" ] || { echo "FAIL: groff: $errors"; exit 1; }
out=$(MANWIDTH=80 man --warnings -l "$page" 2>&1 >/dev/null)
[ -z "$out" ] || { echo "FAIL: man: $out"; exit 1; }
text=$(MANWIDTH=80 man -l "$page" 2>/dev/null)
for section in SYNOPSIS DESCRIPTION OPTIONS ENVIRONMENT KEYS FILES "EXIT STATUS" EXAMPLES; do
    echo "$text" | grep -q "^$section" || { echo "FAIL: no $section section"; exit 1; }
done
echo PASS
