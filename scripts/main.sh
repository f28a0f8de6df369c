#!/usr/bin/env bash
# Installs what is needed, builds the release and runs the main job: a silent
# installation of the demo product into a private state folder (drive C: is a folder in
# it), then what it installed, its clean-up record, its workstation file and its log.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

state=$(mktemp -d -t norvane-demo.XXXXXX)
export NORVANE_ROOT=$state TMPDIR=$state/tmp
drive_c=$state/drive_c
media=$drive_c/media
mkdir -p "$TMPDIR" "$media"
cp "$build"/bin/setup "$build"/bin/setup_*.so "$build"/demo/* "$media/"

echo
echo "== setup /Q /I:C:\\ on the demo media (drive C: is $drive_c)"
status=0
(cd "$media" && ./setup /Q '/I:C:\') || status=$?
echo "exit code: $status"

installed=$drive_c/NorvaneDemo
echo
echo "== installed files (C:\\NorvaneDemo)"
(cd "$installed" && find . -mindepth 1 -printf '%M %8s  %P\n' | sort -k3)
common=$(find "$drive_c" -ipath '*/common files/norvane' -type d | head -n 1)
if [ -n "$common" ]; then
  echo
  echo "== common files (${common#"$drive_c"/})"
  (cd "$common" && find . -mindepth 1 -printf '%M %8s  %P\n' | sort -k3)
fi
for record in CLEANUP.INI WSTATION.INI; do
  file=$(find "$installed" -maxdepth 2 -iname "$record" | head -n 1)
  [ -n "$file" ] || continue
  echo
  echo "== ${file#"$drive_c"/}"
  tr -d '\r' < "$file"
done
echo
for log in "$TMPDIR"/*.log; do
  echo "== log: $log"
done
echo "(the state folder $state is left for a look; remove it with rm -rf)"
exit "$status"
