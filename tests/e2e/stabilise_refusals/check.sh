# Nothing refused changed the data set.
cmp BEFORE.s2p AFTER.s2p
