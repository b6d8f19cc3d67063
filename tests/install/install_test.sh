#!/usr/bin/env bash
# `cmake --install` into a scratch folder (DESTDIR, never the machine
# itself): exactly the program's files land there, the desktop entry
# validates, the manual page renders without a warning, and the installed
# program runs and finds a ROM set in its data folders.
#   install_test.sh BUILD_DIR VERSION CARTRIDGE_ZIP
set -euo pipefail
build=$1 version=$2 cartridge=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix=/opt/torvik
DESTDIR="$tmp/root" cmake --install "$build" --prefix "$prefix" >"$tmp/install.log" || {
    cat "$tmp/install.log"; fail "cmake --install"; }
root=$tmp/root$prefix

want=$(printf '%s\n' bin/torvik share/applications/torvik.desktop \
    share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/torvik.png share/man/man6/torvik.6 \
    share/doc/torvik/README.md share/doc/torvik/copyright share/doc/torvik/docs/demo.png | sort)
got=$(cd "$root" && find . -not -type d | sed 's|^\./||' | sort)
[ "$got" = "$want" ] || fail "installed files differ:$(diff <(echo "$want") <(echo "$got"))"
[ -x "$root/bin/torvik" ] || fail "bin/torvik is not executable"

# The icons: PNG files of their folder's size (width and height from the header).
for size in 32 64 128 256; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/torvik.png
    dims=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
    [ "$dims" = "$size $size" ] || fail "$png is $dims, not $size x $size"
done

# The desktop entry: valid, with nothing to remark, and starting the program.
desktop=$root/share/applications/torvik.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $out"
[ -z "$out" ] || fail "desktop-file-validate remarks: $out"
grep -qx 'Exec=torvik %F' "$desktop" || fail "no Exec=torvik %F"
grep -qx 'MimeType=application/zip;' "$desktop" || fail "no MimeType"
grep -qx 'Categories=Game;ArcadeGame;' "$desktop" || fail "no Categories"

# The manual page: groff and man render it without a single warning.
page=$root/share/man/man6/torvik.6
warnings=$(groff -ww -t -man -Tutf8 "$page" 2>&1 >/dev/null)
[ -z "$warnings" ] || fail "groff -ww: $warnings"
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings=w -l "$page" 2>&1 >"$tmp/man.txt")
[ -z "$warnings" ] || fail "man -l: $warnings"
for section in SYNOPSIS OPTIONS CONTROLS FILES "EXIT STATUS"; do
    grep -q "^$section" "$tmp/man.txt" || fail "the manual has no $section"
done
grep -q -- "--version" "$tmp/man.txt" || fail "the manual does not list --version"
grep -q "torvik $version" "$tmp/man.txt" || fail "the manual does not carry version $version"

# The installed program, away from the build and its own data.
home=$tmp/home
mkdir -p "$home"
run() { (cd "$home" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME="$home/config" \
    XDG_DATA_HOME="$home/data" "$root/bin/torvik" "$@"); }
[ "$(run --version)" = "torvik $version" ] || fail "--version says $(run --version)"
run --demo --headless --frames 60 --png "$tmp/demo.png" || fail "headless demo run"
[ -s "$tmp/demo.png" ] || fail "the demo wrote no picture"

# ROM discovery of an installed program: the prefix's share folder, then
# the user's data folder.
for dir in "$root/share/torvik/roms" "$home/data/torvik/roms"; do
    mkdir -p "$dir"
    cp "$cartridge" "$dir/torvik.zip"
    out=$(run --check-roms) || fail "--check-roms found no set in $dir: $out"
    echo "$out" | grep -x "  $dir/torvik.zip" >/dev/null || fail "--check-roms did not read $dir: $out"
    rm "$dir/torvik.zip"
done
echo "installed files, desktop entry, manual page and program are as they should be"
