#!/bin/bash
# --cwd-file hands the directory shown at the end to the shell: the file
# holds the sub-directory gone to before q, the README's shell function
# changes to it, nothing is written after a failure, and a mistyped path
# under an entry of the root is said plainly before the terminal is touched.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/top/sub" "$WORK/bin"
ln -s "$(readlink -f "$KALVO_BIN")" "$WORK/bin/kalvo"
# The function of the README, as a user pastes it.
cat > "$WORK/fn.sh" <<'FN'
kalvo() { local f; f=$(mktemp) || return
    command kalvo --cwd-file="$f" "$@" && [ -s "$f" ] && cd -- "$(cat -- "$f")"
    rm -f -- "$f"; }
FN
tmux_start 80 25

# Start in top, go down into sub, q: the file holds sub's path.
run_step "cd $WORK/top && $KALVO_BIN --cwd-file=$WORK/cwd"
wait_for 'Dir : C:.*\\top +[^ ]+$'
send Down Enter
wait_for 'Dir : C:.*\\top\\sub +[^ ]+$'
send q
wait_exit 0
[ "$(cat "$WORK/cwd")" = "$WORK/top/sub" ] || fail "cwd file holds '$(cat "$WORK/cwd" 2>&1)'"

# The environment names the file too; Backspace goes up again first.
rm -f "$WORK/cwd"
run_step "cd $WORK/top/sub && KALVO_CWD_FILE=$WORK/cwd $KALVO_BIN"
wait_for 'Dir : C:.*\\top\\sub +[^ ]+$'
send BSpace
wait_for 'Dir : C:.*\\top +[^ ]+$'
send F10
wait_exit 0
[ "$(cat "$WORK/cwd")" = "$WORK/top" ] || fail "cwd file from the environment holds '$(cat "$WORK/cwd" 2>&1)'"

# The shell function leaves the shell in the directory browsed to.
run_step ". $WORK/fn.sh; PATH=$WORK/bin:\$PATH; cd $WORK/top && kalvo; echo PWD=\$(pwd)"
wait_for 'Dir : C:.*\\top +[^ ]+$'
send Down Enter
wait_for 'Dir : C:.*\\top\\sub +[^ ]+$'
send q
wait_for "^PWD=$WORK/top/sub\$"

# A mistyped path: the words of the system on standard error, exit 1, the
# terminal never taken, nothing written.
rm -f "$WORK/cwd"
run_step "$KALVO_BIN --cwd-file=$WORK/cwd /tmp/kalvo-typo-$$/x 2>$WORK/err"
wait_exit 1
[ "$(cat "$WORK/err")" = "kalvo: /tmp/kalvo-typo-$$/x: No such file or directory" ] || fail "error '$(cat "$WORK/err")'"
[ "$(pane_flag alternate_on)" = 0 ] || fail "the terminal was taken"
[ ! -e "$WORK/cwd" ] || fail "a cwd file was written after a failure"
echo PASS
