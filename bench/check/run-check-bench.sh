#!/usr/bin/env bash
# setup-check on media with a 20 000-entry archive against the silent installation of the
# same media, medians of three runs.
# Usage: bench/check/run-check-bench.sh [build folder]   (default: build/bench)
set -euo pipefail
build=${1:-build/bench}
exec /usr/bin/python3 "$(dirname "$0")/check_bench.py" "$build"
