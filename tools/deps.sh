#!/usr/bin/env bash
# Installs the Debian packages Torvik needs to build and test, when missing.
set -euo pipefail
packages=(cmake ninja-build g++ clang-19 libclang-rt-19-dev pkg-config libzip-dev zlib1g-dev
          nlohmann-json3-dev libsdl2-dev libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
          desktop-file-utils man-db groff-base dpkg-dev file lintian retroarch)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
echo "Installing: ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
