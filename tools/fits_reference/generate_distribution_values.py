#!/usr/bin/env python3
"""Prints the expected values of fitted_distribution_test.cpp: ln F, ln(1 - F),
density and quantiles of family members at chosen points, by mpmath at 40
digits from the textbook formulas (reference.Member).

Usage (from the repository root; needs mpmath and scipy, Debian
python3-mpmath, python3-scipy; /usr/bin/python3 where another Python
shadows it):

    /usr/bin/python3 tools/fits_reference/generate_distribution_values.py

and paste the two tables into the test.
"""
import os
import sys

import mpmath as mp

sys.path.insert(0, os.path.dirname(__file__))
import reference as R  # noqa: E402

# family, parameters (JSON keys), points: the centre, both tails, far tails
# that need the direct log forms, and for the gamma a shape of 1e9 (the
# values 100 +- 0.003), handled by Temme's expansion.
MEMBERS = [
    ("normal", {"mean": 10, "sd": 2}, [10, 4, 25, -66]),
    ("lognormal3", {"location": 0.5, "scale": 0.8, "threshold": 1}, [1.5, 3, 60]),
    ("exponential2", {"scale": 2, "threshold": 1}, [1.001, 3, 80]),
    ("weibull", {"shape": 1.7, "scale": 3}, [0.001, 3, 15]),
    ("gamma", {"shape": 2.5, "scale": 1.2}, [0.01, 3, 40]),
    ("gamma", {"shape": 1e9, "scale": 1e-7}, [99.98, 99.997, 100.0, 100.004, 100.03]),
    ("gamma3", {"shape": 400, "scale": 0.05, "threshold": -10}, [1, 10, 20, 60]),
    ("sev", {"location": 5, "scale": 1.5}, [-10, 5, 9]),
    ("lev", {"location": 5, "scale": 1.5}, [0, 5, 20]),
    ("logistic", {"location": 0, "scale": 2}, [-80, 0, 80]),
    ("loglogistic3", {"location": 1, "scale": 0.3, "threshold": 2}, [2.05, 4.7, 300]),
]


def fmt(v):
    return mp.nstr(v, 17, min_fixed=-mp.inf, max_fixed=mp.inf) if abs(v) < 1e-300 else mp.nstr(v, 17)


def main():
    print("// family, parameters, x, ln F, ln(1 - F), density")
    for name, params, points in MEMBERS:
        m = R.Member(name, params)
        for x in points:
            log_f, log_s = m.log_tails(x)
            density = mp.exp(m.log_pdf(x))
            print("{%s, %s, %s, %s, %s}," % (name, params, x, mp.nstr(log_f, 17), mp.nstr(log_s, 17)),
                  mp.nstr(density, 17))
    print("// family, parameters, X_0.00135, X_0.5, X_0.99865")
    for name, params, _ in MEMBERS:
        m = R.Member(name, params)
        q = [m.quantile(p) for p in ("0.00135", "0.5", "0.99865")]
        print(name, params, ", ".join(mp.nstr(v, 17) for v in q))


if __name__ == "__main__":
    main()
