# Standard error says the file was read as a Touchstone file, not as the
# text data file its first line could begin.
expected='designer: WRAP.s2p: read as a Touchstone file (version 1.0)'
actual=$(cat stderr.txt)
if [ "$actual" != "$expected" ]; then
  echo "standard error: $actual" >&2
  exit 1
fi
