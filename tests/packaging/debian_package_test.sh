#!/bin/sh
# cpack makes a Debian package whose Depends name the libraries the program
# and its displays link and whose Recommends name what only a worksheet
# needs (the libraries of its modules, its fonts), with the display and
# worksheet modules, a compressed manual page, the
# copyright file and stripped binaries, and which lintian passes without an
# error; installed into a temporary root, it runs a short headless script to
# status 0.
#   debian_package_test.sh BUILD_DIR SOURCE_DIR
set -e
build="$1"
source_dir="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
package="$(ls "$work"/*.deb | head -n 1)"
depends="$(dpkg-deb -f "$package" Depends)"
recommends="$(dpkg-deb -f "$package" Recommends)"
echo "Depends: $depends"
echo "Recommends: $recommends"
for library in libsdl2 libchafa libpng; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "the package does not depend on $library"; exit 1 ;;
  esac
done
for package_name in libcairo2 libfontconfig1 libqrencode4 libflint17 fonts-dejavu-core; do
  case "$recommends" in
    *"$package_name"*) ;;
    *) echo "the package does not recommend $package_name"; exit 1 ;;
  esac
  case "$depends" in
    *"$package_name"*) echo "the package depends on $package_name, which only a worksheet needs"; exit 1 ;;
  esac
done
dpkg-deb -x "$package" "$work/root"
for file in usr/bin/calculo usr/lib/calculo/calculo-window.so usr/lib/calculo/calculo-terminal.so \
            usr/share/man/man1/calculo.1.gz usr/share/man/es/man1/calculo.1.gz \
            usr/lib/calculo/calculo-pdf.so usr/lib/calculo/calculo-exact.so usr/share/applications/calculo.desktop \
            usr/share/icons/hicolor/64x64/apps/calculo.png usr/share/icons/hicolor/256x256/apps/calculo.png \
            usr/share/doc/calculo/copyright usr/share/doc/calculo/changelog.gz; do
  [ -f "$work/root/$file" ] || { echo "the package lacks /$file"; exit 1; }
done
[ ! -e "$work/root/usr/share/man/man1/calculo.1" ] || { echo "the manual page is not compressed"; exit 1; }

# The manual page and the changelog are gzip -9n: no name or time inside,
# and the page reads back as the source.
for file in usr/share/man/man1/calculo.1.gz usr/share/man/es/man1/calculo.1.gz usr/share/doc/calculo/changelog.gz; do
  gzip -t "$work/root/$file" || { echo "/$file is not gzip"; exit 1; }
  # Bytes 4 to 8 of a gzip header: the flags (no FNAME) and the time (0).
  header=$(od -An -tx1 -j3 -N5 "$work/root/$file" | tr -d ' \n')
  [ "$header" = "0000000000" ] || { echo "/$file keeps a name or a time ($header)"; exit 1; }
done
gzip -dc "$work/root/usr/share/man/man1/calculo.1.gz" | cmp -s - "$source_dir/man/calculo.1" ||
  { echo "the compressed manual page is not the manual page"; exit 1; }
gzip -dc "$work/root/usr/share/man/es/man1/calculo.1.gz" | cmp -s - "$source_dir/man/es/calculo.1" ||
  { echo "the compressed Spanish manual page is not the Spanish manual page"; exit 1; }

# The copyright file is in the machine-readable format, with the MIT
# licence word for word.
copyright="$work/root/usr/share/doc/calculo/copyright"
head -n 1 "$copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
  { echo "the copyright file is not in the machine-readable format"; exit 1; }
grep -q '^License: Expat$' "$copyright" || { echo "the copyright file names no MIT (Expat) licence"; exit 1; }
grep -v '^$' "$source_dir/LICENSE" | sed -n '3,$p' | while IFS= read -r line; do
  grep -qxF " $line" "$copyright" || { echo "the copyright file lacks the licence line: $line"; exit 1; }
done || exit 1

# Stripped: no symbol table beyond what the modules link against.
for file in usr/bin/calculo usr/lib/calculo/calculo-window.so usr/lib/calculo/calculo-terminal.so \
            usr/lib/calculo/calculo-pdf.so usr/lib/calculo/calculo-exact.so; do
  if file "$work/root/$file" | grep -q 'not stripped'; then
    echo "/$file is not stripped"
    exit 1
  fi
done

# Lintian finds no error; the warnings docs/development.md lists are accepted.
lintian --tag-display-limit 0 "$package" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -q '^E:' "$work/lintian.log"; then
  echo "lintian reports errors"
  exit 1
fi
unexpected=$(grep '^W:' "$work/lintian.log" | grep -v 'maintscript-calls-ldconfig' || true)
if [ -n "$unexpected" ]; then
  echo "lintian warns of what docs/development.md does not accept:"
  echo "$unexpected"
  exit 1
fi

# Stripped, the program still exports its PC to the display modules: each
# module loads and gets as far as opening its display.
message=$(CALCULO_DISPLAY=terminal "$work/root/usr/bin/calculo" </dev/null 2>&1 >/dev/null || true)
case "$message" in
  *"hay que abrir el programa en una terminal"*) ;;
  *) echo "the installed terminal module did not load: $message"; exit 1 ;;
esac
status=0
printf 'x7\n' | CALCULO_DISPLAY=headless "$work/root/usr/bin/calculo" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed program ended with status $status"
  exit 1
fi
# The installed program finds its PDF module, and man -L es finds the
# Spanish page.
"$work/root/usr/bin/calculo" --handout "$work/hoja.pdf" --coefficients "0 0 1 0 -3 0" ||
  { echo "the installed program wrote no worksheet"; exit 1; }
[ "$(pdfinfo "$work/hoja.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || { echo "the installed worksheet is not 2 pages"; exit 1; }
# (man -M searches no language folders; MANPATH does, as the system's path.)
MANPATH="$work/root/usr/share/man" MANWIDTH=80 man -L es calculo 2>/dev/null | grep -q '^NOMBRE' ||
  { echo "man -L es does not show the Spanish page"; exit 1; }
