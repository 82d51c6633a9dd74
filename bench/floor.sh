#!/bin/sh
# Option 5 as a whole process against its floor and against gnuplot, side by
# side in one run: calculo headless on x^3 - 3x at scale 50 with its snapshot
# (bench/compare/combined.keys); calculo_floor (bench/floor/floor.c: the same
# five files, byte for byte, and nothing else, linked statically) and
# calculo_floor_dynamic (the same, linked as calculo is, against the shared
# C library, libpng, zlib and libm); and gnuplot drawing the same two curves
# into one PNG (bench/compare/combined.gp).
#
#   bench/floor.sh [CALCULO] [RUNS] [ROUNDS] [KEEP]
#
# Each job runs RUNS times (default 200), interleaved: one run of each in
# turn, the order turned round every time, so that a busy spell of the
# shared machine falls on all of them alike. Every run is timed by perf stat,
# which counts the process alone from its exec to its exit (no shell): its
# wall time, its processor time (user + system) and its page faults. Then
# hyperfine times the same jobs in ROUNDS rounds (default 10) of RUNS / 10
# runs, the order turned round each round, its runs exported as JSON. All of
# it twice: in a folder in memory (/dev/shm), where a flush costs nothing,
# and in a folder on the disk beside CALCULO, where calculo and the floor
# both flush their five files before naming them (gnuplot flushes nothing).
# Ratios are of medians: calculo / floor (at most 1.2 is the aim), calculo /
# dynamic floor and gnuplot / calculo; for perf also the middle half of the
# per-run ratios of calculo to the floor (runs paired in the order they
# ran). Peak resident memory is the largest
# of five runs, from /usr/bin/time. With KEEP, a folder, the runs (perf's,
# a line each: job, wall ns, processor ns, page faults) and hyperfine's JSON
# are kept there.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
calculo=${1:-$here/../build/calculo}
runs=${2:-200}
rounds=${3:-10}
keep=${4:-}
calculo=$(cd "$(dirname "$calculo")" && pwd)/$(basename "$calculo")
floor=$(dirname "$calculo")/bench/calculo_floor
dynamic=$(dirname "$calculo")/bench/calculo_floor_dynamic
keys=$here/compare/combined.keys
for tool in perf hyperfine jq gnuplot /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "floor: $tool is missing (tools/packages.sh lists it)" >&2; exit 1; }
done
for program in "$floor" "$dynamic"; do
  [ -x "$program" ] || { echo "floor: $program is missing (build the benchmarks)" >&2; exit 1; }
done
work=$(mktemp -d)
memory=$(mktemp -d -p /dev/shm)
disk=$(mktemp -d -p "$(dirname "$calculo")")
trap 'rm -rf "$work" "$memory" "$disk"' EXIT
export CALCULO_DISPLAY=headless

# timed JOB FOLDER: one run of the job under perf stat, its files written
# into FOLDER; perf counts the job's own process from its exec (the
# program's settings are in perf's environment, so no env is counted).
timed() {
  rm -f "$2"/*
  case $1 in
    calculo) set -- "$2" "$calculo" ;;
    floor) set -- "$2" "$floor" "$2" ;;
    dynamic) set -- "$2" "$dynamic" "$2" ;;
    gnuplot) set -- "$2" gnuplot -c "$here/compare/combined.gp" "$2/gnuplot.png" ;;
  esac
  folder=$1
  shift
  CALCULO_SNAPSHOTS=$folder perf stat -x, -o "$work/counts" -e duration_time,task-clock,page-faults -- "$@" \
    <"$keys" >/dev/null 2>"$work/stderr"
}

# perf_runs FOLDER: RUNS runs of each job, interleaved, a line each in
# $work/runs: job, wall time and processor time in ns, page faults.
perf_runs() {
  : >"$work/runs"
  for turn in $(seq "$runs"); do
    case $((turn % 4)) in
      0) order="calculo floor dynamic gnuplot" ;;
      1) order="floor dynamic gnuplot calculo" ;;
      2) order="dynamic gnuplot calculo floor" ;;
      *) order="gnuplot calculo floor dynamic" ;;
    esac
    for job in $order; do
      timed "$job" "$1" || { echo "floor: $job failed: $(cat "$work/stderr")" >&2; exit 1; }
      awk -F, -v job="$job" '$3 == "duration_time" { wall = $1 } $3 == "task-clock" { cpu = $1 * 1e6 }
        $3 == "page-faults" { faults = $1 } END { printf "%s %d %d %d\n", job, wall, cpu, faults }' \
        "$work/counts" >>"$work/runs"
    done
  done
}

# median JOB FIELD: the median of one field (2 wall, 3 processor, 4 faults)
# of the job's runs.
median() {
  awk -v job="$1" -v field="$2" '$1 == job { print $field }' "$work/runs" | sort -n |
    awk '{ value[NR] = $1 } END { print (value[int((NR + 1) / 2)] + value[int(NR / 2) + 1]) / 2 }'
}

# paired_spread FIELD: the quartiles of calculo / floor over the runs paired
# in the order they ran.
paired_spread() {
  awk -v field="$1" '$1 == "calculo" { c[++nc] = $field } $1 == "floor" { f[++nf] = $field }
    END { for (i = 1; i <= nc && i <= nf; ++i) print c[i] / f[i] }' "$work/runs" | sort -n |
    awk '{ r[NR] = $1 } END { printf "%.2f-%.2f", r[int(NR / 4) + 1], r[int(3 * NR / 4)] }'
}

# hyperfine_rounds FOLDER: ROUNDS rounds of hyperfine, the order turned
# round each round; prints the median wall times of calculo, the floor, the
# dynamic floor and gnuplot over every run of every round, in ms.
hyperfine_rounds() {
  folder=$1
  per_round=$((runs / 10))
  [ "$per_round" -ge 2 ] || per_round=2
  c="CALCULO_SNAPSHOTS=$folder $calculo < $keys"
  f="$floor $folder"
  d="$dynamic $folder"
  g="gnuplot -c $here/compare/combined.gp $folder/gnuplot.png"
  for round in $(seq "$rounds"); do
    if [ $((round % 2)) -eq 0 ]; then
      set -- -n calculo "$c" -n floor "$f" -n dynamic "$d" -n gnuplot "$g"
    else
      set -- -n gnuplot "$g" -n dynamic "$d" -n floor "$f" -n calculo "$c"
    fi
    hyperfine --style none --warmup 3 --runs "$per_round" --prepare "rm -f $folder/*" \
      --export-json "$work/round-$round.json" "$@" >/dev/null 2>&1 ||
      { echo "floor: hyperfine failed in round $round" >&2; exit 1; }
  done
  jq -s -r '[.[].results[]] | group_by(.command) | map({(.[0].command): ([.[].times[]] | sort |
      if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end)})
    | add | "\(.calculo * 1000) \(.floor * 1000) \(.dynamic * 1000) \(.gnuplot * 1000)"' "$work"/round-*.json
}

# peak_kib JOB FOLDER: the largest peak resident set of five runs, in KiB.
peak_kib() {
  largest=0
  for _ in 1 2 3 4 5; do
    rm -f "$2"/*
    case $1 in
      calculo) kib=$(CALCULO_SNAPSHOTS=$2 /usr/bin/time -f %M "$calculo" <"$keys" 2>&1 >/dev/null | tail -n 1) ;;
      floor) kib=$(/usr/bin/time -f %M "$floor" "$2" 2>&1 >/dev/null | tail -n 1) ;;
      dynamic) kib=$(/usr/bin/time -f %M "$dynamic" "$2" 2>&1 >/dev/null | tail -n 1) ;;
    esac
    [ "$kib" -gt "$largest" ] && largest=$kib
  done
  echo "$largest"
}

report() {
  perf_runs "$2"
  echo "$1, $runs runs each, interleaved (perf stat: the process alone):"
  for field in 2 3; do
    awk -v what="$([ $field = 2 ] && echo wall || echo processor)" -v c="$(median calculo $field)" \
      -v f="$(median floor $field)" -v d="$(median dynamic $field)" -v g="$(median gnuplot $field)" \
      -v spread="$(paired_spread $field)" 'BEGIN {
      printf "  %-9s  calculo %.2f ms, floor %.2f ms, dynamic floor %.2f ms, gnuplot %.2f ms\n", what, c / 1e6, f / 1e6, d / 1e6, g / 1e6
      printf "             calculo/floor %.2f (paired runs %s), calculo/dynamic floor %.2f, gnuplot/calculo %.2f\n",
        c / f, spread, c / d, g / c }'
  done
  echo "  page faults calculo $(median calculo 4), floor $(median floor 4), dynamic floor $(median dynamic 4)," \
    "gnuplot $(median gnuplot 4)"
  echo "  peak memory calculo $(peak_kib calculo "$2") KiB, floor $(peak_kib floor "$2") KiB," \
    "dynamic floor $(peak_kib dynamic "$2") KiB"
  hyperfine_rounds "$2" | awk '{
    printf "  hyperfine  calculo %.2f ms, floor %.2f ms, dynamic floor %.2f ms, gnuplot %.2f ms (medians)\n", $1, $2, $3, $4
    printf "             calculo/floor %.2f, calculo/dynamic floor %.2f, gnuplot/calculo %.2f\n", $1 / $2, $1 / $3, $4 / $1 }'
}

# keep NAME: the runs and the JSON of the place just measured into KEEP.
keep() {
  [ -n "$keep" ] || return 0
  mkdir -p "$keep"
  cp "$work/runs" "$keep/$1-perf-runs.txt"
  for json in "$work"/round-*.json; do cp "$json" "$keep/$1-hyperfine-$(basename "$json")"; done
}

report "in memory ($memory)" "$memory"
keep memory
report "on the disk ($disk)" "$disk"
keep disk
