#!/usr/bin/env bash
# Builds Torvik for the browser: installs what is missing (web/deps.sh), then
# configures build-web/ with Debian's Emscripten and builds the page there
# (build-web/web/). With --tests it builds the tests that run under Node too.
# Usage: web/build.sh [--tests]
set -euo pipefail
cd "$(dirname "$0")/.."
cache=$(web/deps.sh)
. web/env.sh
build=build-web
tests=OFF
[ "${1:-}" = --tests ] && tests=ON

prefix="$cache/prefix"
# CMake keeps the paths it found in its cache: a build folder made against
# another set of libraries finds them afresh (its objects stay).
if [ -f "$build/CMakeCache.txt" ] && [ "$(cat "$build/.torvik-prefix" 2>/dev/null)" != "$prefix" ]; then
    rm -f "$build/CMakeCache.txt"
fi
# The compatibility headers go first on the system include path, so that
# they wrap the library's own; the desktop build never sees them. The JSON
# and file code catches exceptions, which Emscripten turns off by default:
# WebAssembly's own exceptions, as its JavaScript ones route every call that
# may unwind through JavaScript. Bulk memory makes large copies single
# instructions rather than calls out to JavaScript. Optimised as the desktop
# build, without debug information or link-time optimisation.
flags="-O3 -DNDEBUG -fwasm-exceptions -mbulk-memory"
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" nice -n 10 emcmake cmake -S . -B "$build" -G Ninja \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_CXX_FLAGS="-isystem $PWD/web/compat/include" \
    -DCMAKE_EXE_LINKER_FLAGS="" -DCMAKE_EXE_LINKER_FLAGS_RELWITHDEBINFO="$flags" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DZLIB_ROOT="$prefix" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$(command -v node);--no-experimental-fetch" \
    -DTORVIK_BENCH=OFF -DTORVIK_TESTS=$tests > /dev/null
echo "$prefix" > "$build/.torvik-prefix"
# The page first, so that a failing test program does not hold it back.
nice -n 10 cmake --build "$build" -j "$(nproc)" --target torvik_page
[ $tests = OFF ] || nice -n 10 cmake --build "$build" -j "$(nproc)"
