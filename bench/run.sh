#!/usr/bin/env bash
# Full benchmark run on a Release build: medians of several repetitions, then the ratios
# world / bare Box2D and how the cost grows with the object count, and the scene files'
# splitter beside nlohmann's parsers on the same texts (bench/machinery.py measures it in
# interleaved rounds with the other speed machinery).
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVATEL_TESTS=OFF -DZORVATEL_BENCH=ON >/dev/null
cmake --build "$build" --target zorvatel_bench zorvatel_load_frames zorvatel_band_frames >/dev/null
out="$build/frame_bench.json"
"$build/zorvatel_bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true \
    --benchmark_out="$out" --benchmark_out_format=json >/dev/null
python3 - "$out" <<'PY'
import json, sys
runs = {b["run_name"]: b["real_time"] for b in json.load(open(sys.argv[1]))["benchmarks"]
        if b.get("aggregate_name") == "median"}
print(f"{'objects':>8} {'world us':>10} {'box2d us':>10} {'ratio':>6}")
prev = None
for n in (100, 1000, 10000):
    w, b = runs[f"BM_WorldFrame/{n}"], runs[f"BM_BareBox2DStep/{n}"]
    growth = f"  x{w / prev:.1f} for 10x objects" if prev else ""
    print(f"{n:>8} {w:>10.1f} {b:>10.1f} {w / b:>6.2f}{growth}")
    prev = w
PY
python3 - "$out" <<'PY'
import json, sys
runs = {(b["run_name"].split("/")[0][3:], b["label"]): b["real_time"]
        for b in json.load(open(sys.argv[1]))["benchmarks"] if b.get("aggregate_name") == "median"
        and b["run_name"].startswith(("BM_SplitScan", "BM_Nlohmann"))}
print(f"\n{'scene text':>14} {'split us':>10} {'SAX us':>10} {'parse us':>10}  (SAX: nlohmann's, keeping nothing)")
for text in dict.fromkeys(label for _, label in runs):
    split, sax, parse = (runs[(name, text)] for name in ("SplitScan", "NlohmannSaxNothingKept", "NlohmannParseWhole"))
    print(f"{text:>14} {split:>10.1f} {sax:>10.1f} {parse:>10.1f}  SAX / split x{sax / split:.1f}")
PY
