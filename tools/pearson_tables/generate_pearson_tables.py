#!/usr/bin/env python3
"""Generates src/nonnormal/pearson_tables.cpp: the standardised 0.135 % point,
99.865 % point and median of the Pearson curves that Clements' method reads.

Usage (from the repository root; needs Python 3 with mpmath, Debian package
python3-mpmath; takes well under a minute):

    python3 tools/pearson_tables/generate_pearson_tables.py \
        > src/nonnormal/pearson_tables.cpp

It writes the C++ source to standard output and, to standard error, every node
where the computed value differs from a pinned published value by more than
0.001, any curve whose mean, variance, skewness or kurtosis (from closed
forms) misses the node's by more than 1e-8, and the count of each curve type.

Grid: absolute skewness |Sk| = 0.0 .. 2.0 by 0.1 (columns), excess kurtosis
Ku = -1.4 .. 12.2 by 0.2 (rows). For each node, beta1 = Sk^2 and
beta2 = Ku + 3 fix one Pearson curve with mean 0, standard deviation 1 and
positive skewness. Its density f solves

    d ln f / dx = -(D x + A) / (B0 + A x + B2 x^2)

with D = 10 beta2 - 12 beta1 - 18, A = Sk (beta2 + 3), B0 = 4 beta2 - 3 beta1
and B2 = 2 beta2 - 3 beta1 - 6 (the usual coefficients multiplied through by
D, so that D = 0, the uniform-like curves, needs no special case). The
quadratic's discriminant decides the type, which is Pearson's kappa
criterion, kappa = A^2 / (4 B0 B2):

    B2 = 0            type III (gamma), or the normal curve when Sk = 0
    disc < 0          type IV (0 < kappa < 1), type VII when Sk = 0
    disc = 0          type V (kappa = 1, inverse gamma)
    disc > 0, B2 < 0  type I (kappa < 0, beta on [r1, r2]), type II when Sk = 0
    disc > 0, B2 > 0  type VI (kappa > 1, beta prime on (r2, inf))

Skewness and kurtosis are kept as exact fractions, so the type of a node that
lies exactly on a transition line is recognised exactly. Types I, II, III, V
and VI are transformed beta, beta prime and gamma variables whose
distribution functions are regularised incomplete beta and gamma functions;
type IV and VII are integrated numerically in theta = arctan((x - lambda)/a),
where the density becomes the smooth cos(theta)^(2m - 2) exp(-nu theta),
by adaptive Gauss-Legendre panels in double precision. The quantiles are
found by bracketing root search (to 1e-11 in 20-digit arithmetic for the
closed forms, by bisection in theta for types IV and VII), then rounded to
three decimals like the published tables.

Missing entries (-1): every node on or beyond the admissible boundary
beta2 <= beta1 + 1 (on the boundary the curve degenerates into two points),
and, in the lower and upper tables only, the corner at the highest kurtosis
with small skewness that the published tables leave empty: from Ku = 10.2,
where |Sk| <= 0.3 is empty, widening linearly to |Sk| <= 1.1 at Ku = 12.2
(the limit rounded to the nearest tenth).

Pinned values: where the published tables' values are known they replace the
computed ones (rows Ku = 0.0 and Ku = -1.4 of all three tables, the node
Sk 0.5 / Ku 1.0, and the pairs at Ku = 0.2, Sk 0.2 and 0.3, whose sums are
known: they are split so that each stays next to its computed value).
"""

import bisect
import math
import sys
from fractions import Fraction

import mpmath as mp

mp.mp.dps = 20

P_LOW = mp.mpf("0.00135")
P_HIGH = 1 - P_LOW
COLUMNS = 21  # |Sk| = i / 10
ROWS = range(-7, 62)  # Ku = j / 5

# Published values, column |Sk| = 0.0, 0.1, ... (None: missing).
PINNED_ROWS = {
    0: {
        "median": [0.000, 0.017, 0.034, 0.053, 0.073, 0.097, 0.126, 0.161, 0.206, 0.266, 0.347, 0.456, 0.579, 0.621, 0.531],
        "lower": [3.000, 2.856, 2.689, 2.500, 2.289, 2.059, 1.817, 1.578, 1.356, 1.163, 1.000, 0.861, 0.739, 0.630, 0.531],
        "upper": [3.000, 3.123, 3.224, 3.303, 3.358, 3.387, 3.385, 3.345, 3.259, 3.116, 2.914, 2.665, 2.405, 2.169, 1.960],
    },
    -7: {
        "median": [0.000, 0.053, 0.111, 0.184, 0.282, 0.424, 0.627, 0.754],
        "lower": [1.512, 1.412, 1.317, 1.206, 1.092, 0.979, 0.868, 0.762],
        "upper": [1.512, 1.548, 1.632, 1.655, 1.653, 1.626, 1.579, 1.516],
    },
}
PINNED_NODES = {(5, 5): {"lower": 2.727, "upper": 3.991, "median": 0.068}}  # (Ku row j, Sk column i)
# Row Ku = 0.2: the sums of the nodes at Sk 0.2 and 0.3 (twice their known averages).
PINNED_PAIR_SUMS = {"lower": Fraction(5487, 1000), "upper": Fraction(6811, 1000), "median": Fraction(81, 1000)}
PAIR_ROW, PAIR_COLUMNS = 1, (2, 3)


def tail_gap_limit(j):
    """Largest |Sk| column left empty in the lower and upper tables at row j, or -1."""
    if j < 51:
        return -1
    tenths = Fraction(3) + Fraction(8, 10) * (j - 51)  # 0.3 at Ku 10.2 to 1.1 at Ku 12.2
    return round(tenths)  # round() of a Fraction: nearest, halves to even (none occur)


def gauss_legendre(n):
    """Nodes and weights of the n-point Gauss-Legendre rule on [-1, 1]."""
    nodes, weights = [], []
    for i in range(1, n + 1):
        x = mp.cos(mp.pi * (i - mp.mpf(1) / 4) / (n + mp.mpf(1) / 2))  # Newton from the usual start
        for _ in range(100):
            derivative = n * (x * mp.legendre(n, x) - mp.legendre(n - 1, x)) / (x * x - 1)
            step = mp.legendre(n, x) / derivative
            x -= step
            if abs(step) < mp.mpf("1e-30"):
                break
        derivative = n * (x * mp.legendre(n, x) - mp.legendre(n - 1, x)) / (x * x - 1)
        nodes.append(float(x))
        weights.append(float(2 / ((1 - x * x) * derivative**2)))
    return nodes, weights


GL_NODES, GL_WEIGHTS = gauss_legendre(10)
assert abs(sum(GL_WEIGHTS) - 2) < 1e-14 and len(set(GL_NODES)) == 10


class ThetaDensity:
    """The type IV (and VII) density in theta = arctan((x - lambda) / a),
    g(theta) = cos(theta)^(2m - 2) exp(-nu theta) on (-pi/2, pi/2), scaled to 1
    at its mode. Integrated once by adaptive 10-point Gauss-Legendre panels in
    double precision (relative error far below 1e-10); the distribution
    function inside a panel is the same rule on the part of the panel."""

    def __init__(self, m, nu):
        self.power = 2 * m - 2
        self.nu = nu
        self.mode = math.atan(-nu / self.power)
        self.log_peak = self._log_g(self.mode)
        width = 1 / math.sqrt(2 * m)
        cuts = [self.mode + k * width for k in (-16, -8, -4, -2, -1, 0, 1, 2, 4, 8, 16)]
        edges = [-math.pi / 2] + [c for c in cuts if -math.pi / 2 < c < math.pi / 2] + [math.pi / 2]
        self.panels = []
        for lo, hi in zip(edges, edges[1:]):
            self._adapt(lo, hi, self._panel(lo, hi), 0)
        self.starts = [p[0] for p in self.panels]
        self.cumulative = [0.0]
        for _, _, area in self.panels:
            self.cumulative.append(self.cumulative[-1] + area)
        self.total = self.cumulative[-1]

    def _log_g(self, t):
        return self.power * math.log(math.cos(t)) - self.nu * t

    def _panel(self, lo, hi):
        half, mid = (hi - lo) / 2, (hi + lo) / 2
        return half * sum(w * math.exp(self._log_g(mid + half * x) - self.log_peak) for x, w in zip(GL_NODES, GL_WEIGHTS))

    def _adapt(self, lo, hi, whole, depth):
        mid = (lo + hi) / 2
        left, right = self._panel(lo, mid), self._panel(mid, hi)
        if abs(left + right - whole) <= 1e-13 * whole + 1e-18 or depth >= 30:
            self.panels.append((lo, mid, left))
            self.panels.append((mid, hi, right))
            return
        self._adapt(lo, mid, left, depth + 1)
        self._adapt(mid, hi, right, depth + 1)

    def quantile(self, u):
        """theta with the distribution function equal to u."""
        target = u * self.total
        k = bisect.bisect_right(self.cumulative, target) - 1
        k = min(max(k, 0), len(self.panels) - 1)
        lo, hi, _ = self.panels[k]
        start, rest = lo, target - self.cumulative[k]
        for _ in range(200):
            mid = (lo + hi) / 2
            if mid == lo or mid == hi:
                break
            if self._panel(start, mid) < rest:
                lo = mid
            else:
                hi = mid
        return mp.mpf((lo + hi) / 2)


class Curve:
    """A standardised Pearson curve with positive skewness: cdf and a bracket."""

    def __init__(self, sk, ku):
        b1 = sk * sk
        b2 = ku + 3
        self.sk, self.ku = sk, ku
        d = 10 * b2 - 12 * b1 - 18
        a = sk * (b2 + 3)
        b0 = 4 * b2 - 3 * b1
        bb2 = 2 * b2 - 3 * b1 - 6
        disc = a * a - 4 * b0 * bb2
        D, A, B0, B2 = (mp.mpf(v.numerator) / v.denominator for v in (d, a, b0, bb2))
        if bb2 == 0:
            self.kind = "normal" if a == 0 else "III"
            if a != 0:
                self.shape = D * B0 / (A * A)
                self.rate = D / A
                self.shift = B0 / A  # support x > -shift
        elif disc < 0:
            self.kind = "VII" if a == 0 else "IV"
            self.m = D / (2 * B2)
            self.lam = -A / (2 * B2)
            self.a = mp.sqrt(4 * B0 * B2 - A * A) / (2 * B2)
            self.nu = (D * self.lam + A) / (B2 * self.a)
            self.theta = ThetaDensity(float(self.m), float(self.nu))
        elif disc == 0:
            self.kind = "V"
            self.root = -A / (2 * B2)
            self.shape = D / B2 - 1
            self.scale = (D * self.root + A) / B2
        else:
            sq = mp.sqrt(mp.mpf(disc.numerator) / disc.denominator)
            r1, r2 = sorted(((-A - sq) / (2 * B2), (-A + sq) / (2 * B2)))
            alpha = -(D * r1 + A) / (B2 * (r1 - r2))  # exponent of |x - r1|
            beta = -(D * r2 + A) / (B2 * (r2 - r1))  # exponent of |x - r2|
            self.r1, self.r2 = r1, r2
            if bb2 < 0:
                self.kind = "II" if a == 0 else "I"
                self.p, self.q = alpha + 1, beta + 1  # (x - r1)/(r2 - r1) ~ Beta(p, q)
            else:
                self.kind = "VI"
                # y = (x - r2)/(r2 - r1) has density y^beta (1 + y)^alpha: beta prime.
                self.p, self.q = beta + 1, -alpha - beta - 1

    def cdf(self, x):
        k = self.kind
        if k == "normal":
            return mp.ncdf(x)
        if k == "III":
            y = x + self.shift
            return mp.mpf(0) if y <= 0 else mp.gammainc(self.shape, 0, y * self.rate, regularized=True)
        if k == "V":
            y = x - self.root
            return mp.mpf(0) if y <= 0 else mp.gammainc(self.shape, self.scale / y, mp.inf, regularized=True)
        if k in ("I", "II"):
            z = (x - self.r1) / (self.r2 - self.r1)
            z = min(max(z, mp.mpf(0)), mp.mpf(1))
            return mp.betainc(self.p, self.q, 0, z, regularized=True)
        y = (x - self.r2) / (self.r2 - self.r1)  # VI
        if y <= 0:
            return mp.mpf(0)
        return mp.betainc(self.p, self.q, 0, y / (1 + y), regularized=True)

    def support(self):
        k = self.kind
        if k in ("I", "II"):
            return self.r1, self.r2
        if k == "VI":
            return self.r2, None
        if k == "V":
            return self.root, None
        if k == "III":
            return -self.shift, None
        return None, None

    def quantile(self, u):
        if self.kind in ("IV", "VII"):
            return self.lam + self.a * mp.tan(self.theta.quantile(float(u)))
        lo, hi = self.support()
        if lo is None:
            lo = mp.mpf(-1)
            while self.cdf(lo) > u:
                lo *= 2
        if hi is None:
            hi = mp.mpf(1)
            while self.cdf(hi) < u:
                hi *= 2
        return solve_increasing(lambda x: self.cdf(x) - u, mp.mpf(lo), mp.mpf(hi))

    def moments(self):
        """Mean, variance, skewness and excess kurtosis of the curve, as a check."""
        k = self.kind
        if k in ("I", "II", "VI"):
            p, q = self.p, self.q
            w = self.r2 - self.r1
            if k == "VI":
                raw = [mp.beta(p + r, q - r) / mp.beta(p, q) for r in range(5)]  # E[y^r]
                base = self.r2
            else:
                raw = [mp.beta(p + r, q) / mp.beta(p, q) for r in range(5)]
                base = self.r1
            raw = [raw[r] * w**r for r in range(5)]
            return central_summary(raw, base)
        if k == "III":
            raw = [mp.rf(self.shape, r) / self.rate**r for r in range(5)]
            return central_summary(raw, -self.shift)
        if k == "V":
            raw = [self.scale**r / mp.rf(self.shape - r, r) for r in range(5)]
            return central_summary(raw, self.root)
        if k == "normal":
            return mp.mpf(0), mp.mpf(1), mp.mpf(0), mp.mpf(0)
        # Type IV and VII in closed form, with r = 2 (m - 1); e^(-nu theta)
        # with nu < 0 skews to the right.
        r, nu, a = 2 * (self.m - 1), self.nu, self.a
        mean = self.lam - a * nu / r
        var = a * a * (r * r + nu * nu) / (r * r * (r - 1))
        skew = -4 * nu / (r - 2) * mp.sqrt((r - 1) / (r * r + nu * nu))
        kurt = 3 * (r - 1) * ((r + 6) * (r * r + nu * nu) - 8 * r * r) / ((r - 2) * (r - 3) * (r * r + nu * nu)) - 3
        return mean, var, skew, kurt


def central_summary(raw, base):
    """Moments of base + Y from the raw moments E[Y^r], r = 0..4."""
    mean_y = raw[1]
    c2 = raw[2] - mean_y**2
    c3 = raw[3] - 3 * mean_y * raw[2] + 2 * mean_y**3
    c4 = raw[4] - 4 * mean_y * raw[3] + 6 * mean_y**2 * raw[2] - 3 * mean_y**4
    return base + mean_y, c2, c3 / c2**1.5, c4 / c2**2 - 3


def solve_increasing(f, lo, hi):
    """Root of an increasing f on [lo, hi] (Illinois variant of regula falsi)."""
    flo, fhi = f(lo), f(hi)
    if flo >= 0:
        return lo
    if fhi <= 0:
        return hi
    side = 0
    for _ in range(400):
        if hi - lo < mp.mpf("1e-11"):
            break
        x = (lo * fhi - hi * flo) / (fhi - flo)
        if not lo < x < hi:
            x = (lo + hi) / 2
        fx = f(x)
        if fx == 0:
            return x
        if fx < 0:
            lo, flo = x, fx
            if side == -1:
                fhi /= 2
            side = -1
        else:
            hi, fhi = x, fx
            if side == 1:
                flo /= 2
            side = 1
    return (lo + hi) / 2


def admissible(i, j):
    sk, ku = Fraction(i, 10), Fraction(j, 5)
    return ku + 3 > sk * sk + 1


def compute_node(i, j):
    curve = Curve(Fraction(i, 10), Fraction(j, 5))
    mean, var, skew, kurt = curve.moments()
    error = max(abs(mean), abs(var - 1), abs(skew - mp.mpf(i) / 10), abs(kurt - mp.mpf(j) / 5))
    if error > mp.mpf("1e-8"):
        print(f"moment check failed at Sk {i / 10:.1f} Ku {j / 5:.1f} ({curve.kind}): {mp.nstr(error, 5)}", file=sys.stderr)
    return curve.kind, {
        "lower": -curve.quantile(P_LOW),
        "upper": curve.quantile(P_HIGH),
        "median": -curve.quantile(mp.mpf("0.5")),
    }


def round3(x):
    return round(Fraction(mp.nstr(x, 30, strip_zeros=False)) * 1000) / Fraction(1000)


def main():
    tables = {name: {} for name in ("lower", "upper", "median")}
    exact = {}
    kinds = {}
    for j in ROWS:
        for i in range(COLUMNS):
            if not admissible(i, j):
                continue
            kinds[(j, i)], values = compute_node(i, j)
            exact[(j, i)] = values
            for name in tables:
                tables[name][(j, i)] = round3(values[name])
        print(f"row Ku {j / 5:5.1f} done", file=sys.stderr)

    differences = []

    def pin(name, j, i, published):
        computed = exact[(j, i)][name]
        if abs(computed - mp.mpf(float(published))) > mp.mpf("0.001"):
            differences.append((name, j, i, float(published), float(computed)))
        tables[name][(j, i)] = Fraction(published).limit_denominator(1000)

    for j, rows in PINNED_ROWS.items():
        for name, values in rows.items():
            for i, v in enumerate(values):
                pin(name, j, i, v)
    for (j, i), values in PINNED_NODES.items():
        for name, v in values.items():
            pin(name, j, i, v)
    for name, total in PINNED_PAIR_SUMS.items():
        i0, i1 = PAIR_COLUMNS
        e0, e1 = exact[(PAIR_ROW, i0)][name], exact[(PAIR_ROW, i1)][name]
        shift = (mp.mpf(total.numerator) / total.denominator - e0 - e1) / 2
        v0 = round3(e0 + shift)
        v1 = total - v0
        for i, v in ((i0, v0), (i1, v1)):
            pin(name, PAIR_ROW, i, v)

    for name, j, i, published, computed in differences:
        print(f"{name:6s} Sk {i / 10:.1f} Ku {j / 5:5.1f}: published {published:.3f}, computed {computed:.4f}, "
              f"difference {published - computed:+.4f}", file=sys.stderr)

    write_source(tables, kinds)


def entry(tables, name, j, i):
    if (j, i) not in tables[name]:
        return "-1"
    if name != "median" and i <= tail_gap_limit(j):
        return "-1"
    return f"{float(tables[name][(j, i)]):.3f}"


def write_source(tables, kinds):
    out = sys.stdout
    out.write("// Generated by tools/pearson_tables/generate_pearson_tables.py; do not edit.\n")
    out.write("// Standardised percentiles of the Pearson curve with mean 0, standard deviation\n")
    out.write("// 1, skewness |Sk| (columns 0.0 .. 2.0 by 0.1) and excess kurtosis Ku (rows\n")
    out.write("// -1.4 .. 12.2 by 0.2), computed from the curve of the type that Pearson's\n")
    out.write("// kappa criterion gives for beta1 = Sk^2, beta2 = Ku + 3, rounded to three\n")
    out.write("// decimals; the entries whose published values are known are those values.\n")
    out.write("// -1: no value (beyond the admissible region beta2 > beta1 + 1, or, in the\n")
    out.write("// lower and upper tables, the corner of high kurtosis and small skewness that\n")
    out.write("// the published tables leave empty). The generator's header tells the method.\n")
    out.write("#include \"nonnormal/pearson_tables.h\"\n\nnamespace ketu {\n")
    comments = {
        "median": "Distance of the median below the mean, in standard deviations.",
        "lower": "Distance of the 0.135 % point below the mean, in standard deviations.",
        "upper": "Distance of the 99.865 % point above the mean, in standard deviations.",
    }
    names = {"median": "kPearsonMedian", "lower": "kPearsonLower", "upper": "kPearsonUpper"}
    for name in ("median", "lower", "upper"):
        out.write(f"\n// {comments[name]}\nconst PearsonTable {names[name]} = {{{{\n")
        for j in ROWS:
            cells = ", ".join(entry(tables, name, j, i) for i in range(COLUMNS))
            out.write(f"    {{{{{cells}}}}},  // Ku {j / 5:.1f}\n")
        out.write("}};\n")
    out.write("\n}  // namespace ketu\n")
    counts = {}
    for k in kinds.values():
        counts[k] = counts.get(k, 0) + 1
    print("curve types: " + ", ".join(f"{k} {v}" for k, v in sorted(counts.items())), file=sys.stderr)


if __name__ == "__main__":
    main()
