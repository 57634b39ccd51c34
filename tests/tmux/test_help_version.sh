#!/bin/bash
# --help and --version print to standard output and exit 0 without a
# terminal; an unknown dash option is refused on standard error, also
# without touching a terminal.
set -u
KALVO_BIN=${1:?}
WORK=$(mktemp -d /tmp/kalvo-help.XXXXXX)
trap 'rm -rf "$WORK"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# Each run has no controlling terminal (setsid) and no standard input.
run() { setsid -w "$KALVO_BIN" "$@" </dev/null >"$WORK/out" 2>"$WORK/err"; }

for args in "--help" "-h" "/D3 --help" "--help /etc" "/etc -h"; do
    # shellcheck disable=SC2086
    run $args
    rc=$?
    [ "$rc" = 0 ] || fail "'$args': exit code $rc"
    grep -q '^Usage: kalvo \[options\]' "$WORK/out" || fail "'$args': no usage on standard output"
    grep -q '^  /Tn  *tab size .*1-8' "$WORK/out" || fail "'$args': the /T line is missing"
    grep -q 'KALVOFLAGS' "$WORK/out" || fail "'$args': the environment is missing"
    [ -s "$WORK/err" ] && fail "'$args': standard error: $(cat "$WORK/err")"
done

for args in "--version" "-V"; do
    run $args
    rc=$?
    [ "$rc" = 0 ] || fail "'$args': exit code $rc"
    grep -Eq '^kalvo [0-9]+\.[0-9]+' "$WORK/out" || fail "'$args': '$(cat "$WORK/out")'"
    [ -s "$WORK/err" ] && fail "'$args': standard error: $(cat "$WORK/err")"
done

# After "--" a --help is a path, so KALVO wants its terminal.
run -- --help
[ "$?" = 1 ] || fail "-- --help did not go on to the terminal"
grep -q 'needs a terminal' "$WORK/err" || fail "-- --help: '$(cat "$WORK/err")'"

run -x
[ "$?" = 1 ] || fail "-x: exit code"
grep -q "unknown option '-x'" "$WORK/err" || fail "-x: '$(cat "$WORK/err")'"
[ -s "$WORK/out" ] && fail "-x wrote to standard output"

# An unknown option's bytes are made visible: no escape sequence, no raw
# C1 byte, no bidi control or zero width space reaches the terminal.
run "$(printf -- '-\033]52;c;SGVsbG8=\007\2331m\342\200\256\342\200\213')"
[ "$?" = 1 ] || fail "odd option: exit code"
LC_ALL=C grep -q "unknown option '-^\[\]52;c;SGVsbG8=^G\\\\x9B1m\\\\u202E\\\\u200B'" "$WORK/err" ||
    fail "odd option: '$(cat -v "$WORK/err")'"
LC_ALL=C grep -q "$(printf '[\033\007\233]')" "$WORK/err" && fail "odd option: a control byte reached standard error"
echo PASS
