#!/bin/bash
# Sorts a list of realistic texts with the Windows shell's natural compare under Wine,
# once per locale, and writes the orders as the fixture of core's natural compare; then
# writes core's character weights from the shell's order of single characters.
#
#   tools/natural-order/make-fixture.sh [BUILD-FOLDER]
#
# Needs g++-mingw-w64-x86-64-posix, wine and python3. Wine runs in a fresh prefix inside
# the build folder.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
build=$(mkdir -p "${1:-$root/build/natural-order}" && cd "${1:-$root/build/natural-order}" && pwd)
fixtures=$root/tests/core/fixtures/natural-order
locales=(en-US da-DK sv-SE)

x86_64-w64-mingw32-g++-posix -std=c++20 -O2 -Wall -Wextra -Werror -static \
  "$here/natural-order.cpp" -o "$build/natural-order.exe" -lshlwapi

export WINEDEBUG=-all WINEPREFIX=$build/wineprefix
rm -rf "$WINEPREFIX"
run() { wine "$build/natural-order.exe" "$@"; }

python3 "$here/make-strings.py" 3000 > "$build/strings.txt"
mkdir -p "$fixtures"
for locale in "${locales[@]}"; do
  run sort "$locale" "$(winepath -w "$build/strings.txt")" "$(winepath -w "$fixtures/$locale.txt")"
  run characters "$locale" "$(winepath -w "$build/characters-$locale.txt")"
done
python3 "$here/make-weights.py" "$build" en-US da-DK=Danish sv-SE=Swedish > "$root/core/NaturalOrderWeights.inc"
