#!/bin/sh
# Installs what is missing, builds build/ in Release and runs every test.
set -e
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES
configure_and_build build
cd build
ctest --output-on-failure -j "$(nproc)"
