#!/bin/sh
# A worksheet's own process never maps FLINT or the libraries under it: the
# key's exact forms are found by a child process, whose memory ends with
# it, and the sheet is then drawn without them. Read from the files each
# process opens, as strace records them.
#   handout_maps_test.sh CALCULO
set -u
calculo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
# (A leak check cannot run under strace: a sanitized build leaves it out.)
ASAN_OPTIONS="${ASAN_OPTIONS:-}:detect_leaks=0" strace -f -qq -e trace=openat -o "$work/calls" "$calculo" --handout "$work/hoja.pdf" \
  --coefficients "0 0 1 0 -3 0" >"$work/output" 2>&1 || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the worksheet ended with status $status"; cat "$work/output"; exit 1; }
sheet=$(head -n 1 "$work/calls" | cut -d ' ' -f 1)
flint=$(grep -E 'libflint|calculo-exact' "$work/calls" | grep -v ENOENT || true)
[ -n "$flint" ] || { echo "FAIL: no process opened FLINT: the key was made without its exact forms"; exit 1; }
in_sheet=$(echo "$flint" | awk -v sheet="$sheet" '$1 == sheet')
if [ -n "$in_sheet" ]; then
  echo "FAIL: the worksheet's own process (pid $sheet) opens the exact forms' libraries:"
  echo "$in_sheet"
  exit 1
fi
grep -q 'libcairo' "$work/calls" || { echo "FAIL: no process opened cairo"; exit 1; }
echo "ok: FLINT opened only by the search, not by the sheet (pid $sheet):"
echo "$flint" | sed 's/^/  /'
