#!/bin/sh
# cmake --install puts the program under bin and the manual page under
# share/man/man1 of the prefix, where man finds it.
set -u
build=${1:?usage: install.sh BUILD-DIR}
prefix=$(mktemp -d /tmp/kalvo-install.XXXXXX)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
[ -x "$prefix/bin/kalvo" ] || { echo "FAIL: no bin/kalvo"; exit 1; }
[ -f "$prefix/share/man/man1/kalvo.1" ] || { echo "FAIL: no share/man/man1/kalvo.1"; exit 1; }
MANPATH="$prefix/share/man" MANWIDTH=80 man kalvo 2>/dev/null | grep -q '^NAME' || { echo "FAIL: man kalvo finds nothing"; exit 1; }
"$prefix/bin/kalvo" --version | grep -q '^kalvo ' || { echo "FAIL: the installed kalvo"; exit 1; }
echo PASS
