#!/bin/sh
# Installs what is missing, builds build/ in Release and starts calculo.
# "./run.sh web" builds the page instead and serves it on the loopback;
# "./run.sh release" builds both and puts the release files into dist/.
set -e
cd "$(dirname "$0")"
. tools/packages.sh
if [ "$1" = web ]; then
  ensure_packages $BUILD_PACKAGES $WEB_PACKAGES
  configure_and_build_web
  echo "calculo en el navegador: http://127.0.0.1:8000/"
  exec /usr/bin/python3 -m http.server 8000 --bind 127.0.0.1 --directory build-web/site
fi
if [ "$1" = release ]; then
  ensure_packages $BUILD_PACKAGES $WEB_PACKAGES
  configure_and_build build
  configure_and_build_web
  exec tools/release.sh build build-web dist
fi
ensure_packages $BUILD_PACKAGES
configure_and_build build
exec build/calculo
