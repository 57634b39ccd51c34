#!/bin/bash
# KALVO on terminals of other descriptions than xterm's: a vt100 (no colours,
# delays in its sequences, which must never show as text) and the Linux
# console (no alternate screen: the shell's prompt comes below the screen).
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir"
tmux_start 80 25
for type in vt100 linux; do
    send "cd $WORK/dir && clear && TERM=$type $KALVO_BIN; echo EXIT-$type=\$?" Enter
    wait_for '^.{71}B2fIlDcs' 10
    screen | grep -q '\$<' && fail "$type: a delay of the description shows as text"
    row 1 | grep -q 'F1=Help' || fail "$type: help row missing: $(row 1)"
    send Down Down Up
    send F10
    wait_for "^EXIT-$type=0\$" 10
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$type: cursor left hidden"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$type: mouse reporting left on"
    screen | grep -q '\$<' && fail "$type: a delay shows as text after the end"
done
# Without an alternate screen the last screen stays and the prompt is below
# it, on the last row.
row 24 | grep -q '^\$' || fail "the prompt is not on the last row: $(row 24)"
echo PASS
