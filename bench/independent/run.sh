#!/bin/sh
# The independent harness: ./run.sh [BIN_DIR] [--quick] [--only startup,memory,handover,animations,echo,logs]
# BIN_DIR defaults to this tree's build/bin (its executables, used as they are).
set -e
here=$(cd "$(dirname "$0")" && pwd)
cd "$here"
[ libvtwrap.so -nt vtwrap.c ] || gcc -O2 -shared -fPIC -o libvtwrap.so vtwrap.c -lvterm
[ leastcurses -nt leastcurses.c ] || gcc -O2 -o leastcurses leastcurses.c -lncursesw
[ floor60 -nt floor60.c ] || gcc -O2 -o floor60 floor60.c
[ memrun -nt memrun.c ] || gcc -O2 -o memrun memrun.c
bindir=$here/../../build/bin
case "$1" in -*|"") ;; *) bindir=$1; shift ;; esac
mkdir -p "$here/results"
out="$here/results/$(date -u +%Y%m%d-%H%M%S).txt"
python3 "$here/harness.py" "$bindir" "$@" 2>&1 | tee "$out"
echo "# kept in $out"
