#!/usr/bin/env python3
"""Generates tests/capability/methods_reference_cases.inc: data drawn from
Johnson's SB, SL and SU families (and a few that stress the method: ties,
limits beyond the support, a rejected fit, too few values), data for the
percentile capability around its 740-value boundary, and attribute data,
with the results reference.py computes for them independently of the C++
code.

Usage (from the repository root; needs numpy, scipy and mpmath, Debian
python3-numpy, python3-scipy, python3-mpmath; /usr/bin/python3 where another
Python shadows it; takes about a minute):

    /usr/bin/python3 tools/methods_reference/generate_cases.py \
        > tests/capability/methods_reference_cases.inc

The values are drawn with fixed seeds and rounded, so the file comes out the
same on every run.
"""
import math
import os
import sys

import numpy as np
from scipy import stats

sys.path.insert(0, os.path.dirname(__file__))
import reference as R  # noqa: E402


def rounded(v, digits):
    return [round(float(t), digits) for t in v]


def num(v):
    if v is None:
        return "std::nullopt"
    if v == math.inf:
        return "kInf"
    if isinstance(v, bool):
        return "true" if v else "false"
    return repr(float(v))


def values_list(v):
    return "{" + ", ".join(repr(float(x)) for x in v) + "}"


def int_list(v):
    return "{" + ", ".join(str(int(x)) for x in v) + "}"


# ---------------------------------------------------------------- Johnson

def johnson_cases():
    rng = np.random.default_rng(2026)

    def sb(n, g, e, eps, lam):
        return eps + lam / (1 + np.exp(-(rng.standard_normal(n) - g) / e))

    def su(n, g, e, eps, lam):
        return eps + lam * np.sinh((rng.standard_normal(n) - g) / e)

    bounded = rounded(sb(100, 0.5, 1.2, 2, 6), 4)
    yield "sb_drawn", bounded, 2.5, 7.5
    yield "sb_drawn_small", rounded(sb(60, -0.3, 0.8, 10, 4), 4), 10.5, 13.8
    # Lognormal scores, jittered: the ratio QR stays within 0.001 of 1.
    jitter = np.random.default_rng(100)
    scores = stats.norm.ppf((np.arange(1, 101) - 0.5) / 100) + jitter.normal(0, 0.05, 100)
    yield "sl_scores", rounded(3 + np.exp(0.5 + 0.6 * scores), 4), 3.2, 9.0
    yield "su_drawn", rounded(su(120, 0.5, 1.5, 20, 2), 4), None, 21.5
    yield "su_thousand", rounded(su(1000, -1, 2, 5, 1), 4), 4.0, 9.0
    # The limits of the SB fit above (support 2.415 to 8.523) beyond both
    # ends of its support: -inf and +inf.
    yield "sb_limits_beyond_support", bounded, 1.0, 10.0
    yield "sb_lsl_below_support", bounded, 1.0, 7.5
    yield "sb_lsl_above_support", bounded, 9.0, None
    # Two groups: no z makes them normal.
    yield "two_groups", rounded(np.concatenate([rng.normal(5, 0.3, 40), rng.normal(9, 0.3, 40)]), 3), 4, 10
    # Few distinct readings: many equal quantiles.
    yield "few_readings", [1.0] * 6 + [2.0] * 14 + [3.0] * 30 + [4.0] * 18 + [5.0] * 8 + [7.0] * 4, 0.5, 7.5
    yield "five_values", [2.1, 2.5, 2.6, 3.4, 5.0], 1.0, 6.0
    # Every z takes the same quantiles and only rescales y: all tie, the
    # smallest wins.
    yield "two_values", [1.0, 2.0], 0.0, 3.0
    yield "all_equal", [4.0] * 10, 3.0, 5.0
    yield "one_value", [4.0], 3.0, 5.0


def print_johnson():
    print("const JohnsonCase kJohnsonCases[] = {")
    for name, values, lsl, usl in johnson_cases():
        j = R.johnson(values, lsl, usl)
        if j is not None and j["margin"] < 1e-7:
            raise SystemExit(f"{name}: the choice of z is too close to call ({j['margin']})")
        print(f'    {{"{name}",\n     {values_list(values)},\n     {num(lsl)}, {num(usl)},')
        if j is None:
            print("     std::nullopt},")
            continue
        print(f'     ExpectedJohnson{{"{j["family"]}", {num(j["z"])}, {num(j["gamma"])}, {num(j["eta"])}, '
              f'{num(j["epsilon"])}, {num(j["lam"])}, {num(j["p"])}, {num(j["accepted"])},')
        print(f'                     {num(j["Pp"])}, {num(j["PPL"])}, {num(j["PPU"])}, {num(j["Ppk"])}, '
              f'{num(j["below"])}, {num(j["above"])}}}}},')
        print(f"{name}: chosen by a margin of {j['margin']:.3g} in p", file=sys.stderr)
    print("};\n")


# -------------------------------------------------------------- percentile

def percentile_cases():
    rng = np.random.default_rng(740)
    yield "n739", rounded(rng.normal(10, 1, 739), 3), 6.0, 14.0
    yield "n740", rounded(rng.normal(10, 1, 740), 3), 7.0, 12.5
    skewed = rounded(5 + np.sinh((rng.standard_normal(1000) + 1) / 2), 4)
    yield "skewed_thousand", skewed, 4.0, 9.0
    yield "skewed_upper_only", skewed, None, 6.5
    # Most values at one reading: the lower tail quantile equals the median.
    piled = [5.0] * 790 + rounded(5 + rng.exponential(0.5, 10), 3)
    yield "zero_lower_width", piled, 4.0, 8.0
    yield "zero_over_zero", piled, 5.0, 8.0
    yield "zero_width_negative", piled, 6.0, 8.0


def print_percentile():
    print("const PercentileCase kPercentileCases[] = {")
    for name, values, lsl, usl in percentile_cases():
        r = R.percentile(values, lsl, usl)
        print(f'    {{"{name}",\n     {values_list(values)},\n     {num(lsl)}, {num(usl)},')
        if r is None:
            print("     std::nullopt},")
            continue
        print(f'     ExpectedPercentile{{{num(r["low"])}, {num(r["median"])}, {num(r["high"])}, '
              f'{num(r["Pp"])}, {num(r["PPL"])}, {num(r["PPU"])}, {num(r["Ppk"])}, '
              f'{num(r["below"])}, {num(r["above"])}}}}},')
    print("};\n")


# --------------------------------------------------------------- attribute

def attribute_cases():
    rng = np.random.default_rng(13)
    sizes = [int(s) for s in rng.integers(50, 151, 25)]
    defectives = [int(rng.binomial(s, 0.03)) for s in sizes]
    defectives[17] = 14  # a sample far above its upper limit
    yield "binomial", "varying_sizes", defectives, sizes, 0.95
    constant = [int(rng.binomial(200, 0.1)) for _ in range(20)]
    yield "binomial", "constant_size", constant, [200] * 20, 0.90
    yield "binomial", "zero_defectives", [0] * 12, [50] * 12, 0.95
    yield "binomial", "all_defective", [5, 3, 4], [5, 3, 4], 0.95
    yield "binomial", "level_99", defectives, sizes, 0.99
    areas = [1.5, 2.25, 0.75, 3.0, 1.0, 2.5, 1.25, 2.0, 1.75, 0.5, 2.75, 1.5, 2.0, 1.0, 3.25]
    defects = [int(rng.poisson(2.0 * a)) for a in areas]
    defects[4] = 9
    yield "poisson", "fractional_units", defects, areas, 0.95
    yield "poisson", "zero_defects", [0] * 8, [2.0] * 8, 0.95
    counts = [int(rng.poisson(4.0)) for _ in range(30)]
    yield "poisson", "constant_units", counts, [1.0] * 30, 0.90


def print_attribute():
    print("const AttributeCase kAttributeCases[] = {")
    for model, name, counts, sizes, level in attribute_cases():
        if model == "binomial":
            r = R.binomial(counts, sizes, level)
            total, rate = r["D"], r["p"]
            z = f'{num(r["z"])}, {num(r["zlo"])}, {num(r["zhi"])}'
        else:
            r = R.poisson(counts, sizes, level)
            total, rate = r["C"], r["u"]
            z = "std::nullopt, std::nullopt, std::nullopt"
        c = r["chart"]
        # A constant size is given as N, the sizes column left empty.
        constant = num(sizes[0]) if name.startswith("constant") else "std::nullopt"
        shown_sizes = [] if name.startswith("constant") else sizes
        print(f'    {{"{name}", Model::{model.capitalize()}, {level!r},\n'
              f'     {values_list(counts)},\n     {values_list(shown_sizes)}, {constant},\n'
              f'     {num(total)}, {num(r["N"])}, {num(rate)}, {num(r["lo"])}, {num(r["hi"])}, {z},\n'
              f'     {values_list(c["lcl"])},\n     {values_list(c["ucl"])},\n     {int_list(c["signals"])}}},')
    print("};")


def main():
    print("// Generated by tools/methods_reference/generate_cases.py from reference.py")
    print("// (numpy quantiles, scipy normal tails, mpmath beta and chi-square")
    print("// quantiles); do not edit. Included by methods_reference_test.cpp.\n")
    print_johnson()
    print_percentile()
    print_attribute()


if __name__ == "__main__":
    main()
