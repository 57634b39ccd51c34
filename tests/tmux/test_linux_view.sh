#!/bin/bash
# The Linux view and the colours by type in a real terminal: names take
# their colour from LS_COLORS, V switches to one ls -l row an entry with the
# type marks and a link's target and back, and NO_COLOR leaves the names in
# the text colour.
. "$(dirname "$0")/lib.sh"

D="$WORK/lv"
mkdir -p "$D/sub"
printf 'hello\n' > "$D/plain.txt"
printf '#!/bin/sh\n' > "$D/run.sh"
chmod 755 "$D/run.sh"
ln -s plain.txt "$D/toplain"
ln -s nowhere "$D/broken"
mkfifo "$D/pipe"

# The screen row holding text, with its colours.
colour_row() { screen_colours | grep -a -- "$1"; }
name_coloured() { colour_row "$1" | grep -aq -- "$2$1"; }
wait_coloured() { wait_until "$1 in colour $2" name_coloured "$1" "$2"; }

tmux_start 80 25
run_step "LS_COLORS='ex=35:ln=36:di=32:pi=33' $KALVO_BIN $D"
wait_for '^Page: 1 of 1 ' 10
# The long-name view: the marks after the names, the names in their colours.
wait_for ' run\.sh\*$' 10
wait_for ' toplain@$' 10
wait_for ' broken!$' 10
wait_for ' pipe\|$' 10
wait_coloured 'run\.sh' $'\e\\[35m'
wait_coloured 'toplain' $'\e\\[36m'
wait_coloured 'sub' $'\e\\[32m'

# V: the Linux view, one ls -l row an entry.
send v
wait_for '^ -rwxr-xr-x [^ ]+ +[^ ]+ +10 [0-9]{4}-[0-9]{2}-[0-9]{2} [0-9]{2}:[0-9]{2}   run\.sh\*$' 10
wait_for '^ lrwxrwxrwx .*   toplain@ -> plain\.txt$' 10
wait_for '^ lrwxrwxrwx .*   broken! -> nowhere$' 10
wait_for '^ prw-r--r-- .*   pipe\|$' 10
wait_for '^ drwxr-xr-x [^ ]+ +[^ ]+ +<dir> .* ↓sub$' 10
wait_coloured 'run\.sh' $'\e\\[35m'

# V again: the long-name view is back.
send v
wait_for '^ [ 0-9]{2}-[0-9]{2}-[0-9]{2} [ 0-9]{2}:[0-9]{2}[ap] +10   run\.sh\*$' 10
send F10
wait_exit 0

# NO_COLOR: the marks stay, the names take the text colour.
run_step "NO_COLOR=1 LS_COLORS='ex=35' $KALVO_BIN /U $D"
wait_for '^ -rwxr-xr-x .*   run\.sh\*$' 10
colour_row 'run\.sh' | grep -aq $'\e\\[35m' && fail "a name is coloured under NO_COLOR"
send F10
wait_exit 0
