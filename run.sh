#!/bin/sh
# Installs what is missing, builds build/ in Release and starts calculo.
set -e
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages $BUILD_PACKAGES
configure_and_build build
exec build/calculo
