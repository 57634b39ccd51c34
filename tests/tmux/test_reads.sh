#!/bin/bash
# Reads in a real terminal: a file that never answers (KALVO_TEST_HANG_PATH
# makes its open wait on a pipe nobody writes, as a hung network mount
# would) and a directory that never answers are left with Esc or Ctrl+C; a
# FIFO nobody writes and a device say what they are; the files of the
# command line go on after a missing one, which is reported.
. "$(dirname "$0")/lib.sh"

dir="$WORK/rd"
mkdir -p "$dir/h/hungdir" "$dir/list"
printf 'never shown\n' > "$dir/h/hung.txt"
printf 'content-of-short\n' > "$dir/list/short.txt"
printf 'content-of-cr\r\nsecond\r\n' > "$dir/list/cr.txt"
mkfifo "$dir/h/pipe"

tmux_start 80 25
# Everything KALVO writes, for the boxes that are up only for a second.
LOG="$WORK/pane.log"
tmux -L "$SOCK" pipe-pane -o -t S "cat >> $LOG"
logged() { grep -aEq -- "$1" "$LOG"; }

# 1. The list goes on after a missing file: short.txt, the report of
# missing.txt, then cr.txt; then the directory.
run_step "cd $dir/list && $KALVO_BIN short.txt missing.txt cr.txt"
wait_for 'File: C:.*\\list\\short\.txt'
wait_for '^content-of-short'
screen | grep -q 'More arguments' && fail "the list warned of arguments left over"
send q
wait_for 'File: C:.*\\list\\cr\.txt'
wait_for '^content-of-cr'
wait_until "missing.txt was reported" logged 'Unable to open file [^ ]*missing\.txt, file/dir not found'
send q
wait_for 'Dir : C:.*\\list '
send F10
wait_exit 0

# 2. A device and a FIFO nobody writes, named on the command line: their
# words, at once.
run_step "$KALVO_BIN /dev/null"
wait_exit 1
wait_for '^Unable to open file C:.dev.null, it is a device$'
run_step "$KALVO_BIN $dir/h/pipe"
wait_exit 1
wait_for '^Unable to open file [^ ]*pipe, it is a named pipe$'

# 3. On the directory screen: Enter on the FIFO says what it is.
run_step "cd $dir/h && KALVO_TEST_HANG_PATH=$dir/h/hung.txt $KALVO_BIN"
wait_for 'Dir : C:.*\\rd\\h '
send F2
send pipe
wait_for 'pipe<'
send Enter
wait_for 'Unable to open file [^ ]*pipe, it is a named pipe'
send Escape
wait_gone 'it is a named pipe'

# 4. Enter on the file that never answers: the box says Esc stops, and Esc
# leaves it unopened; the screen answers keys again.
send F2
send hung.
wait_for 'hung\.<'
send Enter
wait_for 'Reading [^ ]*hung\.txt, please wait\.\.\. Esc stops'
send Escape
wait_for 'Reading [^ ]*hung\.txt stopped; the file is not opened'
wait_gone 'Esc stops'
send Escape
wait_gone 'stopped; the file is not opened'
# Ctrl+C does the same.
send Enter
wait_for 'Reading [^ ]*hung\.txt, please wait\.\.\. Esc stops'
send C-c
wait_for 'Reading [^ ]*hung\.txt stopped; the file is not opened'
send Escape
wait_gone 'stopped; the file is not opened'
# Still the directory screen, and it answers: F1 brings the option summary
# and the help page.
send F1
wait_for 'Press a key to continue'
send Escape
wait_for 'Directory Screen Help'
send Escape
wait_gone 'Directory Screen Help'
wait_for 'Dir : C:.*\\rd\\h '
send F10
wait_exit 0

# 5. A directory that never answers: Esc leaves it for its parent, with the
# reason.
run_step "cd $dir/h && KALVO_TEST_HANG_PATH=$dir/h/hungdir $KALVO_BIN"
wait_for 'Dir : C:.*\\rd\\h '
send Down
wait_row 3 '^.*hungdir'
send Enter
wait_for 'Reading .*hungdir, please wait\.\.\. Esc stops'
send Escape
wait_for 'Reading .*hungdir stopped; the directory is not shown'
wait_for 'Dir : C:.*\\rd\\h '
send F10
wait_exit 0
