#!/bin/bash
# Keys and clicks sent in one burst are handled in the order they were sent:
# typed characters reach the prompt that the key or click before them
# opened, and a click is placed on the layout that the keys before it made.
. "$(dirname "$0")/lib.sh"

press() { printf '\033[<0;%d;%dM' "$1" "$2" | od -An -tx1; }
text() { printf '%s' "$1" | od -An -tx1; }

mkdir -p "$WORK/pb/sub1"
for i in $(seq -w 1 50); do mkdir -p "$WORK/pb/sub2/d$i"; done

tmux_start 80 25
# The 8.3 view (/F), two columns of 21 rows.
send "cd $WORK/pb && clear && $KALVO_BIN /F; echo EXIT=\$?" Enter
wait_for '^.{71}B2FIlDcs' 10
wait_for 'Dir : C:.*\\pb +↓$' 5

# P opens the prompt; the name and Enter typed behind it land in it.
send_hex $(text 'Psub1') 0d
wait_for 'Dir : C:.*\\pb\\sub1 +↓$' 10

# A click on the command word sPec (row 1, columns 40 to 43) opens the
# prompt before the characters typed after it are taken. Taken first, they
# would have beeped and started the sort question with their "s".
send_hex $(press 41 1) $(text '..\sub2') 0d
wait_for 'Dir : C:.*\\pb\\sub2 +↓$' 10
wait_for '^Page: 1 of 2 ' 5

# "3" makes three columns of 27; the click after it, at column 60 of the
# first listing row, is then on the third column: entry 1 + 2 * 21 = 43,
# d42. Placed on the two-column layout it would have been d21; Enter before
# the click would have opened "..".
send_hex $(text '3') $(press 60 3) 0d
wait_for 'Dir : C:.*\\pb\\sub2\\d42 +↓$' 10

send F10
wait_for '^EXIT=0$' 10
echo PASS
