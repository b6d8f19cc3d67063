#!/usr/bin/env bash
# Installs the Debian packages Torvik needs to build and test, when missing.
set -euo pipefail
cd "$(dirname "$0")/.."
packages=(cmake ninja-build g++ clang-19 libclang-rt-19-dev pkg-config libzip-dev zlib1g-dev
          nlohmann-json3-dev libsdl2-dev libgtest-dev libbenchmark-dev xvfb xdotool x11-utils imagemagick
          desktop-file-utils man-db groff-base dpkg-dev file lintian retroarch)
exec tools/apt-install.sh "${packages[@]}"
