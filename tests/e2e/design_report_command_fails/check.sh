# The command was given the whole report, form feed included.
set -e
head -c 8 got.txt | grep -qx '14:05:09'
[ "$(tail -c 3 got.txt | od -An -c | tr -d ' ')" = '\f\r\n' ]
grep -q '^designer: run-time failure: Device fault: printer |cat>got.txt;false$' stderr.txt
