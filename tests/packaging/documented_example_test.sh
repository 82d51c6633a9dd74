#!/bin/sh
# The headless example of the README and of the manual pages, English and
# Spanish, run exactly as each prints it, ends with status 0 and keeps the function graph: the same
# picture as docs/function.png, which is x^3 - 3x at scale 50.
#   documented_example_test.sh CALCULO SOURCE_DIR
set -u
calculo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$calculo" "$work/bin/calculo"

# The README's: the sh block after the paragraph that begins "Example:".
awk '/^Example: enter/ { found = 1 }
     found && /^```sh$/ { inside = 1; next }
     inside && /^```$/ { exit }
     inside { print }' "$source_dir/README.md" >"$work/readme.sh"
# manual_example PAGE LEAD: the page's lines between .nf and .fi after the
# line that begins with LEAD, with the roff escapes \e (a backslash) and \-
# (a minus) as the reader sees them.
manual_example() {
  awk -v lead="$2" 'index($0, lead) == 1 { found = 1 }
       found && /^\.nf$/ { inside = 1; next }
       inside && /^\.fi$/ { exit }
       inside { print }' "$1" | sed -e 's/\\e/\\/g' -e 's/\\-/-/g'
}
manual_example "$source_dir/man/calculo.1" "Draw x" >"$work/manual.sh"
manual_example "$source_dir/man/es/calculo.1" "Dibujar x" >"$work/spanish_manual.sh"

failed=0
# Each example with the picture it keeps.
for example in readme:shots/function.png manual:shots/function.png spanish_manual:imagenes/funcion.png; do
  picture=${example#*:}
  example=${example%%:*}
  if ! grep -q 'calculo' "$work/$example.sh"; then
    echo "FAIL: no headless example found in the $example"
    failed=1
    continue
  fi
  mkdir "$work/$example"
  status=0
  (cd "$work/$example" && PATH="$work/bin:$PATH" sh "$work/$example.sh") >"$work/$example.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    echo "FAIL: the $example's example ended with status $status:"
    cat "$work/$example.sh" "$work/$example.log"
    failed=1
    continue
  fi
  picture="$work/$example/$picture"
  differing=$(compare -metric AE "$picture" "$source_dir/docs/function.png" null: 2>&1 || true)
  if [ "$differing" != "0" ]; then
    echo "FAIL: the $example's example did not keep the function graph ($differing pixels differ from docs/function.png)"
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "the README's and the manual pages' examples draw the function graph"
exit $failed
