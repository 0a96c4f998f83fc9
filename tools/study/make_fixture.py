"""Writes tests/data/study/cmm.kts, a small study file as a CMM export gives it,
with Python's own sqlite3 module: a writer independent of the program's, so that
the program's reader is held to the file layout rather than to its own writer.

    /usr/bin/python3 tools/study/make_fixture.py

Layout of version 1: the header's application_id 0x4B545331 ("KTS1") and
user_version 1; tables settings(subgroup_size, method, goal),
characteristics(position, name, source_column, lsl, target, usl, value_count,
value_bytes: little-endian doubles) and skipped(position, source_column, name, reason).
"""
import os, random, sqlite3, struct

here = os.path.dirname(os.path.abspath(__file__))
target = os.path.join(here, "..", "..", "tests", "data", "study", "cmm.kts")

rng = random.Random(20261217)
def rounded(values, digits):
    return [round(v, digits) for v in values]

# A bore held well inside its tolerance, a flatness with its natural bound at
# zero (only an upper limit), a length without limits, and a gauge that reads
# one value only (s = 0).
bore = rounded([rng.gauss(12.009, 0.0015) for _ in range(50)], 4)
flatness = rounded([0.004 + rng.weibullvariate(0.008, 1.3) for _ in range(50)], 4)
length = rounded([rng.gauss(80.0, 0.05) for _ in range(30)], 3)
constant = [5.0] * 5
characteristics = [
    ("001 Ø12 H7 [mm]", 2, 12.0, 12.009, 12.018, bore),
    ("002 Flatness [mm]", 3, None, None, 0.05, flatness),
    ("003 Length [mm]", 4, None, None, None, length),
    (None, 6, 4.9, None, 5.1, constant),
]
skipped = [(1, "Nr.", "labels"), (5, "Operator", "text"), (7, "Date", "date")]

if os.path.exists(target):
    os.remove(target)
db = sqlite3.connect(target)
db.executescript("""
PRAGMA application_id = 1263817521;
PRAGMA user_version = 1;
CREATE TABLE settings(subgroup_size INTEGER NOT NULL, method TEXT NOT NULL, goal REAL NOT NULL);
CREATE TABLE characteristics(position INTEGER PRIMARY KEY, name TEXT, source_column INTEGER NOT NULL,
  lsl REAL, target REAL, usl REAL, value_count INTEGER NOT NULL, value_bytes BLOB NOT NULL);
CREATE TABLE skipped(position INTEGER PRIMARY KEY, source_column INTEGER NOT NULL, name TEXT,
  reason TEXT NOT NULL);
""")
db.execute("INSERT INTO settings VALUES(1, 'mr', 1.33)")
for position, (name, column, lsl, t, usl, values) in enumerate(characteristics):
    db.execute("INSERT INTO characteristics VALUES(?, ?, ?, ?, ?, ?, ?, ?)",
               (position, name, column, lsl, t, usl, len(values), struct.pack("<%dd" % len(values), *values)))
for position, (column, name, reason) in enumerate(skipped):
    db.execute("INSERT INTO skipped VALUES(?, ?, ?, ?)", (position, column, name, reason))
db.commit()
db.close()
print("wrote", os.path.normpath(target))
