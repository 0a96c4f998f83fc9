#!/usr/bin/env python3
"""Holds the `distributions` and `box_cox` of `ketu-cli --json ... report`
to reference.py's independent computation, and the 2-parameter fits also
to scipy's own maximum-likelihood fits (a maximiser that shares nothing
with either).

For each data set: the rows' order and nulls must be the reference's; each
log-likelihood must be at least the reference's and scipy's to 1e-6
relative, and must be the log-likelihood of the parameters it comes with
(recomputed with mpmath); then parameters, A², p, LRT p, Pp, PPL, PPU, Ppk
and ppm must agree to 1e-6 relative. A ppm below 1e-6 is compared
absolutely to 1e-9: there a relative error says nothing about a process.
Box-Cox's λ is compared absolutely to 1e-6, the precision it is found to.

Usage (from the repository root, after building ketu-cli; needs numpy,
scipy and mpmath, Debian python3-numpy, python3-scipy, python3-mpmath;
/usr/bin/python3 where another Python shadows it; takes some minutes):

    /usr/bin/python3 tools/fits_reference/compare_cli.py [build/ketu-cli]

Prints one line per data set and every disagreement; exits 1 on any.
"""
import json
import math
import os
import subprocess
import sys
import tempfile

import mpmath as mp
import numpy as np
import scipy.stats as st

sys.path.insert(0, os.path.dirname(__file__))
import generate_fit_cases as G  # noqa: E402
import reference as R  # noqa: E402

RELATIVE = 1e-6
PPM_FLOOR = 1e-9
LAMBDA_TOLERANCE = 1e-6


def extra_cases():
    """Beyond the generated cases: the degenerate ones and a large one."""
    rng = np.random.default_rng(7)
    yield "one_value", [3.5], 3.0, 4.0
    yield "all_equal", [2.0] * 6, 1.0, 3.0
    yield "negative_values", [round(float(v), 3) for v in rng.normal(0, 1, 25)], -3.0, 3.0
    yield "zeros_and_ties", [0.0, 0.0, 0.1, 0.1, 0.1, 0.2, 0.3, 0.3, 0.5, 0.8], None, 1.0
    yield "weibull_200", [round(float(v), 4) for v in 2 + 3 * rng.weibull(1.8, 200)], 2.0, 12.0


def run_cli(cli, values, lsl, usl):
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "values.csv")
        with open(path, "w") as f:
            f.write("x\n" + "".join(repr(float(v)) + "\n" for v in values))
        text = lambda v: "-" if v is None else repr(float(v))
        steps = ["import", path, "limits", text(lsl), "-", text(usl), "report"]
        out = subprocess.run([cli, "--json"] + steps, capture_output=True, text=True, check=True).stdout
    report = [json.loads(line) for line in out.splitlines() if line.startswith('{"column"')][-1]
    return report["distributions"], report["box_cox"]


# scipy's fits of the 2-parameter families, in the report's parameters.
def scipy_fit(name, x):
    x = np.asarray(x, dtype=float)
    if name == "normal":
        loc, scale = st.norm.fit(x)
        return {"mean": loc, "sd": scale}
    if name == "lognormal":
        s, _, scale = st.lognorm.fit(x, floc=0)
        return {"location": math.log(scale), "scale": s}
    if name == "weibull":
        c, _, scale = st.weibull_min.fit(x, floc=0)
        return {"shape": c, "scale": scale}
    if name == "gamma":
        a, _, scale = st.gamma.fit(x, floc=0)
        return {"shape": a, "scale": scale}
    if name == "sev":
        loc, scale = st.gumbel_l.fit(x)
        return {"location": loc, "scale": scale}
    if name == "lev":
        loc, scale = st.gumbel_r.fit(x)
        return {"location": loc, "scale": scale}
    if name == "logistic":
        loc, scale = st.logistic.fit(x)
        return {"location": loc, "scale": scale}
    if name == "loglogistic":
        c, _, scale = st.fisk.fit(x, floc=0)
        return {"location": math.log(scale), "scale": 1 / c}
    return None


def close(a, b, floor=0.0):
    if a is None or b is None:
        return a is None and b is None
    a, b = mp.mpf(a), mp.mpf(b)
    return abs(a - b) <= max(RELATIVE * abs(b), floor)


def compare(name, values, lsl, usl, cli):
    got, got_box = run_cli(cli, values, lsl, usl)
    table = R.identify(values, lsl, usl)
    box = R.box_cox(values, lsl, usl)
    faults = []
    if [r["name"] for r in got] != [r["name"] for r in table]:
        faults.append("order %s, expected %s" % ([r["name"] for r in got], [r["name"] for r in table]))
    expected = {r["name"]: r for r in table}
    positive = min(values) > 0
    for row in got:
        want = expected[row["name"]]
        fam = row["name"]
        if (row["loglik"] is None) != (want["loglik"] is None):
            faults.append("%s: loglik %s, expected %s" % (fam, row["loglik"], want["loglik"]))
            continue
        if row["loglik"] is None:
            nulls = [k for k, v in row.items() if k not in ("name", "params", "ppm") and v is not None]
            nulls += [k for k, v in row["params"].items() if v is not None]
            nulls += [k for k, v in row["ppm"].items() if v is not None]
            if nulls:
                faults.append("%s: not fitted, yet %s" % (fam, nulls))
            continue
        ll = mp.mpf(row["loglik"])
        own = R.log_likelihood(fam, row["params"], values)
        if abs(own - ll) > 1e-9 * abs(own) + 1e-12:
            faults.append("%s: loglik %s is not that of its parameters (%s)" % (fam, ll, own))
        floor = [("reference", mp.mpf(want["loglik"]))]
        sp = scipy_fit(fam, values) if (positive or fam in ("normal", "sev", "lev", "logistic")) else None
        if sp is not None and len(values) > 1:
            floor.append(("scipy", R.log_likelihood(fam, sp, values)))
        for who, other in floor:
            if ll < other - RELATIVE * abs(other):
                faults.append("%s: loglik %s below %s's %s" % (fam, ll, who, other))
        for key, v in row["params"].items():
            if not close(v, want["params"][key]):
                faults.append("%s: %s %s, expected %s" % (fam, key, v, want["params"][key]))
        for key in ("ad", "p", "lrt_p", "Pp", "PPL", "PPU", "Ppk"):
            if not close(row[key], want[key]):
                faults.append("%s: %s %s, expected %s" % (fam, key, row[key], want[key]))
        for side in ("below", "above", "total"):
            if not close(row["ppm"][side], want["ppm"][side], PPM_FLOOR):
                faults.append("%s: ppm %s %s, expected %s" % (fam, side, row["ppm"][side], want["ppm"][side]))
    if (got_box is None) != (box is None):
        faults.append("box_cox %s, expected %s" % (got_box, box))
    elif box is not None:
        # λ is found to 1e-6 in λ (the profile is flat near its maximum): an
        # absolute tolerance, where 0 and 7.5e-28 are the same answer.
        if abs(mp.mpf(got_box["lambda"]) - box["lambda"]) > LAMBDA_TOLERANCE:
            faults.append("box_cox: lambda %s, expected %s" % (got_box["lambda"], box["lambda"]))
        for key in ("lambda_rounded", "Pp", "PPL", "PPU", "Ppk"):
            if not close(got_box[key], box[key]):
                faults.append("box_cox: %s %s, expected %s" % (key, got_box[key], box[key]))
        for side in ("below", "above", "total"):
            if not close(got_box["ppm"][side], box["ppm"][side], PPM_FLOOR):
                faults.append("box_cox: ppm %s %s, expected %s" % (side, got_box["ppm"][side], box["ppm"][side]))
    fitted = sum(r["loglik"] is not None for r in got)
    print("%-20s n=%-4d %2d fitted  %s" % (name, len(values), fitted, "ok" if not faults else "FAULTS"), flush=True)
    for f in faults:
        print("    " + f, flush=True)
    return not faults


def main():
    cli = sys.argv[1] if len(sys.argv) > 1 else "build/ketu-cli"
    results = [compare(name, values, lsl, usl, cli)
               for cases in (G.cases(), extra_cases()) for name, values, lsl, usl in cases]
    sys.exit(0 if all(results) else 1)


if __name__ == "__main__":
    main()
