"""Independent reference for the distribution identification and Box-Cox:
maximum-likelihood fits, Anderson-Darling statistics, p-values, likelihood
ratio tests and percentile capability, computed with mpmath at 40 digits
from the textbook definitions, after a wide double-precision search with
numpy and scipy that finds where the maxima are.

Needs Python 3 with numpy, scipy and mpmath (Debian python3-numpy,
python3-scipy, python3-mpmath; run with /usr/bin/python3 where another
Python shadows it). Used by generate_fit_cases.py and compare_cli.py; the
tests never run it.

How each fit is found, independently of the C++ code:
- normal, lognormal, exponential, exponential2: closed forms.
- sev, lev, logistic, and for each threshold the Weibull (as the smallest
  extreme value of ln y), log-logistic and gamma: the score equations solved
  by mpmath.findroot from scipy's own fit, then checked against a Nelder-Mead
  polish of the log-likelihood from several starts (the larger one is kept).
- 3-parameter families: the profile log-likelihood over
  u = ln((x_(1) - threshold) / range) on a grid of step 0.02 from 6 below
  ln(first gap / range) (or further, to a gap of 1e-10 of the values'
  magnitude) to ln(1e6), wider than the C++ search; every grid
  maximum refined at 40 digits as the root of the central-difference slope
  (Illinois method), the inner fits warm-started; the highest local
  maximum counts when it exceeds the limit family (normal, sev, logistic) by
  more than 1e-6 of its log-likelihood.
"""
import math

import mpmath as mp
import numpy as np
import scipy.optimize as so
import scipy.special as sp
import scipy.stats as st

mp.mp.dps = 40

NAMES = ["normal", "lognormal", "lognormal3", "exponential", "exponential2", "weibull", "weibull3",
         "gamma", "gamma3", "sev", "lev", "logistic", "loglogistic", "loglogistic3"]
PARAM_KEYS = {
    "normal": ["mean", "sd"], "lognormal": ["location", "scale"], "lognormal3": ["location", "scale", "threshold"],
    "exponential": ["scale"], "exponential2": ["scale", "threshold"], "weibull": ["shape", "scale"],
    "weibull3": ["shape", "scale", "threshold"], "gamma": ["shape", "scale"], "gamma3": ["shape", "scale", "threshold"],
    "sev": ["location", "scale"], "lev": ["location", "scale"], "logistic": ["location", "scale"],
    "loglogistic": ["location", "scale"], "loglogistic3": ["location", "scale", "threshold"],
}
POSITIVE = {"lognormal", "exponential", "weibull", "gamma", "loglogistic"}
LIMIT_OF = {"lognormal3": "normal", "weibull3": "sev", "gamma3": "normal", "loglogistic3": "logistic"}
TWO_OF = {"lognormal3": "lognormal", "weibull3": "weibull", "gamma3": "gamma", "loglogistic3": "loglogistic"}


# ---------------------------------------------------------------- standard shapes in mpmath

def log_pdf_z(shape, z):
    if shape == "normal":
        return -z * z / 2 - mp.log(2 * mp.pi) / 2
    if shape == "logistic":
        return -z - 2 * mp.log1p(mp.exp(-z))
    if shape == "sev":
        return z - mp.exp(z)
    if shape == "lev":
        return -z - mp.exp(-z)
    raise ValueError(shape)


def log_tails_z(shape, z):
    """ln F and ln(1 - F) of a standard shape, each from its own formula."""
    if shape == "normal":
        return mp.log(mp.ncdf(z)), mp.log(mp.ncdf(-z))
    if shape == "logistic":
        return -mp.log1p(mp.exp(-z)), -mp.log1p(mp.exp(z))
    if shape == "sev":
        t = mp.exp(z)
        return mp.log(-mp.expm1(-t)), -t
    if shape == "lev":
        t = mp.exp(-z)
        return -t, mp.log(-mp.expm1(-t))
    raise ValueError(shape)


def cdf_z(shape, z):
    return mp.exp(log_tails_z(shape, z)[0])


def sf_z(shape, z):
    return mp.exp(log_tails_z(shape, z)[1])


def quantile_z(shape, p):
    p = mp.mpf(p)
    if shape == "normal":
        return -mp.sqrt(2) * mp.erfinv(1 - 2 * p)
    if shape == "logistic":
        return mp.log(p / (1 - p))
    if shape == "sev":
        return mp.log(-mp.log(1 - p))
    if shape == "lev":
        return -mp.log(-mp.log(p))
    raise ValueError(shape)


# ---------------------------------------------------------------- a fitted member

class Member:
    """A family member given by the JSON parameters: F, ln F, ln(1 - F), quantiles."""

    def __init__(self, name, params):
        self.name = name
        self.p = {k: mp.mpf(v) for k, v in params.items()}
        self.threshold = self.p.get("threshold", mp.mpf(0))
        base = name.rstrip("23")
        self.log_axis = base in ("lognormal", "weibull", "exponential", "loglogistic")
        if base == "normal":
            self.shape, self.loc, self.scale = "normal", self.p["mean"], self.p["sd"]
        elif base in ("lognormal",):
            self.shape, self.loc, self.scale = "normal", self.p["location"], self.p["scale"]
        elif base in ("loglogistic", "logistic"):
            self.shape, self.loc, self.scale = "logistic", self.p["location"], self.p["scale"]
        elif base in ("sev", "lev"):
            self.shape, self.loc, self.scale = base, self.p["location"], self.p["scale"]
        elif base == "exponential":
            self.shape, self.loc, self.scale = "sev", mp.log(self.p["scale"]), mp.mpf(1)
        elif base == "weibull":
            self.shape, self.loc, self.scale = "sev", mp.log(self.p["scale"]), 1 / self.p["shape"]
        elif base == "gamma":
            self.shape, self.loc, self.scale = "gamma", mp.mpf(0), self.p["scale"]
            self.a = self.p["shape"]
        else:
            raise ValueError(name)

    def inside(self, x):
        return (not self.log_axis and self.shape != "gamma") or mp.mpf(x) > self.threshold

    def z(self, x):
        y = mp.mpf(x) - self.threshold
        t = mp.log(y) if self.log_axis else y
        return (t - self.loc) / self.scale

    def log_pdf(self, x):
        y = mp.mpf(x) - self.threshold
        if self.shape == "gamma":
            return (self.a - 1) * mp.log(y) - y / self.scale - self.a * mp.log(self.scale) - mp.loggamma(self.a)
        z = self.z(x)
        value = log_pdf_z(self.shape, z) - mp.log(self.scale)
        return value - mp.log(y) if self.log_axis else value

    def gamma_tails(self, y):
        """P(a, y) and Q(a, y). mpmath's series give up for huge shapes; there
        the density is integrated from 60 standard deviations out (beyond
        which less than e^-1800 of the mass lies)."""
        a = self.a
        if a < 1e4:
            return mp.gammainc(a, 0, y, regularized=True), mp.gammainc(a, y, mp.inf, regularized=True)
        pdf = lambda t: mp.exp((a - 1) * mp.log(t) - t - mp.loggamma(a))
        sd = mp.sqrt(a)
        lo, hi = a - 60 * sd, a + 60 * sd
        cut = lambda u, v: [u + (v - u) * k / 16 for k in range(17)]
        lower = mp.quad(pdf, cut(lo, y)) if y > lo else mp.mpf(0)
        upper = mp.quad(pdf, cut(y, hi)) if y < hi else mp.mpf(0)
        return lower, upper

    def log_tails(self, x):
        if self.shape == "gamma":
            y = (mp.mpf(x) - self.threshold) / self.scale
            p, q = self.gamma_tails(y)
            return mp.log(p), mp.log(q)
        return log_tails_z(self.shape, self.z(x))

    def cdf(self, x):
        if not self.inside(x):
            return mp.mpf(0)
        return mp.exp(self.log_tails(x)[0])

    def sf(self, x):
        if not self.inside(x):
            return mp.mpf(1)
        return mp.exp(self.log_tails(x)[1])

    def quantile(self, p):
        if self.shape == "gamma":
            p = mp.mpf(p)
            f = lambda y: self.gamma_tails(y)[0] - p
            start = float(st.gamma.ppf(float(p), float(self.a)))
            y = mp.findroot(f, mp.mpf(start))
            return self.threshold + self.scale * y
        t = self.loc + self.scale * quantile_z(self.shape, p)
        return self.threshold + (mp.exp(t) if self.log_axis else t)


def log_likelihood(name, params, x):
    m = Member(name, params)
    return mp.fsum(m.log_pdf(v) for v in x)


# ---------------------------------------------------------------- 2-parameter fits

def fit_location_scale(shape, values):
    """MLE of a location-scale shape on values (mp list): the score equations
    solved from scipy's fit and from Nelder-Mead polishes of the double
    log-likelihood; the root with the largest log-likelihood."""
    n = len(values)

    def ll(loc, scale):
        return mp.fsum(log_pdf_z(shape, (t - loc) / scale) for t in values) - n * mp.log(scale)

    if shape == "normal":
        mu = mp.fsum(values) / n
        sd = mp.sqrt(mp.fsum((t - mu) ** 2 for t in values) / n)
        return mu, sd, ll(mu, sd)
    dist = {"logistic": st.logistic, "sev": st.gumbel_l, "lev": st.gumbel_r}[shape]
    # standardised in double so that the polish is well scaled
    v = np.array([float(t) for t in values])
    centre, spread = float(np.mean(v)), float(np.std(v))
    u = (v - centre) / spread
    loc0, scale0 = dist.fit(u)
    starts = [(loc0, scale0)]
    for s0 in [(loc0, scale0), (0.0, 1.0)]:
        r = so.minimize(lambda q: -np.sum(dist.logpdf(u, q[0], math.exp(q[1]))), [s0[0], math.log(s0[1])],
                        method="Nelder-Mead", options={"xatol": 1e-12, "fatol": 1e-13, "maxiter": 20000})
        starts.append((r.x[0], math.exp(r.x[1])))
    best = None
    for loc_s, scale_s in starts:
        try:
            root = mp.findroot(lambda a, lb: scores_exact(shape, values, a, mp.exp(lb)),
                               (centre + spread * mp.mpf(loc_s), mp.log(spread * mp.mpf(scale_s))))
            loc, scale = root[0], mp.exp(root[1])
        except (ZeroDivisionError, ValueError):
            continue
        value = ll(loc, scale)
        if best is None or value > best[2]:
            best = (loc, scale, value)
    return best


def scores_exact(shape, values, loc, scale):
    """d l / d loc and d l / d ln scale of a location-scale shape."""
    d1 = {"normal": lambda z: -z, "logistic": lambda z: -mp.tanh(z / 2),
          "sev": lambda z: 1 - mp.exp(z), "lev": lambda z: mp.exp(-z) - 1}[shape]
    zs = [(t - loc) / scale for t in values]
    g_loc = -mp.fsum(d1(z) for z in zs) / scale
    g_lscale = -mp.fsum(d1(z) * z for z in zs) - len(values)
    return [g_loc, g_lscale]


def fit_gamma_at(y, start=None):
    """Gamma MLE of positive values y (mp): ln a - psi(a) = ln mean - mean ln."""
    n = len(y)
    mean = mp.fsum(y) / n
    s = mp.log(mean) - mp.fsum(mp.log(t) for t in y) / n
    if s <= 0:
        return None
    a0 = start if start is not None else (3 - s + mp.sqrt((s - 3) ** 2 + 24 * s)) / (12 * s)
    a = mp.findroot(lambda a: mp.log(a) - mp.digamma(a) - s, a0)
    scale = mean / a
    ll = mp.fsum((a - 1) * mp.log(t) - t / scale for t in y) - n * a * mp.log(scale) - n * mp.loggamma(a)
    return a, scale, ll


def fit_at_threshold(base, x, threshold, start=None):
    """The 2-parameter fit of base (lognormal, weibull, gamma, loglogistic) to
    x - threshold: (params, loglik, inner solution) or None. `start`: the
    inner solution at a nearby threshold, from which the score equations are
    solved directly (the profile refinement); without it the full search."""
    y = [mp.mpf(v) - threshold for v in x]
    if min(y) <= 0:
        return None
    n = len(y)
    if base == "gamma":
        r = fit_gamma_at(y, start)
        if r is None:
            return None
        return {"shape": r[0], "scale": r[1]}, r[2], r[0]
    L = [mp.log(t) for t in y]
    jac = mp.fsum(L)
    shape = {"lognormal": "normal", "weibull": "sev", "loglogistic": "logistic"}[base]
    if start is not None and shape != "normal":
        root = mp.findroot(lambda a, lb: scores_exact(shape, L, a, mp.exp(lb)), start)
        loc, scale = root[0], mp.exp(root[1])
        ll = mp.fsum(log_pdf_z(shape, (t - loc) / scale) for t in L) - n * mp.log(scale)
        r = (loc, scale, ll)
    else:
        r = fit_location_scale(shape, L)
    if r is None:
        return None
    loc, scale, ll = r
    inner = (loc, mp.log(scale))
    if base == "weibull":
        return {"shape": 1 / scale, "scale": mp.exp(loc)}, ll - jac, inner
    return {"location": loc, "scale": scale}, ll - jac, inner


# ---------------------------------------------------------------- fast double profile for the grid

def profile_double(base, d, g):
    """Double-precision profile log-likelihood at gap g (values y = g + d)."""
    n = len(d)
    l = np.log1p(d / g)
    lsum = n * math.log(g) + l.sum()
    if base == "lognormal":
        var = np.var(l)
        if var <= 0:
            return None
        return -n / 2 * math.log(2 * math.pi * var) - n / 2 - lsum
    if base == "gamma":
        s = math.log1p(d.mean() / g) - l.mean()
        if s <= 0:
            return None
        # for huge shapes (gaps far beyond the range) ln a - psi(a) and
        # a ln a - a - ln Gamma(a) come from their asymptotic series, the
        # direct forms cancelling to noise
        def lmd(a):
            if a < 10:
                return math.log(a) - sp.digamma(a)
            r = 1 / (a * a)
            return 1 / (2 * a) + r * (1 / 12 - r * (1 / 120 - r * (1 / 252 - r * (1 / 240 - r / 132))))
        try:
            a = so.brentq(lambda a: lmd(a) - s, 1 / (2 * s) * (1 - 1e-12), 1 / s * (1 + 1e-12), xtol=1e-300, rtol=1e-15)
        except ValueError:
            return None
        if a < 10:
            gterm = a * math.log(a) - a - sp.gammaln(a)
        else:
            r = 1 / (a * a)
            gterm = math.log(a) / 2 - math.log(2 * math.pi) / 2 - (1 / a) * (1 / 12 - r * (1 / 360 - r * (1 / 1260 - r / 1680)))
        return n * (gterm - a * s) - lsum
    # sev (Weibull) or logistic on l, standardised
    mu, sd = l.mean(), l.std()
    if sd <= 0:
        return None
    u = (l - mu) / sd
    shape = "sev" if base == "weibull" else "logistic"

    def negll(q):
        loc, lsc = q
        sc = math.exp(lsc)
        z = (u - loc) / sc
        if shape == "sev":
            return -(np.sum(z - np.exp(z)) - n * lsc)
        return -(np.sum(-z - 2 * np.logaddexp(0, -z)) - n * lsc)

    start = [0.45, math.log(0.78)] if shape == "sev" else [0.0, math.log(0.55)]
    r = so.minimize(negll, start, method="BFGS", options={"gtol": 1e-10})
    r = so.minimize(negll, r.x, method="Nelder-Mead", options={"xatol": 1e-10, "fatol": 1e-12})
    return -r.fun - n * math.log(sd) - lsum


# ---------------------------------------------------------------- 3-parameter fits

def fit_three(name, x, limit_ll):
    base = name[:-1]
    xs = np.sort(np.array(x, dtype=float))
    x1 = xs[0]
    d = xs - x1
    rng = d[-1]
    if rng <= 0:
        return None
    first_gap = d[d > 0][0]
    u_lo = min(math.log(first_gap / rng) - 6, math.log(1e-10 * max(abs(x1), rng) / rng))
    u_hi = math.log(1e6)
    grid = np.arange(u_lo, u_hi + 1e-9, 0.02)
    vals = []
    for u in grid:
        v = profile_double(base, d, rng * math.exp(u))
        vals.append(-np.inf if v is None or not np.isfinite(v) else v)
    vals = np.array(vals)
    peaks = [j for j in range(1, len(grid) - 1) if vals[j] > vals[j - 1] and vals[j] >= vals[j + 1]]
    x1m = mp.mpf(x1)
    rngm = mp.mpf(rng)
    state = {"inner": None}

    def prof(u):
        g = rngm * mp.exp(u)
        r = fit_at_threshold(base, x, x1m - g, state["inner"])
        if r is None:
            return -mp.inf, None
        state["inner"] = r[2]
        return r[1], r[0]

    h = mp.mpf(10) ** -12

    def slope(u):
        return (prof(u + h)[0] - prof(u - h)[0]) / (2 * h)

    best = None
    for j in peaks:
        a, b = mp.mpf(grid[j - 1]), mp.mpf(grid[j + 1])
        state["inner"] = None
        prof(mp.mpf(grid[j]))  # a full inner fit to start the warm ones from
        try:
            u = mp.findroot(slope, (a, b), solver="illinois", tol=mp.mpf(10) ** -30)
        except (ValueError, ZeroDivisionError):
            continue
        if not (a < u < b):
            continue
        ll, params = prof(u)
        # a maximum, not a minimum or an inflexion
        if params is None or not (ll >= prof(u - mp.mpf("1e-6"))[0] and ll >= prof(u + mp.mpf("1e-6"))[0]):
            continue
        if best is None or ll > best[1]:
            params = dict(params)
            params["threshold"] = x1m - rngm * mp.exp(u)
            best = (params, ll)
    if best is None:
        return None
    if limit_ll is not None and not (best[1] - limit_ll > mp.mpf("1e-6") * abs(limit_ll)):
        return None
    return best


# ---------------------------------------------------------------- all fourteen

def fit_all(x):
    """{name: (params, loglik) or None} from the definitions."""
    x = [float(v) for v in x]
    n = len(x)
    xm = [mp.mpf(v) for v in x]
    out = {k: None for k in NAMES}
    if n == 0:
        return out
    positive = min(x) > 0
    if positive:
        beta = mp.fsum(xm) / n
        out["exponential"] = ({"scale": beta}, -n * mp.log(beta) - n)
    if n < 2 or min(x) == max(x):
        return out
    mean = mp.fsum(xm) / n
    sd = mp.sqrt(mp.fsum((t - mean) ** 2 for t in xm) / n)
    out["normal"] = ({"mean": mean, "sd": sd}, log_likelihood("normal", {"mean": mean, "sd": sd}, x))
    for name in ("sev", "lev", "logistic"):
        loc, scale, ll = fit_location_scale(name, xm)
        out[name] = ({"location": loc, "scale": scale}, ll)
    x1 = min(xm)
    beta = n * (mean - x1) / (n - 1)
    if beta > 0:
        p = {"scale": beta, "threshold": x1 - beta / n}
        out["exponential2"] = (p, log_likelihood("exponential2", p, x))
    if positive:
        for name in ("lognormal", "weibull", "gamma", "loglogistic"):
            r = fit_at_threshold(name, x, mp.mpf(0))
            out[name] = None if r is None else r[:2]
    for name in ("lognormal3", "weibull3", "gamma3", "loglogistic3"):
        lim = out[LIMIT_OF[name]]
        out[name] = fit_three(name, x, lim[1] if lim else None)
    return out


def ad_statistic(name, params, x):
    xs = sorted(float(v) for v in x)
    n = len(xs)
    p = dict(params)
    if name in ("normal", "lognormal"):
        key = "sd" if name == "normal" else "scale"
        p[key] = mp.mpf(p[key]) * mp.sqrt(mp.mpf(n) / (n - 1))
    m = Member(name, p)
    logs = [m.log_tails(v) for v in xs]
    total = mp.fsum((2 * i - 1) * (logs[i - 1][0] + logs[n - i][1]) for i in range(1, n + 1))
    return -n - total / n


def ad_p(name, a2, n):
    a2 = mp.mpf(a2)
    if name in ("normal", "lognormal"):
        a = a2 * (1 + mp.mpf("0.75") / n + mp.mpf("2.25") / n ** 2)
        if a < mp.mpf("0.2"):
            return 1 - mp.exp(mp.mpf("-13.436") + mp.mpf("101.14") * a - mp.mpf("223.73") * a ** 2)
        if a < mp.mpf("0.34"):
            return 1 - mp.exp(mp.mpf("-8.318") + mp.mpf("42.796") * a - mp.mpf("59.938") * a ** 2)
        if a < mp.mpf("0.6"):
            return mp.exp(mp.mpf("0.9177") - mp.mpf("4.279") * a - mp.mpf("1.38") * a ** 2)
        a = min(a, mp.mpf("5.709") / (2 * mp.mpf("0.0186")))
        return mp.exp(mp.mpf("1.2937") - mp.mpf("5.709") * a + mp.mpf("0.0186") * a ** 2)
    if name == "exponential":
        a = a2 * (1 + mp.mpf("0.6") / n)
        if a < mp.mpf("0.26"):
            return 1 - mp.exp(mp.mpf("-12.2204") + mp.mpf("67.459") * a - mp.mpf("110.3") * a ** 2)
        if a < mp.mpf("0.51"):
            return 1 - mp.exp(mp.mpf("-6.1327") + mp.mpf("20.218") * a - mp.mpf("18.663") * a ** 2)
        if a < mp.mpf("0.95"):
            return mp.exp(mp.mpf("0.9209") - mp.mpf("3.353") * a + mp.mpf("0.300") * a ** 2)
        a = min(a, mp.mpf("3.009") / (2 * mp.mpf("0.15")))
        return mp.exp(mp.mpf("0.731") - mp.mpf("3.009") * a + mp.mpf("0.15") * a ** 2)
    return None


def percentile_capability(name, params, lsl, usl):
    m = Member(name, params)
    lo, med, hi = m.quantile(mp.mpf("0.00135")), m.quantile(mp.mpf("0.5")), m.quantile(mp.mpf("0.99865"))
    out = {"Pp": None, "PPL": None, "PPU": None, "Ppk": None}
    below = above = mp.mpf(0)
    if lsl is not None and usl is not None:
        out["Pp"] = (mp.mpf(usl) - mp.mpf(lsl)) / (hi - lo)
    if lsl is not None:
        out["PPL"] = (med - mp.mpf(lsl)) / (med - lo)
        below = 10 ** 6 * m.cdf(lsl)
    if usl is not None:
        out["PPU"] = (mp.mpf(usl) - med) / (hi - med)
        above = 10 ** 6 * m.sf(usl)
    sides = [v for v in (out["PPL"], out["PPU"]) if v is not None]
    out["Ppk"] = min(sides) if sides else None
    out["ppm"] = {"below": below, "above": above, "total": below + above}
    return out


def identify(x, lsl, usl):
    """The `distributions` list of the report JSON, in table order, as mp numbers."""
    fits = fit_all(x)
    n = len(x)
    rows = []
    for name in NAMES:
        f = fits[name]
        row = {"name": name}
        if f is None:
            row.update({"params": {k: None for k in PARAM_KEYS[name]}, "loglik": None, "ad": None, "p": None,
                        "lrt_p": None, "Pp": None, "PPL": None, "PPU": None, "Ppk": None,
                        "ppm": {"below": None, "above": None, "total": None}})
            rows.append(row)
            continue
        params, ll = f
        a2 = ad_statistic(name, params, x)
        row["params"] = {k: params[k] for k in PARAM_KEYS[name]}
        row["loglik"] = ll
        row["ad"] = a2
        row["p"] = ad_p(name, a2, n)
        row["lrt_p"] = None
        if name in TWO_OF:
            two = fits[TWO_OF[name]]
            if two is not None:
                diff = ll - two[1]
                row["lrt_p"] = mp.mpf(1) if diff <= 0 else mp.erfc(mp.sqrt(diff))  # chi2(1) upper tail of 2 diff
        row.update(percentile_capability(name, params, lsl, usl))
        rows.append(row)
    order = sorted(range(len(rows)), key=lambda i: (rows[i]["ad"] is None, rows[i]["ad"] if rows[i]["ad"] is not None else 0, i))
    return [rows[i] for i in order]


# ---------------------------------------------------------------- Box-Cox

def box_cox(x, lsl, usl):
    x = [mp.mpf(float(v)) for v in x]
    n = len(x)
    if n < 2 or min(x) <= 0 or min(x) == max(x):
        return None
    logs = [mp.log(v) for v in x]
    slog = mp.fsum(logs)

    def y(lam, v):
        return mp.log(v) if lam == 0 else (v ** lam - 1) / lam

    def ll(lam):
        ys = [y(lam, v) for v in x]
        m = mp.fsum(ys) / n
        var = mp.fsum((t - m) ** 2 for t in ys) / n
        return -n / 2 * mp.log(var) + (lam - 1) * slog

    # every rise-then-fall of the slope on a grid of 0.1, solved there, and
    # the ends of [-5, 5] where the log-likelihood falls away inwards
    grid = [mp.mpf(-5) + mp.mpf(k) / 10 for k in range(101)]
    slopes = [mp.diff(ll, l) for l in grid]
    candidates = []
    if slopes[0] < 0:
        candidates.append(grid[0])
    if slopes[-1] > 0:
        candidates.append(grid[-1])
    for k in range(len(grid) - 1):
        if slopes[k] > 0 >= slopes[k + 1]:
            slope = lambda l: mp.diff(ll, l)
            root = mp.findroot(slope, (grid[k], grid[k + 1]), solver="illinois", tol=mp.mpf(10) ** -30,
                               verify=False)
            # polished where the slope is flat enough to stop Illinois early
            polished = mp.findroot(slope, root, solver="secant", tol=mp.mpf(10) ** -35, verify=False)
            candidates.append(polished if abs(polished - root) < mp.mpf("1e-9") else root)
    lam = max(candidates, key=ll)
    rounded = min([-2, -1, -0.5, 0, 0.5, 1, 2], key=lambda r: abs(lam - r))
    ys = [y(lam, v) for v in x]
    m = mp.fsum(ys) / n
    s = mp.sqrt(mp.fsum((t - m) ** 2 for t in ys) / (n - 1))
    L = y(lam, mp.mpf(lsl)) if lsl is not None and lsl > 0 else None
    U = y(lam, mp.mpf(usl)) if usl is not None and usl > 0 else None
    out = {"lambda": lam, "lambda_rounded": rounded, "Pp": None, "PPL": None, "PPU": None, "Ppk": None}
    below = above = mp.mpf(0)
    if L is not None and U is not None:
        out["Pp"] = (U - L) / (6 * s)
    if L is not None:
        out["PPL"] = (m - L) / (3 * s)
        below = 10 ** 6 * mp.ncdf((L - m) / s)
    if U is not None:
        out["PPU"] = (U - m) / (3 * s)
        above = 10 ** 6 * mp.ncdf((m - U) / s)
    sides = [v for v in (out["PPL"], out["PPU"]) if v is not None]
    out["Ppk"] = min(sides) if sides else None
    out["ppm"] = {"below": below, "above": above, "total": below + above}
    return out
