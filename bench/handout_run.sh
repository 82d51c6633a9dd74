#!/bin/sh
# Whole-process time, peak memory and PDF size of --handout of the first 30
# and of all 100 exercises of bench/handout_exercises.txt, for one or more
# builds side by side. HANDOUT_OPTIONS is added to every run (for example
# "--no-answers", which an older build takes too).
#   bench/handout_run.sh [CALCULO...]     (default: build/calculo)
set -e
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build/calculo
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages hyperfine and time)" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
grep -v '^#' bench/handout_exercises.txt | head -n 30 >"$work/30.txt"
grep -v '^#' bench/handout_exercises.txt >"$work/100.txt"
for count in 30 100; do
  commands=""
  at=0
  for program in "$@"; do
    at=$((at + 1))
    set -- "$@" "$program --handout $work/$at-$count.pdf --exercises $work/$count.txt ${HANDOUT_OPTIONS:-}"
  done
  shift $at
  hyperfine -N --warmup 2 --runs 20 "$@"
  for command in "$@"; do
    peak=$(/usr/bin/time -f '%M' $command 2>&1 >/dev/null | tail -n 1)
    echo "$command: peak resident memory $peak KiB"
  done
  ls -l "$work"/*-"$count".pdf
  # Back to the programs alone for the next count.
  for command in "$@"; do
    set -- "$@" "${command%% *}"
    shift
  done
done
