#!/bin/sh
# The bytes the terminal display sends for one drawing: calculo in a
# detached tmux pane draws option 5 on x^3 - 3x at scale 50 at its usual
# pace, and the bytes it wrote (/proc/PID/io, wchar: a terminal run writes
# no files) are read from the Enter that starts the view to its closing
# wait, then over two seconds of the wait, and over one key that changes a
# single cell.
#
#   bench/terminal_bytes.sh [CALCULO] [COLUMNS ROWS] [TERM]
set -eu

calculo=${1:-build/calculo}
columns=${2:-100}
rows=${3:-40}
term=${4:-xterm-256color}
calculo=$(cd "$(dirname "$calculo")" && pwd)/$(basename "$calculo")
work=$(mktemp -d)
socket="calculo-bytes-$$"
tmux_() { LC_ALL=C.UTF-8 tmux -L "$socket" -f /dev/null "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # wait_for TEXT: up to 30 s for the pane to show it
  tries=300
  while ! tmux_ capture-pane -p -t bytes 2>/dev/null | grep -q -F "$1"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "terminal_bytes: the pane never showed '$1'" >&2; exit 1; }
    sleep 0.1
  done
}
written() { awk '/^wchar:/ { print $2 }' "/proc/$pid/io"; }

tmux_ new-session -d -s bytes -x "$columns" -y "$rows" \
  "sh -c 'echo \$\$ >$work/pid; exec env TERM=$term CALCULO_DISPLAY=terminal $calculo'"
wait_for 'Cargando...'
pid=$(cat "$work/pid")
tmux_ send-keys -t bytes x
wait_for 'OPCION:'
tmux_ send-keys -t bytes 1 Enter
for coefficient in 0 0 1 0 -3 0; do tmux_ send-keys -t bytes -- "$coefficient" Enter; done
tmux_ send-keys -t bytes 2 Enter
tmux_ send-keys -t bytes 5 Enter
wait_for 'Ingrese la escala'
tmux_ send-keys -t bytes 5 0
sleep 0.5
before=$(written)
tmux_ send-keys -t bytes Enter
sleep 8  # the sweeps take about five seconds at the usual pace
drawn=$(written)
sleep 2
idle=$(written)
tmux_ send-keys -t bytes x
sleep 0.5
tmux_ send-keys -t bytes 7 Enter
echo "$term ${columns}x$rows: a drawing $((drawn - before)) bytes, 2 s of its wait $((idle - drawn)) bytes"
