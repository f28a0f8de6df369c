#!/usr/bin/env bash
# Installs what is needed, builds the release and runs the main job: a silent run of
# setup on the demo product's script in a private state folder, then its log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
export NORVANE_ROOT=$state TMPDIR=$state/tmp
mkdir -p "$TMPDIR" "$state/drive_c/media"
cp "$build"/bin/setup "$build"/bin/setup_*.so examples/demo/setup.ini "$state/drive_c/media/"

echo
echo "== setup /Q on the demo script (drive C: is $state/drive_c)"
status=0
"$state/drive_c/media/setup" /Q || status=$?
echo "exit code: $status"
for log in "$TMPDIR"/*.log; do
  echo
  echo "== log $(basename "$log")"
  cat "$log"
done
