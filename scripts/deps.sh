#!/usr/bin/env bash
# Installs the Debian packages designer needs to build, run and test, where
# they are missing. Safe to run again: it does nothing when all are there.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libpng-dev zlib1g-dev libsdl2-dev libchafa-dev console-data
  libgtest-dev libgmock-dev libbenchmark-dev clang libclang-rt-dev
  tmux xvfb xdotool x11-apps imagemagick libx11-dev evilwm
  desktop-file-utils
  python3-scikit-rf
  ngspice
  emscripten node-acorn chromium
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}" >&2
# As root (containers, CI) apt-get runs directly; otherwise through sudo,
# which keeps DEBIAN_FRONTEND only when told to with -E.
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  command -v sudo >/dev/null || { echo "Need root (or sudo) to install: ${missing[*]}" >&2; exit 1; }
  as_root=(sudo -E)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -o DPkg::Lock::Timeout=600
"${as_root[@]}" apt-get install -y -o DPkg::Lock::Timeout=600 --no-install-recommends "${missing[@]}"
