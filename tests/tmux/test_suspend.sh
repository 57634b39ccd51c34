#!/bin/bash
# Stopping and continuing under a shell with job control: a stop signal from
# outside and Ctrl+Z both give the shell a usable terminal (normal screen,
# mouse reporting off, cursor shown, line mode), and fg brings KALVO back
# drawn in full and taking keys. SIGTERM while KALVO waits for its command
# shell ends it (never leaves it stopped).
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/dir/sub"
printf 'one\n' > "$WORK/dir/file1.txt"
tmux_start 80 25
send "cd $WORK/dir" Enter

# KALVO on the directory, its process id in PID.
start_in_dir() {
    start_kalvo ""
    wait_for "^.{71}B2fIlDcs" 10
    PID=$KALVO_PID
}

# The terminal is the shell's again, in line mode: a command runs and echoes.
shell_has_terminal() {
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$1: still on the alternate screen"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$1: mouse reporting left on"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$1: cursor left hidden"
    send "echo SHELL-$1-\$((6*7))" Enter
    wait_for "^SHELL-$1-42\$" 10
}

# After fg (the shell's screen cleared first): the screen drawn again in
# full, and keys taken.
kalvo_is_back() {
    wait_for "^.{71}B[1-5]fIlDcs" 10
    [ "$(pane_flag alternate_on)" = 1 ] || fail "$1: not on the alternate screen after fg"
    row 1 | grep -q 'F1=Help' || fail "$1: header row not drawn again: $(row 1)"
    send "$2"
    wait_for "^.{71}B$2fIlDcs" 10
}

start_in_dir
kill -TSTP "$PID"
wait_for '[Ss]topped' 10
shell_has_terminal tstp
send "clear; fg" Enter
kalvo_is_back tstp 3

# Ctrl+Z typed in KALVO does the same.
send C-z
wait_for '[Ss]topped' 10
shell_has_terminal ctrlz
# A stopped job's command line is left by the shell: fg reports the end.
send "clear; fg; echo FG=\$?" Enter
kalvo_is_back ctrlz 4
send F10
wait_for '^FG=0$' 10

# SIGTERM while the command shell of Alt+O runs: KALVO ends at once, it is
# not stopped by a restore written from the background.
start_in_dir
send M-o
wait_for "To return to KALVO enter 'exit'" 10
kill -TERM "$PID"
for _ in $(seq $(( WAIT * 10 ))); do
    state=$(ps -o stat= -p "$PID" 2>/dev/null)
    [ -z "$state" ] && break
    case $state in T*) fail "KALVO stopped instead of ending: $state" ;; esac
    sleep 0.1
done
[ -z "$(ps -o stat= -p "$PID" 2>/dev/null)" ] || fail "KALVO still runs after SIGTERM"
echo PASS
