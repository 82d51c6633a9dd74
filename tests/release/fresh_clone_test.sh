#!/bin/sh
# "./run.sh release" on a fresh clone of the repository, as a teacher runs
# it: it builds both builds from nothing and makes every release file in
# dist/, the zip holds the site, and SHA256SUMS checks.
set -eu
source=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
git clone -q "$source" "$work/calculo"
cd "$work/calculo"
if ! ./run.sh release >"$work/release.log" 2>&1; then
  cat "$work/release.log"
  echo "FAIL: ./run.sh release" >&2
  exit 1
fi
version=$(sed -n 's/^project(calculo VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
failed=0
deb=$(cd dist && ls "calculo_${version}"_*.deb 2>/dev/null || true)
for file in calculo.html "calculo-web-$version.zip" "${deb:-calculo_${version}_ARCH.deb}" SHA256SUMS; do
  if [ ! -s "dist/$file" ]; then
    echo "FAIL: dist/$file was not made" >&2
    failed=1
  fi
done
[ "$(ls dist | wc -l)" -eq 4 ] || { echo "FAIL: dist/ holds more than the release files: $(ls dist)" >&2; failed=1; }
(cd dist && sha256sum --check --quiet SHA256SUMS) || failed=1
# The zip's folder is the site as the build made it.
listing=$(cd dist && python3 -m zipfile -l "calculo-web-$version.zip")
for name in index.html calculo.js calculo.wasm manifest.webmanifest service_worker.js icon-192.png icon-512.png; do
  if ! echo "$listing" | grep -q "calculo-web-$version/$name "; then
    echo "FAIL: the zip has no calculo-web-$version/$name" >&2
    failed=1
  fi
done
[ "$failed" -eq 0 ] && echo "release: every file in dist/ made from a fresh clone, and SHA256SUMS checks"
exit "$failed"
