#!/usr/bin/env bash
# Runs a command on a private X display of its own (Xvfb), so that windows
# never open on the desktop of whoever runs the tests. Exits 77 (skipped)
# when Xvfb or the X tools the tests use are missing.
set -euo pipefail
for tool in xvfb-run Xvfb xdotool xwd convert; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed" >&2; exit 77; }
done
exec xvfb-run -a -s "-screen 0 1600x1200x24 -nolisten tcp" "$@"
