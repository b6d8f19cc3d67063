#!/usr/bin/env bash
# Installs what the web build needs from Debian (Emscripten, Chromium, Node,
# GoogleTest's sources), then builds zlib, libzip and GoogleTest for
# WebAssembly from Debian's source packages of the host's versions into a
# folder cached outside the clone, reused while the versions match. Prints
# that folder.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh >&2

packages=(emscripten chromium dpkg-dev googletest zlib1g-dev libzip-dev nlohmann-json3-dev python3 xz-utils)
# Node may come from elsewhere with npm inside; only a missing one is installed.
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
tools/apt-install.sh "${packages[@]}"

. web/env.sh

srcver() { dpkg-query -W -f='${source:Version}' "$1"; }
zlib_v=$(srcver zlib1g-dev)
libzip_v=$(srcver libzip-dev)
gtest_v=$(srcver googletest)
emcc_v=$(dpkg-query -W -f='${Version}' emscripten)
# C++ built with WebAssembly's own exceptions links only with more of the same.
key=$(printf 'emscripten%s-wasmeh-zlib%s-libzip%s-googletest%s' "$emcc_v" "${zlib_v#*:}" "${libzip_v#*:}" "$gtest_v" |
      tr -c 'A-Za-z0-9._+-' '_')
root="${XDG_CACHE_HOME:-$HOME/.cache}/torvik"
cache="$root/wasm-$key"
if [ -f "$cache/.complete" ]; then
    echo "$cache"
    exit 0
fi
# A build that stopped half way resumes: each library whose files are in the
# prefix is kept, and the work folder goes once everything is there.
work="$cache/work"
mkdir -p "$cache/prefix" "$work"

srcdir() { find "$work" -maxdepth 1 -mindepth 1 -type d -name "$1-*" | head -n1; }
if [ -z "$(srcdir zlib)" ] || [ -z "$(srcdir libzip)" ]; then
    tools/apt-source.sh "$work/apt" "$work" "zlib=$zlib_v" "libzip=$libzip_v"
fi

# Every library static, optimised, into the one prefix.
em_build() {  # name source-dir cmake-options...
    local name=$1 src=$2
    shift 2
    [ -f "$cache/prefix/.$name" ] && return 0
    echo "Building $name for WebAssembly" >&2
    nice -n 10 emcmake cmake -S "$src" -B "$work/build-$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$cache/prefix" -DCMAKE_FIND_ROOT_PATH="$cache/prefix" \
        -DCMAKE_PREFIX_PATH="$cache/prefix" -DBUILD_SHARED_LIBS=OFF "$@" > "$work/$name.log" 2>&1 ||
        { cat "$work/$name.log" >&2; return 1; }
    nice -n 10 cmake --build "$work/build-$name" -j "$(nproc)" >> "$work/$name.log" 2>&1 &&
        cmake --install "$work/build-$name" >> "$work/$name.log" 2>&1 ||
        { tail -50 "$work/$name.log" >&2; return 1; }
    touch "$cache/prefix/.$name"
}
# zlib's own CMake rules want Windows files the Debian source leaves out; its
# library is a handful of C files compiled alike.
if [ ! -f "$cache/prefix/.zlib" ]; then
    echo "Building zlib for WebAssembly" >&2
    zsrc=$(srcdir zlib)
    mkdir -p "$work/build-zlib" "$cache/prefix/include" "$cache/prefix/lib"
    (cd "$work/build-zlib" &&
        nice -n 10 emcc -O2 -DHAVE_UNISTD_H -DHAVE_STDARG_H -c "$zsrc"/{adler32,compress,crc32,deflate,gzclose,gzlib,gzread,gzwrite,infback,inffast,inflate,inftrees,trees,uncompr,zutil}.c &&
        emar rcs "$cache/prefix/lib/libz.a" ./*.o)
    cp "$zsrc/zlib.h" "$zsrc/zconf.h" "$cache/prefix/include/"
    touch "$cache/prefix/.zlib"
fi
# Emscripten's off_t has 64 bits and size_t 32; libzip's own size checks
# cannot read them from a WebAssembly object.
em_build libzip "$(srcdir libzip)" -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF -DENABLE_ZSTD=OFF \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF \
    -DZLIB_ROOT="$cache/prefix" -DHAVE_SIZEOF_OFF_T=TRUE -DSIZEOF_OFF_T=8 -DHAVE_SIZEOF_SIZE_T=TRUE -DSIZEOF_SIZE_T=4
em_build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DCMAKE_CXX_FLAGS=-fwasm-exceptions

# nlohmann-json is headers only: Debian's headers, seen through a folder of
# their own so that the rest of /usr/include stays off the web build's path.
mkdir -p "$cache/prefix/include" "$cache/prefix/share/cmake/nlohmann_json"
ln -sfn /usr/include/nlohmann "$cache/prefix/include/nlohmann"
json_v=$(dpkg-query -W -f='${Version}' nlohmann-json3-dev | sed 's/-.*//')
cat > "$cache/prefix/share/cmake/nlohmann_json/nlohmann_jsonConfig.cmake" <<CONFIG
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
set_target_properties(nlohmann_json::nlohmann_json PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "\${CMAKE_CURRENT_LIST_DIR}/../../../include")
CONFIG
cat > "$cache/prefix/share/cmake/nlohmann_json/nlohmann_jsonConfigVersion.cmake" <<CONFIG
set(PACKAGE_VERSION "$json_v")
if(PACKAGE_FIND_VERSION VERSION_GREATER PACKAGE_VERSION)
  set(PACKAGE_VERSION_COMPATIBLE FALSE)
else()
  set(PACKAGE_VERSION_COMPATIBLE TRUE)
endif()
CONFIG
rm -rf "$work"
touch "$cache/.complete"
echo "$cache"
