#!/bin/bash
# A regular-expression search in a real terminal: Alt+R turns it on (the R
# indicator), the prompt says so, the hit goes on top in the hit colour and
# the page's other hits in the second colour; an invalid pattern shows the
# library's reason and the view stays.
. "$(dirname "$0")/lib.sh"

dir="$WORK/regexdir"
mkdir -p "$dir"
for i in $(seq 1 60); do
    case "$i" in
        30) echo "line $i ERROR417 then ERR123" ;;
        31) echo "line $i ERR9 ERR555" ;;
        *) echo "line $i" ;;
    esac
done > "$dir/log.txt"

tmux_start 80 25
send "cd $dir && clear && $KALVO_BIN log.txt; echo EXIT=\$?" Enter
wait_for '^1 of 60 +1 +File: .*log\.txt' 10

send M-r
wait_for 'BcTwhRM$' 10
send F2
wait_for 'Case-insensitive regex search>' 10
send 'ERR(OR)?[0-9]{3}' Enter
wait_for 'Text "ERR\(OR\)\?\[0-9\]\{3\}" found' 10
wait_for '^30 of 60 ' 10
current_hit() { screen_colours | sed -n 3p | grep -qE $'\e\\[[0-9;]*41m(\e\\[[0-9;]*m)*ERROR417'; }
wait_until "the current hit is in the hit colour" current_hit
other_hits() {
    screen_colours | sed -n 3p | grep -qE $'\e\\[[0-9;]*43m(\e\\[[0-9;]*m)*ERR123' &&
        screen_colours | sed -n 4p | grep -qE $'\e\\[[0-9;]*43m(\e\\[[0-9;]*m)*ERR555'
}
wait_until "the other hits are in the second colour" other_hits

# An invalid pattern: the reason, and the view where it was.
send Down
wait_for '^31 of 60 ' 10
send F2
wait_for 'Case-insensitive regex search>' 10
send 'a(b' Enter
wait_for 'missing closing parenthesis' 10
wait_row 2 '^line 31 '

send Escape
wait_gone 'missing closing parenthesis'
send Escape
wait_for '^Arc aTtr Copy Del' 10
send F10
wait_for '^EXIT=0$' 10
