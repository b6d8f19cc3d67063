#!/usr/bin/env bash
# Installs the Windows cross tools (mingw-w64, Wine) from Debian, then builds
# the libraries Torvik links for Windows (SDL2, libzip, zlib, GoogleTest) from
# Debian's source packages of the same versions as the host's -dev packages,
# static, into a prefix cached outside the clone. Prints the prefix's path.
# A prefix whose versions match is reused as it is.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh >&2

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          mingw-w64-x86-64-dev wine wine64 dpkg-dev zip unzip)
tools/apt-install.sh "${packages[@]}"

# The source versions of the host's libraries: the same code on both systems.
srcver() { dpkg-query -W -f='${source:Version}' "$1"; }
declare -A version=(
    [libsdl2]=$(srcver libsdl2-dev)
    [libzip]=$(srcver libzip-dev)
    [zlib]=$(srcver zlib1g-dev)
    [googletest]=$(srcver libgtest-dev)
    [nlohmann-json3]=$(srcver nlohmann-json3-dev)
)
compiler=$(dpkg-query -W -f='${Version}' g++-mingw-w64-x86-64-posix)
# Bumped whenever this script builds the libraries differently.
recipe=2
key="r${recipe}-gcc${compiler}"
for s in libsdl2 libzip zlib googletest nlohmann-json3; do key+="-${s}_${version[$s]#*:}"; done
key=$(printf '%s' "$key" | tr -c 'A-Za-z0-9._+-' '_')
cache="${XDG_CACHE_HOME:-$HOME/.cache}/torvik"
prefix="$cache/windows-x86_64-$key"
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$(mktemp -d "$cache/windows-build.XXXXXX" 2>/dev/null || { mkdir -p "$cache" && mktemp -d "$cache/windows-build.XXXXXX"; })
trap 'rm -rf "$work"' EXIT
rm -rf "$prefix"
mkdir -p "$prefix"

mkdir -p "$work/src"
sources=()
for s in libsdl2 libzip zlib googletest; do sources+=("$s=${version[$s]}"); done
tools/apt-source.sh "$work/apt" "$work/src" "${sources[@]}"
srcdir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }

toolchain="$PWD/cmake/mingw-w64-x86_64.cmake"
jobs=$(nproc)
cmake_build() {  # name source-dir cmake-options...
    local name=$1 src=$2
    shift 2
    echo "Building $name for Windows" >&2
    cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DBUILD_SHARED_LIBS=OFF "$@" > "$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; exit 1; }
    nice -n 10 cmake --build "$work/build-$name" -j "$jobs" --target install >> "$work/$name.log" 2>&1 ||
        { tail -n 50 "$work/$name.log" >&2; exit 1; }
}

# zlib: the static library only, compiled straight from its sources (the
# Debian source leaves out the upstream Windows makefile).
z=$(srcdir zlib)
echo "Building zlib for Windows" >&2
(cd "$z" && for c in adler32 compress crc32 deflate gzclose gzlib gzread gzwrite infback inffast inflate \
        inftrees trees uncompr zutil; do
    nice -n 10 x86_64-w64-mingw32-gcc-posix -O2 -c "$c.c" -o "$work/zlib-$c.o" || exit 1
done && x86_64-w64-mingw32-ar rcs libz.a "$work"/zlib-*.o) > "$work/zlib.log" 2>&1 ||
    { tail -n 50 "$work/zlib.log" >&2; exit 1; }
install -D -m 644 "$z/libz.a" "$prefix/lib/libz.a"
install -D -m 644 -t "$prefix/include" "$z/zlib.h" "$z/zconf.h"

# libzip: reading and writing zip archives, deflate only, no tools.
cmake_build libzip "$(srcdir libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF

# SDL2: the subsystems the program uses (video, audio, events, game controllers).
cmake_build sdl2 "$(srcdir libsdl2)" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_LOCALE=OFF -DSDL_MISC=OFF -DSDL_HIDAPI=OFF \
    -DSDL_VULKAN=OFF

# GoogleTest: gtest and gtest_main only.
cmake_build googletest "$(srcdir googletest)" -DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON -Dgtest_disable_pthreads=OFF

# nlohmann-json is headers only: Debian's own, with its CMake package.
mkdir -p "$prefix/include" "$prefix/share/cmake"
cp -r /usr/include/nlohmann "$prefix/include/"
cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"

# pkg-config files for a static link: the private libraries become public, and
# SDL2's entry (its library and the renaming of main) is left to the program:
# the tests have their own main.
for pc in "$prefix/lib/pkgconfig/libzip.pc" "$prefix/lib/pkgconfig/sdl2.pc"; do
    private=$(sed -n 's/^Libs.private:[[:space:]]*//p' "$pc")
    sed -i -e '/^Libs.private:/d' -e "s|^Libs:.*|& ${private}|" \
        -e 's/-lmingw32//g; s/-lSDL2main//g; s/-mwindows//g; s/-Dmain=SDL_main//g' "$pc"
done

# The licences of what is linked into the program, for the release archive.
mkdir -p "$prefix/licenses"
cp "$(srcdir libsdl2)/debian/copyright" "$prefix/licenses/SDL2.txt"
cp "$(srcdir libzip)/debian/copyright" "$prefix/licenses/libzip.txt"
cp "$z/debian/copyright" "$prefix/licenses/zlib.txt"
cp /usr/share/doc/nlohmann-json3-dev/copyright "$prefix/licenses/nlohmann-json.txt"
printf '%s\n' "${version[@]}" "$compiler" > "$prefix/versions.txt"
touch "$prefix/.complete"
echo "$prefix"
