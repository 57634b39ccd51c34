#!/bin/bash
# A 40-column terminal: the 8.3 view shows the one list column that fits and
# pages by it, Right and End keep the light bar on an entry on screen (and D
# asks about that entry), and the locate field and the page-up arrow stay on
# the row, with nothing of a longer text left behind after Backspace.
. "$(dirname "$0")/lib.sh"

# True when the row holding text is under the light bar (red background).
bar_on() { screen_colours | grep -a -- "$1" | grep -aq $'\e\\[41m'; }
wait_bar() { wait_until "the light bar is on $1" bar_on "$1"; }

mkdir -p "$WORK/n"
for i in $(seq -w 1 43); do : > "$WORK/n/f$i"; done

tmux_start 40 12
send "cd $WORK/n && clear && $KALVO_BIN /F /Y0; echo EXIT=\$?" Enter
# /Y0: locate mode never times out, however slow the machine.
# ".." f01 ... f43 C:, eight rows a page in one column of 40: six pages.
wait_for '^Page: 1 of 6 +IFS +Dir : .*↓$' 10
wait_for '^F1=Help F2=LocStart F10=Bye {12}↑$' 5
wait_for '^f07 {15}0 [ 0-9]{2}-[0-9]{2}-[0-9]{2} [ 0-9]{2}:[0-9]{2}[ap] {4}║$' 5
wait_bar '↑\.\.'

# Right from the only column goes down; D asks about the entry under the bar.
send Right
wait_bar 'f01 '
send d
wait_for 'Delete f01\. ' 10
screen | grep -q '^f01 ' || fail "the entry D asks about is not on screen"
send n
wait_gone 'Delete f01' 10

# End: the last page, the bar on its last entry.
send End
wait_for '^Page: 6 of 6 ' 10
wait_bar 'C:  *<drv>'
send Up
wait_bar 'f43 '

# Locate: the field starts at column 8, ">" before it, and ends before the
# arrow; Backspace leaves nothing of the longer text.
send F2
wait_for '^F2=LocE><.{30}↑$' 10
send f 4 3
wait_for '^F2=LocE>f43< {27}↑$' 10
send BSpace
wait_for '^F2=LocE>f4< {28}↑$' 10
send F2
wait_for '^F1=Help F2=LocStart F10=Bye {12}↑$' 10

send F10
wait_for '^EXIT=0$' 10
