#!/usr/bin/env bash
# An installation of 20 000 files of 4 KB through the wizard, clicked through on a virtual
# display, against the silent installation of the same archive, three runs each; exits 1
# above 1.2 times the silent one.
# Usage: bench/wizard/run-wizard-bench.sh [build folder]   (default: build/bench)
set -euo pipefail
build=${1:-build/bench}
exec xvfb-run -a -s "-screen 0 1024x768x24 -nolisten tcp" \
  /usr/bin/python3 "$(dirname "$0")/wizard_bench.py" "$build"
