#!/bin/bash
# Characters whose width terminals count otherwise (conjoining jamo,
# noncharacters, unassigned code points) and invisible ones (zero width
# space, the right-to-left override, the line separator) in names and in a
# file: every row the terminal shows ends in its last column, on the
# directory screen, after Alt+W, after scrolling right and in the hex view.
# Text written into the terminal from outside is gone after Ctrl+L, on the
# file screen, in a question (which keeps its answer), in the option summary
# and on the help page. A
# hit at the end of a long line says "Text ... found".
. "$(dirname "$0")/lib.sh"
export LANG=C.UTF-8

DIR="$WORK/w"
mkdir -p "$DIR"
JAMO=$(printf '\xe1\x84\x80\xe1\x85\xa1\xe1\x86\xa8')     # U+1100 U+1161 U+11A8
NONCHAR=$(printf '\xef\xbf\xbe\xef\xbf\xbf\xf4\x8f\xbf\xbf') # U+FFFE U+FFFF U+10FFFF
UNASSIGNED=$(printf '\xed\x9f\xbf\xf0\x9f\xbf\xbf')        # U+D7FF U+1FFFF
INVISIBLE=$(printf 'zw\xe2\x80\x8bsp rtl\xe2\x80\xaetxt ls\xe2\x80\xa8x') # U+200B U+202E U+2028
for n in "k$JAMO" "n$NONCHAR" "u$UNASSIGNED" "i$INVISIBLE" "$(printf 'bad\xff\xfe')"; do
    echo x > "$DIR/$n.txt"
done
{
    echo "TOP-MARK $JAMO $NONCHAR $UNASSIGNED $INVISIBLE"
    for i in $(seq 1 40); do
        printf 'L%02d %s %s %s %s ' "$i" "$JAMO" "$NONCHAR" "$UNASSIGNED" "$INVISIBLE"
        printf '%.0s-' $(seq 1 $(( 40 + i % 7 )))
        printf 'WRAPTAIL%s' "$JAMO"
        printf '%.0s.' $(seq 1 30)
        echo "FARRIGHT$i"
    done
} > "$DIR/text.txt"

# The screen with all text in one cell a character as KALVO counts it:
# the one two-cell character of the test is ᄀ. A row whose character count
# is not 80 holds a character the terminal counted otherwise.
twin() { tmux -L "$SOCK" capture-pane -p -N -t S | sed -e 's/ᄀ/XX/g' -e 's/[^ -~]/x/g'; }
all_rows_80() { [ -z "$(twin | awk 'length($0) != 80 { print NR }')" ]; }
# The file screen's text rows end in the scroll bar.
bar_rows() { screen | sed -n '3,23p' | grep -Evc '[░▒▓↑↓]$'; }
rows_end_in_bar() { all_rows_80 && [ "$(bar_rows)" = 0 ]; }

tmux_start 80 25

# The directory screen: the names as stand-ins, every row whole.
start_kalvo "$DIR"
wait_for 'text\.txt'
wait_for 'bad.'
wait_until "every row of the directory screen is 80 cells" all_rows_80
send Down Down Down
wait_until "every row is 80 cells after the light bar moved" all_rows_80
send F10
wait_exit 0

# The file screen, its first page.
start_kalvo "$DIR/text.txt"
wait_for '^TOP-MARK'
wait_until "the first page's rows end in the scroll bar" rows_end_in_bar
send M-w
wait_for '^-*WRAPTAIL'
wait_until "the wrapped rows end in the scroll bar" rows_end_in_bar
send M-w
wait_gone 'WRAPTAIL'
for i in $(seq 1 14); do send Right; done
wait_for 'FARRIGHT1 '
wait_until "the rows scrolled right end in the scroll bar" rows_end_in_bar
send M-h
wait_for '^0000'
wait_until "the hex rows end in the scroll bar" rows_end_in_bar
send M-h
wait_for 'FARRIGHT1 '

# Ctrl+L: what another program wrote into the terminal goes, the screen
# stays.
TTY=$(tmux -L "$SOCK" display-message -p -t S '#{pane_tty}')
printf '\033[5;10HJUNK-ONE' > "$TTY"
wait_for 'JUNK-ONE'
send C-l
wait_gone 'JUNK-ONE'
wait_for 'FARRIGHT1 '
send F2
wait_for 'search>'
send a b c
wait_for 'search> ?abc'
printf '\033[8;3HJUNK-TWO' > "$TTY"
wait_for 'JUNK-TWO'
send C-l
wait_gone 'JUNK-TWO'
wait_for 'search> ?abc'
send Escape
wait_gone 'search>'
send F1
wait_for 'Press a key to continue'
printf '\033[21;3HJUNK-THREE' > "$TTY"
wait_for 'JUNK-THREE'
send C-l
wait_gone 'JUNK-THREE'
wait_for 'Press a key to continue'
send Space
wait_for 'Hex display on/off'
printf '\033[21;3HJUNK-FOUR' > "$TTY"
wait_for 'JUNK-FOUR'
send C-l
wait_gone 'JUNK-FOUR'
wait_for 'Hex display on/off'
send Escape
wait_gone 'Hex display on/off'
send F10
wait_exit 0

# A hit at the end of a long line, found after a scan of the line.
LONG="$DIR/long.txt"
truncate -s 64M "$LONG"
printf 'NEEDLE-AT-END' >> "$LONG"
start_kalvo "$LONG"
wait_for 'File: .*long\.txt'
send F2
wait_for 'search>'
send -l 'needle-at-end'
send Enter
wait_for 'Text "NEEDLE-AT-END" found'
send F10
wait_exit 0
