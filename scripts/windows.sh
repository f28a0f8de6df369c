#!/usr/bin/env bash
# The Windows build: installs the cross compilers and Wine, cross-builds the third-party
# libraries (scripts/windows-deps.sh, cached outside the repository), cross-builds the
# product and its tests with mingw-w64, runs the tests under Wine in a fresh prefix in the
# build folder, and zips the programs and modules into <build>/norvane-windows.zip.
#
# Environment: BUILD_DIR (default build/win), NORVANE_WIN_CACHE (see windows-deps.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
build=${BUILD_DIR:-build/win}

bash scripts/install-deps.sh wine wine64
prefix=$(bash scripts/windows-deps.sh | tail -n 1)

cmake -S . -B "$build" -G Ninja --toolchain "$PWD/cmake/toolchain-mingw64.cmake" -DNORVANE_WIN_PREFIX="$prefix" \
  -DCMAKE_BUILD_TYPE=Release -DNORVANE_TESTS=ON
cmake --build "$build" -j"$(nproc)"

# A prefix of this run's own, without a desktop to open windows on.
WINEPREFIX=$PWD/$build/wineprefix wineserver -k 2>/dev/null || true
rm -rf "$build/wineprefix"
unset DISPLAY
# Set up before the tests, so that the first ones do not race to make it.
wine=$(sed -n 's/^NORVANE_WINE:FILEPATH=//p' "$build/CMakeCache.txt")
WINEPREFIX=$PWD/$build/wineprefix WINEDEBUG=-all "$wine" wineboot --init
WINEPREFIX=$PWD/$build/wineprefix wineserver -w
# Wine has been seen, once in some thousand starts, to end a test program at once without a
# word; a test fails when it fails twice.
ctest --test-dir "$build" --output-on-failure -j"$(nproc)" --repeat until-pass:2
WINEPREFIX=$PWD/$build/wineprefix wineserver -k 2>/dev/null || true

# What a Windows machine installs: the programs and their modules, as built so far.
package=$PWD/$build/norvane-windows.zip
rm -f "$package"
files=()
for name in setup.exe setup_uk.dll setup_dk.dll Lexmod_uk.dll Lexmod_dk.dll Tabulex.dll tabulex-host.exe; do
  [[ -e $build/bin/$name ]] && files+=("$name")
done
(cd "$build/bin" && cmake -E tar cf "$package" --format=zip -- "${files[@]}")
echo "windows: $package holds ${files[*]}"
