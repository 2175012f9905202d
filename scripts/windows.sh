#!/usr/bin/env bash
# The game for 64-bit Windows, cross-built with Debian's mingw-w64: builds the libraries once
# (into build-windows/cache), then zorvatel.exe, and lays out build-windows/Zorvatel/ (the
# program, its DLLs, scenes and assets: it runs by double click) and
# build-windows/zorvatel-windows-x86_64.zip.
#   scripts/windows.sh         build
#   scripts/windows.sh test    build, then run the Windows build's tests under Wine
#                              (tools/wine_tests.py; a windowed start under Xvfb among them)
# Installs the Debian packages it needs first (mingw-w64, wine, zip, ...).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-windows"
what=${1:-build}
(($#)) && shift
jobs=${ZORVATEL_JOBS:-$(nproc)}

packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          cmake ninja-build python3 dpkg-dev zip nlohmann-json3-dev libfmt-dev)
[[ $what == test ]] && packages+=(wine wine64 xvfb xauth xdotool imagemagick)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    echo "windows: installing ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

ZORVATEL_JOBS=$jobs "$root/scripts/windows/deps.sh" "$build/cache"
prefix="$build/cache/prefix"
mkdir -p "$build/game"
ZORVATEL_WINDOWS_PREFIX="$prefix" cmake -S "$root" -B "$build/game" -G Ninja \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64.cmake" \
    -DZORVATEL_WINDOWS_PREFIX="$prefix" > "$build/game/configure.log" 2>&1 \
    || { cat "$build/game/configure.log"; exit 1; }
cmake --build "$build/game" --parallel "$jobs"
"$root/scripts/windows/stage.sh" "$root" "$build/game/zorvatel.exe" "$prefix/bin" "$build/Zorvatel"
rm -f "$build/zorvatel-windows-x86_64.zip"
(cd "$build" && zip -q -r -9 zorvatel-windows-x86_64.zip Zorvatel)
echo "windows: $build/Zorvatel and $build/zorvatel-windows-x86_64.zip" \
     "($(du -h "$build/zorvatel-windows-x86_64.zip" | cut -f1))"

case $what in
    build) ;;
    test) exec python3 "$root/tools/wine_tests.py" --game "$build/Zorvatel" --native "${ZORVATEL_NATIVE:-}" "$@" ;;
    *) echo "usage: scripts/windows.sh [build|test]" >&2; exit 2 ;;
esac
