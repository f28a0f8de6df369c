"""Reads an exported grid back with a standard reader and compares it with the expected one.

Usage: read_back.py FORMAT FILE EXPECTED
FORMAT is txt, csv or xml, or the spreadsheet reader to use: xlrd (both workbook formats)
or openpyxl (Excel 2007); EXPECTED is a JSON file holding the grid as a list of rows. A
spreadsheet must also hold every cell as text with the text number format "@", and have
each column as wide as its longest line plus one character (8.43 when it is empty).
Exits 0 when all is as expected; otherwise prints what differs and exits 1.
"""
import csv
import io
import json
import sys
import xml.etree.ElementTree as ElementTree


def text_rows(raw, delimiter):
    text = raw[3:].decode("utf-8") if raw.startswith(b"\xef\xbb\xbf") else raw.decode("cp1252")
    return [row for row in csv.reader(io.StringIO(text, newline=""), delimiter=delimiter)]


def xml_rows(raw):
    root = ElementTree.fromstring(raw)
    rows = []
    header = root.find("Header")
    if header is not None:
        rows.append([cell.text or "" for cell in header])
    for element in root:
        if element.tag not in ("Header",):
            rows.extend([cell.text or "" for cell in row] for row in element)
    return rows


def expected_widths(expected):
    columns = max((len(row) for row in expected), default=0)
    widths = []
    for c in range(columns):
        longest = max((len(line) for row in expected if c < len(row) for line in row[c].split("\n")), default=0)
        widths.append(min(255.0, longest + 1.0) if longest else 8.43)
    return widths


def xlrd_sheet(path):
    import xlrd
    book = xlrd.open_workbook(path, formatting_info=path.lower().endswith(".xls"))
    sheet = book.sheet_by_index(0)
    rows, problems = [], []
    for r in range(sheet.nrows):
        rows.append([])
        for c in range(sheet.ncols):
            cell = sheet.cell(r, c)
            rows[-1].append(cell.value if cell.ctype != xlrd.XL_CELL_EMPTY else "")
            if cell.ctype not in (xlrd.XL_CELL_EMPTY, xlrd.XL_CELL_TEXT):
                problems.append("cell %d,%d is no text" % (r, c))
            if book.formatting_info and cell.ctype == xlrd.XL_CELL_TEXT:
                if book.format_map[book.xf_list[cell.xf_index].format_key].format_str != "@":
                    problems.append("cell %d,%d has no text format" % (r, c))
    # Column widths are read from 97-2003 workbooks only.
    widths = [sheet.colinfo_map[c].width / 256 if c in sheet.colinfo_map else None for c in range(sheet.ncols)]
    return rows, widths if book.formatting_info else [], problems


def openpyxl_sheet(path):
    import openpyxl
    from openpyxl.utils import get_column_letter
    from openpyxl.utils.escape import unescape
    sheet = openpyxl.load_workbook(path).worksheets[0]
    rows, problems = [], []
    for row in sheet.iter_rows():
        rows.append([])
        for cell in row:
            # openpyxl hands out a cell's text as stored, with the format's escapes of
            # characters XML cannot carry (_xHHHH_) still in it; the spreadsheet program
            # and xlrd undo them, as its own unescape does here.
            rows[-1].append("" if cell.value is None else unescape(cell.value))
            if cell.value is not None and (cell.data_type != "s" or cell.number_format != "@"):
                problems.append("cell %s is no text cell with the text format" % cell.coordinate)
    widths = [sheet.column_dimensions[get_column_letter(c + 1)].width for c in range(sheet.max_column)]
    return rows, widths, problems


def spreadsheet_problems(form, path, expected):
    rows, widths, problems = (xlrd_sheet if form == "xlrd" else openpyxl_sheet)(path)
    columns = max((len(row) for row in expected), default=0)
    padded = [row + [""] * (columns - len(row)) for row in expected]
    if rows != padded:
        problems.append("read back: " + json.dumps(rows, ensure_ascii=True))
        problems.append("expected:  " + json.dumps(padded, ensure_ascii=True))
    for c, (width, wanted) in enumerate(zip(widths, expected_widths(expected))):
        if width is None or abs(width - wanted) > 0.75:
            problems.append("column %d is %s wide, not %.2f" % (c, width, wanted))
    return problems


def main():
    form, path, expected_path = sys.argv[1:4]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
    if form in ("xlrd", "openpyxl"):
        problems = spreadsheet_problems(form, path, expected)
        for problem in problems[:20]:
            print(problem)
        return 1 if problems else 0
    with open(path, "rb") as f:
        raw = f.read()
    rows = xml_rows(raw) if form == "xml" else text_rows(raw, ";" if form == "txt" else ",")
    if rows == expected:
        return 0
    print("read back: " + json.dumps(rows, ensure_ascii=True))
    print("expected:  " + json.dumps(expected, ensure_ascii=True))
    return 1


if __name__ == "__main__":
    sys.exit(main())
