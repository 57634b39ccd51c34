#!/bin/bash
# Esc during a long copy in a real terminal: the progress shows in the
# message box, Esc stops the copy, the stopped message says nothing was
# copied, and the target directory holds nothing (no temporary file either).
# KALVO_TEST_COPY_DELAY_MS slows each 1 MiB block of the copy down, so that
# the copy lasts long enough to be watched and stopped on a busy machine.
. "$(dirname "$0")/lib.sh"

DIR="$WORK/dir"
OUT="$WORK/out"
mkdir -p "$DIR" "$OUT"
head -c $((64 * 1024 * 1024)) /dev/zero | tr '\0' 'k' > "$DIR/big.bin"

tmux_start 80 25
send "cd $WORK && clear && KALVO_TEST_COPY_DELAY_MS=300 $KALVO_BIN; echo EXIT=\$?" Enter
wait_for ' tmux\.conf' 10
# Into dir (after ".."), so that an Esc that reached the directory screen
# would show: it goes back to the directory before.
send Home Down Enter
wait_for ' big\.bin' 10

# Light bar on big.bin (".." is first), copied into the sibling directory.
send Home Down
send c
wait_for 'Copy big\.bin to >' 5
send -l '..\out'
send Enter
wait_for 'Copying big\.bin to \.\.\\out: [0-9]+%, [0-9,]+K of 65,536K'
send Escape
wait_for 'Copy of big\.bin stopped, nothing copied'
[ -z "$(ls -A "$OUT")" ] || fail "the target directory holds: $(ls -A "$OUT")"
[ "$(wc -c < "$DIR/big.bin")" -eq $((64 * 1024 * 1024)) ] || fail "the source changed"
# A key after the stop comes after anything typed before it: once its
# question is up, the directory on show is still dir.
send k
wait_for 'Create directory name>'
row 23 | grep -Eq 'Dir : C:.*\\dir ' || fail "the Esc reached the directory screen"
send Escape
wait_gone 'Create directory name>'

send F10
wait_for '^EXIT=0$' 10
echo PASS
