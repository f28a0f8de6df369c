#!/usr/bin/env bash
# `SETUP /CleanUp /Q` of an installed product of 20 000 files in 50 folders against
# `rm -rf` of the same tree, median of five; exits 1 above 1.2 times rm -rf.
# Usage: bench/cleanup/run-cleanup-bench.sh [build folder]   (default: build/bench)
set -euo pipefail
build=${1:-build/bench}
exec /usr/bin/python3 "$(dirname "$0")/cleanup_bench.py" "$build"
