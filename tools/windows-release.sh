#!/usr/bin/env bash
# Builds the Windows release archive: torvik-<version>-windows-x86_64.zip
# with torvik.exe (static, no DLL needed), the README and the licences of
# everything linked into the program.
# Usage: tools/windows-release.sh [OUTPUT_FOLDER]   (default dist)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dist=$(realpath -m "${1:-dist}")
out=build-windows-release
prefix=$(tools/windows-deps.sh | tail -n 1)

PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S . -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=Release -DTORVIK_TESTS=OFF -DTORVIK_BENCH=OFF > /dev/null
# The icon is drawn at build time by a Windows tool, run under Wine.
export WINEPREFIX="$root/$out/wine" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
nice -n 10 cmake --build "$out" -j "$(nproc)" --target torvik
wineserver -k 2> /dev/null || true

version=$(sed -n 's/.*version = "\(.*\)";/\1/p' "$out/generated/version.h")
name="torvik-$version-windows-x86_64"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
mkdir -p "$stage/$name/licenses"
x86_64-w64-mingw32-strip -o "$stage/$name/torvik.exe" "$out/torvik.exe"
# Windows editors want CR LF line ends.
sed 's/$/\r/' README.md > "$stage/$name/README.txt"
cp "$prefix"/licenses/*.txt "$stage/$name/licenses/"
cp /usr/share/doc/gcc-mingw-w64-base/copyright "$stage/$name/licenses/libstdc++-libgcc.txt"
cp /usr/share/doc/mingw-w64-common/copyright "$stage/$name/licenses/mingw-w64-runtime-winpthreads.txt"
mkdir -p "$dist"
rm -f "$dist/$name.zip"
(cd "$stage" && zip -q -X -r "$dist/$name.zip" "$name")
echo "$dist/$name.zip"
