#!/bin/bash
# KALVO on terminals of other descriptions than xterm's: a vt100 (no colours,
# delays in its sequences, which must never show as text) and the Linux
# console (no alternate screen: the shell's prompt comes below the screen).
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir"
tmux_start 80 25
send "cd $WORK/dir" Enter
prompt_on_last_row() { row 24 | grep -q '^\$'; }
for type in vt100 linux; do
    run_step "TERM=$type $KALVO_BIN"
    # Neither type has an alternate screen: KALVO's own screen replaces the
    # step's marker.
    wait_gone "^READY-$STEP\$"
    wait_for '^.{71}B2fIlDcs'
    wait_row 1 'F1=Help'
    screen | grep -q '\$<' && fail "$type: a delay of the description shows as text"
    send Down Down Up
    send F10
    wait_exit 0
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$type: cursor left hidden"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$type: mouse reporting left on"
    screen | grep -q '\$<' && fail "$type: a delay shows as text after the end"
    # Without an alternate screen the last screen stays and the prompt is
    # below it, on the last row.
    wait_until "$type: the prompt is on the last row" prompt_on_last_row
done
echo PASS
