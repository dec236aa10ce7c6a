#!/usr/bin/env bash
# Sets up what designer needs, builds it and starts it. Arguments go to the
# program (for example: ./start.sh --frontend tty); ./start.sh --web builds
# the page for a web browser instead and serves it on localhost
# (scripts/web.sh, whose options follow: --port N).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
if [ "${1:-}" = --web ]; then
  shift
  exec scripts/web.sh --serve "$@"
fi
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESIGNER_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target designer
exec build/src/frontend/designer "$@"
