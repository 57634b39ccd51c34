#!/bin/bash
# KALVO on terminals of other descriptions than xterm's: a vt100 (no colours:
# plain text in normal video, the light bar and the frame rows in reverse;
# delays in its sequences, which must never show as text) and the Linux
# console. Neither has an alternate screen: the screen is cleared at the end
# and the shell's prompt comes on the last row.
. "$(dirname "$0")/lib.sh"

# Row 2 holds ".." under the light bar, row 3 the drive entry. The captured
# rows carry the attribute on from the row before: reverse from the command
# row through the light bar, then plain.
mono_attributes() {
    screen_colours | sed -n 1p | grep -q $'^\e\\[7m' &&
        ! screen_colours | sed -n 2,3p | grep -q $'\e\\[0m' &&
        screen_colours | sed -n 4p | grep -q $'^\e\\[0m' &&
        ! screen_colours | sed -n 4p | grep -q $'\e\\[7m'
}
prompt_on_last_row() { row 24 | grep -q '^\$'; }

mkdir -p "$WORK/dir"
tmux_start 80 25
send "cd $WORK/dir" Enter
for type in vt100 linux; do
    run_step "TERM=$type $KALVO_BIN"
    # KALVO's own screen replaces the step's marker.
    wait_gone "^READY-$STEP\$"
    wait_for '^.{71}B2fIlDcs'
    wait_row 1 'F1=Help'
    screen | grep -q '\$<' && fail "$type: a delay of the description shows as text"
    if [ "$type" = vt100 ]; then
        wait_until "vt100: frame rows and light bar in reverse, plain text in normal video" mono_attributes
    fi
    send Down Down Up
    send F10
    wait_exit 0
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$type: cursor left hidden"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$type: mouse reporting left on"
    screen | grep -q '\$<' && fail "$type: a delay shows as text after the end"
    screen | grep -q 'F1=Help' && fail "$type: the screen was not cleared at the end"
    row 23 | grep -q "^EXIT-$STEP=0\$" || fail "$type: the end is not on the last rows: $(row 23)"
    wait_until "$type: the prompt is on the last row" prompt_on_last_row
done
echo PASS
