#!/usr/bin/env bash
# The browser build's tests: the machine's and cabinet's tests built for
# WebAssembly and run under Node, then the page driven in Debian's Chromium
# and compared with the desktop program's headless runs (build/torvik, built
# here when missing).
set -euo pipefail
cd "$(dirname "$0")/.."
web/build.sh --tests
. web/env.sh

# Cases whose fixtures Node's file system under WebAssembly cannot make: a
# FIFO (it makes a plain file), a full disk (/dev/full), a user without
# root's rights (no setuid), and the program's own path (Node's there). They
# run in the desktop builds.
skip=-SnapshotFile.WhatCannotBeASnapshotIsRefused:StatsFileTest.AFullDiskKeepsTheOldFileAndDirty
skip+=:StatsFileTest.SaveIntoAReadOnlyFolderFails:SearchDirs.ProcessLocationsNameThisProgramAndHome
skip+=:CabinetSettings.AnUnwritableFolderKeepsTheOldFileAndTheProgramRunsOn:WriteSettingsTest.FailuresLeaveTheOldFile
skip+=:ReadFile.WhatIsNotARegularReadableFileIsAbsent:ReplaceFile.WhatIsNotAPlainFileIsNeverReplaced
skip+=:ExecutablePath.NamesThisTestProgram

out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
failed=()
for t in build-web/*_tests.js; do
    name=$(basename "$t" .js)
    echo "== $name (WebAssembly in Node)"
    mkdir -p "$out/$name"
    (cd "$out/$name" && "${node_run[@]}" "$OLDPWD/$t" --gtest_brief=1 --gtest_filter="$skip") || failed+=("$name")
done
if [ ${#failed[@]} -gt 0 ]; then
    echo "Failed under Node: ${failed[*]}" >&2
    exit 1
fi

if [ ! -x build/torvik ]; then
    nice -n 10 cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    nice -n 10 cmake --build build -j "$(nproc)" --target torvik
fi
(cd web/test && npm ci --no-audit --no-fund --loglevel=error)
echo "== the page in Chromium"
TORVIK_PROGRAM="$PWD/build/torvik" TORVIK_PAGE="$PWD/build-web/web" \
    TORVIK_CART_ZIP="$PWD/build-web/cart/torvik-cartridge.zip" node --test web/test/page_test.js
# Figures only: speed depends on the machine, so it never fails the stage.
echo "== speed in Chromium (times real time; web/test/bench.js)"
node web/test/bench.js build-web/web || echo "the benchmark did not run" >&2
