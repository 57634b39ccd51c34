#!/bin/bash
# An option error ends KALVO with exit code 1 and prints the reason, with
# its origin, on the restored screen.
. "$(dirname "$0")/lib.sh"

tmux_start 80 25
# Each run checks the screen only after its own exit marker showed.
expect_error() {
    run_step "$1"
    wait_exit 1
    screen | grep -qx -- "$2" || fail "step $STEP: '$2' not printed"
}

send "clear; echo BEFORE-MARK" Enter
wait_for '^BEFORE-MARK$'
send "KALVOFLAGS=/X3 $KALVO_BIN; echo EXIT-0=\$?" Enter
wait_for '^EXIT-0=1$'
screen | grep -qx 'Invalid execute program type in KALVOFLAGS environment variable' ||
    fail "KALVOFLAGS error not printed"
screen | grep -q 'BEFORE-MARK' || fail "screen not restored"

expect_error "$KALVO_BIN /T9 /B" 'Invalid tab length in command line input'
# A valid KALVOFLAGS does not hide an error on the command line, and the
# flags' own error wins over a valid command line.
expect_error "KALVOFLAGS='/B- /L' $KALVO_BIN /D9" 'Invalid directory listing column count in command line input'
expect_error "KALVOFLAGS=/D0 $KALVO_BIN /D3" 'Invalid directory listing column count in KALVOFLAGS environment variable'
# The environment's errors say what was wrong and where.
expect_error "KALVODRIVES=foo $KALVO_BIN" 'KALVODRIVES: "foo" is not LETTER=PATH'
expect_error "KALVOFLAGS=/ $KALVO_BIN" "No option letter after the last '/' in KALVOFLAGS environment variable"
# Tabs and line ends in KALVOFLAGS are blanks: this value is valid, and the
# command line's error is the one reported.
expect_error "KALVOFLAGS=\"\$(printf '/B-\\t/L\\n/I')\" $KALVO_BIN /D9" \
    'Invalid directory listing column count in command line input'
echo PASS
