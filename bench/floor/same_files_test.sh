#!/bin/sh
# The floor stays a floor of the same work: its five files are calculo's,
# byte for byte.
#   same_files_test.sh CALCULO CALCULO_FLOOR KEYS
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/calculo" "$work/floor"
CALCULO_DISPLAY=headless CALCULO_SNAPSHOTS="$work/calculo" "$1" <"$3"
"$2" "$work/floor"
for file in picture.png picture.pix final.png final.txt final.attr; do
  cmp "$work/calculo/$file" "$work/floor/$file"
done
[ "$(ls -A "$work/floor" | wc -l)" -eq 5 ] || { echo "the floor left more than its five files" >&2; exit 1; }
