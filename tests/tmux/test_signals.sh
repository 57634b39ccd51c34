#!/bin/bash
# Every signal whose default ends the process, sent from outside, leaves the
# terminal usable: echo and line editing on, the cursor shown, no mouse
# reports, the normal screen.
. "$(dirname "$0")/lib.sh"

mkdir -p "$WORK/sigdir"
tmux_start 80 25
send "cd $WORK/sigdir" Enter
for sig in TERM INT HUP USR1 USR2 ALRM VTALRM XCPU XFSZ; do
    start_kalvo ""
    wait_gone "^READY-$STEP\$"
    wait_for '^.{71}B2fIlDcs'
    kill -"$sig" "$KALVO_PID" || fail "$sig: no KALVO process to signal"
    wait_until "$sig: KALVO has ended" kalvo_gone
    # The restore happens before the process ends, so the flags are final.
    [ "$(pane_flag alternate_on)" = 0 ] || fail "$sig: still on the alternate screen"
    [ "$(pane_flag mouse_any_flag)" = 0 ] || fail "$sig: mouse reporting left on"
    [ "$(pane_flag cursor_flag)" = 1 ] || fail "$sig: cursor left hidden"
    # The shell may drop the rest of a command line after a signal, so the
    # terminal modes are looked at with a step of their own.
    run_step "stty -a | tr ' ' '\n' | grep -Ex -- '-?(echo|icanon)' | tr '\n' ' '; echo"
    wait_exit 0
    screen | grep -Eq '^(icanon echo|echo icanon) *$' || fail "$sig: echo or icanon left off"
done
echo PASS
