# What stood at the names is as it was; the file a link of the folder leads
# to was written; no name a file list hides was written.
fail=0
[ -p PIPE.s2p ] || { echo "PIPE.s2p is no FIFO any more" >&2; fail=1; }
[ "$(readlink GONE.s2p)" = nowhere.s2p ] || { echo "GONE.s2p changed" >&2; fail=1; }
[ "$(readlink FULL.s2p)" = /dev/full ] || { echo "FULL.s2p changed" >&2; fail=1; }
[ "$(readlink LINKED.s2p)" = REAL.s2p ] || { echo "LINKED.s2p is no link any more" >&2; fail=1; }
head -1 REAL.s2p | grep -q '^! Touchstone file written by designer' || { echo "REAL.s2p not written" >&2; fail=1; }
long=$(printf 'A%.0s' $(seq 1 245)).s2p
[ -f "$long" ] || { echo "the name of 245 letters was not written" >&2; fail=1; }
hidden=$(ls -A | grep '^\.' || true)
[ -z "$hidden" ] || { echo "hidden files written: $hidden" >&2; fail=1; }
for f in ' .s2p' 'AMP .s2p' AMP.txt; do
  [ ! -e "$f" ] || { echo "written: '$f'" >&2; fail=1; }
done
[ "$(cat RO.s2p)" = $'read-only\r' ] || { echo "RO.s2p changed" >&2; fail=1; }
exit $fail
