# Every printed line within 80 columns, every row of the table as wide as
# the others: no value pushes its neighbours along.
fail=0
if tr -d '\r' < printer.txt | awk 'length > 80 { exit 1 }'; then :; else
  echo "a printed line is longer than 80 columns" >&2; fail=1
fi
widths=$(tr -d '\r' < printer.txt | grep -E '^ +[0-9]+\.[0-9] ' | awk '{ print length }' | sort -u)
if [ "$widths" != 79 ]; then
  echo "the table's rows are not all 79 wide: $widths" >&2; fail=1
fi
exit $fail
