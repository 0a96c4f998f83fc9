#!/usr/bin/env python3
"""Writes the wide-table workbooks of tests/io/wide_table_test.cpp with
openpyxl (a real spreadsheet writer: its styles, shared strings, booleans
and error cells), so that the study import is not tested only against
workbooks its own developer assembled. Run once by hand; the files are
committed and the tests never run this script.

    python3 tests/data/import/make_wide_fixtures.py
"""
import datetime
import os

import openpyxl

HERE = os.path.dirname(os.path.abspath(__file__))


def cmm_export_from_b3(path):
    """A CMM report sheet: the table starts at B3 (a title row and a blank
    column before it would be the user's layout), limits rows in the label
    column under the header, sample numbers beside them, dates in two
    built-in formats and one custom one, OK/NOK verdicts, a logical column,
    an error cell, a number typed as text with a decimal comma, a number
    format with a unit in quotes, a numeric header, a mean row under the data."""
    wb = openpyxl.Workbook()
    ws = wb.active
    ws.title = "Report"
    header = ["Nr.", "001 Ø12 H7 [mm]", "Date", "Result", "Runout", "Checked", "Note", "Depth", 12.5]
    for column, value in enumerate(header, start=2):
        ws.cell(row=3, column=column, value=value)
    limits = {"LSL": [11.99, None, None, "-", None, None, None, None],
              "usl": [12.018, None, None, 0.05, None, None, None, None]}
    for row, (label, cells) in enumerate(limits.items(), start=4):
        ws.cell(row=row, column=2, value=label)
        for column, value in enumerate(cells, start=3):
            if value is not None:
                ws.cell(row=row, column=column, value=value)
    parts = [
        [1, 12.003, datetime.datetime(2026, 12, 17, 7, 30), "OK", 0.012, True, "#DIV/0!", 5.01, 1.5],
        [2, "12,007", datetime.date(2026, 12, 17), "NOK", 0.02, False, None, 5.02, 2.5],
        [3, 11.998, datetime.datetime(2026, 12, 17, 7, 41), "OK", 0.008, True, None, 5.03, 4.5],
    ]
    for row, cells in enumerate(parts, start=6):
        for column, value in enumerate(cells, start=2):
            if value is not None:
                ws.cell(row=row, column=column, value=value)
        ws.cell(row=row, column=9).number_format = '0.000 "mm"'
    ws.cell(row=7, column=4).number_format = "mm-dd-yy"            # built-in 14
    ws.cell(row=8, column=4).number_format = "dd.mm.yyyy hh:mm"    # a custom code
    ws.cell(row=9, column=2, value="Mean")
    ws.cell(row=9, column=3, value=12.0027)
    ws.cell(row=9, column=6, value=0.0133)
    wb.save(path)


if __name__ == "__main__":
    cmm_export_from_b3(os.path.join(HERE, "wide_cmm_from_b3.xlsx"))
