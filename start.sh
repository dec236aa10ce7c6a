#!/usr/bin/env bash
# Sets up what designer needs, builds it and starts it. Arguments go to the
# program (for example: ./start.sh --frontend tty).
set -euo pipefail
cd "$(dirname "$0")"
scripts/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DDESIGNER_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target designer
exec build/src/frontend/designer "$@"
