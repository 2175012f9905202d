#!/usr/bin/env bash
# The Debian package: `scripts/deb.sh` builds the game (Release, installed under /usr) and makes
# build-deb/zorvatel_VERSION_ARCH.deb with cpack; `scripts/deb.sh test` then installs that
# package on this machine, starts the installed game headless from its installed path (so it
# must find its scenes and assets under /usr/share/zorvatel), checks the files the package put
# in place and removes the package again. The test needs root (or sudo).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-deb"
jobs=${ZORVATEL_JOBS:-$(nproc)}

make_package() {
    "$root/scripts/install-deps.sh" >&2
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
        -DZORVATEL_TESTS=OFF -DZORVATEL_BENCH=OFF >&2
    cmake --build "$build" --parallel "$jobs" >&2
    rm -f "$build"/zorvatel_*.deb
    (cd "$build" && cpack -G DEB >&2)
    ls "$build"/zorvatel_*.deb
}

fail() { echo "deb test: $*" >&2; exit 1; }

test_package() {
    local deb=$1 sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    local depends
    depends=$(dpkg-deb -f "$deb" Depends)
    echo "deb test: $(basename "$deb") depends on: $depends"
    for lib in libsdl2 libsdl2-image libsdl2-ttf libbox2d libopenal libsndfile; do
        [[ "$depends" == *"$lib"* ]] || fail "the package does not declare $lib"
    done
    if dpkg-query -W -f='${Status}' zorvatel 2>/dev/null | grep -q "install ok installed"; then
        fail "a zorvatel package is already installed here; remove it first"
    fi
    trap '$sudo dpkg -r zorvatel >/dev/null 2>&1 || true' EXIT
    # apt resolves the declared dependencies (all installed already on a build machine).
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends -o DPkg::Lock::Timeout=300 "$deb" >/dev/null
    for file in /usr/bin/zorvatel /usr/share/zorvatel/scenes/index.json \
                /usr/share/zorvatel/assets/font.ttf /usr/share/applications/zorvatel.desktop \
                /usr/share/icons/hicolor/256x256/apps/zorvatel.png; do
        [[ -f "$file" ]] || fail "the package did not install $file"
    done
    if command -v desktop-file-validate >/dev/null; then
        desktop-file-validate /usr/share/applications/zorvatel.desktop || fail "bad desktop entry"
    fi
    # From an empty folder with no source tree around it and no hint where the data is.
    local run; run=$(mktemp -d)
    local out
    # The program falls back to the source tree it was built from: where this machine allows a
    # private mount, the tree is covered by an empty folder, so only the installed data can serve.
    local hide=()
    if $sudo unshare -m true 2>/dev/null; then
        hide=($sudo unshare -m sh -c "mount -t tmpfs none '$root' && exec \"\$0\" \"\$@\"")
    else
        echo "deb test: no private mounts here; the source tree stays visible to the game"
    fi
    out=$(cd "$run" && env -u ZORVATEL_ROOT HOME="$run" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy \
        timeout 120 "${hide[@]}" /usr/bin/zorvatel --headless --scene 1 --seconds 3 --print scene \
        --screenshot "$run/level1.png" 2>&1) || fail "the installed game failed: $out"
    [[ "$out" == "scene=1 "* ]] || fail "the installed game did not reach level 1: $out"
    # The picture of level 1 is drawn from the installed sprites and font.
    [[ $(stat -c %s "$run/level1.png" 2>/dev/null || echo 0) -gt 10000 ]] \
        || fail "the installed game drew no picture of level 1"
    echo "deb test: the installed game ran level 1 headless: $(echo "$out" | tr '\n' ' ')"
    [[ -d "$run/.local/share/zorvatel" ]] || fail "the installed game made no data folder under \$HOME"
    $sudo rm -rf "$run"
    $sudo apt-get remove -y -q -o DPkg::Lock::Timeout=300 zorvatel >/dev/null
    trap - EXIT
    [[ ! -e /usr/bin/zorvatel && ! -e /usr/share/zorvatel ]] || fail "removing left files behind"
    echo "deb test: installed, started and removed $(basename "$deb")"
}

case "${1:-build}" in
    build) make_package ;;
    test) test_package "$(make_package)" ;;
    *) echo "usage: scripts/deb.sh [build|test]" >&2; exit 2 ;;
esac
