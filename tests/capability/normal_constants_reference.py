#!/usr/bin/env python3
"""Reference values of the control-chart constants c4, d2, d3 with mpmath
(Debian python3-mpmath), at 20 significant digits (far beyond the 1e-12 the tests ask).

c4 from its closed form; d2 from its single integral; d3 from the double
integral over x < y exactly as written (small sizes) and, for every size,
from the variance of the range R, Var R = int_0^d2 2(d2-u) F_R(u) du +
int_d2^oo 2(u-d2)(1-F_R(u)) du with F_R(u) = j int phi(x)(Phi(x+u)-Phi(x))^(j-1) dx.
The two agree where both are computed, which checks the second form.

    python3 tests/capability/normal_constants_reference.py 2 3 5 10 25 100 1000
"""
import sys
from mpmath import mp, mpf, sqrt, gamma, ncdf, npdf, quad, inf

mp.dps = 20


def c4(j):
    return sqrt(mpf(2) / (j - 1)) * gamma(mpf(j) / 2) / gamma(mpf(j - 1) / 2)


def d2(j):
    f = lambda x: 1 - ncdf(x) ** j - (1 - ncdf(x)) ** j
    return quad(f, [-inf, -5, 0, 5, inf])


def d3_double(j, d2j):
    g = lambda x, y: 1 - ncdf(y) ** j - (1 - ncdf(x)) ** j + (ncdf(y) - ncdf(x)) ** j
    inner = lambda x: quad(lambda y: g(x, y), [x, x + 2, x + 6, inf])
    e = 2 * quad(inner, [-inf, -5, 0, 5, inf])
    return sqrt(e - d2j ** 2)


def range_cdf(j, u):
    f = lambda x: npdf(x) * (ncdf(x + u) - ncdf(x)) ** (j - 1)
    return j * quad(f, [-12, -8, -6, -4, -2, 0, 2, 4, 8, 12], maxdegree=5)


def d3_variance(j, d2j):
    low = quad(lambda u: 2 * (d2j - u) * range_cdf(j, u), [0, d2j / 2, d2j], maxdegree=5)
    high = quad(lambda u: 2 * (u - d2j) * (1 - range_cdf(j, u)), [d2j, d2j + 1, d2j + 2, d2j + 4, d2j + 8, 24], maxdegree=5)
    return sqrt(low + high)


for arg in sys.argv[1:]:
    j = int(arg)
    d2j = d2(j)
    line = f"{j} c4={mp.nstr(c4(j), 25)} d2={mp.nstr(d2j, 25)} d3={mp.nstr(d3_variance(j, d2j), 25)}"
    if j <= 3:
        line += f" d3(double integral)={mp.nstr(d3_double(j, d2j), 25)}"
    print(line, flush=True)
