#!/usr/bin/env python3
"""Independent reference for the capability report's numbers (mpmath, Debian
python3-mpmath, 30 significant digits), written from the definitions of the
report's methods without looking at the C++ code.

The values are read as exact decimal fractions; sums, means, ranges and sums
of squares are exact (fractions.Fraction), and only square roots, the normal
and chi-square functions and the constants go through mpmath.

d3 needs a double integral; it is computed here only for sizes 2 and 3 in
closed form (Var R_2 = 2 - 4/pi, E R_3^2 = 2 + 3 sqrt(3)/pi), and taken for
size 5 from normal_constants_reference.py (mpmath, 20 digits). The fixtures
use no other size where d3 matters.

    python3 tests/capability/capability_report_reference.py > tests/data/capability_report_reference.txt

writes every case: its values and settings, then one line per quantity
("null" where the quantity is not defined), which capability_report_test.cpp
reads and compares.
"""
from fractions import Fraction as Fr
from mpmath import mp, mpf, sqrt, gamma, ncdf, quad, inf, erfinv

mp.dps = 30


def M(v):
    """An exact fraction as an mpmath number (rounded once, at 30 digits)."""
    if isinstance(v, Fr):
        return mpf(v.numerator) / v.denominator
    return mpf(v)


def phi_inv(p):
    return sqrt(2) * erfinv(2 * mpf(p) - 1)


def chi2_lower(df, p):
    # lower-tail quantile by solving the regularized lower gamma function
    from mpmath import gammainc, findroot
    f = lambda x: gammainc(mpf(df) / 2, 0, x / 2, regularized=True) - p
    return findroot(f, mpf(df))


def c4(j):
    return sqrt(mpf(2) / (j - 1)) * gamma(mpf(j) / 2) / gamma(mpf(j - 1) / 2)


def d2(j):
    return quad(lambda x: 1 - ncdf(x) ** j - (1 - ncdf(x)) ** j, [-inf, -5, 0, 5, inf])


D3 = {
    2: sqrt(2 - 4 / mp.pi),
    3: sqrt(2 + 3 * sqrt(3) / mp.pi - 9 / mp.pi),
    5: mpf("0.864081941099504074616983"),
}


def d3(j):
    return D3[j]


def fsum(xs):
    s = Fr(0)
    for x in xs:
        s += x
    return s


def within_sigma(x, m, method):
    groups = [x[i:i + m] for i in range(0, len(x), m)]
    multi = [g for g in groups if len(g) >= 2]
    if method in ("mr", "mrmedian"):
        if len(x) < 2:
            return None, None
        mr = [abs(x[i] - x[i - 1]) for i in range(1, len(x))]
        if method == "mr":
            return M(fsum(mr) / len(mr)) / d2(2), len(x) - 1
        s = sorted(mr)
        k = len(s)
        med = s[k // 2] if k % 2 else (s[k // 2 - 1] + s[k // 2]) / 2
        return M(med) / (sqrt(2) * phi_inv(mpf(3) / 4)), len(x) - 1
    nu = sum(len(g) - 1 for g in multi)
    if nu == 0:
        return None, None
    if method == "pooled":
        ss = fsum(fsum((v - fsum(g) / len(g)) ** 2 for v in g) for g in multi)
        return sqrt(M(ss / nu)) / c4(nu + 1), nu
    num = mpf(0)
    den = mpf(0)
    for g in multi:
        n = len(g)
        if method == "rbar":
            f = d2(n) ** 2 / d3(n) ** 2
            num += f * M(max(g) - min(g)) / d2(n)
        else:
            gm = fsum(g) / n
            s = sqrt(M(fsum((v - gm) ** 2 for v in g) / (n - 1)))
            f = c4(n) ** 2 / (1 - c4(n) ** 2)
            num += f * s / c4(n)
        den += f
    return num / den, nu


def indices(mean, sigma, L, U):
    out = dict(Cp=None, CPL=None, CPU=None, Cpk=None, below=None, above=None, total=None, z=None)
    if mean is None or sigma is None or sigma == 0:
        return out
    mean, sigma = M(mean), M(sigma)
    L = None if L is None else M(L)
    U = None if U is None else M(U)
    if L is not None and U is not None:
        out["Cp"] = (U - L) / (6 * sigma)
    if L is not None:
        out["CPL"] = (mean - L) / (3 * sigma)
    if U is not None:
        out["CPU"] = (U - mean) / (3 * sigma)
    ks = [v for v in (out["CPL"], out["CPU"]) if v is not None]
    out["Cpk"] = min(ks) if ks else None
    out["below"] = 10 ** 6 * ncdf((L - mean) / sigma) if L is not None else mpf(0)
    out["above"] = 10 ** 6 * ncdf((mean - U) / sigma) if U is not None else mpf(0)
    out["total"] = out["below"] + out["above"]
    if out["total"] > 0:
        out["z"] = -phi_inv(out["total"] / 10 ** 6)
    return out


def intervals(ix, N, nu, conf, cp_name):
    a = 1 - M(conf)
    out = {}
    if nu is None or nu < 1:
        return out
    if ix["Cp"] is not None:
        cp = ix["Cp"]
        out[cp_name + "_lo"] = cp * sqrt(chi2_lower(nu, a / 2) / nu)
        out[cp_name + "_hi"] = cp * sqrt(chi2_lower(nu, 1 - a / 2) / nu)
        out[cp_name + "_lower"] = cp * sqrt(chi2_lower(nu, a) / nu)
    if ix["Cpk"] is not None:
        k = ix["Cpk"]
        sp = sqrt(mpf(1) / (9 * N) + k ** 2 / (2 * mpf(nu)))
        out[cp_name + "k_lo"] = k - phi_inv(1 - a / 2) * sp
        out[cp_name + "k_hi"] = k + phi_inv(1 - a / 2) * sp
        out[cp_name + "k_lower"] = k - phi_inv(1 - a) * sp
    return out


def sample_size(c0, low, conf):
    c0, low = mpf(c0), mpf(low)
    if c0 <= low:
        return None
    z = phi_inv(M(conf))
    n = 2
    while c0 - z * sqrt(1 / (9 * mpf(n)) + c0 ** 2 / (2 * mpf(n - 1))) < low:
        n += 1
    return n


def nelson(points, c, sig, trend):
    """Tests 1..8 written as window checks ending at each point."""
    n = len(points)
    res = [set() for _ in range(n)]

    def side(i, k):
        if points[i] > c + k * sig[i]:
            return 1
        if points[i] < c - k * sig[i]:
            return -1
        return 0

    for i in range(n):
        if side(i, 3):
            res[i].add(1)
        if i >= 8:
            w = [points[j] - c for j in range(i - 8, i + 1)]
            if all(v > 0 for v in w) or all(v < 0 for v in w):
                res[i].add(2)
        if i >= 5:
            d = [trend[j] - trend[j - 1] for j in range(i - 4, i + 1)]
            if all(v > 0 for v in d) or all(v < 0 for v in d):
                res[i].add(3)
        if i >= 13:
            d = [trend[j] - trend[j - 1] for j in range(i - 12, i + 1)]
            if all(v != 0 for v in d) and all(d[t] * d[t + 1] < 0 for t in range(12)):
                res[i].add(4)
        for k, win, need, test in ((2, 3, 2, 5), (1, 5, 4, 6)):
            s = side(i, k)
            if s and sum(1 for j in range(max(0, i - win + 1), i + 1) if side(j, k) == s) >= need:
                res[i].add(test)
        if i >= 14 and all(c - sig[j] < points[j] < c + sig[j] for j in range(i - 14, i + 1)):
            res[i].add(7)
        if i >= 7 and all(side(j, 1) != 0 for j in range(i - 7, i + 1)):
            res[i].add(8)
    return res


def report(values, m, method, L, T, U, conf="0.95", plan=None):
    x = [Fr(v) for v in values]
    conf = Fr(conf)
    L = None if L is None else Fr(L)
    U = None if U is None else Fr(U)
    n = len(x)
    out = {}
    mean = fsum(x) / n if n else None
    out["mean"] = mean
    sw, nuw = within_sigma(x, m, method) if n else (None, None)
    so = sqrt(M(fsum((v - mean) ** 2 for v in x) / (n - 1))) if n >= 2 else None
    out["within.sigma"] = sw
    out["within.df"] = nuw if sw is not None else None
    out["overall.sigma"] = so
    out["overall.df"] = n - 1 if so is not None else None
    iw = indices(mean, sw, L, U)
    io = indices(mean, so, L, U)
    for k, v in iw.items():
        out["within." + k] = v
    for k, v in io.items():
        out["overall." + k] = v
    for side, ix, nu in (("within", iw, out["within.df"]), ("overall", io, out["overall.df"])):
        ci = intervals(ix, n, nu, conf, "Cp")
        for k in ("Cp_lo", "Cp_hi", "Cp_lower", "Cpk_lo", "Cpk_hi", "Cpk_lower"):
            out[side + "." + k] = ci.get(k)
    if n:
        out["observed.below"] = Fr(10 ** 6) * sum(1 for v in x if L is not None and v < L) / n
        out["observed.above"] = Fr(10 ** 6) * sum(1 for v in x if U is not None and v > U) / n
        out["observed.total"] = out["observed.below"] + out["observed.above"]
    else:
        out["observed.below"] = out["observed.above"] = out["observed.total"] = None
    out["stability"] = so / sw if (so is not None and sw) else None
    out["sample_size"] = sample_size(plan[0], plan[1], conf) if plan else None
    charts(out, x, m, method, None if mean is None else M(mean), sw)
    return out


def charts(out, x, m, method, mean, sw):
    n = len(x)
    if m == 1:
        pts = [M(v) for v in x]
        sizes = [1] * n
        spread = [abs(x[i] - x[i - 1]) for i in range(1, n)]
        spread_sizes = [2] * len(spread)
        kind = "mr"
    else:
        groups = [x[i:i + m] for i in range(0, n, m)]
        pts = [M(fsum(g) / len(g)) for g in groups]
        sizes = [len(g) for g in groups]
        kind = "r" if method == "rbar" else "s"
        spread = []
        for g in groups:
            if len(g) < 2:
                spread.append(None)
            elif kind == "r":
                spread.append(max(g) - min(g))
            else:
                gm = fsum(g) / len(g)
                spread.append(sqrt(M(fsum((v - gm) ** 2 for v in g) / (len(g) - 1))))
        spread_sizes = sizes
    out["location.points"] = pts
    out["spread.points"] = spread
    if mean is None or sw is None:
        out["location.lcl"] = out["location.ucl"] = [None] * len(pts)
        out["spread.center"] = out["spread.lcl"] = out["spread.ucl"] = [None] * len(spread)
        out["location.signals"] = out["spread.signals"] = []
        return
    sig = [sw / sqrt(k) for k in sizes]
    out["location.lcl"] = [mean - 3 * s for s in sig]
    out["location.ucl"] = [mean + 3 * s for s in sig]
    equal = len(set(sizes)) <= 1
    trend = pts if (equal or sw == 0) else [(p - mean) / s for p, s in zip(pts, sig)]
    out["location.signals"] = [(i + 1, sorted(t)) for i, t in enumerate(nelson(pts, mean, sig, trend)) if t]
    centre, low, high = [], [], []
    for v, k in zip(spread, spread_sizes):
        if v is None:
            centre.append(None), low.append(None), high.append(None)
            continue
        if kind == "s":
            c = c4(k) * sw
            w = 3 * sw * sqrt(1 - c4(k) ** 2)
        else:
            c = d2(k) * sw
            w = 3 * d3(k) * sw
        centre.append(c)
        low.append(0 if kind == "mr" else max(0, c - w))
        high.append(c + w)
    out["spread.center"], out["spread.lcl"], out["spread.ucl"] = centre, low, high
    out["spread.signals"] = [(i + 1, [1]) for i, v in enumerate(spread)
                             if v is not None and (M(v) > high[i] or M(v) < low[i])]


def number(v):
    return "null" if v is None else mp.nstr(M(v), 20)


def case(name, values, m, method, L, T, U, conf="0.95", plan=None):
    print("case", name)
    print("values", *values)
    print("settings", m, method, conf, *(plan if plan else ()))
    print("limits", *("-" if v is None else v for v in (L, T, U)))
    for k, v in report(values, m, method, L, T, U, conf, plan).items():
        if k.endswith("signals"):
            print(k, *(f"{p}:{','.join(map(str, t))}" for p, t in v))
        elif isinstance(v, list):
            print(k, *(number(t) for t in v))
        else:
            print(k, number(v))
    print("end")


# Montgomery's piston rings: 25 subgroups of 5 inside diameters (mm).
PISTON = """74.030 74.002 74.019 73.992 74.008 73.995 73.992 74.001 74.011 74.004
73.988 74.024 74.021 74.005 74.002 74.002 73.996 73.993 74.015 74.009
73.992 74.007 74.015 73.989 74.014 74.009 73.994 73.997 73.985 73.993
73.995 74.006 73.994 74.000 74.005 73.985 74.003 73.993 74.015 73.988
74.008 73.995 74.009 74.005 74.004 73.998 74.000 73.990 74.007 73.995
73.994 73.998 73.994 73.995 73.990 74.004 74.000 74.007 74.000 73.996
73.983 74.002 73.998 73.997 74.012 74.006 73.967 73.994 74.000 73.984
74.012 74.014 73.998 73.999 74.007 74.000 73.984 74.005 73.998 73.996
73.994 74.012 73.986 74.005 74.007 74.006 74.010 74.018 74.003 74.000
73.984 74.002 74.003 74.005 73.997 74.000 74.010 74.013 74.020 74.003
73.982 74.001 74.015 74.005 73.996 74.004 73.999 73.990 74.006 74.009
74.010 73.989 73.990 74.009 74.014 74.015 74.008 73.993 74.000 74.010
73.982 73.984 73.995 74.017 74.013""".split()

# The program's built-in first column.
BUILT_IN = "143 200 160 181 148 178 162 215 161 141 175 187 187 186 172 182 177 204 178 196 160 183 179 194 181".split()

# 23 values: subgroups of 5 leave a last one of 3, subgroups of 2 a last one of 1.
UNEQUAL = """10.2 9.8 10.1 10.4 9.9 10.0 10.3 9.7 10.1 10.2 9.6 10.0 10.5 10.1 9.9
10.3 10.0 9.8 10.2 10.1 9.9 10.4 10.0""".split()

# A drifting, shifting series of 48 values that sets off several tests.
SHIFTING = """10.1 9.8 10.0 10.3 9.9 10.2 9.7 10.0 10.1 9.9 10.6 10.5 10.7 10.4 10.6
10.8 10.5 10.6 10.9 10.4 9.9 10.0 10.1 10.2 10.3 10.4 10.5 10.6 9.6 9.5
11.9 10.0 10.1 9.9 10.0 10.1 10.0 9.9 10.0 10.1 10.0 9.9 10.0 10.1 10.0
9.9 10.0 10.1""".split()

# 50 shaft diameters (mm) with a shift in the middle of the run: the file
# tests/data/files/shaft_diameters.ktd that the command-line cases open.
SHAFT = """10.061 10.048 9.931 9.903 9.995 10.038 9.993 9.927 9.975 10.072 9.931 10.052 10.026
10.024 10.038 9.973 9.994 10.090 9.981 9.979 9.930 9.977 10.037 10.062 10.032 10.032 10.029 10.017
10.050 9.993 10.134 10.077 10.001 10.017 10.071 10.058 10.020 10.042 10.089 10.100 10.122 10.037
10.099 10.132 10.098 10.088 9.977 10.000 10.009 9.980""".split()

if __name__ == "__main__":
    for method in ("rbar", "pooled", "sbar"):
        case("piston." + method, PISTON, 5, method, "73.95", "74", "74.05", plan=("1.33", "1.0"))
    for method in ("mr", "mrmedian"):
        case("builtin." + method, BUILT_IN, 1, method, "110", "170", "240")
    case("builtin.upper_only.90", BUILT_IN, 1, "mr", None, None, "240", conf="0.9", plan=("2", "1.5"))
    case("builtin.plan_below_bound", BUILT_IN, 1, "mr", "110", None, "240", plan=("1", "1.33"))
    for method in ("rbar", "pooled", "sbar"):
        case("unequal." + method, UNEQUAL, 5, method, "9.5", "10", "10.6", conf="0.99")
    case("unequal.single_last.lower_only", UNEQUAL, 2, "pooled", "9.5", None, None)
    case("unequal.rbar.no_limits", UNEQUAL, 3, "rbar", None, None, None)
    for method in ("mr", "mrmedian"):
        case("shifting." + method, SHIFTING, 1, method, "9", "10", "11")
    for method in ("rbar", "sbar"):
        case("shifting.m3." + method, SHIFTING, 3, method, "9", "10", "11")
    case("shifting.m5.rbar", SHIFTING, 5, "rbar", "9", "10", "11")
    case("shaft.rbar", SHAFT, 5, "rbar", "9.7", "10", "10.3", plan=("1.33", "1"))
    case("shaft.mr", SHAFT, 1, "mr", "9.7", "10", "10.3")
    case("empty", [], 1, "mr", "9", "10", "11", plan=("1.33", "1"))
    case("single", ["10.2"], 1, "mr", "9", "10", "11")
    case("equal_values", ["10"] * 6, 1, "mr", "9", "10", "11")
    case("equal_values.m3", ["10"] * 6, 3, "pooled", "9", "10", "11")
