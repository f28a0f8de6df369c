#!/usr/bin/env bash
# Installs what is needed, builds the release and runs the main job: a silent
# installation of the demo product into a private state folder (drive C: and the home
# with its shortcuts are folders in it), what it installed, its clean-up record,
# workstation file and log, and then its silent clean-up through the installed copy.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
build=${BUILD_DIR:-build/release}
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=OFF
cmake --build "$build" -j"$(nproc)"

state=$(mktemp -d -t norvane-demo.XXXXXX)
export NORVANE_ROOT=$state TMPDIR=$state/tmp HOME=$state/home
unset XDG_DATA_HOME XDG_CONFIG_HOME XDG_DESKTOP_DIR
drive_c=$state/drive_c
media=$drive_c/media
installed=$drive_c/NorvaneDemo
mkdir -p "$TMPDIR" "$HOME" "$media"
cp -r "$build"/bin/setup "$build"/bin/setup_*.so "$build"/demo/* "$media/"

listing() { (cd "$1" && find . -mindepth 1 -printf '%M %8s  %P\n' | sort -k3); }

echo
echo "== setup /Q /I:C:\\ on the demo media (drive C: is $drive_c)"
status=0
(cd "$media" && ./setup /Q '/I:C:\') || status=$?
echo "exit code: $status"

echo
echo "== installed files (C:\\NorvaneDemo)"
listing "$installed"
echo
echo "== common files (C:\\Program Files\\Common Files\\Norvane)"
listing "$drive_c/Program Files/Common Files/Norvane"
echo
echo "== shortcuts"
listing "$HOME/.local/share/applications"
for record in CLEANUP.INI WSTATION.INI; do
  echo
  echo "== C:\\NorvaneDemo\\$record"
  tr -d '\r' < "$installed/$record"
done
echo
echo "== registry: uninstall entry"
grep -A3 -i 'Uninstall\\NorvaneDemo\]' "$state/registry/HKEY_LOCAL_MACHINE.reg" || true
echo
for log in "$TMPDIR"/*.log; do echo "== installation log: $log"; done

echo
echo "== C:\\NorvaneDemo\\SETUP /CleanUp /Q (the uninstall shortcut's command, silent)"
cleanup=0
(cd "$drive_c" && "$installed/SETUP" /CleanUp /Q) || cleanup=$?
echo "exit code: $cleanup"
echo "left of C:\\NorvaneDemo: $(ls -A "$installed" 2>/dev/null || echo '(folder removed)')"
echo "shortcuts left: $(find "$HOME/.local/share/applications" -name '*.desktop' | wc -l)"
for log in "$TMPDIR"/*.log; do echo "== log: $log"; done
echo "(the state folder $state is left for a look; remove it with rm -rf)"
[ "$status" -eq 0 ] && [ "$cleanup" -eq 0 ]
