#!/bin/bash
# Data safety in a real terminal: keys typed while a waited program runs are
# that program's, a directory too deep for KALVO's paths is refused (and a
# start inside one says why), a directory that vanishes or cannot be read
# sends KALVO to its parent instead of ending it, a program that cannot start
# leaves its message up, and text printed at exit carries no raw control
# bytes.
. "$(dirname "$0")/lib.sh"

running() { pgrep -f "^$KALVO_BIN" >/dev/null; }

tmux_start 80 25

# ---- keys typed while an executed program runs -------------------------
dir="$WORK/exec"
mkdir -p "$dir"
printf '#!/bin/sh\necho RUNNING-2\nsleep 3\n' > "$dir/slow"
chmod +x "$dir/slow"
printf 'plain text\n' > "$dir/noexec.txt"
send "cd $dir && clear && $KALVO_BIN; echo EXIT-2=\$?" Enter
wait_for '^Page: 1 of 1 .*Dir : C:.*\\exec +↓$' 10
send F2
send slow
wait_for 'slow<' 5
send F2
send x
wait_for 'Enter arguments to slow >' 5
send Enter
wait_for 'Execute asynchronously\?' 5
send Enter
wait_for '^RUNNING-2$' 10
# Typed while the program owns the terminal: Delete, then Yes.
send d
send y
wait_gone '^RUNNING-2$' 10
wait_for '^Page: 1 of 1 .*Dir : C:.*\\exec +↓$' 10
# A fresh key after the return: 3 columns. Had d and y been read, they would
# have come first.
send 3
wait_for '^.{71}B3' 5
screen | grep -q 'Delete slow' && fail "a key typed during the program became a command"
[ -e "$dir/slow" ] || fail "the program's keys deleted the entry"

# ---- a program that cannot start: its message stays up -----------------
send F2
send noexec
wait_for 'noexec<' 5
send F2
send x
wait_for 'Enter arguments to noexec\.txt >' 5
send Enter
wait_for 'Execute asynchronously\?' 5
send Enter
wait_for 'noexec\.txt execute failed, ' 10
sleep 1
screen | grep -q 'noexec\.txt execute failed, ' || fail "the execute failure was wiped"
send F10
wait_for 'EXIT-2=0$' 10

# ---- a directory whose path would pass 255 characters ------------------
d1="$WORK/$(printf 'x%.0s' $(seq 100))"
d2="$d1/$(printf 'y%.0s' $(seq 100))"
d3="$d2/$(printf 'z%.0s' $(seq 40))"
mkdir -p "$d3"
echo deep > "$d3/deep-victim.txt"
echo "$d2" > "$WORK/d2path"
send "clear; cd \"\$(cat $WORK/d2path)\" && clear && $KALVO_BIN; echo EXIT-4=\$?" Enter
wait_for 'zzzzzzzzzz' 10
send F2
send zzz
wait_for 'zzz<' 5
send F2
send Enter
wait_for 'Unable to change to directory .*, name too long' 10
# Still the directory it was: its own entry is listed, no root directories.
screen | grep -q 'zzzzzzzzzz' || fail "the listing changed"
screen | grep -Eq '(^| )etc( |$)' && fail "the listing shows another directory"
send F10
wait_for '^EXIT-4=0$' 10

# Started inside it: KALVO says why it shows another directory.
send "clear; cd zzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzzz && clear && $KALVO_BIN; echo EXIT-4b=\$?" Enter
wait_for 'Unable to change to directory .*, name too long' 10
wait_for 'zzzzzzzzzz' 10
send F10
wait_for '^EXIT-4b=0$' 10
[ -e "$d3/deep-victim.txt" ] || fail "a file in the deep directory went"

# ---- the directory on show vanishes -------------------------------------
mkdir -p "$WORK/gone/inner"
echo in > "$WORK/gone/inner/inner-file.txt"
echo p > "$WORK/gone/marker-8.txt"
send "clear; cd $WORK/gone/inner && clear && $KALVO_BIN; echo EXIT-8=\$?" Enter
wait_for 'inner-file\.txt' 10
rm -rf "$WORK/gone/inner"
send M-r
wait_for 'marker-8\.txt' 10
wait_for 'Dir : C:.*\\gone +↓$' 5
running || fail "KALVO ended when its directory vanished"

# Esc back to a directory that vanished together with the one on show: the
# nearest parent is shown, and the footer and the list agree.
mkdir -p "$WORK/esc/top/sub"
echo s > "$WORK/esc/top/sub/sub-file.txt"
echo e > "$WORK/esc/esc-marker.txt"
send F10
wait_for '^EXIT-8=0$' 10
send "clear; cd $WORK/esc/top && clear && $KALVO_BIN; echo EXIT-8b=\$?" Enter
wait_for 'Dir : C:.*\\top +↓$' 10
send F2
send sub
wait_for 'sub<' 5
send F2
send Enter
wait_for 'sub-file\.txt' 10
rm -rf "$WORK/esc/top"
send Escape
wait_for 'esc-marker\.txt' 10
wait_for 'Dir : C:.*\\esc +↓$' 5
running || fail "KALVO ended on a vanished history entry"

# A directory that can be searched but not read (not for root).
if [ "$(id -u)" != 0 ]; then
    mkdir -p "$WORK/esc/noread"
    chmod 111 "$WORK/esc/noread"
    send F2
    send noread
    wait_for 'noread<' 5
    send F2
    send Enter
    wait_for 'access denied' 10
    wait_for 'Dir : C:.*\\esc +↓$' 5
    running || fail "KALVO ended on an unreadable directory"
    chmod 755 "$WORK/esc/noread"
fi
send F10
wait_for '^EXIT-8b=0$' 10

# ---- control bytes in the texts printed at exit -------------------------
# A bad KALVODRIVES entry is quoted whole: raw, its ESC [ 2 J would clear the
# screen with the marker above it.
tmux -L "$SOCK" select-pane -t S -T before-7
send "clear; echo BEFORE-7; KALVODRIVES=\"Q=x\$(printf '\\033[2J\\033]2')BAD\" $KALVO_BIN; echo EXIT-7=\$?" Enter
wait_for '^EXIT-7=1$' 10
screen | grep -qF 'Q=x^[[2J^[]2' || fail "the control bytes of KALVODRIVES were not shown"
screen | grep -q '^BEFORE-7$' || fail "the printed message acted on the terminal"
# Option values quoted in option errors, from KALVOFLAGS and the command line.
send "clear; KALVOFLAGS=\"/Kk\$(printf '\\033]2;pwned\\007')\" $KALVO_BIN; echo EXIT-7b=\$?" Enter
wait_for '^EXIT-7b=1$' 10
screen | grep -qF "Invalid character '^[' in sort key string \"k^[\"" || fail "KALVOFLAGS value not shown"
send "clear; $KALVO_BIN \"/\$(printf '\\033')\"; echo EXIT-7c=\$?" Enter
wait_for '^EXIT-7c=1$' 10
screen | grep -qF "Invalid option '^['" || fail "command line value not shown"
[ "$(pane_flag pane_title)" = before-7 ] || fail "a printed message set the terminal's title"
echo PASS
