#!/usr/bin/env bash
# A fuzzing campaign on one target:
#
#   fuzz/run.sh TARGET SECONDS [libFuzzer options ...]
#
# Builds the fuzz targets with clang in build-fuzz/ (or $DESIGNER_FUZZ_BUILD)
# and runs TARGET for SECONDS in one process, from its seeds
# (fuzz/corpus/TARGET) and what earlier campaigns kept
# (build-fuzz/corpus/TARGET), with its dictionary (fuzz/dict/TARGET.dict).
# It ends with the figures of the run: executions, coverage, corpus. An
# input that breaks a property, crashes, leaks or hangs stops the run and
# is written to build-fuzz/findings/; docs/HACKING.md says how it becomes a
# regression case.
#
#   fuzz/run.sh --binary PATH TARGET SECONDS
#
# runs an already built target on its seeds only, keeping nothing: what
# ctest does for a few seconds per target in ./test.sh.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")

binary=
if [ "${1:-}" = --binary ]; then
  binary=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
  shift 2
fi
if [ $# -lt 2 ]; then
  echo "usage: fuzz/run.sh [--binary PATH] TARGET SECONDS [libFuzzer options ...]" >&2
  exit 2
fi
target=$1 seconds=$2
shift 2
[ -f "$here/$target.cpp" ] || { echo "fuzz/run.sh: no target $target (fuzz/$target.cpp)" >&2; exit 2; }

seeds=$here/corpus/$target
options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1)
[ -f "$here/dict/$target.dict" ] && options+=(-dict="$here/dict/$target.dict")

if [ -n "$binary" ]; then
  # A short run: a scratch corpus, the seeds read but never written; a
  # finding is kept beside the binary.
  scratch=$(mktemp -d "${TMPDIR:-/tmp}/designer-fuzz-$target.XXXXXX")
  trap 'rm -rf "$scratch"' EXIT
  findings=$(dirname "$binary")/findings
  mkdir -p "$findings"
  dirs=("$scratch")
  [ -d "$seeds" ] && dirs+=("$seeds")
  cd "$scratch"
  set +e
  "$binary" "${options[@]}" -artifact_prefix="$findings/$target-" "$@" "${dirs[@]}"
  status=$?
  [ "$status" = 0 ] || echo "fuzz/run.sh: $target found something: see $findings/" >&2
  exit "$status"
fi

# Absolute, since the campaign runs from inside it.
build=$(realpath -m "${DESIGNER_FUZZ_BUILD:-$root/build-fuzz}")
"$root/scripts/deps.sh"
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=Fuzz -DDESIGNER_FUZZ=ON \
    -DDESIGNER_TESTS=OFF >/dev/null
fi
cmake --build "$build" -j"$(nproc)" --target "fuzz_$target"
mkdir -p "$build/corpus/$target" "$build/findings"
dirs=("$build/corpus/$target")
[ -d "$seeds" ] && dirs+=("$seeds")
log=$build/$target.log
cd "$build"
set +e
"$build/fuzz/$target" "${options[@]}" -artifact_prefix="$build/findings/$target-" "$@" "${dirs[@]}" 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
set -e
# The last status line: "#executions DONE cov: N ft: N corp: N/size ...".
summary=$(grep -E '^#[0-9]+' "$log" | tail -1 || true)
execs=$(grep -E '^stat::number_of_executed_units' "$log" | awk '{print $2}' || true)
echo "fuzz/run.sh: $target, ${seconds}s: ${execs:-?} executions; ${summary#* }" >&2
[ "$status" = 0 ] || echo "fuzz/run.sh: $target found something: see $build/findings/ and the log $log" >&2
exit "$status"
