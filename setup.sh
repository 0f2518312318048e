#!/usr/bin/env bash
# Sets up a Debian 12 machine for tarvex and builds it into ./build.
# Safe to run again: installs only what is missing, then rebuilds what changed.
#
# Every Debian package that the build, the program, the tests and CI use is named here, or
# comes in through the Depends of one named here; nothing is taken from what a machine
# happens to have. CI's tools/ci/check-packages fails, naming the package, when one is not.
set -euo pipefail
cd "$(dirname "$0")"

packages=(
  # the build, gcc and clang (sanitizers, libFuzzer; llvm's archiver, which CMake takes for
  # clang wherever it is installed), and the test and benchmark libraries
  g++ clang llvm libclang-rt-14-dev libfuzzer-14-dev cmake ninja-build ccache pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  # Qt with its platform plugins and its own Japanese texts
  qt6-base-dev qt6-base-dev-tools libqt6printsupport6 qt6-qpa-plugins qt6-translations-l10n
  # the renderer: its font lookup, its deflater and the fonts of the printed forms
  libfontconfig-dev zlib1g-dev fonts-ipafont-gothic fonts-ipafont-mincho
  # printing: CUPS, the cups-pdf queue of the print tests, poppler's tools that read PDFs back
  poppler-utils cups cups-bsd printer-driver-cups-pdf libcups2-dev
  # a real X display for the tests that need one, the window manager the windows are tried
  # under there and xcb's headers, with which those tests read the frames from the X server;
  # the desktop's opener of written files
  xvfb xauth openbox libxcb1-dev xdg-utils
  # spreadsheets: the workbook layer's libraries, and the readers its tests check it with
  libzip-dev libpugixml-dev libgsf-1-dev
  python3 python3-openpyxl python3-xlwt python3-xlrd python3-olefile libreoffice-calc-nogui
  # the count of a batch run's system calls
  strace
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

# Under CI (tools/ci/under-ci: CI set, and not to "false" or "0") warnings are errors.
werror=OFF
if tools/ci/under-ci; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTARVEX_WERROR="$werror" >/dev/null
cmake --build build
