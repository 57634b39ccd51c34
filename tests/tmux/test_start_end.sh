#!/bin/bash
# KALVO starts in a real terminal, draws its rows, and F10 puts the shell's
# screen back exactly, with exit code 0.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir"
tmux_start 80 25
send "cd $WORK/dir && clear && echo BEFORE-MARK && $KALVO_BIN; echo EXIT=\$?" Enter
wait_gone 'BEFORE-MARK'
wait_flag alternate_on 1
# The indicators of the default switches sit at columns 71 to 78.
wait_for '^.{71}B2fIlDcs'
wait_flag mouse_any_flag 1
screen_colours | head -1 | grep -q $'\e\[' || fail "header row has no colour"

send F10
wait_for '^EXIT=0$'
screen | grep -q 'BEFORE-MARK' || fail "the screen from before the start is not back"
[ "$(pane_flag alternate_on)" = 0 ] || fail "still on the alternate screen"
[ "$(pane_flag mouse_any_flag)" = 0 ] || fail "mouse reporting left on"
[ "$(pane_flag cursor_flag)" = 1 ] || fail "cursor left hidden"
echo PASS
