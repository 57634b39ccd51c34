#!/bin/bash
# The file screen in a real terminal: a file named on the command line is
# shown, End shows the last page with the true line count, Alt+H the hex
# view, a search highlights its hit, a click on the scroll bar's down arrow
# scrolls one line, and Esc returns to the directory; a file opened from the
# directory screen leaves the light bar on it when the file screen ends.
. "$(dirname "$0")/lib.sh"

dir="$WORK/viewdir"
mkdir -p "$dir"
for i in $(seq 1 100); do
    if [ "$i" = 50 ]; then echo "line $i has a needle in it"; else echo "line $i"; fi
done > "$dir/sample.txt"
echo other > "$dir/other.txt"

tmux_start 80 25
send "cd $dir && clear && $KALVO_BIN sample.txt; echo EXIT=\$?" Enter
wait_for '^line 1 +.$' 10
wait_for '^1 of 100 +1 +File: .*sample\.txt' 10

# End: the last line (the empty line 101) on the bottom text row.
send End
wait_for '^81 of 100 ' 10
wait_row 21 '^line 100 '

send Home
wait_for '^1 of 100 ' 10
send M-h
wait_for '^000000   6C 69 6E 65 20 31 0A 6C-69 6E 65 20 32 0A 6C 69   \*line 1.line 2.li\*' 10
wait_for '^  1% +File: ' 10
send M-h
wait_for '^line 1 +.$' 10

# Search: the hit's line goes on top, the hit in the mark colour (red).
send F2
wait_for 'Case-insensitive search>' 10
send needle Enter
wait_for 'Text "NEEDLE" found' 10
wait_for '^50 of 100 ' 10
hit_shown() { screen_colours | sed -n 3p | grep -q $'\e\\[41mneedle'; }
wait_until "the hit is highlighted" hit_shown

# Button 1 pressed and released on the down arrow (row 23, column 80).
send_hex 1b 5b 3c 30 3b 38 30 3b 32 33 4d 1b 5b 3c 30 3b 38 30 3b 32 33 6d
wait_for '^51 of 100 ' 10
wait_row 2 '^line 51 '

# Esc: the directory screen of the file's directory.
send Escape
wait_for '^Arc aTtr Copy Del' 10
wait_for 'sample\.txt' 10

# From the directory screen: the light bar onto sample.txt by locating it
# (F2 ends locate mode), Enter on it, then Esc puts the light bar back on it.
bar_on_sample() { screen_colours | grep 'sample\.txt' | grep -q $'\e\\[41m'; }
send F2
send samp
wait_for 'samp<'
send F2
wait_gone 'samp<'
wait_until "the light bar is on sample.txt" bar_on_sample
send Enter
wait_for '^line 1 +.$' 10
send Escape
wait_for '^Arc aTtr Copy Del' 10
wait_until "the light bar is on sample.txt after Esc" bar_on_sample

send F10
wait_for '^EXIT=0$'
echo PASS
