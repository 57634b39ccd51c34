#!/bin/bash
# Resizing the terminal while something is up draws it again in full at the
# new size, in its state, and answers nothing: a question with its typed
# answer, the option summary, the help page. Ending in a terminal resized
# since the start says nothing. On a 60x20 pane a message box that goes
# away leaves no piece of its frame behind, on either screen.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir/sub"
printf 'one\n' > "$WORK/dir/victim.txt"
seq 1 200 > "$WORK/dir/lines.txt"
resize() { tmux -L "$SOCK" resize-window -t S -x "$1" -y "$2"; }
# No piece of a box frame (corners, or the side bar in a box row) anywhere.
no_box_left() {
    screen | grep -q '[┌┐└┘]' && fail "$1: a corner of the box is left"
    screen | grep -q '│$' && fail "$1: a side of the box is left in the last column"
    return 0
}
# Alt+V with sizes the terminal cannot take puts a message box up; a key
# takes it down, and no piece of its frame may be left.
box_comes_and_goes() {
    send M-v
    wait_for 'Enter video parameters' 10
    send 99 Enter
    wait_for 'Invalid video parameters' 10
    send Down
    wait_gone 'Invalid video parameters' 10
    no_box_left "$1"
}

tmux_start 100 30
send "cd $WORK/dir && clear && $KALVO_BIN 2>&1; echo EXIT-1=\$?" Enter
wait_for '^.{71}B2fIlDcs' 10
wait_for 'victim\.txt$' 5

# A question while the terminal is resized, twice: it stays, with what was
# typed of it, and the screen under it comes back with it.
# The listing: .. sub lines.txt victim.txt C:
send End Up
send d
wait_for 'Delete victim\.txt\. Are you sure\? \(\[y\]/\[N\]\)' 10
resize 80 24
wait_for '^F1=Help F2=LocStart F10=Bye {52}↑$' 10
wait_for '^Page: 1 of 1 .{66}↓$' 5
wait_for 'Delete victim\.txt\. Are you sure\?' 5
row 1 | grep -q 'F1=Help' || fail "header row missing after the resize: $(row 1)"
[ "$(tmux -L "$SOCK" display-message -p -t S '#{pane_width}x#{pane_height}')" = 80x24 ] || fail "pane not resized"
resize 90 26
wait_for '^F1=Help F2=LocStart F10=Bye {62}↑$' 10
wait_for 'Delete victim\.txt\. Are you sure\?' 5
# The resize answered nothing: the file is still there, and n answers now.
[ -f "$WORK/dir/victim.txt" ] || fail "the resize answered the question"
send n
wait_gone 'Are you sure' 5
[ -f "$WORK/dir/victim.txt" ] || fail "n deleted the file"
row 1 | grep -q 'F1=Help' || fail "header row missing after the answer: $(row 1)"
screen | grep -q '^Page: 1 of 1 ' || fail "status row missing after the answer"

# The option summary and the help page stay through a resize, and a key
# goes on from each. Their top row is in the border colour across the whole
# width: only a page drawn again at the new size reaches the new columns.
coloured_width() {
    tmux -L "$SOCK" capture-pane -p -N -e -t S | sed -n "$(( $1 + 1 ))p" |
        sed -E 's/\x1b\[(49|0|)m.*//; s/\x1b\[[0-9;]*m//g' | tr -d '\n' | wc -m
}
wait_coloured_width() {
    for _ in $(seq $(( WAIT * 10 ))); do [ "$(coloured_width 0)" = "$1" ] && return 0; sleep 0.1; done
    fail "top row not drawn across $1 columns: $(coloured_width 0)"
}
send F1
wait_for 'Fullscreen Directory/File Viewing Program' 10
resize 100 30
wait_coloured_width 100
screen | grep -q 'Fullscreen Directory/File Viewing Program' || fail "the resize dismissed the option summary"
send Space
wait_for 'KALVO v3.3 - Directory Screen Help' 10
resize 110 32
wait_coloured_width 110
screen | grep -q 'KALVO v3.3 - Directory Screen Help' || fail "the resize dismissed the help page"
send Space
wait_for '^F1=Help F2=LocStart F10=Bye {82}↑$' 10

# A terminal resized since the start: the end says nothing of video modes.
send F10
wait_for '^EXIT-1=0$' 10
screen | grep -q 'Invalid video' && fail "the end complained about the video mode"
screen | grep -q 'rc=' && fail "the end printed a return code"

# 60x20 with a message box on the directory screen, then on the file screen:
# a key takes the box down and every cell it covered is as before.
resize 60 20
send "clear; $KALVO_BIN; echo EXIT-2=\$?" Enter
wait_for '^Page: 1 of 1 .*↓$' 10
box_comes_and_goes "directory screen"
screen | grep -q '^Page: 1 of 1 .*↓$' || fail "status row not back"
send Home Down Down Enter
wait_for '^1 of 200 ' 10
wait_for 'File: C:.*dir.lin$' 10
box_comes_and_goes "file screen"
for r in 9 10 11; do row $r | grep -q '▒$' || fail "scroll bar not back on row $r: $(row $r)"; done
screen | grep -q 'File: C:.*dir.lin$' || fail "file name not back on the footer"
send F10
wait_for '^EXIT-2=0$' 10
echo PASS
