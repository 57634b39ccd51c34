#!/bin/bash
# UTF-8 in a real terminal: café.txt and 日本語.md show as themselves in the
# long view and in three columns of the 8.3 view, with every field of every
# row in its column; a rename typed as "fête 🎈.txt" makes that name and the
# listing shows it; a file of UTF-8 text shows as its characters, a tab after
# wide characters stops in its column, and bytes that are no UTF-8 show as
# their glyphs.
. "$(dirname "$0")/lib.sh"

DIR="$WORK/u"
mkdir -p "$DIR"
printf '%099d\n' 0 > "$DIR/café.txt"
printf '%0199d\n' 0 > "$DIR/日本語.md"
for i in $(seq 10 79); do echo "$i" > "$DIR/f$i.c"; done

# The screen with each non-ASCII text replaced by ASCII of the same width in
# cells: its bytes then stand in the columns the terminal shows.
ascii_twin() {
    screen | sed -e 's/café/cafe/g' -e 's/日本語/XXXXXX/g' -e 's/🎈/XX/g' -e 's/naïve/naive/g' \
        -e 's/東京/XXXX/g' -e 's/║/|/g' -e 's/Θ/T/g' -e 's/☺/S/g'
}
twin_row() { ascii_twin | sed -n "$(( $1 + 1 ))p"; }

tmux_start 80 25

# The long view, largest first: the date, time and size before each name
# take the same columns in every row.
start_kalvo "/KS $DIR"
wait_for ' 日本語\.md *$'
wait_for ' café\.txt *$'
prefix() { screen | grep -E -m1 -- " $1 *\$" | sed -E "s/ $1 *\$//"; }
same_prefix() {
    ref=$(prefix 'f[0-9]+\.c' | wc -c)
    [ "$ref" -gt 1 ] && [ "$(prefix 'café\.txt' | wc -c)" = "$ref" ] && [ "$(prefix '日本語\.md' | wc -c)" = "$ref" ]
}
wait_until "the long view's rows are aligned" same_prefix
send F10
wait_exit 0

# Three columns of the 8.3 view, largest first: 日本語.md and café.txt open
# the first column, every row holds three entries, and each field of each
# of them (name, extension, size, date, separator) is in its column.
start_kalvo "/F /D3 /KS $DIR"
wait_for '^日本語   md     200 [0-9]{6}║'
wait_for '^café     txt    100 [0-9]{6}║'
field='.{8} .{3} .{6} [0-9]{6}'
rows_aligned() {
    for r in $(seq 2 22); do
        twin_row "$r" | grep -Eq -- "^$field\\|$field\\|$field\$" || return 1
    done
}
wait_until "every row's fields are in their columns" rows_aligned
send F10
wait_exit 0

# A rename typed in UTF-8: the prompt shows what was typed, the file gets
# that name, and the listing shows it.
RDIR="$WORK/r"
mkdir -p "$RDIR"
echo old > "$RDIR/old.txt"
start_kalvo "$RDIR"
wait_for ' old\.txt *$'
send Home Down
send r
wait_for 'Rename old\.txt to >'
send -l 'fête 🎈.txt'
wait_for 'Rename old\.txt to > fête 🎈\.txt'
send Enter
wait_for ' fête 🎈\.txt *$'
[ -f "$RDIR/fête 🎈.txt" ] || fail "no file named fête 🎈.txt"
[ ! -e "$RDIR/old.txt" ] || fail "old.txt is still there"
send F10
wait_exit 0

# A file of UTF-8 text.
printf 'café 日本語 🎈 naïve\n東京\tTAB\nbad\351\001end\n' > "$DIR/text.txt"
start_kalvo "$DIR/text.txt"
wait_for 'File: .*text\.txt'
pad() { printf '%-79s' "$1"; }
text_shown() {
    [ "$(twin_row 2 | cut -c1-79)" = "$(pad 'cafe XXXXXX XX naive')" ] &&
        [ "$(twin_row 3 | cut -c1-79)" = "$(pad 'XXXX    TAB')" ] &&
        [ "$(twin_row 4 | cut -c1-79)" = "$(pad 'badTSend')" ]
}
wait_until "the text shows as its characters in their cells" text_shown
send F10
wait_exit 0
echo PASS
