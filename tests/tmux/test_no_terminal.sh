#!/bin/bash
# Without a terminal KALVO says so on standard error and exits 1 at once.
set -u
KALVO_BIN=${1:?}
out=$(setsid -w sh -c "'$KALVO_BIN' </dev/null >/dev/null" 2>&1)
rc=$?
[ "$rc" = 1 ] || { echo "FAIL: exit code $rc"; exit 1; }
echo "$out" | grep -q 'needs a terminal' || { echo "FAIL: message '$out'"; exit 1; }
echo PASS
