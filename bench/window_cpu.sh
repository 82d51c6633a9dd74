#!/bin/sh
# The processor time of the window display while a view draws at its usual
# pace: each CALCULO draws option 3 at scale 1 on a polynomial close to 0
# (the slowest input found: 12.8 million key tests in about five seconds)
# in a window under Xvfb, and its user + system time is read from /proc over
# three seconds of the drawing. Several programs are measured in turn, in
# one run, to compare them side by side.
#
#   bench/window_cpu.sh CALCULO...
#
# Prints "CALCULO: drawing N% of a core" for each.
set -eu
[ $# -gt 0 ] || { echo "usage: bench/window_cpu.sh CALCULO..." >&2; exit 2; }
. "$(dirname "$0")/../tests/lib/xvfb.sh"
require_tools "xvfb xdotool" Xvfb xdotool
start_xvfb 60 || { echo "window_cpu: $xvfb_failure" >&2; exit 1; }

ticks() { awk '{ print $14 + $15 }' "/proc/$client_pid/stat"; }
now_ms() { date +%s%3N; }
for calculo in "$@"; do
  calculo=$(cd "$(dirname "$calculo")" && pwd)/$(basename "$calculo")
  (cd "$work" && exec env CALCULO_DISPLAY=window "$calculo" >/dev/null 2>&1) &
  client_pid=$!
  window=""
  tries=100
  while [ -z "$window" ]; do
    window=$(xdotool search --onlyvisible --name 'Diferencial' 2>/dev/null | head -n 1)
    tries=$((tries - 1))
    [ "$tries" -gt 0 ] || { echo "window_cpu: no window" >&2; exit 1; }
    sleep 0.1
  done
  keys() { xdotool windowfocus "$window" key --delay 20 "$@"; }
  lines() { for line in "$@"; do xdotool windowfocus "$window" type --delay 20 -- "$line"; keys Return; done; }
  sleep 1
  keys x
  sleep 0.5
  lines 1 -2.07274995e-19 9.06271237e-30 1.09481914e-27 -2.35894236e-27 -3.64142919e-21 -1.20464304e-39 2 3 1
  sleep 0.5  # into the sweeps
  t0=$(ticks) m0=$(now_ms)
  sleep 3
  t1=$(ticks) m1=$(now_ms)
  awk -v a="$t0" -v b="$t1" -v ms=$((m1 - m0)) -v hz="$(getconf CLK_TCK)" -v name="$calculo" \
    'BEGIN { printf "%s: drawing %.1f%% of a core\n", name, (b - a) / hz * 100000 / ms }'
  kill "$client_pid" 2>/dev/null
  wait "$client_pid" 2>/dev/null || true
  client_pid=""
done
