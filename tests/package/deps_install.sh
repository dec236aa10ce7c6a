#!/usr/bin/env bash
# The install step of scripts/deps.sh, with stand-ins for the package tools
# so that the test changes nothing on the machine: a dpkg-query that reports
# the packages it is told are missing, an apt-get and a sudo that only write
# down what they were asked, and an id that says who runs. Nothing else is
# on PATH but grep, which deps.sh uses.
#
#   deps_install.sh SOURCE_DIR
set -euo pipefail
deps=$(realpath "$1")/scripts/deps.sh
bash=$(command -v bash)
work=$(mktemp -d "${TMPDIR:-/tmp}/designer-deps.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

mkdir "$work/bin"
ln -s "$(command -v grep)" "$work/bin/grep"
cat > "$work/bin/dpkg-query" <<EOF
#!$bash
echo "dpkg-query \$*" >> "$work/calls"
package=\${!#}
for p in \$FAKE_MISSING; do
  [ "\$p" = "\$package" ] && { echo "dpkg-query: no packages found matching \$package" >&2; exit 1; }
done
printf 'install ok installed'
EOF
cat > "$work/bin/apt-get" <<EOF
#!$bash
echo "apt-get \$* [DEBIAN_FRONTEND=\${DEBIAN_FRONTEND:-}]" >> "$work/calls"
[ "\$1" = install ] && exit "\${FAKE_INSTALL_STATUS:-0}"
exit 0
EOF
cat > "$work/bin/sudo" <<EOF
#!$bash
echo "sudo \$*" >> "$work/calls"
[ "\$1" = -E ] || exit 1
shift
exec "\$@"
EOF
cat > "$work/bin/id" <<EOF
#!$bash
[ "\$1" = -u ] && echo "\$FAKE_UID"
EOF
chmod +x "$work/bin/dpkg-query" "$work/bin/apt-get" "$work/bin/sudo" "$work/bin/id"
mkdir "$work/nosudo"
for f in grep dpkg-query apt-get id; do ln -s "$work/bin/$f" "$work/nosudo/$f"; done

# run NAME UID MISSING BIN [INSTALL_STATUS]: deps.sh with those stand-ins;
# what the package tools were asked (dpkg-query aside) goes to NAME.calls.
run() {
  rm -f "$work/calls"
  set +e
  env -i PATH="$work/$4" FAKE_UID="$2" FAKE_MISSING="$3" FAKE_INSTALL_STATUS="${5:-0}" \
    "$bash" "$deps" > "$work/$1.out" 2>&1
  echo $? > "$work/$1.status"
  set -e
  [ -f "$work/calls" ] || fail "$1: deps.sh asked dpkg-query nothing"
  grep -c '^dpkg-query ' "$work/calls" > "$work/$1.asked" || true
  grep -v '^dpkg-query ' "$work/calls" > "$work/$1.calls" || true
}
expect() { # NAME STATUS EXPECTED_CALLS
  [ "$(cat "$work/$1.status")" = "$2" ] || { cat "$work/$1.out" >&2; fail "$1: deps.sh ended with $(cat "$work/$1.status"), not $2"; }
  diff -u <(printf '%s' "$3") "$work/$1.calls" >&2 || fail "$1: the package tools were asked otherwise"
}

lock="-o DPkg::Lock::Timeout=600"
update="apt-get update $lock [DEBIAN_FRONTEND=noninteractive]"
install="apt-get install -y $lock --no-install-recommends cmake desktop-file-utils [DEBIAN_FRONTEND=noninteractive]"

# Everything there: each package asked about, nothing installed.
run all_there 1000 "" bin
expect all_there 0 ""
[ "$(cat "$work/all_there.asked")" -ge 10 ] || fail "all_there: deps.sh asked about too few packages"

# A user: the missing packages alone, through sudo, which keeps the
# non-interactive front end only when told to with -E.
run user 1000 "desktop-file-utils cmake" bin
expect user 0 "sudo -E ${update% \[*}
$update
sudo -E ${install% \[*}
$install
"
grep -q "^Installing: cmake desktop-file-utils$" "$work/user.out" || fail "user: deps.sh does not say what it installs"

# Root: apt-get itself.
run root 0 "desktop-file-utils cmake" bin
expect root 0 "$update
$install
"

# A user without sudo: told what is needed, nothing run.
run no_sudo 1000 "desktop-file-utils cmake" nosudo
expect no_sudo 1 ""
grep -q "Need root (or sudo) to install: cmake desktop-file-utils" "$work/no_sudo.out" ||
  fail "no_sudo: deps.sh does not say what it needs"

# An install that fails fails deps.sh.
run install_fails 0 "desktop-file-utils cmake" bin 100
expect install_fails 100 "$update
$install
"
echo "deps.sh install step: ok"
