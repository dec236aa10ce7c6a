[Version] 2.0
# GHz S MA R 50
[Number of Ports] 2
[Two-Port Data Order] 12_21
[Number of Frequencies] 1
[Matrix Format] Upper
[Network Data]
1 .5 -10 .1 20 .4 -30
[End]
