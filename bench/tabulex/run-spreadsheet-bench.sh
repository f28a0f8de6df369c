#!/usr/bin/env bash
# Times the plug-in's spreadsheet exports of a parts list of 7 columns against the CSV
# export of the same list plus `gzip -6` of that CSV file (the compression an Excel 2007
# workbook needs anyway), median of three, in the same run: 100 000 rows to .xlsx, and
# 65 536 rows (what a 97-2003 sheet holds) to .xls. Targets: at most 1.5 times, and a
# peak memory growth of at most 64 MB during the export. Exits 1 when a target is missed.
# Usage: bench/tabulex/run-spreadsheet-bench.sh [build folder]   (default: build/bench)
set -euo pipefail
build=${1:-build/bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$build/bin/tabulex_sheet_bench" "$work" <<'PY'
import statistics, subprocess, sys, time
bench, work = sys.argv[1], sys.argv[2]
ratio_limit, memory_limit_mb = 1.5, 64

def export(rows, form):
    out = subprocess.run([bench, str(rows), form, work], check=True, capture_output=True, text=True).stdout.split()
    return float(out[0]), int(out[1]) / 1024, out[2]

def gzip_seconds(path):
    start = time.perf_counter()
    with open(path, "rb") as source:
        subprocess.run(["gzip", "-6", "-c"], stdin=source, stdout=subprocess.DEVNULL, check=True)
    return time.perf_counter() - start

status = 0
print("%-6s %8s %10s %10s %10s %7s %10s" % ("format", "rows", "workbook", "csv", "gzip -6", "ratio", "memory"))
for form, rows in (("xlsx", 100000), ("xls", 65536)):
    sheet, csv, gz, memory = [], [], [], []
    for _ in range(3):
        seconds, megabytes, _ = export(rows, form)
        sheet.append(seconds)
        memory.append(megabytes)
        seconds, _, path = export(rows, "csv")
        csv.append(seconds)
        gz.append(gzip_seconds(path))
    reference = statistics.median(csv) + statistics.median(gz)
    ratio = statistics.median(sheet) / reference
    peak = max(memory)
    print("%-6s %8d %8.0f ms %7.0f ms %7.0f ms %7.2f %7.1f MB" %
          (form, rows, statistics.median(sheet) * 1000, statistics.median(csv) * 1000, statistics.median(gz) * 1000,
           ratio, peak))
    if ratio > ratio_limit or peak > memory_limit_mb:
        status = 1
print("targets: ratio at most %.1f, memory at most %d MB" % (ratio_limit, memory_limit_mb))
sys.exit(status)
PY
