#!/usr/bin/env bash
# Sets up what designer needs, builds it and starts it. Arguments go to the
# program (for example: ./start.sh --frontend tty); ./start.sh --web builds
# the page for a web browser instead and serves it on localhost
# (scripts/web.sh, whose options follow: --port N).
set -euo pipefail
# The program runs in the folder it was started from (its disk is that
# folder, and a data file named on the command line is found there); only
# the build happens beside this script.
here=$(pwd)
cd "$(dirname "$0")"
scripts/deps.sh
if [ "${1:-}" = --web ]; then
  shift
  exec scripts/web.sh --serve "$@"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESIGNER_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target designer
program=$(pwd)/build/src/frontend/designer
cd "$here"
exec "$program" "$@"
