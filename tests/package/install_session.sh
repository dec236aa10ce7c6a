#!/usr/bin/env bash
# The Debian package, tried as a user installs it but without touching the
# machine: made by cpack from the build, its dependencies resolved by apt's
# simulation, installed by dpkg into a scratch root with a package database
# of its own, the installed program run headless from an empty folder (it
# must find its screen library from its own folder, as it does wherever an
# installed tree is put), the README's samples and pictures where the
# installed README says, a machine-readable copyright file, the desktop
# entry valid; then purged from the scratch root, leaving nothing behind.
#
#   install_session.sh BUILD_DIR SOURCE_DIR
#
# Needs no root: dpkg runs with --force-not-root on the scratch root.
set -euo pipefail
build=$(realpath "$1")
source=$(realpath "$2")
# dpkg looks for ldconfig and start-stop-daemon on PATH before it installs.
export PATH="$PATH:/usr/sbin:/sbin"
for tool in cpack dpkg dpkg-deb desktop-file-validate; do
  command -v "$tool" >/dev/null 2>&1 || { echo "skipped: $tool is not installed" >&2; exit 77; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/designer-package.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
root=$work/root
doc=$root/usr/share/doc/designer
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/log"
touch "$root/var/lib/dpkg/status"
# Every dpkg call names the scratch root, its database and its log; the
# dependencies are the machine's, so dpkg is told not to look for them there.
scratch_dpkg() {
  dpkg --root="$root" --admindir="$root/var/lib/dpkg" --log="$root/var/log/dpkg.log" \
       --force-not-root --force-script-chrootless "$@"
}

# The package and what it holds.
(cd "$work" && cpack -G DEB --config "$build/CPackConfig.cmake" -B "$work/out") > "$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log" >&2; fail "cpack made no package"; }
deb=$(find "$work/out" -maxdepth 1 -name 'designer_*.deb' | head -n 1)
[ -n "$deb" ] || fail "no designer_*.deb in $work/out"
dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { print substr($6, 2) }' | sort > "$work/files"
for f in /usr/bin/designer /usr/share/designer/KESTRELW.WIN /usr/share/applications/designer.desktop \
         /usr/share/doc/designer/README.md /usr/share/doc/designer/copyright; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done

# What it depends on is there or can be had (apt's simulation changes nothing).
if command -v apt-get >/dev/null 2>&1; then
  apt-get install -s --no-install-recommends "$deb" > "$work/simulate.log" 2>&1 &&
    grep -q '^Inst designer ' "$work/simulate.log" ||
    { cat "$work/simulate.log" >&2; fail "apt cannot install the package with its dependencies"; }
fi

# Installed into the scratch root, every file where the package says.
scratch_dpkg --force-depends -i "$deb" > "$work/install.log" 2>&1 ||
  { cat "$work/install.log" >&2; fail "the package does not install"; }
while read -r f; do [ -e "$root$f" ] || fail "$f was not installed"; done < "$work/files"
desktop-file-validate "$root/usr/share/applications/designer.desktop" || fail "the desktop entry is not valid"
grep -qx "Exec=designer --frontend sdl" "$root/usr/share/applications/designer.desktop" ||
  fail "the desktop entry does not open the window"

# Every sample data set the README lists, under examples/ as it says; every
# picture it shows, where its relative link finds it from the installed copy.
samples=$(sed -n 's/^| `\([^`/]*\)` | .* |$/\1/p' "$source/README.md" | grep -E '\.(DAT|s2p|ts)$' || true)
[ "$(wc -w <<< "$samples")" -ge 6 ] || fail "the README's table of samples was not found"
for f in $samples; do
  cmp -s "$source/examples/$f" "$doc/examples/$f" || fail "the package lacks the sample $f, or it differs"
done
pictures=$(grep -oE '!\[[^]]*\]\([^)]+\)' "$doc/README.md" | sed -E 's/.*\(([^)]+)\)$/\1/')
[ -n "$pictures" ] || fail "the README shows no pictures"
for f in $pictures; do
  cmp -s "$source/$f" "$doc/$f" || fail "the README's picture $f is not beside the installed README"
done

# The copyright file in Debian's machine-readable form: the format named
# first, then a Files paragraph that gives Copyright and License.
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file does not name its format"
awk -v RS= '/(^|\n)Files: / && /\nCopyright: / && /\nLicense: / { found = 1 } END { exit !found }' "$doc/copyright" ||
  fail "the copyright file has no Files paragraph with Copyright and License"

# The installed program, from an empty folder: the window runtime's menus
# from the installed screen library, as the end-to-end session has them.
mkdir "$work/empty"
cd "$work/empty"
status=0
"$root/usr/bin/designer" --headless --keys "$source/tests/e2e/menus_startup_signoff/keys" --screens screens.txt \
  --printer printer.txt --clock "1992-02-03 14:05:09" 2> stderr.txt || status=$?
[ "$status" = 0 ] || { cat stderr.txt >&2; fail "the installed program ended with $status"; }
diff -u "$source/tests/e2e/menus_startup_signoff/expected.screens" screens.txt >&2 ||
  fail "the installed program does not show the menus of its screen library"
cd /

# Purged, it leaves nothing.
scratch_dpkg --purge designer > "$work/purge.log" 2>&1 || { cat "$work/purge.log" >&2; fail "the package does not uninstall"; }
while read -r f; do [ ! -e "$root$f" ] || fail "$f is left after removal"; done < "$work/files"
for d in /usr/share/designer /usr/share/doc/designer; do [ ! -e "$root$d" ] || fail "$d is left after removal"; done
[ -z "$(find "$root" -path "$root/var" -prune -o ! -type d -print)" ] || fail "files are left outside /var after removal"
! dpkg-query --admindir="$root/var/lib/dpkg" -W -f='${Status}' designer 2>/dev/null | grep -q "ok installed" ||
  fail "dpkg still lists designer"
echo "package: ok"
