"""Reads an exported grid back with a standard reader and compares it with the expected one.

Usage: read_back.py FORMAT FILE EXPECTED
FORMAT is txt, csv or xml; EXPECTED is a JSON file holding the grid as a list of rows.
Exits 0 when every cell comes back as expected; otherwise prints what differs and exits 1.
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


def main():
    form, path, expected_path = sys.argv[1:4]
    with open(expected_path, encoding="utf-8") as f:
        expected = json.load(f)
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
