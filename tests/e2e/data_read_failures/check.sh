# Asking for a record file that is not there leaves no file of that name, and
# the three failures are the ones expected, in order.
[ ! -e MISSING.DAT ] && [ ! -e missing.dat ] || exit 1
diff -u - <(sed -n 's/^designer: run-time failure: //p' stderr.txt) <<'END'
File not found: NOSUCH.DAT
Input past end of file
Input past end of file: record data file
END
