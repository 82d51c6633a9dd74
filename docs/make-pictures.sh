#!/bin/sh
# Makes the README's and the guide's pictures with the program itself: each
# docs/NAME.keys is a key script whose snapshot "picture" becomes NAME.png,
# handout.png is made by calculo --picture --print, and sheet-student.png
# and sheet-key.png are the first two pages of a worksheet (calculo
# --handout) as poppler's pdftoppm shows them.
#
#   docs/make-pictures.sh [OUTPUT_FOLDER]   (default: docs/)
#
# Uses build/calculo, or the program named by CALCULO.
set -e
here="$(cd "$(dirname "$0")" && pwd)"
out="${1:-$here}"
calculo="${CALCULO:-$here/../build/calculo}"
mkdir -p "$out"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for script in "$here"/*.keys; do
  name="$(basename "$script" .keys)"
  mkdir -p "$work/$name"
  status=0
  CALCULO_DISPLAY=headless CALCULO_SNAPSHOTS="$work/$name" "$calculo" <"$script" || status=$?
  if [ "$status" -ne 0 ] || [ ! -f "$work/$name/picture.png" ]; then
    echo "make-pictures: $name.keys did not make its picture (status $status)" >&2
    exit 1
  fi
  cp "$work/$name/picture.png" "$out/$name.png"
done
# A handout picture, made without a key script.
"$calculo" --picture "$out/handout.png" --view both --coefficients "0 0 1 0 -3 0" --scale 50 --print || {
  echo "make-pictures: --picture did not make handout.png" >&2
  exit 1
}
# A students' page of two exercises and its key, small enough to show.
"$calculo" --handout "$work/sheet.pdf" --title "Práctico 3: derivadas" --per-page 2 \
  --link https://escuela.example/calculo.html --view ambas \
  --coefficients "0 0 1 0 -3 0" --coefficients "0 1 0 -5 0 4" || {
  echo "make-pictures: --handout did not make the worksheet" >&2
  exit 1
}
pdftoppm -r 60 -f 1 -l 1 -png -singlefile "$work/sheet.pdf" "$out/sheet-student"
pdftoppm -r 60 -f 2 -l 2 -png -singlefile "$work/sheet.pdf" "$out/sheet-key"
