#!/usr/bin/env python3
"""Holds the rows of `ketu-cli --json study-open FILE ... study` to an
independent computation with numpy and scipy of the same numbers: n, mean,
sd, the within sigma of each method, Cp, Cpk and the within ppm, Pp, Ppk and
the overall ppm, the normal p-value of A² (D'Agostino & Stephens), the
verdict where its basis is normal, and the goal-plot point.

The values come from the study file itself (read with Python's sqlite3);
the study is printed for several subgroup settings and goals. The best fit
(the fourteen fits) is held to its own references by
tools/fits_reference/compare_cli.py; here only its name is reported.
Numbers agree to 1e-9 relative (the sums of the two programs round
differently; each quantity is a few operations deep); ppm below 1e-6 is
compared absolutely to 1e-9.

Usage, from the repository root after building ketu-cli (Debian
python3-numpy, python3-scipy; /usr/bin/python3):

    /usr/bin/python3 tools/study/compare_cli.py [build/ketu-cli] [FILE.kts]

Prints one line per setting and every disagreement; exits 1 on any.
"""
import json
import math
import sqlite3
import struct
import subprocess
import sys
import warnings

import numpy as np
from scipy import integrate, special

# quad reports that 1e-14 cannot be proven; the constants agree far below 1e-9.
warnings.filterwarnings("ignore", category=integrate.IntegrationWarning)

cli = sys.argv[1] if len(sys.argv) > 1 else "build/ketu-cli"
path = sys.argv[2] if len(sys.argv) > 2 else "tests/data/study/cmm.kts"

db = sqlite3.connect("file:%s?mode=ro" % path, uri=True)
chars = [(name, lsl, usl, np.array(struct.unpack("<%dd" % count, blob)))
         for name, lsl, usl, count, blob in db.execute(
             "SELECT name, lsl, usl, value_count, value_bytes FROM characteristics ORDER BY position")]


def integral_d2(j):  # d2(j) = ∫ 1 - Φ(x)^j - (1 - Φ(x))^j dx
    f = lambda x: 1 - special.ndtr(x) ** j - special.ndtr(-x) ** j
    return integrate.quad(f, -np.inf, np.inf, epsabs=1e-14, epsrel=1e-14)[0]


def c4(j):
    return math.sqrt(2 / (j - 1)) * math.exp(math.lgamma(j / 2) - math.lgamma((j - 1) / 2))


def d3(j):
    f = lambda y, x: 1 - special.ndtr(y) ** j - special.ndtr(-x) ** j + (special.ndtr(y) - special.ndtr(x)) ** j
    inner = integrate.dblquad(f, -12, 12, lambda x: x, lambda x: 12, epsabs=1e-12, epsrel=1e-12)[0]
    return math.sqrt(2 * inner - integral_d2(j) ** 2)


def within_sigma(x, m, method):
    if m == 1:
        mr = np.abs(np.diff(x))
        if mr.size == 0:
            return None
        if method == "mr":
            return mr.mean() / integral_d2(2)
        return np.median(mr) / (math.sqrt(2) * special.ndtri(0.75))
    groups = [x[i:i + m] for i in range(0, x.size, m)]
    groups = [g for g in groups if g.size >= 2]
    if not groups:
        return None
    if method == "pooled":
        nu = sum(g.size - 1 for g in groups)
        sp = math.sqrt(sum(((g - g.mean()) ** 2).sum() for g in groups) / nu)
        return sp / c4(nu + 1)
    if method == "rbar":
        f = [integral_d2(g.size) ** 2 / d3(g.size) ** 2 for g in groups]
        return sum(fi * np.ptp(g) / integral_d2(g.size) for fi, g in zip(f, groups)) / sum(f)
    h = [c4(g.size) ** 2 / (1 - c4(g.size) ** 2) for g in groups]
    return sum(hi * g.std(ddof=1) / c4(g.size) for hi, g in zip(h, groups)) / sum(h)


def indices(mean, sigma, lsl, usl):
    if mean is None or not sigma:
        return None, None, None
    cpl = (mean - lsl) / (3 * sigma) if lsl is not None else None
    cpu = (usl - mean) / (3 * sigma) if usl is not None else None
    cp = (usl - lsl) / (6 * sigma) if lsl is not None and usl is not None else None
    cpk = min(v for v in (cpl, cpu) if v is not None) if (cpl, cpu) != (None, None) else None
    below = 1e6 * special.ndtr((lsl - mean) / sigma) if lsl is not None else 0.0
    above = 1e6 * special.ndtr((mean - usl) / sigma) if usl is not None else 0.0
    return cp, cpk, below + above


def normal_p(x):
    n = x.size
    s = x.std(ddof=1)
    if n < 2 or s == 0:
        return None
    z = np.sort((x - x.mean()) / s)
    w = 2 * np.arange(1, n + 1) - 1
    a2 = -n - (w * (special.log_ndtr(z) + special.log_ndtr(-z[::-1]))).sum() / n
    a = a2 * (1 + 0.75 / n + 2.25 / n ** 2)
    if a < 0.2:
        return 1 - math.exp(-13.436 + 101.14 * a - 223.73 * a * a)
    if a < 0.34:
        return 1 - math.exp(-8.318 + 42.796 * a - 59.938 * a * a)
    if a < 0.6:
        return math.exp(0.9177 - 4.279 * a - 1.38 * a * a)
    a = min(a, 5.709 / (2 * 0.0186))
    return math.exp(1.2937 - 5.709 * a + 0.0186 * a * a)


def near(expected, actual, what, problems):
    if expected is None or actual is None:
        if expected is not actual and not (expected is None and actual is None):
            problems.append("%s: expected %r, got %r" % (what, expected, actual))
        return
    if abs(expected) < 1e-6 and "ppm" in what:
        ok = abs(actual - expected) <= 1e-9
    else:
        ok = abs(actual - expected) <= 1e-9 * max(abs(expected), 1e-300)
    if not ok:
        problems.append("%s: expected %.17g, got %.17g" % (what, expected, actual))


def check(setting, goal):
    steps = [cli, "--json", "study-open", path, "study-subgroups", *setting.split(), "study-goal", str(goal), "study"]
    out = json.loads(subprocess.run(steps, capture_output=True, text=True, check=True).stdout.splitlines()[-1])
    m, method = int(setting.split()[0]), setting.split()[1]
    problems = []
    for (name, lsl, usl, x), row in zip(chars, out["characteristics"]):
        tag = "%s [%s]" % (name, setting)
        mean = x.mean()
        sd = x.std(ddof=1) if x.size > 1 else None
        near(float(x.size), float(row["n"]), tag + " n", problems)
        near(mean, row["mean"], tag + " mean", problems)
        near(sd, row["sd"], tag + " sd", problems)
        sw = within_sigma(x, m, method)
        near(sw, row["within"]["sigma"], tag + " within sigma", problems)
        cp, cpk, ppm = indices(mean, sw, lsl, usl)
        near(cp, row["within"]["Cp"], tag + " Cp", problems)
        near(cpk, row["within"]["Cpk"], tag + " Cpk", problems)
        near(ppm, row["within"]["ppm_total"], tag + " within ppm", problems)
        pp, ppk, oppm = indices(mean, sd, lsl, usl)
        near(pp, row["overall"]["Pp"], tag + " Pp", problems)
        near(ppk, row["overall"]["Ppk"], tag + " Ppk", problems)
        near(oppm, row["overall"]["ppm_total"], tag + " overall ppm", problems)
        p = normal_p(x)
        near(p, row["normal_p"], tag + " normal p", problems)
        if lsl is None and usl is None:
            if row["verdict"] != "no-limits":
                problems.append(tag + " verdict " + str(row["verdict"]))
        elif ppk is None:
            if row["verdict"] is not None:
                problems.append(tag + " verdict " + str(row["verdict"]))
        elif p >= 0.05 and row["verdict"] != ("meets" if ppk >= goal else "fails"):
            problems.append(tag + " verdict " + str(row["verdict"]))
        if lsl is not None and usl is not None and ppk is not None:
            mid, width = (lsl + usl) / 2, usl - lsl
            near((mean - mid) / width, row["goal_plot"]["x"], tag + " goal x", problems)
            near(sd / width, row["goal_plot"]["y"], tag + " goal y", problems)
        elif row["goal_plot"] is not None:
            problems.append(tag + " goal plot not null")
    print("%-12s goal %-5s %d characteristics, %d disagreements; best fits %s" % (
        setting, goal, len(chars), len(problems),
        ", ".join(str(r["best_fit"] and r["best_fit"]["distribution"]) for r in out["characteristics"])))
    for problem in problems:
        print("  " + problem)
    return not problems


ok = all([check("1 mr", 1.33), check("1 mrmedian", 2), check("5 pooled", 1.33), check("4 rbar", 1.67),
          check("3 sbar", 1.0)])
sys.exit(0 if ok else 1)
