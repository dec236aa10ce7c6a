#!/usr/bin/env bash
# The page in a real browser: builds it (scripts/web.sh, into
# build-test-web) and runs the end-to-end sessions of tests/web/ in
# headless chromium against it, the native DESIGNER's headless runs giving
# the pictures to compare with.
#
#   tests/web/run.sh DESIGNER
set -euo pipefail
designer=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
cd "$(dirname "$0")/../.."
# The screen library is the one the native build compiled beside DESIGNER.
scripts/web.sh --werror --screen-library "$(dirname "$designer")/KESTRELW.WIN" build-test-web
node tests/web/web_sessions.js build-test-web/page "$designer" .
