#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors; then
# every fuzz target for a few seconds, in a clang build of the readers alone.
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
jobs=$(nproc)
for variant in plain asan; do
  dir=build-test-$variant
  sanitize=OFF
  [ "$variant" = asan ] && sanitize=ON
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESIGNER_WERROR=ON -DDESIGNER_SANITIZE=$sanitize >/dev/null
  cmake --build "$dir" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done

# The fuzz targets (fuzz/): a short run of each keeps them building and
# their properties holding; fuzz/run.sh runs a long campaign.
dir=build-test-fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz -DDESIGNER_FUZZ=ON -DDESIGNER_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_targets
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
