#!/usr/bin/env bash
# The Debian package, built by CPack into a scratch folder (never installed):
# its control data, its files, its program unpacked, and lintian's verdict.
#   package_test.sh BUILD_DIR VERSION CARTRIDGE_ZIP
set -euo pipefail
build=$1 version=$2 cartridge=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp" >"$tmp/cpack.log" 2>&1 || {
    cat "$tmp/cpack.log"; fail "cpack"; }
debs=("$tmp"/torvik_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "no single package in $(ls "$tmp")"
deb=${debs[0]}

info=$(dpkg-deb --info "$deb")
echo "$info"
field() { dpkg-deb --field "$deb" "$1"; }
[ "$(field Package)" = torvik ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
[ "$(field Architecture)" = "$(dpkg --print-architecture)" ] || fail "Architecture: $(field Architecture)"
field Description | grep "emulator of the Torvik arcade machine" >/dev/null || fail "Description: $(field Description)"
# The shared libraries the program links, by their packages.
depends=$(field Depends)
for lib in libc6 libstdc++6 libsdl2 libzip zlib1g; do
    echo "$depends" | grep "$lib" >/dev/null || fail "Depends lacks $lib: $depends"
done

contents=$(dpkg-deb --contents "$deb")
echo "$contents"
files=$(echo "$contents" | awk '$1 !~ /^d/ {print $6}' | sort)
want=$(printf './usr/%s\n' games/torvik share/applications/torvik.desktop \
    share/icons/hicolor/{32x32,64x64,128x128,256x256}/apps/torvik.png share/man/man6/torvik.6.gz \
    share/doc/torvik/README.md share/doc/torvik/copyright share/doc/torvik/docs/demo.png \
    share/doc/torvik/changelog.gz | sort)
[ "$files" = "$want" ] || fail "package files differ:$(diff <(echo "$want") <(echo "$files"))"
echo "$contents" | awk '{print $2}' | grep -vx root/root >/dev/null && fail "files not owned by root"

# The stripped program, unpacked, runs and finds a ROM set in the
# package's share folder.
dpkg-deb -x "$deb" "$tmp/unpacked"
usr=$tmp/unpacked/usr
run() { (cd "$tmp" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" \
    XDG_DATA_HOME="$tmp/home/data" "$usr/games/torvik" "$@"); }
[ "$(run --version)" = "torvik $version" ] || fail "--version says $(run --version)"
mkdir -p "$usr/share/torvik/roms"
cp "$cartridge" "$usr/share/torvik/roms/valdrine.zip"
run --check-roms | grep -x "  $usr/share/torvik/roms/valdrine.zip" >/dev/null || fail "--check-roms: $(run --check-roms)"

# lintian: no errors (warnings are shown).
lintian --allow-root --tag-display-limit 0 "$deb" >"$tmp/lintian.txt" 2>&1 || true
cat "$tmp/lintian.txt"
grep -q '^E:' "$tmp/lintian.txt" && fail "lintian reports errors"
echo "package control data, files and lintian are as they should be"
