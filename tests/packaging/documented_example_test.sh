#!/bin/sh
# The examples of the README and of the manual pages, English and Spanish,
# run exactly as each prints them and end with status 0. The headless one
# keeps the function graph: the same picture as docs/function.png, which is
# x^3 - 3x at scale 50. The worksheets come out as they say: the sheet from
# a file has its three exercises and no key, the class set its fourth
# version and each exercise's link.
#   documented_example_test.sh CALCULO SOURCE_DIR
set -u
calculo=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
source_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/bin"
ln -s "$calculo" "$work/bin/calculo"

# readme_example LEAD: the README's sh block after the paragraph that
# begins with LEAD.
readme_example() {
  awk -v lead="$1" 'index($0, lead) == 1 { found = 1 }
       found && /^```sh$/ { inside = 1; next }
       inside && /^```$/ { exit }
       inside { print }' "$source_dir/README.md"
}
# manual_example PAGE LEAD: the page's lines between .nf and .fi after the
# line that begins with LEAD, with the roff escapes \e (a backslash) and \-
# (a minus) as the reader sees them.
manual_example() {
  awk -v lead="$2" 'index($0, lead) == 1 { found = 1 }
       found && /^\.nf$/ { inside = 1; next }
       inside && /^\.fi$/ { exit }
       inside { print }' "$1" | sed -e 's/\\e/\\/g' -e 's/\\-/-/g'
}
english=$source_dir/man/calculo.1
spanish=$source_dir/man/es/calculo.1
readme_example "Example: enter" >"$work/readme.sh"
readme_example "Without a key script" >"$work/readme_commands.sh"
manual_example "$english" "Draw x" >"$work/manual.sh"
manual_example "$spanish" "Dibujar x" >"$work/spanish_manual.sh"
manual_example "$english" "A sheet of three exercises" >"$work/manual_file.sh"
manual_example "$spanish" "Una hoja de tres ejercicios" >"$work/spanish_manual_file.sh"
manual_example "$english" "A class set: 30" >"$work/manual_class.sh"
manual_example "$spanish" "Una clase entera" >"$work/spanish_manual_class.sh"

failed=0
fail() {
  echo "FAIL: $*"
  failed=1
}
# ran EXAMPLE: runs the example in a folder of its own; false, after
# saying why, when there is none or it does not end with status 0.
ran() {
  if ! grep -q 'calculo' "$work/$1.sh"; then
    fail "no example found for the $1"
    return 1
  fi
  mkdir "$work/$1"
  status=0
  (cd "$work/$1" && PATH="$work/bin:$PATH" sh "$work/$1.sh") >"$work/$1.log" 2>&1 || status=$?
  [ "$status" -eq 0 ] && return 0
  fail "the $1's example ended with status $status:"
  cat "$work/$1.sh" "$work/$1.log"
  return 1
}

# The headless examples, each with the picture it keeps.
for example in readme:shots/function.png manual:shots/function.png spanish_manual:imagenes/funcion.png; do
  picture=${example#*:}
  example=${example%%:*}
  ran "$example" || continue
  differing=$(compare -metric AE "$work/$example/$picture" "$source_dir/docs/function.png" null: 2>&1 || true)
  [ "$differing" = "0" ] ||
    fail "the $example's example did not keep the function graph ($differing pixels differ from docs/function.png)"
done

if ran readme_commands; then
  for file in cubic.png hoja.pdf clase.pdf; do
    [ -s "$work/readme_commands/$file" ] || fail "the README's commands did not write $file"
  done
fi

# A sheet from a file: its three exercises, one a page, and no key.
for example in manual_file:sheet.pdf spanish_manual_file:hoja.pdf; do
  sheet=${example#*:}
  example=${example%%:*}
  ran "$example" || continue
  pages=$(pdfinfo "$work/$example/$sheet" 2>/dev/null | awk '$1 == "Pages:" { print $2 }')
  [ "$pages" = "3" ] || fail "the $example's sheet has ${pages:-no} pages, not its 3 exercises"
  ! pdftotext "$work/$example/$sheet" - 2>/dev/null | grep -q 'Respuestas' || fail "the $example's sheet has a key"
done

# A class set: four versions, each exercise with its link.
for example in manual_class:class.pdf spanish_manual_class:clase.pdf; do
  sheet=${example#*:}
  example=${example%%:*}
  ran "$example" || continue
  text=$(pdftotext "$work/$example/$sheet" - 2>/dev/null)
  printf '%s\n' "$text" | grep -q 'Versión 4' || fail "the $example's class set has no fourth version"
  printf '%s\n' "$text" | grep -q '^https://escuela.example/calculo.html#coeficientes=' ||
    fail "the $example's class set has no link to its exercises"
done
[ "$failed" -eq 0 ] && echo "the README's and the manual pages' examples run as printed and make what they say"
exit $failed
