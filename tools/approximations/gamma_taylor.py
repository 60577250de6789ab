#!/usr/bin/env python3
"""Writes gamma_taylor.inc, the reference that gamma.sollya fits (Sollya has no Gamma of its
own): for each interval of the gamma table, the Taylor polynomial of ln Gamma(c + t) - ln Gamma(c)
to degree 40, whose coefficients are psi(c) and (-1)^k zeta(k, c) / k (60 digits), and
ln Gamma(c) and Gamma(c) themselves. On every interval |t| / c <= 1/8, so the omitted tail is
below 2^-100 of |D| (asserted). Needs Python's mpmath (Debian: python3-mpmath)."""
import mpmath as mp
mp.mp.dps = 70
N = 40
rows = []
for i in range(43):
    e, j = divmod(i, 8)
    width = mp.mpf(2) ** (e - 3)
    lo = 2 ** e + j * width - mp.mpf(1) / 8
    hi = lo + width
    # The zeros of ln Gamma at 1 and 2 become t = 0 of the intervals that hold or touch them.
    c = 1 if lo <= 1 <= hi else 2 if lo <= 2 <= hi else (lo + hi) / 2
    rows.append((i, c, lo, hi))
with open("gamma_taylor.inc", "w") as out:
    out.write("// Written by gamma_taylor.py; do not edit by hand.\n")
    out.write("centre = [||]; lower = [||]; upper = [||]; lngamma_c = [||]; gamma_c = [||]; taylor_c = [||];\n")
    for i, c, lo, hi in rows:
        h = max(hi - c, c - lo)
        coeffs = [mp.psi(0, c)] + [(-1) ** k * mp.zeta(k, c) / k for k in range(2, N + 1)]
        tail = sum(abs(mp.zeta(k, c) / k) * h ** k for k in range(N + 1, N + 40))
        low = abs(coeffs[0]) * h  # |D| at the ends is about this; the tail is relative to it
        assert tail / low < mp.mpf(2) ** -100, (i, tail / low)
        poly = " + ".join("(%s) * x^%d" % (mp.nstr(a, 60), k + 1) for k, a in enumerate(coeffs))
        out.write("centre = centre :. %s; lower = lower :. %s; upper = upper :. %s;\n" % (mp.nstr(c, 30), mp.nstr(lo, 30), mp.nstr(hi, 30)))
        out.write("lngamma_c = lngamma_c :. %s;\n" % mp.nstr(mp.loggamma(c), 60))
        out.write("gamma_c = gamma_c :. %s;\n" % mp.nstr(mp.gamma(c), 60))
        out.write("taylor_c = taylor_c :. (%s);\n" % poly)
