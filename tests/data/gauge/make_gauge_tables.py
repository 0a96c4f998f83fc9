#!/usr/bin/python3
"""Writes the long tables of the gauge R&R test cases (run from this folder).

montgomery.csv: Montgomery, Design and Analysis of Experiments (8th ed.),
Example 13.1, 20 parts x 3 operators x 2 replicates, one reading per row in
the book's order. bore_semicolon.csv: 10 parts x 3 operators x 3
replicates of simulated bore diameters in the form a Czech spreadsheet
writes: a byte-order mark, semicolons, decimal commas, CR LF, quoted names,
the columns in another order and one more column; rows shuffled. The
others are single faults for the refusals.
"""
import random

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


def montgomery_rows():
    rows = []
    for i, line in enumerate(MONTGOMERY.splitlines()):
        v = line.split()
        for j in range(3):
            for k in range(2):
                rows.append((str(i + 1), str(j + 1), v[2 * j + k]))
    return rows


def write(name, text, encoding="utf-8"):
    with open(name, "w", encoding=encoding, newline="") as f:
        f.write(text)


write("montgomery.csv", "Part,Operator,Value\n" + "".join(f"{p},{o},{v}\n" for p, o, v in montgomery_rows()))

rng = random.Random(24)
parts = [rng.gauss(0, 0.02) for _ in range(10)]
ops = {"Novák": 0.003, "Dvořák": -0.002, "Svoboda": 0.0}
rows = []
for i, part in enumerate(parts):
    for name, bias in ops.items():
        for k in range(3):
            value = 12.5 + part + bias + rng.gauss(0, 0.004)
            rows.append((f"D{i + 1:02d}", name, f"{value:.4f}".replace(".", ","), f"2024-03-{k + 11}"))
rng.shuffle(rows)
write("bore_semicolon.csv", "\ufeff\"Datum\";\"Hodnota (mm)\";Díl;\"Operátor\"\r\n" +
      "".join(f"{d};{v};{p};{o}\r\n" for p, o, v, d in rows))

base = montgomery_rows()
write("missing_replicate.csv", "Part,Operator,Value\n" + "".join(
    f"{p},{o},{v}\n" for n, (p, o, v) in enumerate(base) if n != 25))
write("bad_value.csv", "Part,Operator,Value\n" + "".join(
    f"{p},{o},{'2O' if n == 7 else v}\n" for n, (p, o, v) in enumerate(base)))
write("empty_operator.csv", "Part,Operator,Value\n" + "".join(
    f"{p},{'' if n == 12 else o},{v}\n" for n, (p, o, v) in enumerate(base)))
