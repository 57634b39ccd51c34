#!/bin/bash
# Browsing in a real terminal: the listing, entering a directory and coming
# back with the bar where it was, the column counts, the option summary and
# help page, a click that moves the bar and a double click that enters a
# directory, and F10 ending with exit code 0.
. "$(dirname "$0")/lib.sh"

# SGR report bytes of a button-1 press and its release at 1-based (col, row).
press() { printf '\033[<0;%d;%dM' "$1" "$2" | od -An -tx1; }
release() { printf '\033[<0;%d;%dm' "$1" "$2" | od -An -tx1; }

# The coloured screen with each row carrying the background it starts in:
# tmux may set a row's colour at the end of the row before it (a name in
# its own colour changes where it does), and a colour set at a row's end
# belongs to the next row alone.
rows_with_background() {
    screen_colours | awk '{
        line = $0
        sub(/(\033\[[0-9;]*m)+$/, "", line)
        print bg line
        n = split($0, parts, "\033\\[")
        for (i = 2; i <= n; i++) {
            code = parts[i]
            sub(/m.*/, "", code)
            m = split(code, c, ";")
            for (j = 1; j <= m; j++)
                if (c[j] ~ /^(4[0-7]|49|0)$/ || c[j] == "") bg = "\033[" c[j] "m"
        }
    }'
}
# True when the row holding text is under the light bar (red background).
bar_on() { rows_with_background | grep -a -- "$1" | grep -aq $'\e\\[41m'; }
wait_bar() { wait_until "the light bar is on $1" bar_on "$1"; }

mkdir -p "$WORK/fix/alpha" "$WORK/fix/beta"
printf 'one\n' > "$WORK/fix/file1.txt"
printf 'two\n' > "$WORK/fix/report.final.txt"
printf 'inside\n' > "$WORK/fix/alpha/inner.txt"

tmux_start 80 25
send "cd $WORK/fix && clear && $KALVO_BIN; echo EXIT=\$?" Enter
# Long-name view, two columns of detail: ".." alpha beta file1.txt report.final.txt C:
wait_for '^Page: 1 of 1 +IFS +Dir : C:.*\\fix +↓$' 10
wait_for '<dir>   ↓alpha$' 5
wait_for '      4   report\.final\.txt$' 5
wait_for '^ +<drv>    C:$' 5
wait_bar '↑\.\.$'

# Down and Enter into alpha; Esc comes back with the bar on alpha.
send Down
wait_bar 'alpha$'
send Enter
wait_for 'Dir : C:.*\\fix\\alpha +↓$' 10
wait_for 'inner\.txt$' 5
send Escape
wait_for 'Dir : C:.*\\fix +↓$' 10
wait_bar 'alpha$'

# 1 to 5: the fields before the name, and the indicator digit.
send 5
wait_for '^.{71}B5fIlDcs' 5
wait_for '^  ↓alpha$' 5
send 4
wait_for '^.{71}B4fIlDcs' 5
wait_for '^ <dir>   ↓alpha$' 5
send 1
wait_for '^.{71}B1fIlDcs' 5
wait_for '^ [ 0-9]{2}-[0-9]{2}-[0-9]{2} [ 0-9]{2}:[0-9]{2}[ap]  ____ <dir>   ↓alpha$' 5
# The 8.3 view: one column of 43 cells, then three of 27.
send M-f
wait_for '^.{71}B1FIlDcs' 5
wait_for '^↓alpha +<dir> [ 0-9]{2}-[0-9]{2}-[0-9]{2} [ 0-9]{2}:[0-9]{2}[ap]  ____ ║$' 5
send 3
wait_for '^.{71}B3FIlDcs' 5
wait_for '^↓alpha +<dir> [ 0-9]{6}║ {26}║$' 5
wait_for '^report\.f txt      4 [ 0-9]{6}║' 5
send M-f 2
wait_for '^.{71}B2fIlDcs' 5

# F1: the option summary, then the help page, then the listing again.
send F1
wait_for 'KALVO v3.3 - A Fullscreen Directory/File Viewing Program for Linux' 5
send x
wait_for '^ +KALVO v3.3 - Directory Screen Help$' 5
wait_for '^  Esc       Prev dir or clear locate str  a-Ins/Del Mark/unmark all entries$' 5
# The whole page fits the 25 rows: its last line is on the last row.
wait_row 24 '^  \(Press a key to continue\)         Click right button is same as escape$'
send x
wait_for '^Arc aTtr Copy Del' 5
wait_gone 'Directory Screen Help' 5

# A click moves the bar (beta is on screen row 5, counted from 1) ...
send_hex $(press 10 5) $(release 10 5)
wait_bar 'beta$'
# ... and a double click on alpha (row 4) enters it.
send_hex $(press 10 4) $(release 10 4) $(press 10 4) $(release 10 4)
wait_for 'Dir : C:.*\\fix\\alpha +↓$' 10
wait_for 'inner\.txt$' 5

send F10
wait_for '^EXIT=0$' 10
echo PASS
