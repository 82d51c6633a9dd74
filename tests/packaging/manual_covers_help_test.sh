#!/bin/sh
# Both manual pages, English and Spanish, give an entry to every option,
# setting and exit status that calculo --help lists, and document no option
# that the program lacks; both say how a signal ends it.
#   manual_covers_help_test.sh CALCULO SOURCE_DIR
set -u
calculo=$1
source_dir=$2
failed=0

help=$("$calculo" --help) || { echo "FAIL: calculo --help did not succeed"; exit 1; }

# help_part HEADING: the lines of the help under HEADING, up to a blank line.
help_part() {
  printf '%s\n' "$help" | awk -v heading="$1" '$0 == heading { inside = 1; next } inside && $0 == "" { exit } inside'
}
options=$(help_part "Opciones:" | grep -oE -- '^  --[a-z][a-z-]*' | sed 's/^  //')
settings=$(help_part "Variables de entorno:" | grep -oE '^  [A-Z][A-Z_]+' | sed 's/^  //')
statuses=$(help_part "Estado de salida:" | grep -oE '^  [0-9]+' | sed 's/^  //')
[ -n "$options" ] && [ -n "$settings" ] && [ -n "$statuses" ] || { echo "FAIL: the help's lists were not found"; exit 1; }

# section PAGE HEADING: the lines of one section of the rendered page, as
# wide as a paragraph and never hyphenated, so that each word is whole.
section() {
  groff -man -Tutf8 -P-bcou -rHY=0 -rLL=250n "$1" 2>/dev/null |
    awk -v heading="$2" '/^[^ ]/ { inside = ($0 == heading); next } inside'
}

# has_entries PAGE HEADING NAME...: each NAME begins an entry of the section
# (its tag, possibly after a short form such as -h).
has_entries() {
  page=$1
  heading=$2
  shift 2
  entries=$(section "$page" "$heading" | grep -E '^       [^ ]')
  for name in "$@"; do
    if ! printf '%s\n' "$entries" | grep -qE -- "^       (-[a-z], )?$name([ ,]|$)"; then
      echo "FAIL: $page has no entry for $name under $heading"
      failed=1
    fi
  done
}

# check_page PAGE OPTIONS ENVIRONMENT EXIT-STATUS: the page's headings.
check_page() {
  page=$1
  # The lists are split into their names on purpose.
  has_entries "$page" "$2" $options
  has_entries "$page" "$3" $settings
  has_entries "$page" "$4" $statuses
  for documented in $(section "$page" "$2" | grep -E '^       -' | grep -oE -- '--[a-z][a-z-]*[a-z]' | sort -u); do
    if ! printf '%s\n' "$options" | grep -qxF -- "$documented"; then
      echo "FAIL: $page documents $documented, which calculo --help does not list"
      failed=1
    fi
  done
  if ! section "$page" "$4" | grep -q '128 +'; then
    echo "FAIL: $page does not say how a signal ends the program (128 + its number)"
    failed=1
  fi
}

check_page "$source_dir/man/calculo.1" OPTIONS ENVIRONMENT "EXIT STATUS"
check_page "$source_dir/man/es/calculo.1" OPCIONES ENTORNO "ESTADO DE SALIDA"
[ "$failed" -eq 0 ] && echo "both manual pages give every option, setting and exit status of calculo --help"
exit $failed
