#!/bin/bash
# A continue right after a stop leaves KALVO running (the stop not carried
# out yet is cancelled), however often it comes. A stop sent to KALVO while
# its editor holds the terminal goes to the editor first: both stop, the
# shell gets the terminal, and fg brings both back, the editor with the
# terminal and its input intact.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/sc"
printf 'one\n' > "$WORK/sc/file1.txt"
# The editor: shows a marker, reads one line and writes it beside the file.
cat > "$WORK/editor.sh" <<'EDITOR'
#!/bin/sh
echo "EDITOR-UP $$"
echo $$ > "$HOME/editor.pid"
IFS= read -r line
printf '%s\n' "$line" > "$1.edited"
EDITOR
chmod +x "$WORK/editor.sh"

process_state() { ps -o stat= -p "$1" 2>/dev/null | cut -c1; }
is_stopped() { [ "$(process_state "$1")" = T ]; }
is_running() { s=$(process_state "$1"); [ -n "$s" ] && [ "$s" != T ]; }

tmux_start 80 25
send "cd $WORK/sc" Enter
start_kalvo ""
wait_for "^.{71}B2fIlDcs" 10
for round in 1 2 3 4 5 6 7 8; do
    kill -TSTP "$KALVO_PID"
    kill -CONT "$KALVO_PID"
    # Each round ends with a state only a running KALVO produces: the
    # column count changed by a key, alternating 3 and 2.
    cols=$(( round % 2 == 1 ? 3 : 2 ))
    send "$cols"
    wait_for "^.{71}B${cols}fIlDcs" 10
    is_running "$KALVO_PID" || fail "round $round: KALVO left stopped"
done
send F10
wait_for "^EXIT-$STEP=0\$" 10

# The editor holds the terminal when the stop comes.
start_kalvo "/EC:${WORK//\//\\\\}\\\\editor.sh"
wait_for "^.{71}B2fIlDcs" 10
send Home
send Down
send E
wait_for "Edit file1.txt\? " 10
send y
wait_for '^EDITOR-UP [0-9]+' 10
EDITOR_PID=$(cat "$WORK/editor.pid")
kill -TSTP "$KALVO_PID"
wait_until "the editor stopped" is_stopped "$EDITOR_PID"
wait_until "KALVO stopped after its editor" is_stopped "$KALVO_PID"
wait_for '[Ss]topped' 10
# The shell has the terminal, in line mode.
send "clear; echo SHELL-\$((6*7))" Enter
wait_for '^SHELL-42$' 10
send "fg" Enter
wait_until "the editor continued" is_running "$EDITOR_PID"
is_running "$KALVO_PID" || fail "KALVO not continued"
# The editor still reads the terminal: the line typed now is its input.
send "EDITED-LINE" Enter
wait_until "the editor saved" test -s "$WORK/sc/file1.txt.edited"
grep -qx 'EDITED-LINE' "$WORK/sc/file1.txt.edited" || fail "the editor lost its input: $(cat "$WORK/sc/file1.txt.edited")"
# KALVO is back on the directory, taking keys.
wait_for "^.{71}B2fIlDcs" 10
send 4
wait_for "^.{71}B4fIlDcs" 10
# A stopped job's command line is left by the shell: F10 just ends KALVO.
send F10
wait_until "KALVO has ended" kalvo_gone
echo PASS
