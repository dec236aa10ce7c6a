#!/usr/bin/env bash
# Sets up, builds and runs every test: once in a plain build and once under
# AddressSanitizer and UndefinedBehaviorSanitizer, warnings as errors; then
# every fuzz target for a few seconds, in a clang build of the readers alone.
set -euo pipefail
cd "$(dirname "$0")"

# The install step of scripts/deps.sh is tried at every run that can: as
# root (CI runs as root), one small package that only the package test
# needs is taken away first, where nothing else installed needs it, and
# deps.sh must install it again. The lock keeps the package test, and
# other runs on the same machine, from meeting it gone.
probe=desktop-file-utils
if [ "$(id -u)" = 0 ] && command -v apt-get >/dev/null; then
  (
    flock -w 900 9
    if [ "$(apt-get -s remove "$probe" 2>/dev/null | grep -c '^Remv ')" = 1 ]; then
      echo "Taking $probe away, for scripts/deps.sh to install again" >&2
      DEBIAN_FRONTEND=noninteractive apt-get remove -y -o DPkg::Lock::Timeout=600 "$probe" >/dev/null
    fi
    scripts/deps.sh
    dpkg-query -W -f='${Status}' "$probe" 2>/dev/null | grep -q "install ok installed" ||
      { echo "scripts/deps.sh did not install $probe" >&2; exit 1; }
  ) 9> "${TMPDIR:-/tmp}/designer-packages.lock"
else
  scripts/deps.sh
fi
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

# The page for a web browser, built by emscripten and run in headless
# chromium through the sessions of tests/web/.
tests/web/run.sh build-test-plain/src/frontend/designer

# The fuzz targets (fuzz/): a short run of each keeps them building and
# their properties holding; fuzz/run.sh runs a long campaign.
dir=build-test-fuzz
cmake -S . -B "$dir" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz -DDESIGNER_FUZZ=ON -DDESIGNER_TESTS=OFF >/dev/null
cmake --build "$dir" -j"$jobs" --target fuzz_targets
ctest --test-dir "$dir" --output-on-failure -j"$jobs"
