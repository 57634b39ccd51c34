#!/bin/bash
# KALVO on terminals of other descriptions than xterm's: a vt100 (no colours:
# plain text in normal video, the light bar and the frame rows in reverse;
# delays in its sequences, which must never show as text) and the Linux
# console. Neither has an alternate screen: the screen is cleared at the end
# and the shell's prompt comes on the last row.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir"
tmux_start 80 25
for type in vt100 linux; do
    send "cd $WORK/dir && clear && TERM=$type $KALVO_BIN; echo EXIT-$type=\$?" Enter
    wait_for '^.{71}B2fIlDcs' 10
    screen | grep -q '\$<' && fail "$type: a delay of the description shows as text"
    row 1 | grep -q 'F1=Help' || fail "$type: help row missing: $(row 1)"
    if [ "$type" = vt100 ]; then
        # Row 2 holds ".." under the light bar, row 3 the drive entry. The
        # captured rows carry the attribute on from the row before: reverse
        # from the command row through the light bar, then plain.
        screen_colours | sed -n 1p | grep -q $'^\e\\[7m' || fail "vt100: the command row is not in reverse"
        screen_colours | sed -n 2,3p | grep -q $'\e\\[0m' && fail "vt100: the light bar is not in reverse"
        screen_colours | sed -n 4p | grep -q $'^\e\\[0m' || fail "vt100: plain text is not in normal video"
        screen_colours | sed -n 4p | grep -q $'\e\\[7m' && fail "vt100: plain text in reverse"
    fi
    send Down Down Up
    send F10
    wait_for "^EXIT-$type=0\$" 10
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$type: cursor left hidden"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$type: mouse reporting left on"
    screen | grep -q '\$<' && fail "$type: a delay shows as text after the end"
    screen | grep -q 'F1=Help' && fail "$type: the screen was not cleared at the end"
    row 23 | grep -q "^EXIT-$type=0\$" || fail "$type: the end is not on the last rows: $(row 23)"
done
row 24 | grep -q '^\$' || fail "the prompt is not on the last row: $(row 24)"
echo PASS
