#!/bin/bash
# The command shell and archive listing in a real terminal: Alt+O hands the
# terminal to the shell and exit gives back a working KALVO; A on a .zip
# shows its members on the file screen and Esc returns.
. "$(dirname "$0")/lib.sh"

dir="$WORK/progdir"
mkdir -p "$dir"
echo hello > "$dir/inside.txt"
(cd "$dir" && zip -q pack.zip inside.txt) || fail "zip is needed for this test"

tmux_start 80 25
send "cd $dir && clear && TMP=$WORK $KALVO_BIN; echo EXIT=\$?" Enter
wait_for 'pack\.zip' 10

send M-o
wait_for "^To return to KALVO enter 'exit'" 10
send "echo typed-in-the-shell" Enter
wait_for '^typed-in-the-shell$' 10
send "exit" Enter
wait_for '^Arc aTtr Copy Del' 10
# The keys work again: 3 switches to three columns (indicator digit 3).
send 3
wait_for '^.{71}B3' 10

# The light bar onto pack.zip by typing its name in locate mode, which F2 ends.
send F2
send pack
wait_for 'pack<' 10
send F2
wait_gone 'pack<'
send a
wait_for 'List archive file pack\.zip\? \(\[Y\]/\[n\]/\[c\]hange options\)' 10
send y
wait_for 'inside\.txt' 10
wait_for 'File: .*PACK\.LST|File: .*pack\.LST' 10
send Escape
wait_for '^Arc aTtr Copy Del' 10
[ -e "$WORK/pack.LST" ] && fail "the list file was not deleted"
send F10
wait_for '^EXIT=0$'
echo PASS
