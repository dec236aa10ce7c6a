# Standard error says which form the file of the command line was read as.
expected='designer: FET.s2p: read as a Touchstone file (version 1.0)'
actual=$(cat stderr.txt)
if [ "$actual" != "$expected" ]; then
  echo "standard error: $actual" >&2
  exit 1
fi
