#!/bin/sh
# Builds the fuzz targets with clang and libFuzzer in build-fuzz/, then runs
# each for SECONDS (default 60). New inputs go to build-fuzz/corpus/NAME,
# seeded from fuzz/corpus/NAME; a failing input is saved as
# build-fuzz/crash-NAME-* and the script stops with status 1.
set -e
cd "$(dirname "$0")/.."
seconds="${1:-60}"
. tools/packages.sh
ensure_packages $BUILD_PACKAGES clang libclang-rt-14-dev
CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCALCULO_FUZZ=ON -DCALCULO_BENCHMARKS=OFF \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j "$(nproc)" --target key_input_fuzzer views_fuzzer lines_fuzzer
for name in key_input views lines; do
  mkdir -p "build-fuzz/corpus/$name"
  echo "== fuzzing $name for $seconds s"
  "build-fuzz/fuzz/${name}_fuzzer" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
    -artifact_prefix="build-fuzz/crash-$name-" -print_final_stats=1 \
    "build-fuzz/corpus/$name" "fuzz/corpus/$name"
done
