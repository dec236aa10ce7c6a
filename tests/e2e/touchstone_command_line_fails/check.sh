# What standard error was told about the data file of the command line: the
# form it was taken for, the line and what is wrong there.
expected='designer: DOWN.s2p: Touchstone file: line 3: the frequency "90" goes back below the one before: frequencies must rise (a version 1 file'"'"'s noise parameters, which go back, hold 5 numbers a row, not 9); starting without a data set'
actual=$(cat stderr.txt)
if [ "$actual" != "$expected" ]; then
  echo "standard error: $actual" >&2
  exit 1
fi
