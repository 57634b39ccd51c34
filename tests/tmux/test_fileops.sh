#!/bin/bash
# The file commands in a real terminal: C copies the current file and the
# listing shows the copy; D and y delete it; Space marks two files, and D
# with y deletes both.
. "$(dirname "$0")/lib.sh"

DIR="$WORK/dir"
mkdir -p "$DIR"
printf 'alpha\n' > "$DIR/alpha.txt"
printf 'beta\n' > "$DIR/beta.txt"
printf 'gamma\n' > "$DIR/gamma.txt"

# An entry row of the listing (date first), not the same name in a box.
listed() { screen | grep -Eq -- "^ [0-9]{2}-[0-9]{2}-[0-9]{2} .* $1 *\$"; }

tmux_start 80 25
send "cd $DIR && clear && $KALVO_BIN; echo EXIT=\$?" Enter
wait_for ' alpha\.txt' 10

# Light bar on alpha.txt (".." is first), then copy it.
send Home Down
send c
wait_for 'Copy alpha\.txt to >' 5
send -l copy.txt
send Enter
wait_until "the copy is listed" listed 'copy\.txt'
[ "$(cat "$DIR/copy.txt" 2>/dev/null)" = alpha ] || fail "copy.txt does not hold alpha's text"

# .., alpha.txt, beta.txt, copy.txt: the fourth entry.
send Home Down Down Down
send d
wait_for 'Delete copy\.txt\. Are you sure\? \(\[y\]/\[N\]\)' 5
send y
unlisted() { ! listed "$1"; }
wait_until "the copy is no longer listed" unlisted 'copy\.txt'
[ ! -e "$DIR/copy.txt" ] || fail "copy.txt was not deleted"
[ -e "$DIR/alpha.txt" ] || fail "alpha.txt went with its copy"

# Space marks and moves down: alpha.txt and beta.txt.
send Home Down Space Space
send d
wait_for 'Delete 2 entries\. Are you sure\? \(\[y\]/\[N\]\)' 5
send y
both_unlisted() { unlisted 'alpha\.txt' && unlisted 'beta\.txt'; }
wait_until "the deleted files are no longer listed" both_unlisted
[ ! -e "$DIR/alpha.txt" ] && [ ! -e "$DIR/beta.txt" ] || fail "the marked files were not deleted"
[ "$(cat "$DIR/gamma.txt")" = gamma ] || fail "gamma.txt was touched"
listed 'gamma\.txt' || fail "gamma.txt is no longer listed"

send F10
wait_for '^EXIT=0$' 10
echo PASS
