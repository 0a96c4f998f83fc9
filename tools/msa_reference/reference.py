#!/usr/bin/python3
"""Independent reference for the type 1 gauge study and the crossed gauge R&R
(ANOVA method), written from the definitions (VDA 5 / Bosch booklet 10 for
type 1; AIAG MSA 4th ed. and Montgomery, Design and Analysis of Experiments,
13.3, for gauge R&R), not from the C++ code.

Every input value is taken as the exact binary fraction of the double the
program reads (Fraction(float(text))); means and sums of squares are exact
fractions, and only square roots and the t and F tails go through mpmath at
40 digits. Each non-degenerate ANOVA table is also checked against
statsmodels' two-way ANOVA (ols + anova_lm) before it is written.

Debian packages: python3-mpmath, python3-numpy, python3-pandas,
python3-statsmodels.

    /usr/bin/python3 tools/msa_reference/reference.py > tests/msa/msa_reference_cases.inc

writes the cases as C++ initialisers for tests/msa/msa_reference_test.cpp.
"""
import math
import sys
from fractions import Fraction as Fr

import numpy as np
import pandas as pd
import statsmodels.api as sm
from mpmath import mp, mpf, betainc, sqrt as msqrt
from statsmodels.formula.api import ols

mp.dps = 40

ZERO_RULE = Fr(1, 10**12)  # an MS <= 1e-12 SS_T/(N-1) counts as an exact zero


def M(v):
    return mpf(v.numerator) / v.denominator if isinstance(v, Fr) else mpf(v)


def exact(text):
    return Fr(float(text))


def mean(xs):
    return sum(xs, Fr(0)) / len(xs)


def f_upper(df1, df2, F):
    """P(F(df1, df2) > F) = I_{df2/(df2 + df1 F)}(df2/2, df1/2)."""
    F = M(F)
    x = mpf(df2) / (df2 + df1 * F)
    return betainc(mpf(df2) / 2, mpf(df1) / 2, 0, x, regularized=True)


def t_two_sided(df, t):
    """P(|T_df| > t) = I_{df/(df + t^2)}(df/2, 1/2)."""
    t = M(t)
    return betainc(mpf(df) / 2, mpf(1) / 2, 0, df / (df + t * t), regularized=True)


# ----- output helpers: 17 significant digits, std::nullopt for null --------

def num(v):
    if v is None:
        return "std::nullopt"
    if isinstance(v, bool):
        return "true" if v else "false"
    if isinstance(v, int):
        return str(v)
    f = float(M(v)) if not isinstance(v, float) else v
    return repr(f) if f != 0 else "0.0"


def cpp_string(s):
    return '"' + s.replace("\\", "\\\\").replace('"', '\\"') + '"'


# ----- type 1 -----------------------------------------------------------------

def type1(values, ref, lsl, usl, K, L):
    xs = [exact(v) for v in values]
    ref = exact(ref)
    K, L = Fr(K), Fr(L)
    n = len(xs)
    out = dict(n=n, mean=None, sd=None, bias=None, tol=None, sv=None, Cg=None, Cgk=None,
               pv_r=None, pv_rb=None, t=None, df=None, p=None)
    tol = None
    if lsl is not None and usl is not None and exact(usl) > exact(lsl):
        tol = exact(usl) - exact(lsl)
    out["tol"] = tol
    if n == 0:
        return out
    m = mean(xs)
    out["mean"] = m
    bias = m - ref
    out["bias"] = bias
    if n < 2:
        return out
    var = sum(((x - m) ** 2 for x in xs), Fr(0)) / (n - 1)
    s = msqrt(M(var))
    out["sd"] = s
    out["sv"] = M(L) * s
    out["df"] = n - 1
    if var != 0:
        t = abs(M(bias)) * msqrt(n) / s
        out["t"] = t
        out["p"] = t_two_sided(n - 1, t)
    if tol is None:
        return out
    margin = K / 200 * tol - abs(bias)
    out["pv_r"] = 100 * M(L) * s / M(tol)
    if margin > 0:
        out["pv_rb"] = 100 * (M(L) / 2) * s / (M(100 / K) * M(margin))
    if var != 0:
        out["Cg"] = M(K / 100 * tol) / (M(L) * s)
        out["Cgk"] = M(margin) / (M(L) / 2 * s)
    return out


# ----- gauge R&R ---------------------------------------------------------------

def anova(y, p, o, r):
    """y[i][j] = list of r exact values; returns the sums of squares."""
    g = mean([v for i in range(p) for j in range(o) for v in y[i][j]])
    pm = [mean([v for j in range(o) for v in y[i][j]]) for i in range(p)]
    om = [mean([v for i in range(p) for v in y[i][j]]) for j in range(o)]
    cm = [[mean(y[i][j]) for j in range(o)] for i in range(p)]
    ss = dict(
        P=o * r * sum(((pm[i] - g) ** 2 for i in range(p)), Fr(0)),
        O=p * r * sum(((om[j] - g) ** 2 for j in range(o)), Fr(0)),
        PO=r * sum(((cm[i][j] - pm[i] - om[j] + g) ** 2 for i in range(p) for j in range(o)), Fr(0)),
        E=sum(((v - cm[i][j]) ** 2 for i in range(p) for j in range(o) for v in y[i][j]), Fr(0)),
        T=sum(((v - g) ** 2 for i in range(p) for j in range(o) for v in y[i][j]), Fr(0)),
    )
    return g, pm, om, ss


def statsmodels_check(y, p, o, r, ss):
    rows = [(f"p{i}", f"o{j}", float(v)) for i in range(p) for j in range(o) for v in y[i][j]]
    frame = pd.DataFrame(rows, columns=["part", "op", "value"])
    table = sm.stats.anova_lm(ols("value ~ C(part) * C(op)", data=frame).fit(), typ=2)
    got = {"P": table.loc["C(part)", "sum_sq"], "O": table.loc["C(op)", "sum_sq"],
           "PO": table.loc["C(part):C(op)", "sum_sq"], "E": table.loc["Residual", "sum_sq"]}
    scale = float(ss["T"])
    for key, value in got.items():
        # statsmodels solves least squares in doubles: agreement to 1e-7 of
        # the total is what its conditioning allows on offset gauge data.
        if abs(value - float(ss[key])) > 1e-7 * scale + 1e-300:
            sys.exit(f"statsmodels disagrees on SS_{key}: {value} vs {float(ss[key])}")


def row(df, SS, zero_level):
    MS = SS / df
    if MS <= zero_level:
        MS, SS = Fr(0), Fr(0)
    return dict(df=df, SS=SS, MS=MS, F=None, p=None)


def test(num_row, den_row):
    if den_row["MS"] > 0:
        num_row["F"] = num_row["MS"] / den_row["MS"]
        num_row["p"] = f_upper(num_row["df"], den_row["df"], num_row["F"])


def gauge_rr(parts, ops, r, values, lsl, usl, k, alpha):
    p, o = len(parts), len(ops)
    it = iter(values)
    y = [[[exact(next(it)) for _ in range(r)] for _ in range(o)] for _ in range(p)]
    k = Fr(k)
    alpha = Fr(alpha)
    g, pm, om, ss = anova(y, p, o, r)
    N = p * o * r
    if ss["T"] > 0 and ss["E"] > ss["T"] * Fr(1, 10**9):
        statsmodels_check(y, p, o, r, ss)
    zero_level = ZERO_RULE * ss["T"] / (N - 1)
    full = dict(P=row(p - 1, ss["P"], zero_level), O=row(o - 1, ss["O"], zero_level),
                PO=row((p - 1) * (o - 1), ss["PO"], zero_level), E=row(p * o * (r - 1), ss["E"], zero_level),
                T=dict(df=N - 1, SS=ss["T"], MS=None, F=None, p=None))
    test(full["P"], full["PO"])
    test(full["O"], full["PO"])
    test(full["PO"], full["E"])
    removed = full["PO"]["p"] is not None and full["PO"]["p"] > M(alpha)
    reduced = None
    if removed:
        E2 = row(full["PO"]["df"] + full["E"]["df"], full["PO"]["SS"] + full["E"]["SS"], zero_level)
        reduced = dict(P=dict(full["P"], F=None, p=None), O=dict(full["O"], F=None, p=None), E=E2, T=full["T"])
        test(reduced["P"], E2)
        test(reduced["O"], E2)
        error = E2["MS"]
        var = dict(E=error, O=max(Fr(0), (full["O"]["MS"] - error) / (p * r)), PO=Fr(0),
                   P=max(Fr(0), (full["P"]["MS"] - error) / (o * r)))
    else:
        var = dict(E=full["E"]["MS"], PO=max(Fr(0), (full["PO"]["MS"] - full["E"]["MS"]) / r),
                   O=max(Fr(0), (full["O"]["MS"] - full["PO"]["MS"]) / (p * r)),
                   P=max(Fr(0), (full["P"]["MS"] - full["PO"]["MS"]) / (o * r)))
    var["R"] = var["O"] + var["PO"]
    var["GRR"] = var["E"] + var["R"]
    var["T"] = var["GRR"] + var["P"]
    tol = exact(usl) - exact(lsl) if lsl is not None and usl is not None else None

    def component(v):
        sd = msqrt(M(v))
        c = dict(variance=v, pc=None, sd=sd, sv=M(k) * sd, psv=None, pt=None)
        if var["T"] > 0:
            c["pc"] = 100 * v / var["T"]
            c["psv"] = 100 * sd / msqrt(M(var["T"]))
        if tol is not None:
            c["pt"] = 100 * M(k) * sd / M(tol)
        return c

    comps = {key: component(var[key]) for key in ["E", "R", "O", "PO", "GRR", "P", "T"]}
    if removed:
        comps["PO"] = None
    ndc = None
    if var["GRR"] > 0:
        # floor(1.41 sd_P / sd_GRR) exactly: compare squares of rationals.
        ratio2 = Fr(141, 100) ** 2 * var["P"] / var["GRR"]
        q = math.isqrt(ratio2.numerator // ratio2.denominator)
        while Fr((q + 1) ** 2) <= ratio2:
            q += 1
        while Fr(q * q) > ratio2:
            q -= 1
        ndc = max(1, q)
    return dict(g=g, pm=pm, om=om, full=full, removed=removed, reduced=reduced, comps=comps, tol=tol, ndc=ndc)


# ----- the cases ----------------------------------------------------------------

MONTGOMERY = """21 20 20 20 19 21
24 23 24 24 23 24
20 21 19 21 20 22
27 27 28 26 27 28
19 18 19 18 18 21
23 21 24 21 23 22
22 21 22 24 22 20
19 17 18 20 19 18
24 23 25 23 24 24
25 23 26 25 24 25
21 20 20 20 21 20
18 19 17 19 18 19
23 25 25 25 25 25
24 24 23 25 24 25
29 30 30 28 31 30
26 26 25 26 25 27
20 20 19 20 20 20
19 21 19 19 21 23
25 26 25 24 25 25
19 19 18 17 19 17"""


def montgomery_values():
    return MONTGOMERY.split()


def simulated(seed, p, o, r, centre, part_sd, op_sd, inter_sd, err_sd, decimals):
    rng = np.random.default_rng(seed)
    part = rng.normal(0, part_sd, p)
    op = rng.normal(0, op_sd, o)
    inter = rng.normal(0, inter_sd, (p, o))
    out = []
    for i in range(p):
        for j in range(o):
            for _ in range(r):
                v = centre + part[i] + op[j] + inter[i, j] + rng.normal(0, err_sd)
                out.append(f"{v:.{decimals}f}")
    return out


def constant_operators():
    # Each operator reads a fixed offset from the part's value, no noise.
    out = []
    for i, part in enumerate(["10.10", "10.25", "9.95", "10.40", "10.05"]):
        for offset in ["0", "0.02", "-0.01"]:
            v = Fr(part) + Fr(offset)
            out += [f"{float(v):.2f}"] * 2
    return out


def labels(prefix, n):
    return [f"{prefix}{i + 1}" if prefix else str(i + 1) for i in range(n)]


GAUGE_CASES = [
    # name, parts, operators, r, values, LSL, USL, k, alpha, source
    ("montgomery_13_1", labels("", 20), ["1", "2", "3"], 2, montgomery_values(), None, None, "6", "0.05",
     "Montgomery, Example 13.1: the interaction (p 0.861) is pooled"),
    ("montgomery_kept", labels("", 20), ["1", "2", "3"], 2, montgomery_values(), None, None, "6", "1",
     "the same data, alpha 1 keeps the interaction and its negative component is clamped"),
    ("montgomery_tolerance", labels("", 20), ["1", "2", "3"], 2, montgomery_values(), "10", "40", "5.15", "0.05",
     "the same data with a tolerance of 30 and the 3rd edition's 5.15"),
    ("aiag_like_10x3x3", labels("", 10), ["A", "B", "C"], 3,
     simulated(1, 10, 3, 3, 0.0, 1.0, 0.15, 0.02, 0.2, 2), "-2.5", "2.5", "6", "0.05",
     "simulated parts, operators and noise; interaction pooled"),
    ("interaction_kept", labels("P", 8), ["Ann", "Bob", "Cy"], 3,
     simulated(2, 8, 3, 3, 25.0, 0.4, 0.05, 0.12, 0.03, 3), "23.5", "26.5", "6", "0.05",
     "a strong part x operator interaction is kept"),
    ("gauge_offset_data", labels("", 12), ["1", "2"], 4,
     simulated(3, 12, 2, 4, 12.7, 0.004, 0.0008, 0.0, 0.0006, 4), "12.69", "12.71", "6", "0.05",
     "gauge readings far from zero with four decimals: sums of squares from deviations"),
    ("operator_clamped", labels("", 6), ["X", "Y", "Z"], 2,
     simulated(4, 6, 3, 2, 5.0, 0.3, 0.0, 0.05, 0.05, 3), "4", None, "6", "0.05",
     "no operator effect: a negative operator estimate clamped; one limit, no tolerance"),
    ("alpha_zero", labels("", 5), ["1", "2", "3", "4"], 3,
     simulated(5, 5, 4, 3, 100.0, 2.0, 0.5, 0.3, 0.4, 1), None, None, "6", "0",
     "alpha 0 pools the interaction whatever its p"),
    ("large_25x4x3", labels("", 25), ["1", "2", "3", "4"], 3,
     simulated(6, 25, 4, 3, 50.0, 0.8, 0.1, 0.05, 0.15, 3), "47", "53", "6", "0.05",
     "a larger study"),
    ("poor_gauge", labels("", 10), ["A", "B", "C"], 2,
     simulated(7, 10, 3, 2, 3.0, 0.05, 0.1, 0.0, 0.2, 2), "2", "4", "6", "0.05",
     "gauge spread above the parts': ndc 1 and an unacceptable %study variation"),
    ("constant_operators", ["a", "b", "c", "d", "e"], ["1", "2", "3"], 2, constant_operators(), "9.5", "11", "6",
     "0.05", "operators that differ by constants, no noise: the zero rule leaves F and p of the interaction null"),
    ("all_equal", ["1", "2"], ["A", "B"], 2, ["7.5"] * 8, "7", "8", "6", "0.05",
     "all values equal: every component 0, the shares and ndc null"),
]

TYPE1_CASES = [
    # name, values, reference, LSL, USL, K, L, source
    ("vda_like_50", [f"{v:.4f}" for v in np.random.default_rng(11).normal(10.0015, 0.0012, 50)], "10.0000",
     "9.97", "10.03", "20", "6", "50 readings with a small bias"),
    ("biased_negative_cgk", [f"{v:.3f}" for v in np.random.default_rng(12).normal(5.02, 0.004, 25)], "5.000",
     "4.95", "5.05", "20", "6", "the bias uses up the allowed share: Cgk negative, %Var with bias null"),
    ("zero_bias", ["2.25", "1.75", "2.0", "2.125", "1.875"], "2.0", "1.5", "2.5", "20", "6",
     "mean equal to the reference: t 0, p 1"),
    ("zero_sd", ["3.25"] * 10, "3.2", "3.0", "3.6", "15", "4",
     "equal readings: Cg, Cgk and the test null, %Var of repeatability 0"),
    ("one_sided", [f"{v:.3f}" for v in np.random.default_rng(13).normal(1.0, 0.01, 20)], "1.0", None, "1.2",
     "20", "6", "one limit: no tolerance, indices null"),
    ("single_value", ["4.2"], "4.0", "3", "5", "20", "6", "one value: sd, df and the test null"),
    ("k10_l4", [f"{v:.3f}" for v in np.random.default_rng(14).normal(-0.002, 0.003, 30)], "0", "-0.1", "0.1",
     "10", "4", "K 10, L 4 around zero"),
]


def emit_type1(out):
    out.write("const Type1Case kType1Cases[] = {\n")
    for name, values, ref, lsl, usl, K, L, source in TYPE1_CASES:
        e = type1(values, ref, lsl, usl, K, L)
        out.write(f"    // {source}\n")
        out.write(f"    {{{cpp_string(name)},\n     {{{', '.join(values)}}},\n")
        out.write(f"     {ref}, {num(exact(lsl)) if lsl else 'std::nullopt'}, "
                  f"{num(exact(usl)) if usl else 'std::nullopt'}, {K}, {L},\n")
        keys = ["n", "mean", "sd", "bias", "tol", "sv", "Cg", "Cgk", "pv_r", "pv_rb", "t", "df", "p"]
        out.write("     {" + ", ".join(num(e[k]) for k in keys) + "}},\n")
    out.write("};\n\n")


def emit_row(r):
    if r is None:
        return "std::nullopt"
    return f"AnovaRowCase{{{r['df']}, {num(r['SS'])}, {num(r['MS'])}, {num(r['F'])}, {num(r['p'])}}}"


def emit_component(c):
    if c is None:
        return "std::nullopt"
    return ("ComponentCase{" + ", ".join(num(c[k]) for k in ["variance", "pc", "sd", "sv", "psv", "pt"]) + "}")


def emit_gauge(out):
    out.write("const GaugeCase kGaugeCases[] = {\n")
    for name, parts, ops, r, values, lsl, usl, k, alpha, source in GAUGE_CASES:
        e = gauge_rr(parts, ops, r, values, lsl, usl, k, alpha)
        out.write(f"    // {source}\n")
        out.write(f"    {{{cpp_string(name)},\n")
        out.write("     {" + ", ".join(cpp_string(s) for s in parts) + "},\n")
        out.write("     {" + ", ".join(cpp_string(s) for s in ops) + f"}}, {r},\n")
        out.write("     {" + ", ".join(values) + "},\n")
        out.write(f"     {num(exact(lsl)) if lsl else 'std::nullopt'}, {num(exact(usl)) if usl else 'std::nullopt'}, "
                  f"{k}, {alpha},\n")
        out.write("     {" + ", ".join(num(m) for m in e["pm"]) + "},\n")
        out.write("     {" + ", ".join(num(m) for m in e["om"]) + f"}}, {num(e['g'])},\n")
        f = e["full"]
        out.write("     {" + ", ".join(emit_row(f[key]) for key in ["P", "O", "PO", "E", "T"]) + "},\n")
        out.write(f"     {num(e['removed'])},\n")
        if e["reduced"]:
            red = e["reduced"]
            out.write("     {{" + ", ".join(emit_row(red[key]) for key in ["P", "O"]) + ", std::nullopt, "
                      + ", ".join(emit_row(red[key]) for key in ["E", "T"]) + "}},\n")
        else:
            out.write("     std::nullopt,\n")
        c = e["comps"]
        out.write("     {" + ",\n      ".join(emit_component(c[key]) for key in ["E", "R", "O", "PO", "GRR", "P", "T"])
                  + "},\n")
        out.write(f"     {num(e['ndc'])}}},\n")
    out.write("};\n")


def main():
    out = sys.stdout
    out.write("// Generated by tools/msa_reference/reference.py (exact fractions, mpmath at 40\n"
              "// digits, the ANOVA checked against statsmodels); do not edit: regenerate with\n"
              "//   /usr/bin/python3 tools/msa_reference/reference.py > tests/msa/msa_reference_cases.inc\n"
              "// Included by msa_reference_test.cpp.\n\n")
    emit_type1(out)
    emit_gauge(out)


if __name__ == "__main__":
    main()
