#!/usr/bin/env bash
# Photographs every page of the setup wizard: builds the release, then walks the wizard
# on a virtual display through an installation (with chosen options), an update and a
# clean-up of the demo product, in English and in Danish, and writes one PNG per page
# into build/screens/.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh python3-pil
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"
exec /usr/bin/python3 scripts/screens.py "$build" build/screens
