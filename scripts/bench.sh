#!/usr/bin/env bash
# Installs what is needed, builds the benchmarks (optimised) and runs them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh libarchive-tools unzip
build=${BUILD_DIR:-build/bench}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_BENCH=ON -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
status=0
bench/run-ini-bench.sh "$build" || status=1
echo
bench/tabulex/run-tabulex-bench.sh "$build" || status=1
echo
bench/tabulex/run-spreadsheet-bench.sh "$build" || status=1
echo
bench/cleanup/run-cleanup-bench.sh "$build" || status=1
echo
bench/install/run-install-bench.sh "$build" || status=1
echo
bench/wizard/run-wizard-bench.sh "$build" || status=1
echo
bench/check/run-check-bench.sh "$build" || status=1
exit $status
