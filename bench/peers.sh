#!/bin/sh
# calculo against what a user would use instead, side by side in one run:
# option 5 on x^3 - 3x at scale 50 as a whole process, written into a
# folder in memory (/dev/shm), each job timed by hyperfine in rounds whose
# order turns round each time, so that a busy spell falls on all alike.
#
#   bench/peers.sh [CALCULO] [RUNS] [ROUNDS]   (PYTHON: the python3 with matplotlib)
#
# Jobs:
#   picture     calculo --picture of option 5 (one PNG)
#   headless    calculo headless with a snapshot of option 5 (its five files)
#   floor       bench/floor/floor.c, linked as calculo is: the same five
#               files written and nothing else (bench/floor.sh)
#               (both started by sh, for headless's keys on its standard
#               input: compare these two with each other)
#   gnuplot     gnuplot 5, pngcairo, the same two curves (compare/combined.gp)
#   matplotlib  python3 and matplotlib, the same two curves (compare/combined.py),
#               when python3-matplotlib is installed (it is not in
#               tools/packages.sh: run this by hand)
# Printed: each job's median over all its runs, and its ratio to picture's.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
calculo=$(absolute "${1:-$here/../build/calculo}")
runs=${2:-100}
rounds=${3:-5}
floor=$(dirname "$calculo")/bench/calculo_floor_dynamic
for tool in hyperfine jq gnuplot; do
  command -v "$tool" >/dev/null || { echo "peers: $tool is missing (tools/packages.sh lists it)" >&2; exit 1; }
done
[ -x "$floor" ] || { echo "peers: $floor is missing (build the benchmarks)" >&2; exit 1; }
jobs="picture headless floor gnuplot"
python=${PYTHON:-python3}
"$python" -c "import matplotlib" 2>/dev/null && jobs="$jobs matplotlib"
work=$(mktemp -d -p /dev/shm)
trap 'rm -rf "$work"' EXIT
trap 'exit 1' HUP INT PIPE TERM
export CALCULO_DISPLAY=headless CALCULO_SNAPSHOTS="$work"
keys=$here/compare/combined.keys

command_of() {
  case $1 in
    picture) echo "$calculo --picture $work/picture.png --view both --coefficients '0 0 1 0 -3 0' --scale 50" ;;
    headless) echo "sh -c 'exec $calculo < $keys'" ;;
    floor) echo "sh -c 'exec $floor $work'" ;;
    gnuplot) echo "gnuplot -c $here/compare/combined.gp $work/gnuplot.png" ;;
    matplotlib) echo "$python $here/compare/combined.py $work/matplotlib.png" ;;
  esac
}

order=$jobs
round=0
while [ "$round" -lt "$rounds" ]; do
  set --
  for job in $order; do set -- "$@" -n "$job" "$(command_of "$job")"; done
  hyperfine -N -w 3 -r $((runs / rounds)) --export-json "$work/round-$round.json" "$@" >/dev/null 2>&1
  # The next round starts with the job that ended this one.
  last=${order##* }
  order="$last ${order% *}"
  round=$((round + 1))
done

jq -rs '[.[].results[]] | group_by(.command) | map({job: .[0].command, times: ([.[].times[]] | sort)})
  | map({job, median: .times[(.times | length) / 2 | floor]}) | .[] | "\(.job) \(.median)"' "$work"/round-*.json |
  awk -v jobs="$jobs" '{ median[$1] = $2 } END {
         printf "%-11s %9s %9s\n", "job", "median", "÷ picture"
         count = split(jobs, order, " ")
         for (i = 1; i <= count; i++) printf "%-11s %7.2f ms %9.2f\n", order[i], median[order[i]] * 1000, median[order[i]] / median["picture"] }'
