#!/bin/sh
# The whole program against gnuplot, side by side in one run: hyperfine
# times each job, from the start of the process to its last file written,
# and the ratio of the means is printed with its spread; then each job's
# peak resident memory.
#
#   bench/compare.sh [CALCULO] [RUNS]
#
# The files go to a folder made by mktemp: TMPDIR=/dev/shm keeps them in
# memory, where calculo's flushes cost nothing (gnuplot flushes nothing).
#
# Jobs, headless with a snapshot (calculo) or one 640x480 PNG (gnuplot,
# pngcairo):
#   option 5 on x^3 - 3x at scale 50      vs  the same two curves
#   options 3, 4, 5 with every coefficient
#   0 or 1e-45 at scale 1 (the worst)     vs  a polyline of 64,000 segments
#   option 3 on polynomials close to 0 at
#   scale 1 whose tangents tilt a little  vs  the same polyline
#   the slowest inputs of every view at
#   every scale (bench/view_inputs.cpp)   vs  the same polyline, and the
#                                             two curves, gnuplot's least
#                                             work (calculo / gnuplot at
#                                             most 0.5 is the aim)
# Option 5 against its floor, the static C program that only writes the
# same five files, is bench/floor.sh.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
calculo=${1:-$here/../build/calculo}
runs=${2:-40}
calculo=$(cd "$(dirname "$calculo")" && pwd)/$(basename "$calculo")
for tool in hyperfine gnuplot /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "compare: $tool is missing (tools/packages.sh lists it)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/snapshots"

# The program's settings are in the environment of every job (gnuplot
# ignores them), so that no env process is timed with calculo.
export CALCULO_DISPLAY=headless CALCULO_SNAPSHOTS="$work/snapshots"
headless() { echo "$calculo < $1"; }
gnuplot_job() { echo "gnuplot -c $here/compare/$1 $work/gnuplot.png"; }

# worst_keys OPTION COEFFICIENT: the key script of a worst case.
worst_keys() {
  c=$2
  printf 'x1\n%s %s %s %s %s %s\n2\n%s\n1\n{snap picture}x7\n' "$c" "$c" "$c" "$c" "$c" "$c" "$1" \
    >"$work/worst-$1-$2.keys"
  echo "$work/worst-$1-$2.keys"
}

# ratio CSV: "gnuplot / calculo" from hyperfine's CSV export (calculo first),
# the spread from both relative standard deviations, and calculo / gnuplot.
ratio() {
  awk -F, 'NR == 2 { c = $2; cs = $3 } NR == 3 { g = $2; gs = $3 }
    END { r = g / c; s = r * sqrt((cs / c) ^ 2 + (gs / g) ^ 2)
          printf "%.1f ms vs %.1f ms: calculo %.2f ± %.2f times as fast (%.2f of gnuplot)\n", c * 1000, g * 1000,
            r, s, 1 / r }' "$1"
}

# peak_kib COMMAND: the largest peak resident set of five runs, in KiB.
peak_kib() {
  largest=0
  for _ in 1 2 3 4 5; do
    kib=$(sh -c "/usr/bin/time -f %M sh -c 'exec $1' 2>&1 >/dev/null | tail -n 1")
    [ "$kib" -gt "$largest" ] && largest=$kib
  done
  echo "$largest"
}

# job NAME CALCULO_COMMAND GNUPLOT_COMMAND
job() {
  # Each run writes new files, as a test's fresh snapshot folder does:
  # rewriting a file costs the file system more than writing it.
  hyperfine --style none --warmup 5 --runs "$runs" --export-csv "$work/times.csv" \
    --prepare "rm -f $work/snapshots/* $work/gnuplot.png" -n calculo "$2" -n gnuplot "$3" \
    >/dev/null 2>&1 || { echo "compare: $1 failed" >&2; exit 1; }
  printf '%-28s %s\n' "$1" "$(ratio "$work/times.csv")"
  printf '%-28s peak memory: calculo %s KiB, gnuplot %s KiB\n' "" "$(peak_kib "$2")" "$(peak_kib "$3")"
}

job "option 5, x^3 - 3x, 50" "$(headless "$here/compare/combined.keys")" "$(gnuplot_job combined.gp)"
for option in 3 4 5; do
  for coefficient in 0 1e-45; do
    job "option $option, all $coefficient, 1" "$(headless "$(worst_keys $option $coefficient)")" \
      "$(gnuplot_job segments.gp)"
  done
done
# close_keys NAME A B C D E F: option 3 at scale 1 on that polynomial.
close_keys() {
  printf 'x1\n%s %s %s %s %s %s\n2\n3\n1\n{snap picture}x7\n' "$2" "$3" "$4" "$5" "$6" "$7" >"$work/close-$1.keys"
  echo "$work/close-$1.keys"
}
job "option 3, 0.00001x, 1" "$(headless "$(close_keys shallow 0 0 0 0 1e-5 0)")" "$(gnuplot_job segments.gp)"
job "option 3, searched, 1" \
  "$(headless "$(close_keys searched -2.07274995e-19 9.06271237e-30 1.09481914e-27 -2.35894236e-27 \
    -3.64142919e-21 -1.20464304e-39)")" "$(gnuplot_job segments.gp)"

# any_keys NAME OPTION SCALE A B C D E F: that view of that polynomial.
any_keys() {
  printf 'x1\n%s %s %s %s %s %s\n2\n%s\n%s\n{snap picture}x7\n' "$4" "$5" "$6" "$7" "$8" "$9" "$2" "$3" \
    >"$work/any-$1.keys"
  echo "$work/any-$1.keys"
}
# against_both NAME KEYS: calculo against the polyline and against the curves.
against_both() {
  job "$1" "$(headless "$2")" "$(gnuplot_job segments.gp)"
  job "" "$(headless "$2")" "$(gnuplot_job combined.gp)"
}
chebyshev="1.55680254e-06 0 -0.000259083259 0 0.00862333365 0"
searched_35="0.000240147885 6.15647366e-07 -0.00527802622 4.81320967e-07 0.0232003368 0"
searched_1="-8.00651185e-35 1.12768093e-40 -5.53891351e-26 -2.80259693e-44 -4.32428573e-15 4.77467845e-38"
# shellcheck disable=SC2086 # the coefficients' words
{
  against_both "option 3, Chebyshev, 13" "$(any_keys chebyshev 3 13 $chebyshev)"
  against_both "option 3, searched, 35" "$(any_keys searched-35 3 35 $searched_35)"
  for option in 3 4 5; do
    against_both "option $option, searched, 1" "$(any_keys searched-1-$option $option 1 $searched_1)"
  done
}
