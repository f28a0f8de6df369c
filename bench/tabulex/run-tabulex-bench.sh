#!/usr/bin/env bash
# Runs tabulex_bench and prints, for 10 000 and 100 000 components, the CPU time of the
# tool mode's grid (mapped columns, two-key natural sort, merge, CSV file; median of
# three runs) and, measured in the same run, the time `sort -V` takes to sort the same
# rows by the same two keys. The targets are a ratio of at most 15 between the two
# sizes (n log n) and at most 2 times sort -V at 100 000; exits 1 when one is missed.
# Usage: bench/tabulex/run-tabulex-bench.sh [build folder]   (default: build-bench)
set -euo pipefail
build=${1:-build-bench}
rows=$(mktemp -d)
trap 'rm -rf "$rows"' EXIT
"$build/bin/tabulex_bench" --write-rows "$rows"
"$build/bin/tabulex_bench" --benchmark_format=json --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true | /usr/bin/python3 -c '
import json, subprocess, sys, time
rows, limit, sort_limit = sys.argv[1], 15.0, 2.0
grid = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") == "median":
        grid[int(b["run_name"].split("/")[1])] = b["cpu_time"]
def sort_v(n):
    best = None
    for _ in range(3):
        start = time.perf_counter()
        subprocess.run(["sort", "-V", "-t,", "-k1,1", "-k2,2", "-o", "/dev/null", "%s/rows-%d.csv" % (rows, n)], check=True)
        elapsed = (time.perf_counter() - start) * 1000
        best = elapsed if best is None else min(best, elapsed)
    return best
sort = {n: sort_v(n) for n in grid}
print("%-12s %16s %12s" % ("components", "tool-mode grid", "sort -V"))
for n in sorted(grid):
    print("%-12d %13.1f ms %9.1f ms" % (n, grid[n], sort[n]))
ratio = grid[100000] / grid[10000]
print("ratio 100 000 / 10 000: %.1f (target at most %.0f); sort -V: %.1f" % (ratio, limit, sort[100000] / sort[10000]))
against_sort = grid[100000] / sort[100000]
print("tool-mode grid / sort -V at 100 000: %.2f (target at most %.0f)" % (against_sort, sort_limit))
sys.exit(1 if ratio > limit or against_sort > sort_limit else 0)
' "$rows"
