#!/bin/sh
# A module (a display's, the PDF writer's or the key's exact forms') or a
# library it needs that is missing ends the program with one line naming
# the Debian package, and status 2.
#   module_missing_test.sh CALCULO WINDOW_MODULE TERMINAL_MODULE PDF_MODULE EXACT_MODULE
set -u
calculo=$1
window_module=$2
terminal_module=$3
pdf_module=$4
exact_module=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# expect CASE DISPLAY PROGRAM TEXT [VARIABLE=VALUE...]
expect() {
  case_name=$1
  display=$2
  program=$3
  text=$4
  shift 4
  status=0
  env CALCULO_DISPLAY="$display" "$@" "$program" </dev/null >"$work/out" 2>"$work/err" || status=$?
  lines=$(wc -l <"$work/err")
  if [ "$status" -ne 2 ] || [ "$lines" -ne 1 ] || ! grep -q -- "$text" "$work/err"; then
    echo "FAIL ($case_name): status $status, expected 2 and one line with '$text'; it said:"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok ($case_name): $(cat "$work/err")"
  fi
}

# The program alone, without its modules.
mkdir "$work/alone"
cp "$calculo" "$work/alone/calculo"
expect "no window module" window "$work/alone/calculo" \
  "falta el módulo de la ventana (no se encuentra .*calculo-window.so): .*paquete de Debian calculo"
expect "no terminal module" terminal "$work/alone/calculo" \
  "falta el módulo de la terminal (no se encuentra .*calculo-terminal.so): .*paquete de Debian calculo"

# expect_handout CASE FOLDER TEXT [VARIABLE=VALUE...]: the worksheet
# refused in one line, and no file written.
expect_handout() {
  case_name=$1
  folder=$2
  text=$3
  shift 3
  status=0
  (cd "$folder" && env "$@" ./calculo --handout hoja.pdf --coefficients "0 0 1 0 -3 0") \
    </dev/null >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 2 ] || [ "$(wc -l <"$work/err")" -ne 1 ] || [ -e "$folder/hoja.pdf" ] ||
    ! grep -q -- "$text" "$work/err"; then
    echo "FAIL ($case_name): status $status, expected 2, one line with '$text' and no file; it said:"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok ($case_name): $(cat "$work/err")"
  fi
}
expect_handout "no PDF module" "$work/alone" \
  "falta el módulo de PDF (no se encuentra .*calculo-pdf.so): .*paquete de Debian calculo"

# The modules beside it, but their libraries unloadable: an empty file
# stands in for each library, found first through LD_LIBRARY_PATH.
mkdir "$work/beside" "$work/broken"
cp "$calculo" "$work/beside/calculo"
cp "$window_module" "$terminal_module" "$pdf_module" "$work/beside/"
: >"$work/broken/libSDL2-2.0.so.0"
: >"$work/broken/libchafa.so.0"
: >"$work/broken/libcairo.so.2"
expect "no SDL2" window "$work/beside/calculo" "libsdl2-2.0-0" LD_LIBRARY_PATH="$work/broken"
expect "no chafa" terminal "$work/beside/calculo" "libchafa0" LD_LIBRARY_PATH="$work/broken"
expect_handout "no cairo" "$work/beside" "hace falta instalar el paquete de Debian libcairo2" LD_LIBRARY_PATH="$work/broken"
# The key's exact forms are looked for in a process of their own: what it
# cannot load is still one line and status 2.
expect_handout "no exact-forms module" "$work/beside" \
  "falta el módulo de formas exactas (no se encuentra .*calculo-exact.so): .*paquete de Debian calculo"
cp "$exact_module" "$work/beside/"
mkdir "$work/no-qrencode"
: >"$work/no-qrencode/libqrencode.so.4"
expect_handout "no libqrencode" "$work/beside" "hace falta instalar el paquete de Debian libqrencode4" \
  LD_LIBRARY_PATH="$work/no-qrencode"
mkdir "$work/no-flint"
: >"$work/no-flint/libflint.so.17"
expect_handout "no FLINT" "$work/beside" "hace falta instalar el paquete de Debian libflint17" \
  LD_LIBRARY_PATH="$work/no-flint"

# The module there but not loadable: the loader's own reason, not a
# missing file. A damaged module, and one whose libraries cannot be mapped
# under a limit on memory (where the program itself can start under it).
mkdir "$work/damaged"
cp "$calculo" "$work/damaged/calculo"
printf 'not a module' >"$work/damaged/calculo-window.so"
expect "damaged module" window "$work/damaged/calculo" "no se puede cargar la ventana: .*calculo-window.so"
if (ulimit -v 12000 && "$work/beside/calculo" --version) >/dev/null 2>&1; then
  status=0
  (ulimit -v 12000 && exec env CALCULO_DISPLAY=window DISPLAY=:0 "$work/beside/calculo") </dev/null \
    >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -ne 2 ] || ! grep -q "no se puede cargar la ventana: .*failed to map" "$work/err"; then
    echo "FAIL (memory limit): status $status, expected 2 and the loader's reason; it said:"
    cat "$work/err"
    failures=$((failures + 1))
  else
    echo "ok (memory limit): $(cat "$work/err")"
  fi
else
  echo "skipped (memory limit): the program cannot start under it here"
fi

[ "$failures" -eq 0 ] || exit 1
