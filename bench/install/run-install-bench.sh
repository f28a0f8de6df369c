#!/usr/bin/env bash
# A silent installation of (a) 20 000 files of 4 KB and (b) 5 files of 100 MB against
# bsdtar and unzip of the same archives, medians of three runs.
# Usage: bench/install/run-install-bench.sh [build folder]   (default: build/bench)
set -euo pipefail
build=${1:-build/bench}
exec /usr/bin/python3 "$(dirname "$0")/install_bench.py" "$build"
