#!/usr/bin/env bash
# Builds every libFuzzer target (fuzz/*.cpp) with clang in build-fuzz and runs each one for a
# bounded time. Exits non-zero when a target fails to build or a run finds a crash, a leak or
# undefined behaviour; the input that did it is kept in build-fuzz/artifacts/.
#
# Usage: scripts/fuzz.sh [seconds per target, default 20]
#
# Each run starts from a temporary copy of the target's corpus kept in the repository,
# fuzz/corpus/TARGET/ (small hand-made inputs: valid files and the broken ones that once broke
# the game), so the repository's copy never grows by itself. A target may add valid inputs of
# its own making: it is given the folder in ZORVATEL_FUZZ_SEED_DIR and writes its seeds there
# from LLVMFuzzerInitialize (see fuzz/fuzz_save_format.cpp). Longer runs on demand:
#   scripts/fuzz.sh 600
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-fuzz"
seconds=${1:-20}

targets=()
for source in "$root"/fuzz/*.cpp; do
    [[ -e $source ]] && targets+=("$(basename "$source" .cpp)")
done
if ((${#targets[@]} == 0)); then
    echo "fuzz.sh: no fuzz targets in $root/fuzz" >&2
    exit 1
fi

cmake -S "$root" -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DZORVATEL_FUZZ=ON -DZORVATEL_TESTS=OFF -DZORVATEL_BENCH=OFF \
    ${CMAKE_CXX_COMPILER_LAUNCHER:+-DCMAKE_CXX_COMPILER_LAUNCHER=$CMAKE_CXX_COMPILER_LAUNCHER}
cmake --build "$build" --parallel "$(nproc)" --target "${targets[@]}"

corpora=$(mktemp -d)
trap 'rm -rf "$corpora"' EXIT
mkdir -p "$build/artifacts"
# Undefined behaviour counts as a finding, not just a message.
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

failed=()
for target in "${targets[@]}"; do
    corpus="$corpora/$target"
    mkdir -p "$corpus"
    if [[ -d "$root/fuzz/corpus/$target" ]]; then
        cp -r "$root/fuzz/corpus/$target/." "$corpus/"
    fi
    echo "== $target: ${seconds} s"
    # TMPDIR: the scratch files a target writes go with the temporary corpora.
    if ! TMPDIR="$corpora" ZORVATEL_FUZZ_SEED_DIR="$corpus" "$build/$target" -max_total_time="$seconds" \
        -artifact_prefix="$build/artifacts/$target-" -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus"; then
        failed+=("$target")
    fi
done

if ((${#failed[@]} > 0)); then
    echo "fuzz.sh: findings in: ${failed[*]} (inputs in $build/artifacts/)" >&2
    exit 1
fi
echo "fuzz.sh: no findings in ${#targets[@]} target(s)"
