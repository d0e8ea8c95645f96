#!/usr/bin/env bash
# Installs every Debian package the project needs to build, test and run. Idempotent: quick when all is there.
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config git lld
  qtbase5-dev qtbase5-dev-tools libqt5svg5-dev qttranslations5-l10n
  libboost-all-dev
  libxerces-c-dev
  libloki-dev
  nlohmann-json3-dev
  liblcms2-dev liblcms2-utils
  libtiff-dev libtiff-tools netpbm
  libsqlite3-dev sqlite3 strace
  libarchive-dev libarchive-tools unzip
  zlib1g-dev
  googletest libgtest-dev libgmock-dev
  libbenchmark-dev
  xvfb xauth libx11-dev
  fonts-dejavu-core fonts-liberation2 units
  libfreetype-dev libfontconfig-dev
  locales-all
  icc-profiles-free argyll-ref argyll
  libxml2-utils
  ghostscript python3-pil
  python3 python3-colormath python3-numpy
)

# --fuzz: also the compiler of the fuzz build (clang with libFuzzer and the sanitizer runtimes).
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
