#!/bin/sh
# The processor time of the terminal display while a view draws at its
# usual pace, and while it then waits: calculo in a detached tmux pane draws
# option 5 on x^3 - 3x at scale 50 (20,000 readouts, about five seconds at
# the default 4,000 a second), and its user + system time is read from
# /proc over a window of the drawing and of the wait after it; and the
# bytes it sent to the terminal (/proc/PID/io, wchar: a terminal run writes
# no files) from the Enter that starts the view to its closing wait, and
# over the wait.
#
#   bench/terminal_cpu.sh [CALCULO] [COLUMNS ROWS] [TERM [NAME=VALUE...]]
#
# The NAME=VALUE settings go to calculo's environment too (for iTerm2,
# TERM_PROGRAM=iTerm.app). Prints "drawing N% of a core", "idle N% of a
# core" and the bytes. With PANE_COLOURS=pc the pane's palette holds the
# PC's colours in the ANSI order (tmux answers the program's questions for
# the first eight).
set -eu

calculo=${1:-build/calculo}
columns=${2:-100}
rows=${3:-40}
term=${4:-xterm-256color}
[ $# -gt 4 ] && shift 4 || set --
settings="$*"
calculo=$(cd "$(dirname "$calculo")" && pwd)/$(basename "$calculo")
work=$(mktemp -d)
socket="calculo-cpu-$$"
configuration=/dev/null
if [ "${PANE_COLOURS:-}" = pc ]; then
  configuration=$work/tmux.conf
  entry=0
  for colour in 000000 aa0000 00aa00 aa5500 0000aa aa00aa 00aaaa aaaaaa \
                555555 ff5555 55ff55 ffff55 5555ff ff55ff 55ffff ffffff; do
    echo "set -g pane-colours[$entry] '#$colour'" >>"$configuration"
    entry=$((entry + 1))
  done
fi
tmux_() { LC_ALL=C.UTF-8 tmux -L "$socket" -f "$configuration" "$@"; }
cleanup() {
  tmux_ kill-server 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

wait_for() {  # wait_for TEXT: up to 30 s for the pane to show it
  tries=300
  while ! tmux_ capture-pane -p -t cpu 2>/dev/null | grep -q -F "$1"; do
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "terminal_cpu: the pane never showed '$1'" >&2; exit 1; }
    sleep 0.1
  done
}
# Clock ticks of user and system time, all threads included.
ticks() { awk '{ print $14 + $15 }' "/proc/$pid/stat"; }
written() { awk '/^wchar:/ { print $2 }' "/proc/$pid/io"; }
now_ms() { date +%s%3N; }
# percent START_TICKS END_TICKS MILLISECONDS
percent() { awk -v a="$1" -v b="$2" -v ms="$3" -v hz="$(getconf CLK_TCK)" 'BEGIN { printf "%.1f", (b - a) / hz * 100000 / ms }'; }
# share SECONDS: the share of one core over the next SECONDS.
share() {
  t0=$(ticks) m0=$(now_ms)
  sleep "$1"
  t1=$(ticks) m1=$(now_ms)
  percent "$t0" "$t1" $((m1 - m0))
}

tmux_ new-session -d -s cpu -x "$columns" -y "$rows" \
  "sh -c 'echo \$\$ >$work/pid; exec env TERM=$term $settings CALCULO_DISPLAY=terminal $calculo'"
wait_for 'Cargando...'
pid=$(cat "$work/pid")
tmux_ send-keys -t cpu x
wait_for 'OPCION:'
tmux_ send-keys -t cpu 1 Enter
for coefficient in 0 0 1 0 -3 0; do tmux_ send-keys -t cpu -- "$coefficient" Enter; done
tmux_ send-keys -t cpu 2 Enter
tmux_ send-keys -t cpu 5 Enter
wait_for 'Ingrese la escala'
tmux_ send-keys -t cpu 5 0
sleep 0.3
before=$(written)
tmux_ send-keys -t cpu Enter
while tmux_ capture-pane -p -t cpu | grep -q -F 'OPCION:'; do sleep 0.05; done
sleep 0.5   # into the sweeps
drawing=$(share 3)
[ -n "${CALCULO_CPU_TRACE:-}" ] && for s in 1 2 3 4 5 6 7 8; do echo "second $s: $(share 1)"; done
sleep 3     # the sweeps end after about five seconds; the view then waits
drawn=$(written)
idle=$(share 2)
waited=$(written)
echo "drawing $drawing% of a core"
echo "idle $idle% of a core"
echo "the drawing sent $((drawn - before)) bytes, the wait $((waited - drawn))"
tmux_ send-keys -t cpu x
sleep 0.3
tmux_ send-keys -t cpu 7 Enter
