#!/usr/bin/env bash
# Cross-builds the third-party libraries of the Windows build (mingw-w64, static) from
# Debian's own source packages into a prefix in a cache outside the repository, writes
# <prefix>/norvane-win.cmake with the hints the product's CMake needs, and prints the
# prefix as its last line. The prefix is named after the source versions, the compilers
# and the build recipe, so a second run with the same ones builds nothing.
#
# Environment: NORVANE_WIN_CACHE, the cache folder (default ~/.cache/norvane-win).
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
target=x86_64-w64-mingw32
sysroot=/usr/$target
cache=$(realpath -m "${NORVANE_WIN_CACHE:-$HOME/.cache/norvane-win}")
# In build order: libxlsxwriter and FLTK find the zlib of the sysroot, nothing needs another.
source_packages=(libzip libxlsxwriter pugixml fltk1.3 mdbtools googletest)
# Without these the product still builds, without its windows and the database look-up;
# a failure to build them is reported but does not fail the run.
optional_packages=(fltk1.3 mdbtools)
toolchain_packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix mingw-w64-x86-64-dev
                    libz-mingw-w64-dev)

install_packages() {
  # mdbtools' configure is regenerated when its source comes without one.
  "$repo/scripts/install-deps.sh" "${toolchain_packages[@]}" dpkg-dev \
    autoconf automake libtool gettext autoconf-archive
}

# apt through a configuration of our own: the machine's Debian archive entries as source
# entries, with lists and downloads kept in the cache. The machine's configuration is
# only read.
apt_dir=$cache/apt
apt_options=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
             -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
             -o APT::Sandbox::User="$(id -un)")

# The lists are refreshed once a day, and at once when the machine's archive entries change,
# so that a run with everything built needs no network.
set_up_source_archive() {
  local list=$apt_dir/sources.list.d/debian-src.list entries
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  # shellcheck disable=SC2016 # apt's own placeholders
  entries=$(apt-get indextargets --format '$(TARGET_OF) $(ORIGIN) $(REPO_URI) $(RELEASE) $(COMPONENT)' |
              awk '$1 == "deb" && $2 == "Debian" { print "deb-src", $3, $4, $5 }' | sort -u)
  if [[ -z $entries ]]; then
    echo "windows-deps: the machine's apt configuration names no Debian archive" >&2
    exit 1
  fi
  if [[ $entries != "$(cat "$list" 2>/dev/null)" || -z $(find "$apt_dir/updated" -mmin -1440 2>/dev/null) ]]; then
    printf '%s\n' "$entries" > "$list"
    apt-get "${apt_options[@]}" -qq update
    touch "$apt_dir/updated"
  fi
}

# "package version" for each source package, as `apt-get source` would fetch them.
source_versions() {
  apt-get "${apt_options[@]}" source --print-uris "${source_packages[@]}" 2>/dev/null |
    sed -n "s/^'[^']*' \([^_ ]*\)_\([^ ]*\)\.dsc .*/\1 \2/p"
}

# The steps of a build are chained with &&: a build runs as the condition of an if, where
# errexit does not apply.

# Downloads and unpacks a source package (Debian's patches applied) into $work/<package>/tree.
fetch_source() {
  rm -rf "${work:?}/$1"
  mkdir -p "$work/$1"
  (cd "$work/$1" && apt-get "${apt_options[@]}" -q source --download-only "$1" &&
     dpkg-source -x ./*.dsc tree)
}

write_toolchain() {
  cat > "$work/toolchain.cmake" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER $target-windres)
set(CMAKE_FIND_ROOT_PATH $sysroot $prefix)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF
}

# The sysroot holds zlib's import library beside its archive; the libraries link the archive.
zlib_options=(-DZLIB_LIBRARY="$sysroot/lib/libz.a" -DZLIB_INCLUDE_DIR="$sysroot/include")

cmake_install() {
  local source=$1
  shift
  cmake -S "$source" -B "$source/build-windows" -G Ninja --toolchain "$work/toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DBUILD_SHARED_LIBS=OFF "$@" &&
    cmake --build "$source/build-windows" -j "$(nproc)" &&
    cmake --install "$source/build-windows"
}

build_libzip() {
  cmake_install "$1" "${zlib_options[@]}" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF \
    -DBUILD_DOC=OFF
}

build_libxlsxwriter() {
  cmake_install "$1" "${zlib_options[@]}" -DUSE_SYSTEM_MINIZIP=OFF -DBUILD_TESTS=OFF \
    -DBUILD_EXAMPLES=OFF
}

build_pugixml() {
  cmake_install "$1" -DPUGIXML_BUILD_TESTS=OFF
}

# FLTK's own copies of libjpeg and libpng; zlib from the sysroot, so one zlib is linked.
build_fltk1.3() {
  cmake_install "$1" "${zlib_options[@]}" -DOPTION_BUILD_SHARED_LIBS=OFF -DFLTK_BUILD_TEST=OFF \
    -DOPTION_BUILD_EXAMPLES=OFF -DOPTION_USE_GL=OFF -DOPTION_USE_SYSTEM_ZLIB=ON \
    -DOPTION_USE_SYSTEM_LIBJPEG=OFF -DOPTION_USE_SYSTEM_LIBPNG=OFF \
    -DOPTION_BUILD_HTML_DOCUMENTATION=OFF -DOPTION_BUILD_PDF_DOCUMENTATION=OFF
}

# Only the library, with mdbtools' stand-in for GLib; its own -Werror is dropped, as its
# warnings under this compiler are not ours to fix. Runs in the build's subshell: it changes
# folder.
build_mdbtools() {
  cd "$1" &&
    { [[ -x configure ]] || autoreconf -fi; } &&
    ./configure --host="$target" --prefix="$prefix" --disable-shared --enable-static \
      --disable-glib --disable-iconv --disable-man --without-bash-completion-dir \
      CC="$target-gcc-posix" CXX="$target-g++-posix" &&
    make -C src/libmdb -j "$(nproc)" CFLAGS=-O2 install &&
    make -C include install &&
    install -D -m 644 libmdb.pc "$prefix/lib/pkgconfig/libmdb.pc"
}

build_googletest() {
  cmake_install "$1" -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
}

# Compiles and links a small program for each library built now and for nlohmann_json, found
# through norvane-win.cmake as the product finds them; prints the packages whose program
# was not made.
check_links() {
  local check=$work/check package
  rm -rf "$check"
  local IFS=';'
  cmake -S "$repo/scripts/windows-deps-check" -B "$check" -G Ninja --toolchain "$work/toolchain.cmake" \
    -DCMAKE_PROJECT_INCLUDE_BEFORE="$prefix/norvane-win.cmake" -DNORVANE_WIN_LIBRARIES="$*" \
    > "$logs/check.log" 2>&1 &&
    cmake --build "$check" -- -k 0 >> "$logs/check.log" 2>&1
  for package in "$@" nlohmann_json; do
    [[ -e $check/check_$package.exe ]] || echo "$package"
  done
}

# The prefix also offers what the libraries and the product take from Debian's packages
# unbuilt: zlib's archive (so that a search for -lz finds the archive, never the import
# library beside it in the sysroot) and the header-only nlohmann_json, whose package files
# would otherwise point a search at the host's /usr/include.
link_debian_parts() {
  mkdir -p "$prefix/lib" "$prefix/include" "$prefix/share/cmake"
  ln -sfn "$sysroot/lib/libz.a" "$prefix/lib/libz.a"
  ln -sfn /usr/include/nlohmann "$prefix/include/nlohmann"
  ln -sfn /usr/share/cmake/nlohmann_json "$prefix/share/cmake/nlohmann_json"
}

write_hints() {
  cat > "$prefix/norvane-win.cmake" <<EOF
# Where the Windows build finds its third-party libraries, cross-built into this folder
# from Debian's source packages. Include it from the toolchain file, or name it in
# CMAKE_PROJECT_INCLUDE_BEFORE.
set(NORVANE_WIN_PREFIX "$prefix")
list(PREPEND CMAKE_PREFIX_PATH "$prefix")
list(APPEND CMAKE_FIND_ROOT_PATH "$prefix" "$sysroot")
list(APPEND CMAKE_INCLUDE_PATH "$prefix/include")
list(APPEND CMAKE_LIBRARY_PATH "$prefix/lib")
# pkg-config files (libzip, libmdb, xlsxwriter) from here and the sysroot, never the host's.
set(ENV{PKG_CONFIG_LIBDIR} "$prefix/lib/pkgconfig:$sysroot/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
set(FLTK_CONFIG "$prefix/bin/fltk-config" CACHE FILEPATH "fltk-config of the Windows FLTK")
# The sysroot also holds zlib's import library: programs link the archive.
set(ZLIB_LIBRARY "$sysroot/lib/libz.a" CACHE FILEPATH "static zlib")
set(ZLIB_INCLUDE_DIR "$sysroot/include" CACHE PATH "zlib headers")
EOF
}

install_packages
# One run at a time per cache: apt does not wait for its lists' lock, and a prefix is built once.
mkdir -p "$cache"
exec 9> "$cache/lock"
flock 9
set_up_source_archive

declare -A version
while read -r package source_version; do
  version[$package]=$source_version
done < <(source_versions)
# The recipe is the build functions as bash holds them, without comments: editing a comment
# rebuilds nothing.
recipe=$(declare -f fetch_source write_toolchain cmake_install "${source_packages[@]/#/build_}"
         declare -p zlib_options)
key_text=$(dpkg-query -W "${toolchain_packages[@]}")$'\n'"recipe $(sha256sum <<< "$recipe" | cut -c1-16)"
for package in "${source_packages[@]}"; do
  if [[ -z ${version[$package]:-} ]]; then
    echo "windows-deps: no version of the source package $package is found in the Debian archive" >&2
    exit 1
  fi
  key_text+=$'\n'"$package ${version[$package]}"
done
key=$(sha256sum <<< "$key_text" | cut -c1-16)
prefix=$cache/$key
work=$cache/work-$key
stamps=$prefix/share/norvane-win/built
logs=$prefix/share/norvane-win/logs

mkdir -p "$stamps" "$logs"
printf '%s\n' "$key_text" > "$prefix/share/norvane-win/key.txt"

built_now=()
failed=()
for package in "${source_packages[@]}"; do
  [[ -e $stamps/$package ]] && continue
  [[ -e $work/toolchain.cmake ]] || { mkdir -p "$work"; write_toolchain; }
  echo "windows-deps: building $package ${version[$package]}"
  if (fetch_source "$package" && "build_$package" "$work/$package/tree") > "$logs/$package.log" 2>&1; then
    echo "${version[$package]}" > "$stamps/$package"
    built_now+=("$package")
  else
    [[ " ${optional_packages[*]} " == *" $package "* ]] || failed+=("$package")
    echo "windows-deps: $package was not built; the end of $logs/$package.log:" >&2
    tail -n 5 "$logs/$package.log" | sed 's/^/    /' >&2
  fi
done

link_debian_parts
write_hints
if ((${#built_now[@]})); then
  for package in $(check_links "${built_now[@]}"); do
    failed+=("$package")
    rm -f "$stamps/$package"
    echo "windows-deps: a program using $package does not link; see $logs/check.log" >&2
  done
fi
rm -rf "$work"

for package in "${source_packages[@]}"; do
  if [[ -e $stamps/$package ]]; then
    echo "windows-deps: $package ${version[$package]}: built"
  else
    echo "windows-deps: $package ${version[$package]}: NOT built"
  fi
done
echo "$prefix"
((${#failed[@]} == 0))
