# Restored, the device is the one read, bit for bit.
cmp BEFORE.s2p AFTER.s2p
