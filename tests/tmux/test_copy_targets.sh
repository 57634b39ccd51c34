#!/bin/bash
# Copy targets in a real terminal, checked on disk: a target ending in a
# separator names a directory (a file of that name is left alone and none is
# made), and in a directory whose path is 252 characters long a file whose
# path would pass 255 is neither opened (not even as the file the cut path
# names), whether Enter or a pattern at the start names it, nor copied.
. "$(dirname "$0")/lib.sh"

DIR="$WORK/targets"
mkdir -p "$DIR/out"
printf 'source\n' > "$DIR/src.txt"
printf 'victim\n' > "$DIR/victim.txt"

tmux_start 80 25
send "cd $DIR && clear && $KALVO_BIN; echo EXIT-1=\$?" Enter
wait_for ' victim\.txt' 10

# Light bar on src.txt through locate mode.
send F2
send src
wait_for 'src<' 5
send F2

send c
wait_for 'Copy src\.txt to >' 5
send -l 'victim.txt\'
send Enter
wait_for 'Unable copy src\.txt to victim\.txt\\, not a directory' 10
[ "$(cat "$DIR/victim.txt")" = victim ] || fail "victim.txt was overwritten"

send c
wait_for 'Copy src\.txt to >' 5
send -l 'newname/'
send Enter
wait_for 'Unable copy src\.txt to newname/, not a directory' 10
[ ! -e "$DIR/newname" ] || fail "newname was made"

send c
wait_for 'Copy src\.txt to >' 5
send -l 'out\'
send Enter
wait_for 'Copy successful' 10
[ "$(cat "$DIR/out/src.txt" 2>/dev/null)" = source ] || fail "src.txt did not land in out"
[ "$(ls "$DIR" | tr '\n' ' ')" = "out src.txt victim.txt " ] || fail "the directory holds more: $(ls "$DIR")"
send F10
wait_for '^EXIT-1=0$' 10

# ---- a directory whose KALVO path is 252 characters ---------------------
# KALVO's path is "C:" and the host path: 250 host characters.
long="$WORK/L"
while [ "${#long}" -lt 250 ]; do
    room=$(( 250 - ${#long} - 1 ))
    [ "$room" -gt 60 ] && room=60
    long="$long/$(printf 'd%.0s' $(seq "$room"))"
done
[ "${#long}" -eq 250 ] || fail "the long directory came out ${#long} characters long"
mkdir -p "$long"
printf 'one\n' > "$long/file1"
printf 'the cut path\n' > "$long/fi"
echo "$long" > "$WORK/longpath"
send "clear; cd \"\$(cat $WORK/longpath)\" && clear && $KALVO_BIN; echo EXIT-2=\$?" Enter
wait_for ' file1' 10
send F2
send file1
wait_for 'file1<' 5
send F2
send Enter
wait_for 'Unable to open file file1, name too long' 10
screen | grep -q 'the cut path' && fail "the file of the cut path was opened"

send c
wait_for 'Copy file1 to >' 5
send -l file2
send Enter
wait_for 'Unable copy file1 to file2, name too long' 10
[ "$(ls "$long" | tr '\n' ' ')" = "fi file1 " ] || fail "the long directory changed: $(ls "$long")"
send F10
wait_for '^EXIT-2=0$' 10

# A pattern given at the start (its own path of 255 characters fits): the
# file it matches is not opened either.
send "clear; $KALVO_BIN '*1'; echo EXIT-3=\$?" Enter
wait_for 'Unable to open file file1, name too long' 10
screen | grep -q 'the cut path' && fail "the file of the cut path was opened from the list"
wait_for ' file1' 10
send F10
wait_for '^EXIT-3=0$' 10
echo PASS
