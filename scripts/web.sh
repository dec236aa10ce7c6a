#!/usr/bin/env bash
# Builds designer's page for a web browser (emscripten) and, with --serve,
# serves it on this machine.
#
#   scripts/web.sh [--serve] [--port N] [--werror] [--screen-library FILE] [BUILD_DIR]
#
# The page is BUILD_DIR/page (default build-web/page): static files that
# any web server serves as they are. --serve serves them with Python's web
# server on 127.0.0.1, port 8000 unless --port says another.
# --screen-library takes the KESTRELW.WIN a native build of this tree has
# compiled, instead of compiling the screen compiler too.
set -euo pipefail
cd "$(dirname "$0")/.."
serve=0
port=8000
dir=build-web
werror=OFF
library=
while [ $# -gt 0 ]; do
  case "$1" in
    --serve) serve=1 ;;
    --port) port=$2; shift ;;
    --werror) werror=ON ;;
    --screen-library) library=$(realpath "$2"); shift ;;
    -*) echo "usage: scripts/web.sh [--serve] [--port N] [--werror] [--screen-library FILE] [BUILD_DIR]" >&2; exit 2 ;;
    *) dir=$1 ;;
  esac
  shift
done
# Debian's emscripten runs its JavaScript tools with the system's Node,
# which finds Debian's acorn here.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
# -O2 and no debug information: the page is for running, and the build is
# the slow part of the tests.
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release "-DCMAKE_CXX_FLAGS_RELEASE=-O2 -DNDEBUG" \
  -DDESIGNER_WERROR=$werror "-DDESIGNER_SCREEN_LIBRARY=$library" >/dev/null
cmake --build "$dir" -j"$(nproc)" --target web_page
if [ $serve = 1 ]; then
  echo "designer in a browser: http://localhost:$port/ (Ctrl+C stops the server)"
  exec python3 -m http.server --bind 127.0.0.1 --directory "$dir/page" "$port"
fi
