#!/usr/bin/env bash
# Runs ini_bench and prints, per measurement, the CPU times for 10 000 and 100 000 keys
# (median of three runs) and their ratio. The target is a ratio of at most 11 for the
# whole cycles (load, read every key, write, save); the single phases are shown to find
# where time goes. Exits 1 when a cycle's ratio is above the target.
# Usage: bench/run-ini-bench.sh [build folder]   (default: build-bench)
set -euo pipefail
build=${1:-build-bench}
# Every repetition loads a new file into new memory. By default the C library hands
# blocks of a few megabytes back to the kernel and the 100 000-key runs alone pay fresh
# page faults each time, while the 10 000-key runs reuse warm memory; keeping the freed
# memory makes both sizes pay the same way, so the ratio shows the engine's own work.
export GLIBC_TUNABLES=glibc.malloc.trim_threshold=268435456:glibc.malloc.mmap_threshold=33554432
"$build/bin/ini_bench" --benchmark_format=json --benchmark_repetitions=3 \
  --benchmark_report_aggregates_only=true | /usr/bin/python3 -c '
import json, sys
limit = 11.0
times = {}
for b in json.load(sys.stdin)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, keys = b["run_name"].split("/")
    times.setdefault(name, {})[int(keys)] = b["cpu_time"]
failed = False
print("%-34s %12s %13s %6s" % ("measurement", "10 000 keys", "100 000 keys", "ratio"))
for name, t in times.items():
    ratio = t[100000] / t[10000]
    over = name.endswith("Cycle") and ratio > limit
    failed |= over
    print("%-34s %9.2f ms %10.2f ms %6.1f%s" % (name, t[10000], t[100000], ratio, "  above the target" if over else ""))
sys.exit(1 if failed else 0)
'
