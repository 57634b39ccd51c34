#!/bin/bash
# Every signal whose default ends the process, sent from outside, leaves the
# terminal usable: echo and line editing on, the cursor shown, no mouse
# reports, the normal screen.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/sigdir"
tmux_start 80 25
for sig in TERM INT HUP USR1 USR2 ALRM VTALRM XCPU XFSZ; do
    # Started through sh -c so that its process id is known: exec keeps it.
    rm -f "$WORK/pid"
    send "cd $WORK/sigdir && clear && sh -c 'echo \$\$ > $WORK/pid; exec $KALVO_BIN'" Enter
    wait_for '^.{71}B2fIlDcs' 10
    pid=$(cat "$WORK/pid")
    kill -"$sig" "$pid" || fail "no KALVO process to signal"
    # The shell may drop the rest of a command line after a signal, so the
    # state is looked at with a command of its own once KALVO is gone.
    for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -0 "$pid" 2>/dev/null && fail "$sig: KALVO still runs"
    wait_for '^\$' 10
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$sig: still on the alternate screen"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$sig: mouse reporting left on"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$sig: cursor left hidden"
    send "clear; stty -a | tr ' ' '\n' | grep -Ex -- '-?(echo|icanon)' | tr '\n' ' '; echo" Enter
    wait_for '^(icanon echo|echo icanon)' 10
done
echo PASS
