#!/usr/bin/env bash
# Installs what is missing, builds the game (Release) and starts it. Arguments go to the game.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
"$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build-release" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DZORVATEL_TESTS=OFF -DZORVATEL_BENCH=OFF >/dev/null
cmake --build "$root/build-release" --target zorvatel
exec "$root/build-release/zorvatel" "$@"
