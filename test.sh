#!/bin/sh
# Installs what is missing, builds build/ in Release and runs every test;
# then runs the whole suite again built with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/; then builds the program for
# the browser in build-web/ and runs its tests under node and in chromium,
# firefox and WebKitGTK;
# last, makes the release files from a fresh clone.
set -e
cd "$(dirname "$0")"
. tools/packages.sh
ensure_packages $BUILD_PACKAGES $TEST_PACKAGES $WEB_PACKAGES
ensure_npm
tools/check_format.sh
configure_and_build build
(cd build && ctest --output-on-failure -j "$(nproc)")
configure_and_build build-sanitize -DCALCULO_SANITIZE=ON -DCALCULO_BENCHMARKS=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
(cd build-sanitize && ctest --output-on-failure -j "$(nproc)")
npm ci --no-audit --no-fund >/dev/null
configure_and_build_web
(cd build-web && ctest --output-on-failure -j "$(nproc)")
node --test tests/browser/*_test.mjs
tests/release/fresh_clone_test.sh
