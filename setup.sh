#!/usr/bin/env bash
# Sets up a Debian 12 machine for tarvex and builds it into ./build.
# Safe to run again: installs only what is missing, then rebuilds what changed.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  g++ clang libclang-rt-14-dev libfuzzer-14-dev cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins
  fonts-ipafont-gothic fonts-ipafont-mincho
  poppler-utils cups cups-bsd printer-driver-cups-pdf libcups2-dev
  xvfb xauth
  libzip-dev libpugixml-dev libgsf-1-dev
  python3-openpyxl python3-xlwt python3-xlrd python3-olefile libreoffice-calc-nogui
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  sudo=""
  if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
  echo "setup: installing ${missing[*]}"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi

werror=OFF
if [ -n "${CI:-}" ]; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR="$werror" >/dev/null
cmake --build build
