#!/usr/bin/env python3
"""Writes tests/data/import/skewed_800.csv: 800 readings of a characteristic
with a heavy upper tail (SU: 5 + 0.4 sinh((Z + 1) / 2)), read to 0.0001,
for the report's Johnson transformation and percentile method (which needs
740 values or more). Seeded: the same file on every run.

    /usr/bin/python3 tools/methods_reference/make_report_data.py
"""
import os

import numpy as np

rng = np.random.default_rng(800)
values = 5 + 0.4 * np.sinh((rng.standard_normal(800) + 1) / 2)
path = os.path.join(os.path.dirname(__file__), "..", "..", "tests", "data", "import", "skewed_800.csv")
with open(path, "w") as f:
    f.write("Runout\n")
    for v in values:
        f.write(f"{round(float(v), 4)}\n")
