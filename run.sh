#!/usr/bin/env bash
# Installs what is missing, builds Torvik optimised, and starts it with the given arguments.
set -euo pipefail
cd "$(dirname "$0")"
tools/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DTORVIK_TESTS=OFF -DTORVIK_BENCH=OFF >/dev/null
cmake --build build --target torvik
exec build/torvik "$@"
