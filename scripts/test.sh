#!/usr/bin/env bash
# Sets up a fresh Debian machine and runs every test of TORVEL twice: in a
# plain build and in a build under AddressSanitizer and UBSan; then runs
# each fuzz target for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
cd "$top"

scripts/setup.sh

jobs=$(nproc)
fuzz_seconds=${TORVEL_FUZZ_SECONDS:-60}

echo "== plain build"
scripts/build.sh build -DTORVEL_WERROR=ON
ctest --test-dir build --output-on-failure -j "$jobs"

echo "== AddressSanitizer + UndefinedBehaviorSanitizer build"
scripts/build.sh build-asan -DTORVEL_WERROR=ON -DTORVEL_SANITIZE=ON \
  -DTORVEL_BENCH=OFF -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 \
UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-asan --output-on-failure -j "$jobs"

echo "== fuzz targets (${fuzz_seconds}s each)"
CC=clang CXX=clang++ scripts/build.sh build-fuzz -DTORVEL_FUZZ=ON \
  -DTORVEL_SANITIZE=ON -DTORVEL_BENCH=OFF
shopt -s nullglob
for fuzzer in build-fuzz/fuzz/*; do
  name=$(basename "$fuzzer")
  corpus="build-fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds=()
  [ -d "fuzz-seeds/$name" ] && seeds=("fuzz-seeds/$name")
  echo "-- $name"
  "$fuzzer" -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    "$corpus" "${seeds[@]}" 2>&1 | tail -n 12
done
echo "== all tests passed"
