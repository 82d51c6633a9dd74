#!/bin/sh
# A headless run maps no library of the other displays nor of the PDF
# writer (cairo, under calculo-pdf.so) nor of the key's exact forms (FLINT,
# under calculo-exact.so): it is held at the
# start of its key script (standard input is a pipe nobody has written to
# yet) while its memory map is read, then let go.
#   headless_maps_test.sh CALCULO
set -u
calculo=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkfifo "$work/keys"
CALCULO_DISPLAY=headless "$calculo" <"$work/keys" >"$work/output" 2>&1 &
pid=$!
exec 3>"$work/keys"
# The program is up once its own libraries are mapped.
tries=0
until grep -q 'libpng' "/proc/$pid/maps" 2>/dev/null; do
  tries=$((tries + 1))
  [ "$tries" -gt 300 ] && { echo "FAIL: the program did not start"; kill "$pid"; exit 1; }
  sleep 0.1
done
libraries=$(awk '$6 ~ /\.so/ { n = split($6, path, "/"); print path[n] }' "/proc/$pid/maps" | sort -u)
printf 'x7\n' >&3
exec 3>&-
wait "$pid"
status=$?
echo "A headless run maps:"
echo "$libraries" | sed 's/^/  /'
[ "$status" -eq 0 ] || { echo "FAIL: the run ended with status $status"; cat "$work/output"; exit 1; }
forbidden=$(echo "$libraries" | grep -i -E 'sdl|chafa|glib|gobject|x11|xcb|xext|wayland|pulse|asound|dbus|systemd|cairo|pixman|fontconfig|freetype|flint|gmp|mpfr|ntl|calculo-' || true)
if [ -n "$forbidden" ]; then
  echo "FAIL: a headless run maps libraries of the window or terminal display, the PDF writer or the exact forms:"
  echo "$forbidden"
  exit 1
fi
