"""Independent computations of the Johnson transformation (Chou, Polansky &
Mason 1998 with Slifker & Shapiro's closed forms), capability from the
empirical percentiles and attribute capability (Clopper-Pearson, Garwood),
written from the published formulas with numpy, scipy and mpmath; none of
it shares code with the C++ implementation.

- Sample quantiles: numpy.quantile with method='hazen' (Hyndman & Fan type
  5, which clamps to the extreme values outside the data) and
  method='weibull' (type 6; the undefined tails are decided here).
- Normal tails: scipy.stats.norm.logcdf / logsf; sums by math.fsum.
- Beta and chi-square quantiles: mpmath at 40 digits (the regularised
  incomplete functions solved by a bracketed root search), cross-checked
  against scipy.stats.beta.ppf and chi2.ppf.
"""
import math

import mpmath as mp
import numpy as np
from scipy import stats

mp.mp.dps = 40

# ---------------------------------------------------------------- Johnson

GRID = [(25 + k) / 100 for k in range(101)]


def hazen(sorted_values, q):
    return float(np.quantile(sorted_values, q, method="hazen"))


def johnson_parameters(sorted_values, z):
    """Family and (gamma, eta, epsilon, lambda) for one z, or None."""
    Phi = stats.norm.cdf
    xm3 = hazen(sorted_values, Phi(-3 * z))
    xm1 = hazen(sorted_values, Phi(-z))
    x1 = hazen(sorted_values, Phi(z))
    x3 = hazen(sorted_values, Phi(3 * z))
    m, n, p = x3 - x1, xm1 - xm3, x1 - xm1
    if not (m > 0 and n > 0 and p > 0):
        return None
    qr = m * n / p ** 2
    c = (x1 + xm1) / 2
    if abs(qr - 1) <= 0.001:
        r = m / p
        if not r > 1:
            return None
        eta = 2 * z / math.log(r)
        gamma = eta * math.log((r - 1) / (p * math.sqrt(r)))
        eps = c - (p / 2) * (r + 1) / (r - 1)
        return "SL", gamma, eta, eps, None
    if qr < 0.999:
        a, b = p / m, p / n
        C = (1 + a) * (1 + b)
        d = a * b - 1
        eta = z / math.acosh(math.sqrt(C) / 2)
        gamma = eta * math.asinh((b - a) * math.sqrt(C - 4) / (2 * d))
        lam = p * math.sqrt((C - 2) ** 2 - 4) / d
        eps = c - lam / 2 + p * (b - a) / (2 * d)
        return "SB", gamma, eta, eps, lam
    a, b = m / p, n / p
    eta = 2 * z / math.acosh((a + b) / 2)
    gamma = eta * math.asinh((b - a) / (2 * math.sqrt(a * b - 1)))
    lam = 2 * p * math.sqrt(a * b - 1) / ((a + b - 2) * math.sqrt(a + b + 2))
    eps = c + p * (b - a) / (2 * (a + b - 2))
    return "SU", gamma, eta, eps, lam


def transform(params, x):
    family, gamma, eta, eps, lam = params
    if family == "SU":
        return gamma + eta * math.asinh((x - eps) / lam)
    if x <= eps:
        return -math.inf
    if family == "SL":
        return gamma + eta * math.log(x - eps)
    if x >= eps + lam:
        return math.inf
    return gamma + eta * math.log((x - eps) / (lam + eps - x))


def inside_support(params, sorted_values):
    family, _, _, eps, lam = params
    if family == "SU":
        return True
    if sorted_values[0] <= eps:
        return False
    return family == "SL" or sorted_values[-1] < eps + lam


def mean_sd(y):
    n = len(y)
    mean = math.fsum(y) / n
    return mean, math.sqrt(math.fsum((v - mean) ** 2 for v in y) / (n - 1))


def anderson_darling_normal(y):
    """A^2 of ascending y against the normal with their mean and s."""
    n = len(y)
    mean, s = mean_sd(y)
    u = (np.asarray(y) - mean) / s
    lc = stats.norm.logcdf(u)
    ls = stats.norm.logsf(u)
    total = math.fsum((2 * i - 1) * (lc[i - 1] + ls[n - i]) for i in range(1, n + 1))
    return -n - total / n


def ad_p_normal(a2, n):
    """D'Agostino & Stephens, with the vertex cap of the last branch."""
    a = a2 * (1 + 0.75 / n + 2.25 / n ** 2)
    if a < 0.2:
        return 1 - math.exp(-13.436 + 101.14 * a - 223.73 * a ** 2)
    if a < 0.34:
        return 1 - math.exp(-8.318 + 42.796 * a - 59.938 * a ** 2)
    if a < 0.6:
        return math.exp(0.9177 - 4.279 * a - 1.38 * a ** 2)
    a = min(a, 5.709 / (2 * 0.0186))
    return math.exp(1.2937 - 5.709 * a + 0.0186 * a ** 2)


def finite_or_none(v):
    return v if v is not None and math.isfinite(v) else None


def johnson(values, lsl, usl):
    """The result dictionary, or None; `margin` is how far (relative) the
    best p of a z outside the tie band lies below the chosen p, a measure of
    how firmly the choice is made."""
    xs = sorted(values)
    if len(xs) < 2:
        return None
    scored = []
    for z in GRID:
        params = johnson_parameters(xs, z)
        if params is None or not inside_support(params, xs):
            continue
        y = [transform(params, x) for x in xs]
        a2 = anderson_darling_normal(y)
        if not math.isfinite(a2):
            continue
        scored.append((z, params, ad_p_normal(a2, len(xs))))
    if not scored:
        return None
    best = max(p for _, _, p in scored)
    z, params, p = next(t for t in scored if t[2] >= best * (1 - 1e-9))
    outside = [t[2] for t in scored if t[2] < best * (1 - 1e-9)]
    margin = (p - max(outside)) / p if outside else 1.0
    family, gamma, eta, eps, lam = params
    result = dict(family=family, z=z, gamma=gamma, eta=eta, epsilon=eps, lam=lam, p=p,
                  accepted=p >= 0.10, margin=margin,
                  Pp=None, PPL=None, PPU=None, Ppk=None, below=None, above=None)
    if not result["accepted"]:
        return result
    y = [transform(params, x) for x in xs]
    mean, s = mean_sd(y)
    inf = math.inf
    ppl = ppu = None
    below = above = 0.0
    if lsl is not None:
        L = transform(params, lsl)
        ppl = (mean - L) / (3 * s)
        below = 1e6 * (0.0 if L == -inf else 1.0 if L == inf else stats.norm.cdf((L - mean) / s))
    if usl is not None:
        U = transform(params, usl)
        ppu = (U - mean) / (3 * s)
        above = 1e6 * (0.0 if U == inf else 1.0 if U == -inf else stats.norm.cdf((mean - U) / s))
    pp = None
    if lsl is not None and usl is not None:
        width = transform(params, usl) - transform(params, lsl)
        pp = width / (6 * s) if not math.isnan(width) else None
    sides = [v for v in (ppl, ppu) if v is not None]
    ppk = min(sides) if sides else None
    result.update(Pp=finite_or_none(pp), PPL=finite_or_none(ppl), PPU=finite_or_none(ppu),
                  Ppk=finite_or_none(ppk), below=below, above=above)
    return result


# -------------------------------------------------------------- percentile

def percentile(values, lsl, usl):
    xs = np.sort(np.asarray(values, dtype=float))
    n = len(xs)
    qs = (0.00135, 0.5, 0.99865)
    if any(not (1 <= (n + 1) * q <= n) for q in qs):
        return None
    low, med, high = (float(np.quantile(xs, q, method="weibull")) for q in qs)

    def ratio(num, den):
        if den == 0:
            return math.nan if num == 0 else math.copysign(math.inf, num)
        return num / den

    ppl = ratio(med - lsl, med - low) if lsl is not None else None
    ppu = ratio(usl - med, high - med) if usl is not None else None
    pp = ratio(usl - lsl, high - low) if lsl is not None and usl is not None else None
    sides = [v for v in (ppl, ppu) if v is not None]
    ppk = None
    if sides and not any(math.isnan(v) for v in sides):
        ppk = min(sides)
    below = 1e6 * sum(1 for x in xs if lsl is not None and x < lsl) / n
    above = 1e6 * sum(1 for x in xs if usl is not None and x > usl) / n
    return dict(low=low, median=med, high=high, Pp=finite_or_none(pp), PPL=finite_or_none(ppl),
                PPU=finite_or_none(ppu), Ppk=finite_or_none(ppk), below=below, above=above)


# --------------------------------------------------------------- attribute

def _solve_increasing(f, target):
    """x > 0 with f(x) = target for increasing f, by bisection to 1e-30
    relative (slow but sure)."""
    lo, hi = mp.mpf(0), mp.mpf(1)
    while f(hi) < target:
        lo, hi = hi, hi * 2
    while hi - lo > mp.mpf(10) ** -30 * hi:
        mid = (lo + hi) / 2
        if f(mid) < target:
            lo = mid
        else:
            hi = mid
    return (lo + hi) / 2


def beta_quantile(q, a, b):
    x = _solve_increasing(lambda t: mp.betainc(a, b, 0, min(t, 1), regularized=True), mp.mpf(q))
    value = float(x)
    check = float(stats.beta.ppf(q, a, b))
    assert abs(check - value) <= 1e-12 * abs(value), (q, a, b, value, check)
    return value


def chi2_quantile(q, df):
    x = _solve_increasing(lambda t: mp.gammainc(mp.mpf(df) / 2, 0, t / 2, regularized=True), mp.mpf(q))
    value = float(x)
    check = float(stats.chi2.ppf(q, df))
    assert abs(check - value) <= 1e-12 * abs(value), (q, df, value, check)
    return value


def process_z(p):
    return -float(stats.norm.ppf(p)) if 0 < p < 1 else None


def chart(points, center, half_widths, ceiling):
    lcl = [max(center - h, 0.0) for h in half_widths]
    ucl = [min(center + h, ceiling) for h in half_widths]
    signals = [i + 1 for i, (x, lo, hi) in enumerate(zip(points, lcl, ucl)) if x > hi or x < lo]
    return dict(points=points, center=center, lcl=lcl, ucl=ucl, signals=signals)


def binomial(counts, sizes, level):
    D, N = sum(counts), sum(sizes)
    alpha = 1 - level
    p = D / N
    lo = 0.0 if D == 0 else beta_quantile(alpha / 2, D, N - D + 1)
    hi = 1.0 if D == N else beta_quantile(1 - alpha / 2, D + 1, N - D)
    points = [d / n for d, n in zip(counts, sizes)]
    half = [3 * math.sqrt(p * (1 - p) / n) for n in sizes]
    return dict(D=D, N=N, p=p, lo=lo, hi=hi, z=process_z(p), zlo=process_z(hi), zhi=process_z(lo),
                chart=chart(points, p, half, 1.0))


def poisson(counts, sizes, level):
    C, N = sum(counts), sum(sizes)
    alpha = 1 - level
    u = C / N
    lo = 0.0 if C == 0 else chi2_quantile(alpha / 2, 2 * C) / (2 * N)
    hi = chi2_quantile(1 - alpha / 2, 2 * C + 2) / (2 * N)
    points = [c / n for c, n in zip(counts, sizes)]
    half = [3 * math.sqrt(u / n) for n in sizes]
    return dict(C=C, N=N, u=u, lo=lo, hi=hi, chart=chart(points, u, half, math.inf))
