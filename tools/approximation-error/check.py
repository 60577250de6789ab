#!/usr/bin/python3
"""Measures the largest relative error of every rational and polynomial approximation in
the library's headers against GNU MPFR (through gmpy2), on the interval where the routine
uses it. The coefficients are read from the headers themselves, so the figures are those of
the tables as committed; each approximation is evaluated exactly, in 256-bit arithmetic, so
that the figure is the approximation's own error and not the double evaluation's.

The error is sampled on a grid (Chebyshev points, or logarithmic points on the intervals
spanning many binades) and each of the largest local maxima is then refined by golden
section search. Run from the repository root; prints one line per approximation."""

import os
import re
import sys

import gmpy2
from gmpy2 import mpfr

# Enough for errors near 2^-64 in values up to 2^140 (ln Gamma at the top of the float range).
gmpy2.get_context().precision = 256

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..")
HEADERS = os.path.join(ROOT, "include", "quorin", "math")
HEX = r"-?0x[0-9a-fA-F]+(?:\.[0-9a-fA-F]*)?p[+-]?\d+"


def literal(text):
    return mpfr(float.fromhex(text))  # every coefficient is a double: exact


def tables(header):
    """The constants of a header in the order they appear: (name, [values]) for each
    coefficient table, offset Y and run-time constant."""
    source = open(os.path.join(HEADERS, header)).read()
    pattern = re.compile(
        r"lazy_table<[^>]*>\s+(\w+)\(\{(.*?)\}\)"          # static const lazy_table<T, N> P({...})
        r"|constexpr\s+(?:T|double)\s+(\w+)\[\d*\]\s*=\s*\{(.*?)\};"  # constexpr T n[] = {...}
        r"|constexpr\s+float\s+(Y)\s*=\s*(" + HEX + r")f;"  # constexpr float Y = ...f
        r"|lazy_constant<T>\s+(\w+)\((" + HEX + r")\)",      # lazy_constant<T> c(...)
        re.S)
    found = []
    for m in pattern.finditer(source):
        name = m.group(1) or m.group(3) or m.group(5) or m.group(7)
        body = m.group(2) or m.group(4) or m.group(6) or m.group(8)
        body = re.sub(r"//[^\n]*", "", body)  # the decimal values in the comments
        found.append((name, [literal(v) for v in re.findall(HEX, body)]))
    return found


def take(found, names):
    """The next tables, which must carry these names."""
    got = [found.pop(0) for _ in names]
    if [g[0] for g in got] != list(names):
        sys.exit("check.py: expected tables %s, found %s: has the header changed?"
                 % (list(names), [g[0] for g in got]))
    return [g[1][0] if g[0] in ("Y", "c") else g[1] for g in got]


def poly(c, v):
    s = mpfr(0)
    for a in reversed(c):
        s = s * v + a
    return s


def largest_error(err, lo, hi, logarithmic=False, points=1500):
    """(largest |err| on [lo, hi], where). The grid is refined around its five largest
    local maxima."""
    lo, hi = mpfr(lo), mpfr(hi)
    if logarithmic:
        grid = [gmpy2.exp(gmpy2.log(lo) + (gmpy2.log(hi) - gmpy2.log(lo)) * i / points)
                for i in range(points + 1)]
    else:
        pi = gmpy2.const_pi()
        grid = [(lo + hi) / 2 - (hi - lo) / 2 * gmpy2.cos(pi * i / points)
                for i in range(points + 1)]
    values = [abs(err(x)) for x in grid]
    peaks = [i for i in range(len(grid))
             if (i == 0 or values[i] >= values[i - 1]) and
             (i == len(grid) - 1 or values[i] >= values[i + 1])]
    peaks.sort(key=lambda i: values[i], reverse=True)
    best, where = mpfr(0), grid[0]
    ratio = (gmpy2.sqrt(mpfr(5)) - 1) / 2
    for i in peaks[:5]:
        a, b = grid[max(i - 1, 0)], grid[min(i + 1, len(grid) - 1)]
        for _ in range(60):  # golden section on the unimodal stretch around the peak
            c, d = b - (b - a) * ratio, a + (b - a) * ratio
            if abs(err(c)) > abs(err(d)):
                b = d
            else:
                a = c
        for x, v in ((grid[i], values[i]), ((a + b) / 2, abs(err((a + b) / 2)))):
            if v > best:
                best, where = v, x
    return best, where


def report(header, what, interval, result):
    e, where = result
    exponent = float(gmpy2.log2(e)) if e > 0 else float("-inf")
    print("%-18s %-58s %-18s 2^%.2f = %.3g at %.17g"
          % (header, what, interval, exponent, float(e), float(where)))


def erf_approximations():
    found = tables("erf.hpp")
    (c,) = take(found, ["c"])
    report("erf.hpp", "erf(z) ~ z (1.125 + c)", "(0, 1e-10)",
           largest_error(lambda z: (z * mpfr(1.125) + z * c) / gmpy2.erf(z) - 1,
                         mpfr("1e-300"), mpfr(float("1e-10")), logarithmic=True))
    Y, P, Q = take(found, ["Y", "P", "Q"])
    report("erf.hpp", "erf(z)/z ~ Y + P(z^2)/Q(z^2)", "[1e-10, 0.5)",
           largest_error(lambda z: (Y + poly(P, z * z) / poly(Q, z * z)) * z / gmpy2.erf(z) - 1,
                         mpfr(float("1e-10")), 0.5))
    for lo, hi, centre, label in ((0.5, 1.5, 0.5, "z - 0.5"), (1.5, 2.5, 1.5, "z - 1.5"),
                                  (2.5, 4.5, 3.5, "z - 3.5"), (4.5, 28, None, "1/z")):
        Y, P, Q = take(found, ["Y", "P", "Q"])

        def err(z, Y=Y, P=P, Q=Q, centre=centre):
            v = z - centre if centre is not None else 1 / z
            target = gmpy2.erfc(z) * z * gmpy2.exp(z * z)
            return (Y + poly(P, v) / poly(Q, v)) / target - 1

        report("erf.hpp", "erfc(z) z e^(z^2) ~ Y + P(v)/Q(v), v = " + label,
               "[%g, %g)" % (lo, hi), largest_error(err, lo, hi))


def lanczos_sums(coeff):
    numerator = coeff[0::2][::-1]  # rows run from z^12 down
    denominator = coeff[1::2][::-1]
    return lambda z: poly(numerator, z) / poly(denominator, z)


def gamma_approximations():
    found = tables("gamma.hpp")
    plain, scaled = take(found, ["coeff", "coeff"])
    g = mpfr(float.fromhex("0x1.81945b98p+2"))  # lanczos13m53::g()
    source = open(os.path.join(HEADERS, "gamma.hpp")).read()
    if "0x1.81945b98p+2" not in source:
        sys.exit("check.py: the Lanczos g has changed")
    L, Ls = lanczos_sums(plain), lanczos_sums(scaled)
    half = mpfr(0.5)

    def gamma_err(z):
        zgh = z + g - half
        return L(z) * gmpy2.exp((z - half) * gmpy2.log(zgh) - zgh) / gmpy2.gamma(z) - 1

    report("gamma.hpp", "Gamma(z) ~ L(z) zgh^(z-0.5) e^-zgh", "[2^-26, 171.6]",
           largest_error(gamma_err, mpfr(2) ** -26, 171.6, logarithmic=True))

    def scaled_err(z):
        zgh = z + g - half
        target = gmpy2.exp(gmpy2.lgamma(z)[0] + (z - half) * (1 - gmpy2.log(zgh)))
        return Ls(z) / target - 1

    report("gamma.hpp", "Gamma(z) e^(z-0.5) / zgh^(z-0.5) ~ L(z) e^-g", "[100, 2^128]",
           largest_error(scaled_err, 100, mpfr(2) ** 128, logarithmic=True))

    def lngamma(z):
        return gmpy2.lgamma(z)[0]

    P, Q, Y = take(found, ["P", "Q", "Y"])
    report("gamma.hpp", "ln Gamma(z) / ((z + 1)(z - 2)) ~ Y + P(z-2)/Q(z-2)", "(2, 3)",
           largest_error(lambda z: (Y + poly(P, z - 2) / poly(Q, z - 2)) * (z + 1) * (z - 2)
                         / lngamma(z) - 1, mpfr(2) + mpfr(2) ** -60, 3))
    P, Q, Y = take(found, ["P", "Q", "Y"])
    report("gamma.hpp", "ln Gamma(z) / ((z - 1)(z - 2)) ~ Y + P(z-1)/Q(z-1)", "(1, 1.5]",
           largest_error(lambda z: (Y + poly(P, z - 1) / poly(Q, z - 1)) * (z - 1) * (z - 2)
                         / lngamma(z) - 1, mpfr(1) + mpfr(2) ** -60, 1.5))
    P, Q, Y = take(found, ["P", "Q", "Y"])
    report("gamma.hpp", "ln Gamma(z) / ((z - 1)(z - 2)) ~ Y + P(2-z)/Q(2-z)", "(1.5, 2)",
           largest_error(lambda z: (Y + poly(P, 2 - z) / poly(Q, 2 - z)) * (z - 1) * (z - 2)
                         / lngamma(z) - 1, 1.5, mpfr(2) - mpfr(2) ** -60))


def expm1_approximation():
    found = tables("log1p_expm1.hpp")
    Y, n, d = take(found, ["Y", "n", "d"])

    def err(x):
        return (poly(n, x) * x / poly(d, x) + Y * x) / gmpy2.expm1(x) - 1

    worst = max(largest_error(err, mpfr(2) ** -60, 0.5),
                largest_error(err, -0.5, -mpfr(2) ** -60))
    report("log1p_expm1.hpp", "e^x - 1 ~ P(x) x / Q(x) + Y x", "[-0.5, 0.5]", worst)


def cbrt_approximation():
    found = tables("cbrt.hpp")
    (P,) = take(found, ["P"])
    report("cbrt.hpp", "m^(1/3) ~ E(m), degree 5", "[0.5, 1)",
           largest_error(lambda m: poly(P, m) / gmpy2.cbrt(m) - 1, 0.5, 1))


sys.stdout.reconfigure(line_buffering=True)
erf_approximations()
gamma_approximations()
expm1_approximation()
cbrt_approximation()
