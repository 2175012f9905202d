#!/usr/bin/env bash
# Builds and runs every test: the unit and scenario tests (Debug, AddressSanitizer and
# UndefinedBehaviorSanitizer), each benchmark once briefly so none can rot, a soak of 30 minutes
# of random play, a start of the game with each of some hundred damaged data files, every
# fuzzer for a bounded time, the Debian package (made, installed, started, removed), the Windows
# build and its tests under Wine, then the browser build and its tests in headless Chromium.
# Installs missing packages first.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc)

"$root/scripts/install-deps.sh"

build="$root/build-test"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZORVATEL_SANITIZE=ON \
    -DZORVATEL_TESTS=ON -DZORVATEL_BENCH=ON
cmake --build "$build" --parallel "$jobs"

# Headless: no window, no sound card needed.
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
ctest --test-dir "$build" --output-on-failure --parallel "$jobs" --timeout 300

if [[ -x "$build/zorvatel_bench" ]]; then
    echo "== benchmarks (one brief run each; figures come from bench/run.sh)"
    "$build/zorvatel_bench" --benchmark_min_time=0.01 >/dev/null
fi

echo "== soak: a random pilot over every level (tools/soak.py --minutes 6000 for about an hour)"
python3 "$root/tools/soak.py" --binary "$build/zorvatel" --minutes "${ZORVATEL_SOAK_MINUTES:-30}"

echo "== damaged and hostile files in the data folder, one start of the game each"
python3 "$root/tools/hostile_data.py" --binary "$build/zorvatel"

"$root/scripts/fuzz.sh" "${ZORVATEL_FUZZ_SECONDS:-15}"

echo "== the Debian package: made, installed, started headless from /usr, removed"
ZORVATEL_JOBS=$jobs timeout --kill-after=30 1800 "$root/scripts/deb.sh" test

echo "== the Windows build (mingw-w64) and its tests under Wine"
ZORVATEL_JOBS=$jobs ZORVATEL_NATIVE="$build/zorvatel" timeout --kill-after=30 2700 \
    "$root/scripts/windows.sh" test

echo "== the browser build and its tests in headless Chromium"
ZORVATEL_NATIVE="$build/zorvatel" "$root/scripts/web.sh" test
