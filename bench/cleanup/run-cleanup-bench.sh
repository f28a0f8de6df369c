#!/usr/bin/env bash
# Times the silent clean-up of an installation of 20 000 recorded files (tree and record
# made by cleanup_bench) and, in the same run, `rm -rf` of the same tree: wall time of
# each process, median of five rounds, each on a tree of its own. The target is a
# clean-up that takes at most 1.5 times as long as rm -rf; exits 1 when it is above.
# Usage: bench/cleanup/run-cleanup-bench.sh [build folder]   (default: build-bench)
set -euo pipefail
build=${1:-build-bench}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
/usr/bin/python3 - "$build/bin/cleanup_bench" "$work" <<'PYTHON'
import os, statistics, subprocess, sys, time
bench, work = sys.argv[1], sys.argv[2]
files, rounds, limit = 20000, 5, 1.5

def timed(command, env=None):
    start = time.perf_counter()
    subprocess.run(command, check=True, env=env)
    return (time.perf_counter() - start) * 1000

def installation(name):
    state = os.path.join(work, name)
    subprocess.run([bench, "--make", state, str(files)], check=True)
    return state

clean, rm = [], []
for round in range(rounds):
    state = installation("clean%d" % round)
    env = dict(os.environ, NORVANE_ROOT=state, TMPDIR=os.path.join(state, "drive_c", "temp"))
    clean.append(timed([bench, "--clean"], env))
    if os.path.exists(os.path.join(state, "drive_c", "INST")):
        sys.exit("the clean-up left the installation folder behind")
    state = installation("rm%d" % round)
    rm.append(timed(["rm", "-rf", os.path.join(state, "drive_c", "INST")]))

ratio = statistics.median(clean) / statistics.median(rm)
print("%-28s %10s" % ("20 000 recorded files", "median"))
print("%-28s %7.1f ms" % ("clean-up (setup engine)", statistics.median(clean)))
print("%-28s %7.1f ms" % ("rm -rf", statistics.median(rm)))
print("ratio: %.2f (target at most %.1f)" % (ratio, limit))
sys.exit(1 if ratio > limit else 0)
PYTHON
