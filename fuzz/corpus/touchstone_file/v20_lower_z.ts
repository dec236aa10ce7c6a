[Version] 2.0
# GHz Z RI
[Number of Ports] 2
[Two-Port Data Order] 21_12
[Number of Frequencies] 2
[Reference]
50
60
[Matrix Format] Lower
[Network Data]
1 50 10 100 -20 60 5
2 45 12 90 -25 55 8
[End]
