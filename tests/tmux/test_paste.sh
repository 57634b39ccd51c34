#!/bin/bash
# A paste is text, never commands: pasted on the directory screen it is
# dropped with a message and nothing on disk changes; pasted into a prompt
# it goes in as typed text, its line ends ending nothing. The terminal's
# bracketed paste is off again once KALVO has ended.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/pd"
for f in p1 p2 p3; do printf '%s\n' "$f" > "$WORK/pd/$f"; done

paste_text() {
    tmux -L "$SOCK" set-buffer -b kb -- "$1"
    tmux -L "$SOCK" paste-buffer -p -d -b kb -t S
}

tmux_start 80 25
send "cd $WORK/pd" Enter
start_kalvo ""
wait_for "^.{71}B2fIlDcs" 10
[ "$(pane_flag pane_in_mode)" = 0 ] || fail "pane in a mode"
# What D, y, D, y would do on p1 and p2: the paste must do none of it.
send Down
paste_text 'dydy'
wait_for 'Paste ignored' 10
for f in p1 p2 p3; do [ -f "$WORK/pd/$f" ] || fail "$f was removed by a paste"; done
screen | grep -q 'Are you sure' && fail "a pasted letter asked a question"

# A prompt takes the paste as text: the line end in it ends nothing, Enter
# typed afterwards does. The box of the message goes with the next key.
send K
wait_for 'Create directory name>' 10
paste_text $'new\ndir'
wait_for 'Create directory name> newdir' 10
[ -e "$WORK/pd/new" ] && fail "the pasted line end ended the answer"
send Enter
wait_until "the directory is made" test -d "$WORK/pd/newdir"

send F10
wait_for "^EXIT-$STEP=0\$" 10
# Bracketed paste is off for the shell: a paste reaches it without the
# brackets, so the command runs as pasted.
paste_text 'echo PASTED-$((6*7))'
send Enter
wait_for '^PASTED-42$' 10
echo PASS
