#!/bin/sh
# Whole-process time and peak memory of an empty headless run (the title
# screen left at once, then option 7), for one or more builds side by side.
#   bench/empty_run.sh [CALCULO...]     (default: build/calculo)
set -e
cd "$(dirname "$0")/.."
[ $# -gt 0 ] || set -- build/calculo
for tool in hyperfine /usr/bin/time; do
  command -v "$tool" >/dev/null || { echo "needs $tool (Debian packages hyperfine and time)" >&2; exit 1; }
done
keys=$(mktemp)
trap 'rm -f "$keys"' EXIT
printf 'x7\n' >"$keys"
# hyperfine measures through a shell (for the redirection) and takes the
# shell's own start off its figures.
for program in "$@"; do
  set -- "$@" "CALCULO_DISPLAY=headless $program < $keys"
  shift
done
hyperfine --warmup 20 --runs 300 "$@"
for command in "$@"; do
  program=${command#CALCULO_DISPLAY=headless }
  program=${program% < *}
  peak=$(CALCULO_DISPLAY=headless /usr/bin/time -f '%M' "$program" <"$keys" 2>&1 >/dev/null | tail -n 1)
  echo "$program: peak resident memory $peak KiB"
done
