#!/usr/bin/env bash
# The Windows build, tried under Wine: the unit and cabinet tests built for
# Windows and run by ctest, then torvik.exe itself against the Linux program
# (build/torvik, made by test.sh's first stage or built here):
#   - a headless demo run: picture, sound and RAM byte-identical;
#   - settings, statistics, a save state and two screenshots in %AppData%\torvik,
#     read back by a second run, all identical to the Linux program's files;
#   - a ROM set archive beside the exe found from another folder;
#   - the window under Xvfb, with a key reaching the machine (its recording).
# Usage: tools/windows-test.sh [BUILD_DIR]   (default build-windows)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
out=${1:-build-windows}
jobs=$(nproc)
stamp() { echo "== $(date +%T) $*"; }

stamp "Windows libraries"
prefix=$(tools/windows-deps.sh | tail -n 1)

stamp "Windows build"
mkdir -p "$out"
# Quick to build and enough to test: -O1, no debug information, no LTO.
PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig" cmake -S . -B "$out" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" -DCMAKE_PREFIX_PATH="$prefix" \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -DNDEBUG" \
    -DTORVIK_BENCH=OFF > "$out/configure.log" 2>&1 || { cat "$out/configure.log"; exit 1; }

# Wine: a prefix of the build's own, its server kept running across the many
# short processes, no debug chatter, and sound into a null ALSA device.
export WINEPREFIX="$root/$out/wine"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installer prompts
mkdir -p "$out"
printf 'pcm.!default { type null }\nctl.!default { type hw card 0 }\n' > "$out/asound.conf"
export ALSA_CONFIG_PATH="$root/$out/asound.conf"
unset DISPLAY
# A server left from an earlier run (or by wineboot) would refuse -p, and a
# server needs its prefix's folder to exist.
mkdir -p "$WINEPREFIX"
wineserver -k > /dev/null 2>&1 || true
wineserver -w > /dev/null 2>&1 || true
wineserver -p > /dev/null 2>&1
wineboot -i > /dev/null 2>&1 || true
trap 'wineserver -k 2>/dev/null || true' EXIT

nice -n 10 cmake --build "$out" -j "$jobs"

stamp "Windows tests under Wine"
ctest --test-dir "$out" --output-on-failure -j "$jobs"

stamp "torvik.exe under Wine"
if [ ! -x build/torvik ]; then
    cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release > /dev/null
    nice -n 10 cmake --build build -j "$jobs" --target torvik
fi
linux="$root/build/torvik"
exe="$root/$out/torvik.exe"
work=$(mktemp -d)
trap 'wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
same() { cmp -s "$1" "$2" || fail "$3: $1 and $2 differ"; }

# The user's configuration folder in the Wine prefix, as the program sees it.
appdata_win=$(wine cmd /c echo %AppData% 2>/dev/null | tr -d '\r')
appdata=$(winepath -u "$appdata_win" 2>/dev/null)
[ -n "$appdata" ] || fail "no AppData folder in the Wine prefix"
rm -rf "$appdata/torvik"
export XDG_CONFIG_HOME="$work/linux-config"

# Two sessions over the same scripts: the first switches the view (settings),
# saves slot 0 and takes two screenshots; the second loads slot 0 and plays on.
printf '5 down Digit5\n8 up Digit5\n20 down Digit1\n23 up Digit1\n40 down KeyL\n41 up KeyL\n' > "$work/first.txt"
printf '120 down F5\n121 up F5\n130 down F12\n131 up F12\n132 down F12\n133 up F12\n' >> "$work/first.txt"
printf '2 down F7\n3 up F7\n60 down ArrowRight\n90 up ArrowRight\n' > "$work/second.txt"
for run in first second; do
    # Names relative to the run's folder mean the same file to both programs.
    # 300 updates: the screenshots' toast, which names the time, is gone by then.
    args=(--demo --headless --frames 300 --input "$run.txt")
    (cd "$work" && "$linux" "${args[@]}" --png "linux-$run.png" --wav "linux-$run.wav" --ram "linux-$run.ram") ||
        fail "the Linux program's $run run"
    (cd "$work" && wine "$exe" "${args[@]}" --png "windows-$run.png" --wav "windows-$run.wav" \
        --ram "windows-$run.ram") || fail "torvik.exe's $run run"
    for kind in png wav ram; do same "$work/linux-$run.$kind" "$work/windows-$run.$kind" "$run run's $kind"; done
done
# Names beyond ASCII, as a user's folders often are: UTF-8 inside the
# program, UTF-16 at the system, the same names on disk as the Linux run's.
cp "$work/second.txt" "$work/eingabe-ö.txt"
for who in linux windows; do
    mkdir -p "$work/$who-Zoë"
    run=("$linux"); [ $who = windows ] && run=(wine "$exe")
    (cd "$work" && LC_ALL=C.UTF-8 "${run[@]}" --demo --headless --frames 90 --input "eingabe-ö.txt" \
        --png "$who-Zoë/bild-ä€.png" --wav "$who-Zoë/ton-ß.wav" --ram "$who-Zoë/ram-å.bin") ||
        fail "the $who program with non-ASCII names"
done
for f in bild-ä€.png ton-ß.wav ram-å.bin; do
    [ -f "$work/windows-Zoë/$f" ] || fail "torvik.exe wrote no $f: $(ls "$work"/windows-*)"
    same "$work/linux-Zoë/$f" "$work/windows-Zoë/$f" "$f"
done
[ -f "$XDG_CONFIG_HOME/torvik/stats.json" ] || fail "the Linux program wrote no statistics"
for f in settings.json stats.json; do
    [ -f "$appdata/torvik/$f" ] || fail "no $f in %AppData%\\torvik"
    same "$XDG_CONFIG_HOME/torvik/$f" "$appdata/torvik/$f" "$f"
done
grep -q '"View": 1' "$appdata/torvik/settings.json" || fail "the second run did not keep the first run's view"
lstate=$(find "$XDG_CONFIG_HOME/torvik/states" -name slot0.state)
wstate=$(find "$appdata/torvik/states" -name slot0.state)
[ -n "$wstate" ] || fail "no save state in %AppData%\\torvik\\states"
same "$lstate" "$wstate" "slot 0's state"
shots=("$appdata"/torvik/screenshots/*.png)
[ ${#shots[@]} -eq 2 ] || fail "expected two screenshots, found ${#shots[@]}"
# Named by the time they were taken, so compared by their contents.
digests() { sha256sum "$@" | cut -d' ' -f1 | sort; }
[ "$(digests "$XDG_CONFIG_HOME"/torvik/screenshots/*.png)" = "$(digests "${shots[@]}")" ] ||
    fail "the screenshots differ from the Linux program's"

# A ROM set beside the exe, found when the program starts from another folder.
mkdir -p "$work/install" "$work/elsewhere"
cp "$exe" "$work/install/torvik.exe"
cp "$root/$out/cart/torvik-cartridge.zip" "$work/install/torvik.zip"
found=$(cd "$work/elsewhere" && wine "$work/install/torvik.exe" --check-roms 2>&1 | tr -d '\r') ||
    fail "--check-roms beside the exe: $found"
grep -qi 'install\\torvik.zip' <<< "$found" || fail "--check-roms did not name the zip beside the exe: $found"

# The window under Xvfb: a key typed into it reaches the machine, as the
# recording of the session shows; Escape ends the session.
Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3> "$work/display" 2> /dev/null &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.2; done
export DISPLAY=":$(cat "$work/display")"
(cd "$work" && wine "$exe" --demo --record window.txt > window.log 2>&1) &
game=$!
window=""
for _ in $(seq 150); do
    window=$(xdotool search --name '^Torvik' 2> /dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.2
done
[ -n "$window" ] || fail "torvik.exe opened no window"
sleep 1
# No window manager: focus by hand, then keys through XTEST as a keyboard would.
xdotool windowfocus --sync "$window"
xdotool keydown l
sleep 0.3
xdotool keyup l
sleep 0.3
xdotool key Escape
for _ in $(seq 100); do kill -0 $game 2> /dev/null || break; sleep 0.2; done
kill -0 $game 2> /dev/null && fail "torvik.exe did not end on Escape"
wait $game || fail "torvik.exe's window session: $(cat "$work/window.log")"
grep -q 'down KeyL' "$work/window.txt" || fail "the key did not reach the machine: $(cat "$work/window.txt")"
stamp "Windows stage passed"
