#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the benchmarks need, when any is missing.
# Idempotent and quiet when everything is there. Uses sudo when not run as root.
set -euo pipefail

packages=(
  cmake ninja-build g++ clang libclang-rt-14-dev googletest
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine64 fonts-wine
  xvfb xdotool xclip x11-utils imagemagick trayer
  libbenchmark-dev liberfa-dev libnova-dev valgrind
  python3-astropy wcstools
  libx11-dev
  wixl msitools zip unzip binutils-mingw-w64-x86-64 binutils-mingw-w64-i686
  python3 python3-pil icoutils
  iproute2  # ip: the loopback brought up in the sessions' own network namespace (loopback-only.sh)
  clang-format
  dpkg-dev man-db
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ $status == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
# Recommended packages would pull in wine32 and hundreds of MB more, none of it used here.
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
