#!/usr/bin/env bash
# Builds the libraries the Windows build links (SDL2, SDL2_image, FreeType, SDL2_ttf, Box2D,
# OpenAL Soft, Ogg, Vorbis, libsndfile) with Debian's mingw-w64 from Debian's source packages,
# once, into $1/prefix: the SDL libraries, OpenAL and libsndfile as DLLs, the rest as static
# archives inside them. Each library leaves a stamp, so a rerun only builds what is missing.
# The sources come through a private apt list kept in the cache: the system's apt
# configuration is not touched.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
cache=$(mkdir -p "$1" && cd "$1" && pwd)
jobs=${ZORVATEL_JOBS:-$(nproc)}
prefix="$cache/prefix"
export ZORVATEL_WINDOWS_PREFIX="$prefix"
mkdir -p "$prefix" "$cache/src" "$cache/stamps"

apt_opts=(-o Dir::Etc::SourceList="$cache/apt/sources.list" -o Dir::Etc::SourceParts=/dev/null
          -o Dir::State::Lists="$cache/apt/lists" -o Dir::Cache="$cache/apt/cache"
          -o Debug::NoLocking=1 -o APT::Sandbox::User=root)

suite=$(. /etc/os-release && echo "${VERSION_CODENAME:-bookworm}")
# Where the system's own release cannot deliver a source package (bookworm's openal-soft
# tarball is missing from the archive), the next release's is taken.
newer_suite=trixie

fetch_sources_list() {
    [[ -f "$cache/apt/lists/.ready" ]] && return
    mkdir -p "$cache/apt/lists/partial" "$cache/apt/cache"
    printf 'deb-src http://deb.debian.org/debian %s main\n' "$suite" "$newer_suite" > "$cache/apt/sources.list"
    apt-get "${apt_opts[@]}" update -q
    touch "$cache/apt/lists/.ready"
}

# Unpacks the upstream tarball of a Debian source package into src/NAME and prints the folder.
unpack() {
    local package=$1 dir="$cache/src/$1"
    if [[ ! -d "$dir" ]]; then
        fetch_sources_list
        local tmp="$cache/src/$package.download"
        rm -rf "$tmp" && mkdir -p "$tmp"
        (cd "$tmp" && { apt-get "${apt_opts[@]}" source --download-only -q "$package/$suite" >&2 ||
            { rm -f ./*; apt-get "${apt_opts[@]}" source --download-only -q "$package/$newer_suite" >&2; }; })
        mkdir -p "$dir.unpack"
        tar -xf "$(ls "$tmp"/*.orig.tar.* | head -1)" -C "$dir.unpack"
        mv "$dir.unpack/$(ls "$dir.unpack" | head -1)" "$dir"
        rm -rf "$dir.unpack" "$tmp"
    fi
    echo "$dir"
}

cmake_lib() {   # NAME SOURCE-PACKAGE [CMAKE ARGS...]
    local name=$1 package=$2; shift 2
    [[ -f "$cache/stamps/$name" ]] && return
    echo "== windows deps: $name"
    local src; src=$(unpack "$package")
    rm -rf "$cache/build/$name" && mkdir -p "$cache/build"
    cmake -S "$src" -B "$cache/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
        -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
        -DCMAKE_POLICY_DEFAULT_CMP0074=NEW "$@" > "$cache/build/$name.log" 2>&1 \
        || { tail -40 "$cache/build/$name.log"; exit 1; }
    cmake --build "$cache/build/$name" --parallel "$jobs" >> "$cache/build/$name.log" 2>&1 \
        || { tail -40 "$cache/build/$name.log"; exit 1; }
    cmake --install "$cache/build/$name" >> "$cache/build/$name.log" 2>&1
    rm -rf "$cache/build/$name" && mkdir -p "$cache/build"
    touch "$cache/stamps/$name"
}

static=(-DBUILD_SHARED_LIBS=OFF)
ogg() { cmake_lib ogg libogg "${static[@]}" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF; }
vorbis() { cmake_lib vorbis libvorbis "${static[@]}" -DBUILD_TESTING=OFF; }
# libsndfile takes Vorbis only together with FLAC and Opus; the game needs Vorbis alone, so
# its FLAC and Opus parts are left to their built-in "not supported" stubs.
vorbis_only_sndfile() {
    local src="$cache/src/libsndfile"
    [[ -f "$src/.vorbis-only" ]] && return
    sed -i 's/if (Vorbis_FOUND AND FLAC_FOUND AND Opus_FOUND)/if (Vorbis_FOUND)/' "$src/cmake/SndFileChecks.cmake"
    sed -i '/:FLAC::FLAC>/d; /:Opus::opus>/d' "$src/CMakeLists.txt"
    sed -i 's/^#if HAVE_EXTERNAL_XIPH_LIBS$/#if 0 \/* built without FLAC and Opus *\//' "$src/src/flac.c" "$src/src/ogg_opus.c"
    touch "$src/.vorbis-only"
}
sndfile() {
    vorbis_only_sndfile
    cmake_lib sndfile libsndfile -DBUILD_SHARED_LIBS=ON -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF \
        -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF \
        -DINSTALL_MANPAGES=OFF -DCMAKE_DISABLE_FIND_PACKAGE_Sqlite3=ON
}
box2d() { cmake_lib box2d box2d "${static[@]}" -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF; }
openal() {
    cmake_lib openal openal-soft -DLIBTYPE=SHARED -DALSOFT_UTILS=OFF -DALSOFT_EXAMPLES=OFF \
        -DALSOFT_TESTS=OFF -DALSOFT_CONFIG=OFF -DALSOFT_HRTF_DEFS=OFF -DALSOFT_AMBDEC_PRESETS=OFF \
        -DALSOFT_NO_CONFIG_UTIL=ON
}
sdl2() { cmake_lib sdl2 libsdl2 -DSDL_SHARED=ON -DSDL_STATIC=OFF -DSDL_TEST=OFF; }
freetype() {
    cmake_lib freetype freetype "${static[@]}" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON \
        -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
sdl2_image() {  # PNG through its bundled reader
    cmake_lib sdl2_image libsdl2-image -DBUILD_SHARED_LIBS=ON -DSDL2IMAGE_SAMPLES=OFF \
        -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_BACKEND_WIC=OFF \
        -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
        -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_DEPS_SHARED=OFF
}
sdl2_ttf() {
    cmake_lib sdl2_ttf libsdl2-ttf -DBUILD_SHARED_LIBS=ON -DSDL2TTF_SAMPLES=OFF \
        -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF
}

for package in libogg libvorbis libsndfile box2d openal-soft libsdl2 freetype libsdl2-image libsdl2-ttf; do
    unpack "$package" > /dev/null
done
# Independent chains build side by side.
pids=()
(ogg && vorbis && sndfile) & pids+=($!)
(sdl2 && sdl2_image) & pids+=($!)
(box2d && freetype && openal) & pids+=($!)
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
((failed == 0)) || { echo "windows deps: a library failed to build" >&2; exit 1; }
sdl2_ttf
echo "windows deps: ready in $prefix"
