#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors; then
# every fuzz target for a few seconds, in a clang build of the readers alone.
set -euo pipefail
cd "$(dirname "$0")"

# What the project needs is installed where it is missing; from here on
# the run changes no package of the machine: the package test installs into
# a scratch root, and the install step of deps.sh is tried with stand-ins
# for the package tools (tests/package/). The machine's packages (name,
# version, state, and apt's automatic marks) are compared at the end, also
# when a test fails, so that a run that changed them fails.
scripts/deps.sh
packages() {
  dpkg-query -W -f='${binary:Package} ${Version} ${db:Status-Abbrev}\n' 2>/dev/null || true
  apt-mark showauto 2>/dev/null | sed 's/^/auto-installed /' || true
}
packages_before=$(packages)
same_packages() {
  status=$?
  if [ "$(packages)" != "$packages_before" ]; then
    echo "FAIL: the tests changed the machine's packages (< before, > after):" >&2
    diff <(echo "$packages_before") <(packages) >&2 || true
    [ "$status" != 0 ] || status=1
  fi
  exit "$status"
}
trap same_packages EXIT

jobs=$(nproc)
for variant in plain asan; do
  dir=build-test-$variant
  sanitize=OFF bench=ON
  [ "$variant" = asan ] && sanitize=ON bench=OFF
  # The benchmarks (bench/) are built, to keep them building, but not run:
  # timings on a shared machine are no test (scripts/measure-*.sh run them).
  cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESIGNER_WERROR=ON -DDESIGNER_SANITIZE=$sanitize \
    -DDESIGNER_BENCH=$bench >/dev/null
  cmake --build "$dir" -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir "$dir" --output-on-failure -j"$jobs"
done

# The page for a web browser, built by emscripten and run in headless
# chromium through the sessions of tests/web/.
tests/web/run.sh build-test-plain/src/frontend/designer

# The fuzz targets (fuzz/): a short run of each keeps them building and
# their properties holding; fuzz/run.sh runs a long campaign.
dir=build-test-fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz -DDESIGNER_FUZZ=ON -DDESIGNER_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_targets
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
