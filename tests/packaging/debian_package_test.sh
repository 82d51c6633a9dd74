#!/bin/sh
# cpack makes a Debian package whose dependencies name the libraries the
# program links; installed into a temporary root, it runs a short headless
# script to status 0.
#   debian_package_test.sh BUILD_DIR
set -e
build="$1"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" >cpack.log 2>&1) || {
  cat "$work/cpack.log"
  exit 1
}
package="$(ls "$work"/*.deb | head -n 1)"
depends="$(dpkg-deb -f "$package" Depends)"
echo "Depends: $depends"
for library in libsdl2 libchafa libpng; do
  case "$depends" in
    *"$library"*) ;;
    *) echo "the package does not depend on $library"; exit 1 ;;
  esac
done
dpkg-deb -x "$package" "$work/root"
for file in usr/bin/calculo usr/share/man/man1/calculo.1 usr/share/applications/calculo.desktop \
            usr/share/icons/hicolor/64x64/apps/calculo.png usr/share/icons/hicolor/256x256/apps/calculo.png; do
  [ -f "$work/root/$file" ] || { echo "the package lacks /$file"; exit 1; }
done
status=0
printf 'x7\n' | CALCULO_DISPLAY=headless "$work/root/usr/bin/calculo" || status=$?
if [ "$status" -ne 0 ]; then
  echo "the installed program ended with status $status"
  exit 1
fi
