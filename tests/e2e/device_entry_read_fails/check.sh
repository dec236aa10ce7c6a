# The read failed at the directory listing: no .DAT file was there.
grep -qx 'designer: run-time failure: File not found: \*.dat' stderr.txt
