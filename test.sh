#!/usr/bin/env bash
# Installs what is missing, then builds and runs every test twice: optimised
# (GCC), and with AddressSanitizer and UndefinedBehaviorSanitizer (clang). In
# between, the audio ring's two-thread test alone runs under ThreadSanitizer.
# Then each fuzz target, built in the sanitizer build, runs briefly from its
# seed corpus; then come the browser build's tests (web/test.sh), and last
# the Windows build's, under Wine (tools/windows-test.sh).
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

cmake -S . -B build-tsan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTORVIK_TSAN=ON -DTORVIK_BENCH=OFF
cmake --build build-tsan -j "$jobs" --target ring_tsan_tests
TSAN_OPTIONS=halt_on_error=1 build-tsan/ring_tsan_tests

# The sanitizer build is clang's, so that the project keeps building under
# both compilers with no stage of its own. It holds the fuzz targets too,
# whose libFuzzer coverage it adds to the sanitizers: the libraries are
# built once for both.
CC=clang-19 CXX=clang++-19 cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTORVIK_SANITIZE=ON -DTORVIK_FUZZ=ON -DTORVIK_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j "$jobs"

# The fuzz targets from their seed corpora for a few seconds each, one per
# core at a time: a regression run that fails on any crash, leak, sanitizer
# report or timeout.
fuzz/run.sh build-asan 20

# The browser build: its tests under Node, then the page in Chromium.
web/test.sh

# The Windows build: its tests under Wine, then torvik.exe against the Linux
# program built above.
tools/windows-test.sh
