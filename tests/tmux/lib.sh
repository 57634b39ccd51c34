# Drives the built program inside a private tmux server. Source it, then call
# tmux_start; everything is torn down on exit.
set -u

KALVO_BIN=${1:?usage: test.sh path/to/kalvo}
SOCK="kalvo-test-$$"
WORK=$(mktemp -d /tmp/kalvo-tmux.XXXXXX)
CONF="$WORK/tmux.conf"
printf 'set -g default-terminal xterm-256color\nset -g escape-time 10\nset -g status off\n' > "$CONF"

cleanup() {
    tmux -L "$SOCK" kill-server 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    echo "---- screen ----" >&2
    tmux -L "$SOCK" capture-pane -p -t S >&2 2>/dev/null
    exit 1
}

# Starts a shell in an 80x25 pane (or the given size), with a clean prompt.
tmux_start() {
    cols=${1:-80}
    rows=${2:-25}
    LANG=C.UTF-8 tmux -u -L "$SOCK" -f "$CONF" new-session -d -x "$cols" -y "$rows" -s S \
        "env -i PATH=/usr/bin:/bin HOME=$WORK TERM=xterm-256color LANG=C.UTF-8 PS1='$ ' sh"
    wait_for '^\$' 10
}

send() { tmux -L "$SOCK" send-keys -t S "$@"; }
send_hex() { tmux -L "$SOCK" send-keys -t S -H "$@"; }
screen() { tmux -L "$SOCK" capture-pane -p -t S; }
screen_colours() { tmux -L "$SOCK" capture-pane -p -e -t S; }
pane_flag() { tmux -L "$SOCK" display-message -p -t S "#{$1}"; }

# Every wait polls for a state the step under test produces; the time-outs
# are generous because the machine may be busy, and cost nothing on success.
WAIT=${KALVO_TMUX_WAIT:-30}

# Polls the screen until a line matches the extended regex, or fails.
wait_for() {
    pattern=$1
    seconds=${2:-$WAIT}
    [ "$seconds" -ge "$WAIT" ] || seconds=$WAIT
    end=$(( $(date +%s) + seconds ))
    while [ "$(date +%s)" -le "$end" ]; do
        if screen | grep -Eq -- "$pattern"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for /$pattern/"
}

# Polls until no line matches.
wait_gone() {
    pattern=$1
    seconds=${2:-$WAIT}
    [ "$seconds" -ge "$WAIT" ] || seconds=$WAIT
    end=$(( $(date +%s) + seconds ))
    while [ "$(date +%s)" -le "$end" ]; do
        if ! screen | grep -Eq -- "$pattern"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for /$pattern/ to go"
}

# Row n (from 0) of the screen.
row() { screen | sed -n "$(( $1 + 1 ))p"; }

# Polls until the command (a function or program with its arguments)
# succeeds; the first argument says what was awaited, for the failure.
wait_until() {
    what=$1
    shift
    end=$(( $(date +%s) + WAIT ))
    while [ "$(date +%s)" -le "$end" ]; do
        if "$@"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting until $what"
}

row_matches() { row "$1" | grep -Eq -- "$2"; }
# Polls until row n (from 0) matches the extended regex.
wait_row() { wait_until "row $1 matches /$2/" row_matches "$1" "$2"; }

flag_is() { [ "$(pane_flag "$1")" = "$2" ]; }
# Polls until a pane flag (alternate_on, mouse_any_flag, cursor_flag) has the value.
wait_flag() { wait_until "$1 is $2" flag_is "$1" "$2"; }

# Each shell step gets a number of its own, so that its markers can never be
# confused with text an earlier step left on the screen.
STEP=0

# Clears the pane and waits until the clear is seen: nothing of an earlier
# step is left on the screen after this.
fresh_screen() {
    STEP=$(( STEP + 1 ))
    send "clear; echo READY-$STEP" Enter
    wait_for "^READY-$STEP\$"
}

# Runs a shell command line on a fresh screen; its end prints EXIT-<step>=<code>.
run_step() {
    fresh_screen
    send "$1; echo EXIT-$STEP=\$?" Enter
}

# Waits for the current step's command to end with the given exit code.
wait_exit() { wait_for "^EXIT-$STEP=$1\$" "${2:-$WAIT}"; }

# Starts KALVO (arguments as one shell-quoted text) on a fresh screen and
# records its process id in $KALVO_PID, so that signals go to it alone.
start_kalvo() {
    fresh_screen
    rm -f "$WORK/kalvo.pid"
    send "sh -c 'echo \$\$ > $WORK/kalvo.pid; exec $KALVO_BIN $1'; echo EXIT-$STEP=\$?" Enter
    wait_until "KALVO has started" test -s "$WORK/kalvo.pid"
    KALVO_PID=$(cat "$WORK/kalvo.pid")
}

kalvo_gone() { ! kill -0 "$KALVO_PID" 2>/dev/null; }
