#!/bin/bash
# The command line as a Linux user types it, in a real terminal: an absolute
# host path, the shell's expansion of *.txt, a file with a directory (the
# warning shows), and what waited-for programs leave: a file made in the
# shell of Alt+O is listed after exit, and the output of X stays until a key.
. "$(dirname "$0")/lib.sh"

dir="$WORK/cl"
mkdir -p "$dir/sub"
printf 'content-of-a\n' > "$dir/a.txt"
printf 'content-of-b\n' > "$dir/b.txt"
printf '#!/bin/sh\necho OUTPUT-OF-PROG\ntouch made-by-prog\n' > "$dir/prog"
chmod +x "$dir/prog"

tmux_start 80 25

# 1. kalvo /etc shows C:\etc.
send "cd $dir && clear && $KALVO_BIN /etc; echo DONE-1=\$?" Enter
wait_for 'Dir : C:\\etc ' 10
send F10
wait_for '^DONE-1=0$' 10

# 2. kalvo a.txt b.txt (what the shell makes of *.txt): a.txt, then b.txt
# after Q, then the directory of the files.
send "clear && $KALVO_BIN *.txt; echo DONE-2=\$?" Enter
wait_for 'File: C:.*\\cl\\a\.txt' 10
wait_for '^content-of-a' 10
send q
wait_for 'File: C:.*\\cl\\b\.txt' 10
wait_for '^content-of-b' 10
send q
wait_for 'Dir : C:.*\\cl ' 10
send F10
wait_for '^DONE-2=0$' 10

# 3. A file and a directory: the file, with the warning on screen.
send "clear && $KALVO_BIN a.txt sub; echo DONE-3=\$?" Enter
wait_for 'Warning: More arguments input than expected' 10
wait_for 'File: C:.*\\cl\\a\.txt' 10
send F10
wait_for '^DONE-3=0$' 10

# 4. Alt+O: a file made in the shell is listed once the shell exits. Only
# the listing shows a size before the name.
send "clear && $KALVO_BIN; echo DONE-4=\$?" Enter
wait_for 'Dir : C:.*\\cl ' 10
send M-o
wait_for "^To return to KALVO enter 'exit'" 10
send "touch made-in-shell && exit" Enter
wait_for ' 0   made-in-shell' 10

# 5. X, waited for: its output stays on the normal screen until a key, and
# the file it made is listed afterwards.
send F2
send prog
wait_for 'prog<' 10
send F2
send x
wait_for 'Enter arguments to prog >' 10
send Enter
wait_for 'Execute asynchronously\? \(\[y\]/\[N\]/\[a\]bort\)' 10
send Enter
wait_for '^OUTPUT-OF-PROG$' 10
wait_for '^Press any key to return to KALVO' 10
sleep 0.5
screen | grep -q '^OUTPUT-OF-PROG$' || fail "the program's output went before a key was pressed"
send Space
wait_for ' 0   made-by-prog' 10
send F10
wait_for '^DONE-4=0$' 10
echo PASS
