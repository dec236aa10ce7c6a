# The read-only file as it was, the link's target untouched, the saved file a
# file of its own, and nothing else left in the folder.
set -e
[ "$(stat -c %a RO.DAT)" = 444 ]
[ "$(cat elsewhere/victim.txt)" = precious ]
[ -f LINK.DAT ] && [ ! -L LINK.DAT ]
[ "$(readlink .LINK.DAT.new)" = elsewhere/victim.txt ]
[ "$(ls -A | sort | tr '\n' ' ')" = ".LINK.DAT.new LINK.DAT NPN.DAT RO.DAT elsewhere printer.txt screens.txt status.txt stderr.txt transcript.txt " ]
grep -q '^designer: run-time failure: Permission denied: RO.DAT$' stderr.txt
