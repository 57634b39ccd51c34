#!/bin/bash
# An option error ends KALVO with exit code 1 and prints the reason, with
# its origin, on the restored screen.
. "$(dirname "$0")/lib.sh"

tmux_start 80 25
send "clear; echo BEFORE-MARK; KALVOFLAGS=/X3 $KALVO_BIN; echo EXIT=\$?" Enter
wait_for '^EXIT=1$' 10
screen | grep -qx 'Invalid execute program type in KALVOFLAGS environment variable' ||
    fail "KALVOFLAGS error not printed"
screen | grep -q 'BEFORE-MARK' || fail "screen not restored"

send "clear; $KALVO_BIN /T9 /B; echo EXIT=\$?" Enter
wait_for '^EXIT=1$' 10
screen | grep -qx 'Invalid tab length in command line input' || fail "command line error not printed"

# A valid KALVOFLAGS does not hide an error on the command line, and the
# flags' own error wins over a valid command line.
send "clear; KALVOFLAGS='/B- /L' $KALVO_BIN /D9; echo EXIT=\$?" Enter
wait_for '^EXIT=1$' 10
screen | grep -qx 'Invalid directory listing column count in command line input' || fail "second error"
send "clear; KALVOFLAGS=/D0 $KALVO_BIN /D3; echo EXIT=\$?" Enter
wait_for '^EXIT=1$' 10
screen | grep -qx 'Invalid directory listing column count in KALVOFLAGS environment variable' || fail "third error"
echo PASS
