#!/usr/bin/env bash
# Installs what is needed, builds the release and runs the main job.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

echo
echo "Deliverables in $build/bin:"
for module in "$build"/bin/*.so; do
  printf '  %-16s exports: %s\n' "$(basename "$module")" \
    "$(nm -D --defined-only "$module" | awk '{print $3}' | tr '\n' ' ')"
done
