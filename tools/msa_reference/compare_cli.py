#!/usr/bin/python3
"""Checks ketu-cli's `gauge-rr --json` and `type1 --json` against the
independent computation of reference.py, to 1e-9 relative, on the long
tables of tests/data/gauge (read here with Python's csv module) and on the
built-in column.

    /usr/bin/python3 tools/msa_reference/compare_cli.py build/ketu-cli
"""
import csv
import io
import json
import subprocess
import sys
from pathlib import Path

sys.path.insert(0, str(Path(__file__).parent))
import reference as ref  # noqa: E402

DATA = Path(__file__).parents[2] / "tests" / "data" / "gauge"
failures = 0


def close(name, got, want):
    global failures
    if want is None or got is None:
        ok = want is None and got is None
    else:
        want = float(ref.M(want)) if not isinstance(want, (int, float)) else float(want)
        ok = abs(got - want) <= 1e-9 * max(abs(want), 1e-300) or abs(got - want) < 1e-12 and want == 0
    if not ok:
        failures += 1
        print(f"  {name}: got {got}, want {want}")


def long_table(path, part, op, value):
    text = path.read_text(encoding="utf-8-sig")
    delimiter = ";" if ";" in text.splitlines()[0] else ","
    rows = list(csv.DictReader(io.StringIO(text), delimiter=delimiter))
    parts, ops, cells = [], [], {}
    for row in rows:
        p, o = row[part].strip(), row[op].strip()
        parts += [p] if p not in parts else []
        ops += [o] if o not in ops else []
        cells.setdefault((p, o), []).append(row[value].strip().replace(",", "."))
    r = len(cells[(parts[0], ops[0])])
    values = [v for p in parts for o in ops for v in cells[(p, o)]]
    return parts, ops, r, values


def cli(binary, *steps):
    out = subprocess.run([binary, "--json", *steps], capture_output=True, text=True, check=True).stdout
    return [json.loads(line) for line in out.splitlines()]


def compare_gauge(binary, path, names, lsl, usl, k, alpha):
    parts, ops, r, values = long_table(path, *names)
    want = ref.gauge_rr(parts, ops, r, values, lsl, usl, k, alpha)
    got = cli(binary, "gauge-import", str(path), *names, "gauge-limits", lsl or "-", usl or "-",
              "gauge-settings", str(k), str(alpha), "gauge-rr")[0]
    print(f"{path.name} k={k} alpha={alpha} limits={lsl},{usl}")
    close("mean", got["mean"], want["g"])
    for key, w in zip(got["parts"], want["pm"]):
        close("part mean " + key["label"], key["mean"], w)
    rows = {"part": "P", "operator": "O", "part_operator": "PO", "repeatability": "E", "total": "T"}
    for table, wt in (("anova", want["full"]), ("anova_reduced", want["reduced"])):
        if wt is None:
            assert got[table] is None, table
            continue
        for name, key in rows.items():
            if key not in wt:
                continue
            for q in ("SS", "MS", "F", "p"):
                close(f"{table}.{name}.{q}", got[table][name][q], wt[key][q])
    assert got["interaction_removed"] == want["removed"]
    comps = {"repeatability": "E", "reproducibility": "R", "operator": "O", "part_operator": "PO",
             "gauge_rr": "GRR", "part": "P", "total": "T"}
    fields = {"variance": "variance", "pct_contribution": "pc", "sd": "sd", "study_var": "sv",
              "pct_study_var": "psv", "pct_tolerance": "pt"}
    for name, key in comps.items():
        if want["comps"][key] is None:
            assert got["components"][name] is None, name
            continue
        for q, wq in fields.items():
            close(f"components.{name}.{q}", got["components"][name][q], want["comps"][key][wq])
    assert got["ndc"] == want["ndc"], (got["ndc"], want["ndc"])


def compare_type1(binary, reference, K, L):
    # The built-in column 1 and its limits (LSL 110, USL 240).
    values = BUILT_IN.split()
    want = ref.type1(values, reference, "110", "240", K, L)
    got = cli(binary, "type1", reference, str(K), str(L))[0]
    print(f"type1 ref={reference} K={K} L={L}")
    for key, wkey in (("mean", "mean"), ("sd", "sd"), ("bias", "bias"), ("tolerance", "tol"), ("study_var", "sv"),
                      ("Cg", "Cg"), ("Cgk", "Cgk"), ("pct_var_repeatability", "pv_r"),
                      ("pct_var_repeatability_bias", "pv_rb")):
        close(key, got[key], want[wkey])
    close("t", got["bias_test"]["t"], want["t"])
    close("p", got["bias_test"]["p"], want["p"])


def main():
    binary = sys.argv[1] if len(sys.argv) > 1 else "build/ketu-cli"
    global BUILT_IN
    # The built-in data as File > Export writes them: limits rows, then the values.
    export = Path("/tmp/ketu_msa_builtin.csv")
    subprocess.run([binary, "export", str(export)], check=True)
    lines = export.read_text(encoding="utf-8-sig").splitlines()
    BUILT_IN = "\n".join(line.split(",")[1] for line in lines[4:] if line.split(",")[1])
    montgomery = (DATA / "montgomery.csv", ("Part", "Operator", "Value"))
    bore = (DATA / "bore_semicolon.csv", ("Díl", "Operátor", "Hodnota (mm)"))
    compare_gauge(binary, *montgomery, None, None, 6, 0.05)
    compare_gauge(binary, *montgomery, "10", "40", 6, 1)
    compare_gauge(binary, *bore, "12.44", "12.56", 6, 0.05)
    compare_gauge(binary, *bore, None, "12.56", 5.15, 0.95)
    compare_type1(binary, "177", 20, 6)
    compare_type1(binary, "170", 15, 5.15)
    print("all agree to 1e-9" if failures == 0 else f"{failures} differ")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
