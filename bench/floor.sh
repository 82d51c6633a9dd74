#!/bin/sh
# Option 5 as a whole process against its floor and against gnuplot, side by
# side in one run: calculo headless on x^3 - 3x at scale 50 with its snapshot
# (bench/compare/combined.keys); calculo_floor (bench/floor/floor.c: the same
# five files, byte for byte, written as durably, and nothing else, linked as
# calculo is, against the shared C library, libpng, zlib and libm); and
# gnuplot drawing the same two curves into one PNG
# (bench/compare/combined.gp).
#
#   bench/floor.sh [CALCULO] [RUNS] [ROUNDS] [KEEP] [BEFORE]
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
# both flush their five files before naming them and the folder once after
# each snapshot's last (gnuplot flushes nothing). Ratios are of medians:
# calculo / floor (at most 1.1 on the disk is the aim) and gnuplot /
# calculo; for perf also the median and middle
# half of the per-run ratios of calculo to the floor (runs paired in the
# order they ran). Peak resident memory is the largest of five runs, from
# /usr/bin/time. With KEEP, a folder (or "" for none), the runs (perf's, a
# line each: job, wall ns, processor ns, page faults) and hyperfine's JSON
# are kept there. BEFORE, another build of calculo, runs as one more job
# ("before") in the same turns, for a change side by side.
set -eu

here=$(cd "$(dirname "$0")" && pwd)
absolute() { echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"; }
calculo=$(absolute "${1:-$here/../build/calculo}")
runs=${2:-200}
rounds=${3:-10}
keep=${4:-}
before=${5:+$(absolute "$5")}
floor=$(dirname "$calculo")/bench/calculo_floor
keys=$here/compare/combined.keys
jobs="calculo floor gnuplot${before:+ before}"
for tool in perf hyperfine jq gnuplot /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "floor: $tool is missing (tools/packages.sh lists it)" >&2; exit 1; }
done
for program in "$floor" $before; do
  [ -x "$program" ] || { echo "floor: $program is missing (build the benchmarks)" >&2; exit 1; }
done
work=$(mktemp -d)
memory=$(mktemp -d -p /dev/shm)
disk=$(mktemp -d -p "$(dirname "$calculo")")
trap 'rm -rf "$work" "$memory" "$disk"' EXIT
trap 'exit 1' HUP INT PIPE TERM
export CALCULO_DISPLAY=headless

# command JOB FOLDER: the job's command line, its files written into FOLDER.
command_of() {
  case $1 in
    calculo) echo "$calculo" ;;
    before) echo "$before" ;;
    floor) echo "$floor $2" ;;
    gnuplot) echo "gnuplot -c $here/compare/combined.gp $2/gnuplot.png" ;;
  esac
}

# timed JOB FOLDER: one run of the job under perf stat, which counts the
# job's own process from its exec (the program's settings are in perf's
# environment, so no env is counted; calculo reads its keys, the others
# ignore them).
timed() {
  rm -f "$2"/*
  # shellcheck disable=SC2046 # the command's words
  CALCULO_SNAPSHOTS=$2 perf stat -x, -o "$work/counts" -e duration_time,task-clock,page-faults -- \
    $(command_of "$1" "$2") <"$keys" >/dev/null 2>"$work/stderr"
}

# turned N: the jobs, turned round N places.
turned() {
  places=$1
  set -- $jobs
  places=$((places % $#))
  while [ "$places" -gt 0 ]; do
    first=$1
    shift
    set -- "$@" "$first"
    places=$((places - 1))
  done
  echo "$@"
}

# perf_runs FOLDER: RUNS runs of each job, interleaved, a line each in
# $work/runs: job, wall time and processor time in ns, page faults.
perf_runs() {
  : >"$work/runs"
  for turn in $(seq "$runs"); do
    for job in $(turned "$turn"); do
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

# paired_spread JOB FIELD: the median and quartiles of JOB / floor over the
# runs paired in the order they ran.
paired_spread() {
  awk -v job="$1" -v field="$2" '$1 == job { c[++nc] = $field } $1 == "floor" { f[++nf] = $field }
    END { for (i = 1; i <= nc && i <= nf; ++i) print c[i] / f[i] }' "$work/runs" | sort -n |
    awk '{ r[NR] = $1 } END { printf "median %.2f, middle half %.2f-%.2f", r[int((NR + 1) / 2)], r[int(NR / 4) + 1],
      r[int(3 * NR / 4)] }'
}

# hyperfine_rounds FOLDER: ROUNDS rounds of hyperfine, the order turned
# round each round; their JSON in $work/round-N.json.
hyperfine_rounds() {
  per_round=$((runs / 10))
  [ "$per_round" -ge 2 ] || per_round=2
  for round in $(seq "$rounds"); do
    set --
    for job in $(turned "$round"); do
      line=$(command_of "$job" "$folder")
      case $job in
        calculo | before) line="CALCULO_SNAPSHOTS=$folder $line < $keys" ;;
      esac
      set -- "$@" -n "$job" "$line"
    done
    hyperfine --style none --warmup 3 --runs "$per_round" --prepare "rm -f $folder/*" \
      --export-json "$work/round-$round.json" "$@" >/dev/null 2>&1 ||
      { echo "floor: hyperfine failed in round $round" >&2; exit 1; }
  done
}

# hyperfine_median JOB: the median wall time of the job over every run of
# every round, in ns.
hyperfine_median() {
  jq -s -r --arg job "$1" '[.[].results[] | select(.command == $job) | .times[]] | sort |
    (if length % 2 == 1 then .[length / 2 | floor] else (.[length / 2 - 1] + .[length / 2]) / 2 end) * 1e9' \
    "$work"/round-*.json
}

# peak_kib JOB FOLDER: the largest peak resident set of five runs, in KiB.
peak_kib() {
  largest=0
  for _ in 1 2 3 4 5; do
    rm -f "$2"/*
    # shellcheck disable=SC2046 # the command's words
    kib=$(CALCULO_SNAPSHOTS=$2 /usr/bin/time -f %M $(command_of "$1" "$2") <"$keys" 2>&1 >/dev/null | tail -n 1)
    [ "$kib" -gt "$largest" ] && largest=$kib
  done
  echo "$largest"
}

# figures WHAT VALUE...: one line of figures in ms, calculo's ratios below.
figures() {
  awk -v what="$1" -v c="$2" -v f="$3" -v g="$4" -v b="${5:-}" -v spread="${6:-}" -v bspread="${7:-}" 'BEGIN {
    printf "  %-10s calculo %.2f ms, floor %.2f ms, gnuplot %.2f ms", what, c / 1e6, f / 1e6, g / 1e6
    if (b != "") printf ", before %.2f ms", b / 1e6
    printf "\n             calculo/floor %.2f%s, gnuplot/calculo %.2f\n", c / f,
      spread == "" ? "" : " (paired runs " spread ")", g / c
    if (b != "") printf "             before/floor %.2f%s, gnuplot/before %.2f\n", b / f,
      bspread == "" ? "" : " (paired runs " bspread ")", g / b }'
}

report() {
  folder=$2
  perf_runs "$folder"
  echo "$1, $runs runs each, interleaved (perf stat: the process alone):"
  for field in 2 3; do
    what=$([ "$field" = 2 ] && echo wall || echo processor)
    figures "$what" "$(median calculo $field)" "$(median floor $field)" "$(median gnuplot $field)" \
      "${before:+$(median before $field)}" "$(paired_spread calculo $field)" \
      "${before:+$(paired_spread before $field)}"
  done
  line="  page faults calculo $(median calculo 4), floor $(median floor 4)"
  echo "$line, gnuplot $(median gnuplot 4)${before:+, before $(median before 4)}"
  line="  peak memory calculo $(peak_kib calculo "$folder") KiB, floor $(peak_kib floor "$folder") KiB"
  echo "$line${before:+, before $(peak_kib before "$folder") KiB}"
  hyperfine_rounds "$folder"
  echo "  hyperfine, $rounds rounds of $per_round runs (medians of every run):"
  figures "" "$(hyperfine_median calculo)" "$(hyperfine_median floor)" "$(hyperfine_median gnuplot)" \
    "${before:+$(hyperfine_median before)}"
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
