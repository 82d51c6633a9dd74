#!/bin/sh
# The committed pictures in docs/ must be the program's current output.
#   pictures_test.sh CALCULO SOURCE_DIR
set -e
calculo="$1"
source_dir="$2"
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
CALCULO="$calculo" sh "$source_dir/docs/make-pictures.sh" "$out"
failed=0
for made in "$out"/*.png; do
  name="$(basename "$made")"
  committed="$source_dir/docs/$name"
  if [ ! -f "$committed" ]; then
    echo "docs/$name is missing: run docs/make-pictures.sh"
    failed=1
    continue
  fi
  differing="$(compare -metric AE "$made" "$committed" null: 2>&1 || true)"
  if [ "$differing" != "0" ]; then
    echo "docs/$name differs from the program's output in $differing pixels: run docs/make-pictures.sh"
    failed=1
  fi
done
exit $failed
