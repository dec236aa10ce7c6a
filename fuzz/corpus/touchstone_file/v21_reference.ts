! A made-up GaAs FET measured in a 75-ohm system, Touchstone 2.1
[Version] 2.1
# GHz S MA R 50
[Number of Ports] 2
[Begin Information]
[Device] made up for a test
[End Information]
[Two-Port Data Order] 12_21
[Number of Frequencies] 3
[Number of Noise Frequencies] 2
[Reference] 75 75
[Network Data]
! GHz  S11          S12          S21          S22
2      0.90 -40     0.040 65     4.50 140     0.55 -25
6      0.75 -100    0.080 35     3.30 88      0.48 -60
12     0.60 -160    0.100 5      1.90 25      0.36 -112
[Noise Data]
! GHz  Fmin dB  |Gopt|  <Gopt  Rn ohms
4      0.5      0.70    60     30
10     1.1      0.50    140    12
[End]
