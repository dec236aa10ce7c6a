# The gain the typed load reaches, worked out by numpy from the device typed
# in (0.5 at -60, 0.05 at 40, 4 at 100, 0.6 at -30 degrees) and the load as
# typed, 30 + j40 ohms:
#   Gp = |S21|^2 (1 - |GL|^2) / ((1 - |Gin|^2) |1 - S22 GL|^2),
# against the summary's line.
/usr/bin/python3 - <<'PY'
import re, sys
import numpy as np
s11, s12, s21, s22 = (m * np.exp(1j * np.radians(a)) for m, a in ((0.5, -60), (0.05, 40), (4, 100), (0.6, -30)))
gl = (complex(30, 40) - 50) / (complex(30, 40) + 50)
gin = s11 + s12 * s21 * gl / (1 - s22 * gl)
gp = 10 * np.log10(abs(s21) ** 2 * (1 - abs(gl) ** 2) / ((1 - abs(gin) ** 2) * abs(1 - s22 * gl) ** 2))
text = open("transcript.txt", encoding="utf-8").read()
line = re.findall(r"Operating gain reached with this load: (\S+) dB \((\S+) dB asked for\)", text)
ok = len(line) == 1 and abs(float(line[0][0]) - gp) < 0.006 and line[0][1] == "12.00"
if not ok:
    print("gain reached %s, numpy %.4f dB" % (line, gp), file=sys.stderr)
sys.exit(0 if ok else 1)
PY
