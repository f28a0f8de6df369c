#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the benchmarks need, and the
# further packages named as arguments.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  zlib1g-dev libzip-dev libpugixml-dev libxlsxwriter-dev mdbtools-dev libglib2.0-dev
  nlohmann-json3-dev libx11-dev libfltk1.3-dev libjpeg-dev libxcursor-dev libxinerama-dev
  libxft-dev libxext-dev libxfixes-dev libxrender-dev libfontconfig-dev libfreetype-dev libpng-dev
  libbrotli-dev libexpat1-dev libxcb1-dev libxau-dev libxdmcp-dev
  xvfb xdotool desktop-file-utils fonts-wine
  zip python3
  python3-xlrd python3-openpyxl libfreexl-dev
  "$@"
)

# One query for all: dpkg reads its database once.
declare -A installed
while read -r status name; do
  [[ $status == ii ]] && installed[$name]=1
done < <(dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' "${packages[@]}" 2>/dev/null)
missing=()
for p in "${packages[@]}"; do
  [[ -n ${installed[$p]:-} ]] || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo_cmd=()
  [[ $(id -u) -eq 0 ]] || sudo_cmd=(sudo)
  "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive "${sudo_cmd[@]}" apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends "${missing[@]}"
fi
