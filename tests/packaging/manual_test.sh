#!/bin/sh
# The manual pages render without a single warning.
#   manual_test.sh SOURCE_DIR
set -e
page="$1/man/calculo.1"
warnings="$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
rendered="$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)"
if [ -n "$rendered" ]; then
  echo "$rendered"
  exit 1
fi
for section in NAME SYNOPSIS DESCRIPTION ENVIRONMENT "EXIT STATUS" FILES EXAMPLES; do
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section"; then
    echo "the manual page has no $section section"
    exit 1
  fi
done
# The Spanish page, for man -L es, renders as cleanly and has the same parts.
page="$1/man/es/calculo.1"
warnings="$(groff -ww -man -Tutf8 "$page" 2>&1 >/dev/null)"
if [ -n "$warnings" ]; then
  echo "$warnings"
  exit 1
fi
rendered="$(MANWIDTH=80 man -l "$page" 2>&1 >/dev/null)"
if [ -n "$rendered" ]; then
  echo "$rendered"
  exit 1
fi
for section in NOMBRE SINOPSIS DESCRIPCIÓN OPCIONES "PARA DOCENTES" ENTORNO "ESTADO DE SALIDA" ARCHIVOS EJEMPLOS; do
  if ! MANWIDTH=80 man -l "$page" 2>/dev/null | grep -q "^$section"; then
    echo "the Spanish manual page has no $section section"
    exit 1
  fi
done
