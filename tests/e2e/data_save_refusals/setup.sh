# A read-only data file, and a link standing where a save once wrote its new
# contents before renaming them over LINK.DAT.
chmod 0444 RO.DAT
mkdir -p elsewhere
printf 'precious\n' > elsewhere/victim.txt
ln -s elsewhere/victim.txt .LINK.DAT.new
