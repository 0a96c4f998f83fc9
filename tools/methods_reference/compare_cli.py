#!/usr/bin/env python3
"""Holds ketu-cli's JSON of the Johnson transformation, the percentile
method and attribute capability to reference.py, to 1e-9 relative.

Usage (from the repository root, after a build):

    /usr/bin/python3 tools/methods_reference/compare_cli.py build/ketu-cli

Prints one line per quantity that differs and exits 1 when any does.
"""
import json
import math
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(__file__))
import reference as R  # noqa: E402

TOLERANCE = 1e-9
ROOT = os.path.join(os.path.dirname(__file__), "..", "..")
failures = []
checked = 0


def close(name, expected, actual):
    global checked
    checked += 1
    if expected is None or actual is None:
        if expected is not actual and not (expected is None and actual is None):
            failures.append(f"{name}: expected {expected}, got {actual}")
        return
    if isinstance(expected, bool) or isinstance(expected, str):
        if expected != actual:
            failures.append(f"{name}: expected {expected}, got {actual}")
        return
    scale = abs(expected) if expected != 0 else 1
    if not abs(actual - expected) <= TOLERANCE * scale:
        failures.append(f"{name}: expected {expected!r}, got {actual!r}")


def run(cli, *steps):
    out = subprocess.run([cli, "--json", "--seed", "1", *steps], capture_output=True, text=True)
    return [json.loads(line) for line in out.stdout.splitlines() if line.startswith("{")]


def report_cases(cli):
    path = os.path.join(ROOT, "tests", "data", "import", "skewed_800.csv")
    with open(path) as f:
        values = [float(line) for line in f.read().split()[1:]]
    for lsl, usl in ((4.5, 6.5), (None, 6.0), (3.0, None)):
        limit = lambda v: "-" if v is None else repr(v)
        [report] = run(cli, "import", path, "limits", limit(lsl), "-", limit(usl), "report")
        case = f"skewed_800 [{lsl}, {usl}]"
        j, e = report["johnson"], R.johnson(values, lsl, usl)
        for key in ("family", "z", "p", "accepted", "Pp", "PPL", "PPU", "Ppk"):
            close(f"{case} johnson {key}", e[key], j[key])
        for key, ekey in (("gamma", "gamma"), ("eta", "eta"), ("epsilon", "epsilon"), ("lambda", "lam")):
            close(f"{case} johnson {key}", e[ekey], j["params"][key])
        close(f"{case} johnson ppm below", e["below"], j["ppm"]["below"])
        close(f"{case} johnson ppm above", e["above"], j["ppm"]["above"])
        p, e = report["percentile"], R.percentile(values, lsl, usl)
        for i, key in enumerate(("low", "median", "high")):
            close(f"{case} percentile {key}", e[key], p["quantiles"][i])
        for key in ("Pp", "PPL", "PPU", "Ppk"):
            close(f"{case} percentile {key}", e[key], p[key])
        close(f"{case} percentile observed below", e["below"], p["observed_ppm"]["below"])
        close(f"{case} percentile observed above", e["above"], p["observed_ppm"]["above"])


def attribute_cases(cli):
    counts = [3, 1, 0, 7, 2, 4, 0, 1]
    sizes = [120, 80, 95, 110, 100, 90, 105, 85]
    block = "\\n".join(f"{c}\\t{n}" for c, n in zip(counts, sizes))
    for level in (0.95, 0.9):
        binomial, constant, poisson = run(cli, "confidence", repr(level), "paste-matrix", "1", block, "binomial",
                                          "binomial", "200", "poisson")
        for name, got, expected in (("binomial", binomial, R.binomial(counts, sizes, level)),
                                    ("binomial 200", constant, R.binomial(counts, [200] * len(counts), level))):
            case = f"{name} at {level}"
            close(f"{case} p", expected["p"], got["p"]["value"])
            close(f"{case} p low", expected["lo"], got["p"]["ci"][0])
            close(f"{case} p high", expected["hi"], got["p"]["ci"][1])
            close(f"{case} z", expected["z"], got["z"]["value"])
            close(f"{case} z low", expected["zlo"], got["z"]["ci"][0])
            close(f"{case} z high", expected["zhi"], got["z"]["ci"][1])
            for i, (lo, hi) in enumerate(zip(expected["chart"]["lcl"], expected["chart"]["ucl"])):
                close(f"{case} lcl {i + 1}", lo, got["chart"]["lcl"][i])
                close(f"{case} ucl {i + 1}", hi, got["chart"]["ucl"][i])
        expected = R.poisson(counts, sizes, level)
        case = f"poisson at {level}"
        close(f"{case} dpu", expected["u"], poisson["dpu"]["value"])
        close(f"{case} dpu low", expected["lo"], poisson["dpu"]["ci"][0])
        close(f"{case} dpu high", expected["hi"], poisson["dpu"]["ci"][1])


def main():
    cli = sys.argv[1]
    report_cases(cli)
    attribute_cases(cli)
    for line in failures:
        print(line)
    print(f"{checked} quantities compared, {len(failures)} differ")
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
