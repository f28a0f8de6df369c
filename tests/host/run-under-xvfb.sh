#!/bin/sh
# Runs the stand-in host under a private X server and answers the plug-in's save dialog
# as a user would: the pointer over the dialog, a file name typed, Return pressed.
# Usage: run-under-xvfb.sh HOST PROJECT PLUGIN PARAM FILE-NAME
# Exit code: the host's, or 3 when no save dialog appeared.
set -u
host=$1 project=$2 plugin=$3 param=$4 name=$5

# The font library keeps its caches until the process ends; they are no leak of ours.
export LSAN_OPTIONS="suppressions=$(dirname "$0")/fontconfig.supp:print_suppressions=0${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

displayfile=$(mktemp)
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$displayfile" 2>/dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; rm -f "$displayfile"' EXIT
# The server writes its display number when it is ready.
tries=0
while [ ! -s "$displayfile" ] && [ $tries -lt 600 ]; do sleep 0.1; tries=$((tries + 1)); done
DISPLAY=":$(head -n 1 "$displayfile")"
export DISPLAY

"$host" --project "$project" --plugin "$plugin" --param "$param" &
hostpid=$!
window=$(timeout 120 xdotool search --sync --onlyvisible --name "Save As" | head -n 1)
if [ -z "$window" ]; then
  kill $hostpid 2>/dev/null
  wait $hostpid
  exit 3
fi
xdotool mousemove --window "$window" 20 20
xdotool type --delay 20 "$name"
xdotool key Return
wait $hostpid
