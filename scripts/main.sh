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

# Network workstations: the server installation goes with /N into a share, which a desk
# (a machine of its own: another state folder with its own drive C:, home and registry)
# reaches as \\srv\share.
share=$state/share
server=$share/NorvaneDemo
mkdir -p "$share"
printf '[UNC]\n\\\\srv\\share=%s\n' "$share" >> "$state/platform.ini"
desk=$state/desk
mkdir -p "$desk/tmp" "$desk/home"
printf '[UNC]\n\\\\srv\\share=%s\n' "$share" > "$desk/platform.ini"
on_desk() { (cd "$server" && env NORVANE_ROOT="$desk" TMPDIR="$desk/tmp" HOME="$desk/home" ./SETUP "$@"); }

echo
echo "== setup /Q /N /I:\\\\srv\\share (network installation; the share is $share)"
network=0
(cd "$media" && ./setup /Q /N '/I:\\srv\share') || network=$?
echo "exit code: $network"
listing "$server"

echo
echo "== \\\\srv\\share\\NorvaneDemo\\SETUP /G /Q on a desk (its state folder is $desk)"
wssetup=0
on_desk /G /Q || wssetup=$?
echo "exit code: $wssetup"
listing "$desk/drive_c/Norvane Demo"
echo
echo "== the desk's C:\\Norvane Demo\\CLEANUP.INI"
tr -d '\r' < "$desk/drive_c/Norvane Demo/CLEANUP.INI"
echo "desk shortcuts: $(cd "$desk/home/.local/share/applications" && find . -name '*.desktop' -printf '%P ')"

echo
echo "== WSUPDATE.INI made from WSTATION.INI and the server's .wsupdate file, then SETUP /GU:C:\\Norvane Demo /Q"
cat "$server/WSTATION.INI" "$server"/*.wsupdate > "$server/WSUPDATE.INI"
tr -d '\r' < "$server"/*.wsupdate
wsupdate=0
on_desk '/GU:C:\Norvane Demo' /Q || wsupdate=$?
echo "exit code: $wsupdate"
echo "the desk's registry, as the replayed command left it:"
grep -B3 -i '"Symbols"' "$desk/registry/HKEY_CURRENT_USER.reg" || true

echo
echo "== SETUP /CLEANUPWORKSTATION \"C:\\Norvane Demo\" /Q on the desk"
wscleanup=0
on_desk /CLEANUPWORKSTATION 'C:\Norvane Demo' /Q || wscleanup=$?
echo "exit code: $wscleanup"
echo "left of C:\\Norvane Demo: $(ls -A "$desk/drive_c/Norvane Demo" 2>/dev/null || echo '(folder removed)')"

echo
echo "== \\\\srv\\share\\NorvaneDemo\\SETUP /CleanUp /Q (the server installation)"
netcleanup=0
(cd "$drive_c" && "$server/SETUP" /CleanUp /Q) || netcleanup=$?
echo "exit code: $netcleanup"
echo "left on the share: $(ls -A "$share")"
echo "(the state folder $state is left for a look; remove it with rm -rf)"
[ "$status" -eq 0 ] && [ "$cleanup" -eq 0 ] && [ "$network" -eq 0 ] && [ "$wssetup" -eq 0 ] &&
  [ "$wsupdate" -eq 0 ] && [ "$wscleanup" -eq 0 ] && [ "$netcleanup" -eq 0 ]
