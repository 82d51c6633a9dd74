#!/bin/sh
# The release files, in dist/: calculo.html (the program in one file), the
# site as calculo-web-VERSION.zip (a folder to put on any web server), the
# Debian package, and SHA256SUMS of the three. Run by "./run.sh release"
# once build/ and build-web/ are built.
#   tools/release.sh NATIVE_BUILD WEB_BUILD DIST
set -eu
native=$1
web=$2
dist=$3
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$native/CMakeCache.txt")
[ -n "$version" ] || { echo "release: no version in $native/CMakeCache.txt" >&2; exit 1; }

# Made whole in a folder beside dist/, which then takes its place.
staging="$dist.part"
rm -rf "$staging"
mkdir -p "$staging/calculo-web-$version"
cp "$web/site/calculo.html" "$staging/"
cp "$web/site/"* "$staging/calculo-web-$version/"
(cd "$staging" && python3 -m zipfile -c "calculo-web-$version.zip" "calculo-web-$version" && rm -r "calculo-web-$version")
(cd "$native" && cpack -G DEB >cpack.log 2>&1) || { cat "$native/cpack.log" >&2; exit 1; }
cp "$native"/calculo_"$version"_*.deb "$staging/"
(cd "$staging" && sha256sum calculo.html "calculo-web-$version.zip" calculo_"$version"_*.deb >SHA256SUMS)
rm -rf "$dist"
mv "$staging" "$dist"
echo "En $dist/:"
ls "$dist"
