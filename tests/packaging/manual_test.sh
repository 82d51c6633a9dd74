#!/bin/sh
# The manual pages, English and Spanish (for man -L es), render without a
# single warning, give whatis their name line and have their sections.
#   manual_test.sh SOURCE_DIR
set -e

# check_page PAGE SECTION...
check_page() {
  page="$1"
  shift
  warnings="$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)"
  if [ -n "$warnings" ]; then
    echo "$page: $warnings"
    exit 1
  fi
  rendered="$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)"
  if [ -n "$rendered" ]; then
    echo "$page: $rendered"
    exit 1
  fi
  # Its NAME line is one that apropos and whatis can read.
  if ! lexgrog "$page" | grep -q ': "calculo - '; then
    echo "$page: lexgrog does not find the name line: $(lexgrog "$page" 2>&1)"
    exit 1
  fi
  for section in "$@"; do
    if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section"; then
      echo "the manual page $page has no $section section"
      exit 1
    fi
  done
}

check_page "$1/man/calculo.1" NAME SYNOPSIS DESCRIPTION OPTIONS "KEY SCRIPTS" SNAPSHOTS "FOR TEACHERS" ENVIRONMENT \
  "EXIT STATUS" FILES EXAMPLES
check_page "$1/man/es/calculo.1" NOMBRE SINOPSIS DESCRIPCIÓN OPCIONES "GUIONES DE TECLAS" "IMÁGENES DE LA PANTALLA" \
  "PARA DOCENTES" ENTORNO "ESTADO DE SALIDA" ARCHIVOS EJEMPLOS
