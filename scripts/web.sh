#!/usr/bin/env bash
# The game in a web browser: builds the libraries once (into build-web/cache), then the game
# and its page into build-web/page.
#   scripts/web.sh           build
#   scripts/web.sh serve     build, then serve the page on http://localhost:8080 (PORT=... for
#                            another port, HOST=0.0.0.0 to listen beyond this machine)
#   scripts/web.sh test [FILE.test.mjs...]
#                            build, then run the browser tests (all of web/tests/, or those named)
#                            in headless Chromium
# Installs the Debian packages it needs first (emscripten, chromium, ...).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-web"
what=${1:-build}
(($#)) && shift
export NODE_PATH=${NODE_PATH:-/usr/share/nodejs}

packages=(emscripten cmake ninja-build python3 dpkg-dev vorbis-tools fonttools fonts-dejavu-core brotli zopfli)
[[ $what == test ]] && packages+=(chromium)
command -v node > /dev/null || packages+=(nodejs)
command -v npm > /dev/null || packages+=(npm)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
    sudo=""
    [[ $(id -u) -eq 0 ]] || sudo="sudo"
    echo "web: installing ${missing[*]}"
    $sudo apt-get update -q
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

"$root/scripts/web/deps.sh" "$build/cache"
emcmake cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZORVATEL_WEB_PREFIX="$build/cache/prefix" > "$build/configure.log" 2>&1 \
    || { cat "$build/configure.log"; exit 1; }
cmake --build "$build" --parallel "${ZORVATEL_JOBS:-$(nproc)}"
echo "web: the page is in $build/page ($(du -sh "$build/page" | cut -f1))"

case $what in
    build) ;;
    serve) exec node "$root/web/serve.mjs" "$build/page" "${PORT:-8080}" "${HOST:-127.0.0.1}" ;;
    test)
        (cd "$root/web/tests" && npm ci --no-audit --no-fund --loglevel=error)
        # The menu is compared with the desktop build's, where there is one.
        native=${ZORVATEL_NATIVE:-}
        for candidate in "$root/build-test/zorvatel" "$root/build/zorvatel"; do
            [[ -z $native && -x $candidate ]] && native=$candidate
        done
        # One file at a time (each starts its own browser), each within a bounded time.
        export ZORVATEL_PAGE="$build/page" ZORVATEL_ROOT="$root" ZORVATEL_NATIVE="$native"
        failed=()
        tests=("$@")
        ((${#tests[@]})) || tests=("$root"/web/tests/*.test.mjs)
        for file in "${tests[@]}"; do
            echo "== $(basename "$file")"
            timeout --kill-after=10 300 node "$file" || failed+=("$(basename "$file")")
        done
        if ((${#failed[@]})); then
            echo "web: browser tests failed: ${failed[*]}" >&2
            exit 1
        fi ;;
    *) echo "usage: scripts/web.sh [build|serve|test]" >&2; exit 2 ;;
esac
