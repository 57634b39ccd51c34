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

# Polls the screen until a line matches the extended regex, or fails.
wait_for() {
    pattern=$1
    seconds=${2:-10}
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
    seconds=${2:-10}
    end=$(( $(date +%s) + seconds ))
    while [ "$(date +%s)" -le "$end" ]; do
        if ! screen | grep -Eq -- "$pattern"; then return 0; fi
        sleep 0.1
    done
    fail "timed out waiting for /$pattern/ to go"
}

# Row n (from 0) of the screen.
row() { screen | sed -n "$(( $1 + 1 ))p"; }
