#!/usr/bin/python3
"""Writes the import fixtures of tests/io. Run once by hand; the files are
committed and the tests never run this script.

The workbooks come from real spreadsheet writers, so that the reader is not
tested only against files its own developer wrote: openpyxl (Debian
python3-openpyxl) writes the sheets, and LibreOffice (Debian
libreoffice-calc-nogui) recalculates and saves those that hold formulas, as
a spreadsheet program does, so that they carry the formulas' results. The
text tables are written byte for byte as the exports they stand for. The
damaged and hostile archives are assembled with Python's zipfile and zip.

    /usr/bin/python3 tests/data/import/make_fixtures.py
"""
import os
import shutil
import subprocess
import tempfile
import zipfile

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def write_bytes(name, data):
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(data)


def text_tables():
    # An English spreadsheet's CSV: comma, decimal point, header, LF.
    write_bytes("comma_header.csv",
                b"Diameter,Length\n12.35,40.1\n12.41,39.95\n12.38,40.02\n-0.5,1e3\n")
    # A Czech spreadsheet's CSV: UTF-8 mark, semicolons, decimal commas, CR LF.
    write_bytes("semicolon_decimal_comma.csv",
                "\ufeffPrůměr;Délka;Hmotnost\r\n12,35;40,1;7\r\n12,41;39,95;7,25\r\n12,38;40,02;6,5\r\n"
                .encode("utf-8"))
    # Tab-separated export with old Macintosh line ends (CR only) and no header.
    write_bytes("tab_cr_only.tsv", b"1.5\t2.5\r3.25\t4\r-7\t0.001\r")
    # Quoted fields: names holding the separator and quotes, a quoted number,
    # a line end inside a quoted name.
    write_bytes("quoted_fields.csv",
                b'"Width, left","The ""gap""","Line\nbreak"\n"1.5",2.5,3.5\n4.5,"5.5",6.5\n')
    # Columns of different lengths: the shorter ones end with empty cells.
    write_bytes("ragged_columns.csv",
                b"a;b;c\r\n1,1;2,1;3,1\r\n1,2;2,2;\r\n1,3;;\r\n1,4;;\r\n")
    # Limits rows in a label column, Czech labels, before the values.
    write_bytes("limits_dmt_hmt.csv",
                "\ufeff;Průměr;Délka\r\nDMT;12,2;39,5\r\nT;12,4;40\r\nHMT;12,6;\r\n;12,35;40,1\r\n;12,41;39,95\r\n"
                .encode("utf-8"))
    # English labels after the values, an empty LSL (a missing lower limit).
    write_bytes("limits_after_values.csv",
                b",x,y\n,1.5,2.5\n,1.6,2.6\nLSL,,2\nT,1.55,2.55\nUSL,1.7,3\n")
    # A spreadsheet's "Unicode text": UTF-16 LE with its mark, tabs, CR LF.
    write_bytes("unicode_text_utf16.txt",
                "\ufeffPrůměr\tDélka\r\n12,35\t40,1\r\n12,41\t39,95\r\n".encode("utf-16-le"))
    # One column copied from a Czech spreadsheet: no separator, decimal commas.
    write_bytes("one_column_decimal_comma.txt", b"12,35\n12,4\n12,375\n")


def workbook_with_second_sheet(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Measurements"
    ws.append(["Diameter", "Length"])
    for row in [[12.35, 40.1], [12.41, 39.95], [0.1, 1e-7], [123456789.125, -3]]:
        ws.append(row)
    other = wb.create_sheet("Notes")
    other.append(["not", "these"])
    other.append([1, 2])
    wb.save(path)


def workbook_with_formulas(path):
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append(["x", "twice x", "mean so far", "below 3"])
    for i, x in enumerate([1.5, 2.25, 3.125, 4.0], start=2):
        # The last formula gives an empty text where x >= 3: a column that ends early.
        ws.append([x, f"=A{i}*2", f"=ROUND(AVERAGE(A$2:A{i}),3)", f'=IF(A{i}<3,A{i},"")'])
    wb.save(path)


def workbook_with_limits_and_gaps(path):
    # Limits rows, a column that ends early, a column B left empty in some
    # rows (so cells skip references), text that holds a number.
    wb = openpyxl.Workbook()
    ws = wb.active
    ws["B1"], ws["C1"] = "Průměr", "Délka"
    ws["A2"], ws["B2"], ws["C2"] = "LSL", 12.2, 39.5
    ws["A3"], ws["B3"], ws["C3"] = "T", 12.4, 40
    ws["A4"], ws["B4"] = "USL", 12.6
    ws["B5"], ws["C5"] = 12.35, 40.1
    ws["B6"], ws["C6"] = 12.41, "39.95"
    ws["C7"] = 40.02
    wb.save(path)


def full_workbook(path):
    """5 columns of 1000 values with three decimals, as a gauge export fills
    a sheet: the benchmark's workbook."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.append([f"Characteristic {j}" for j in range(1, 6)])
    for i in range(1, 1001):
        ws.append([round(10 * j + ((i * 7919 + j * 104729) % 2000 - 1000) / 1000 * j, 3) for j in range(1, 6)])
    wb.save(path)


def libreoffice_recalculated(source, target_name):
    """Opens the workbook in LibreOffice, recalculates and saves it as xlsx."""
    out = tempfile.mkdtemp()
    profile = tempfile.mkdtemp()
    subprocess.run(["soffice", f"-env:UserInstallation=file://{profile}", "--headless", "--calc",
                    "--convert-to", "xlsx:Calc MS Excel 2007 XML", "--outdir", out, source],
                   check=True, stdout=subprocess.DEVNULL)
    produced = os.path.join(out, os.path.splitext(os.path.basename(source))[0] + ".xlsx")
    shutil.copy(produced, os.path.join(HERE, target_name))
    shutil.rmtree(out)
    shutil.rmtree(profile)


def workbooks():
    workbook_with_second_sheet(os.path.join(HERE, "second_sheet.xlsx"))
    workbook_with_limits_and_gaps(os.path.join(HERE, "limits_skipped_cells.xlsx"))
    with tempfile.TemporaryDirectory() as tmp:
        # Saved by LibreOffice, with shared strings and styles as spreadsheet programs write them.
        raw = os.path.join(tmp, "full_5x1000.xlsx")
        full_workbook(raw)
        libreoffice_recalculated(raw, "full_5x1000.xlsx")
    with tempfile.TemporaryDirectory() as tmp:
        # openpyxl stores formulas without results: a workbook never calculated.
        raw = os.path.join(tmp, "formulas.xlsx")
        workbook_with_formulas(raw)
        shutil.copy(raw, os.path.join(HERE, "formulas_not_calculated.xlsx"))
        # The same workbook once a spreadsheet program has calculated and saved it.
        ods = os.path.join(tmp, "formulas.ods")
        subprocess.run(["soffice", "--headless", "--convert-to", "ods", "--outdir", tmp, raw],
                       check=True, stdout=subprocess.DEVNULL)
        libreoffice_recalculated(ods, "formulas_calculated.xlsx")


def hostile_archives():
    source = os.path.join(HERE, "second_sheet.xlsx")
    with zipfile.ZipFile(source) as z:
        parts = {name: z.read(name) for name in z.namelist()}

    def rewrite(name, replace):
        with zipfile.ZipFile(os.path.join(HERE, name), "w", zipfile.ZIP_DEFLATED) as z:
            for part, data in parts.items():
                z.writestr(part, replace(part, data))

    # The first sheet's relationship leads out of the archive.
    rewrite("path_outside.xlsx", lambda part, data: data.replace(b"worksheets/sheet1.xml", b"../../etc/passwd")
            if part == "xl/_rels/workbook.xml.rels" else data)
    # The sheet unpacks to 40 MB (blanks inside its XML), far above any table.
    rewrite("unpacks_too_large.xlsx", lambda part, data: data.replace(b"<sheetData>", b"<sheetData>" + b" " * (40 << 20))
            if part == "xl/worksheets/sheet1.xml" else data)
    # Cut in the middle: the central directory is gone.
    with open(source, "rb") as f:
        whole = f.read()
    write_bytes("truncated.xlsx", whole[: len(whole) // 2])
    # Inline strings and cells without references, as some generators write them.
    sheet = (b'<?xml version="1.0" encoding="UTF-8"?>'
             b'<worksheet xmlns="http://schemas.openxmlformats.org/spreadsheetml/2006/main"><sheetData>'
             b'<row><c t="inlineStr"><is><t>Width</t></is></c><c t="inlineStr"><is><r><t>Gap </t></r><r><t>mm</t></r></is></c></row>'
             b'<row><c><v>0.25</v></c><c><v>1.75</v></c></row>'
             b'<row r="4"><c r="B4"><v>2.5</v></c></row>'
             b'</sheetData></worksheet>')
    rewrite("inline_strings.xlsx", lambda part, data: sheet if part == "xl/worksheets/sheet1.xml" else data)
    # A zip whose parts are encrypted with the classic zip password.
    with tempfile.TemporaryDirectory() as tmp:
        with zipfile.ZipFile(source) as z:
            z.extractall(tmp)
        target = os.path.join(HERE, "encrypted_parts.xlsx")
        if os.path.exists(target):
            os.remove(target)
        subprocess.run(["zip", "-q", "-r", "-P", "secret", target, "."], cwd=tmp, check=True)


if __name__ == "__main__":
    text_tables()
    workbooks()
    hostile_archives()
