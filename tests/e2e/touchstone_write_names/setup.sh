# What may stand at a name besides a file: a FIFO, a link that leads
# nowhere, a link to a device, a link to a file of this folder.
mkfifo PIPE.s2p
ln -s nowhere.s2p GONE.s2p
ln -s /dev/full FULL.s2p
ln -s REAL.s2p LINKED.s2p
# A read-only file: not written over, and the reason said as it is.
printf 'read-only\r\n' > RO.s2p
chmod 444 RO.s2p
