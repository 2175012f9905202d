#!/usr/bin/env bash
# The river workload on our engine, on bare Box2D (one static body per trigger, and all the
# triggers on one shared static body) and on the peer engines (LÖVE 11.4, Godot 3.2, from
# /work/shared/peers or $RIVER_PEERS), in one run; prints a table of per-step costs with our
# engine's ratio to each, and checks every count against Box2D's reference counts.
#
# usage: bench/river.sh [--runs N] [--scales "1 10"] [--no-peers]
#   --runs N     N runs of each (default 1), the median taken
#   --no-peers   only our engine and bare Box2D
# env: RIVER_STEPS=N (quick checks; counts are then not checked)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=${RIVER_PEERS:-/work/shared/peers}
runs=1
scales="1 10"
with_peers=1
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --scales) scales="$2"; shift 2 ;;
    --no-peers) with_peers=0; shift ;;
    -h|--help) sed -n '2,11p' "$0"; exit 0 ;;
    *) echo "river.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done

build="$root/build-bench"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVATEL_TESTS=OFF \
    -DZORVATEL_BENCH=ON >/dev/null
cmake --build "$build" --target zorvatel_river >/dev/null

lines=$(mktemp)
trap 'rm -f "$lines"' EXIT
for s in $scales; do
  for ((i = 1; i <= runs; i++)); do
    for on in engine box2d box2d-shared; do
      "$build/zorvatel_river" --on "$on" "$s" | tee -a "$lines"
    done
    if [ "$with_peers" = 1 ]; then
      "$peers/run.sh" --scales "$s" | grep '^engine=' | tee -a "$lines"
    fi
  done
done

python3 - "$lines" "${RIVER_STEPS:-3000}" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    f = dict(kv.split("=", 1) for kv in line.split())
    rows.setdefault((f["engine"], int(f["scale"])), []).append(f)
steps = int(sys.argv[2])
# Box2D's counts (polygon radius 0.01 per shape): reference.py's Box2D row, LÖVE's own.
box2d_counts = {1: (14537, 14506), 10: (1230019, 1227057)}
names = [("zorvatel", "our engine"), ("box2d", "bare Box2D 2.4, same bodies"),
         ("box2d-shared", "bare Box2D 2.4, triggers on one static body"),
         ("love", "LÖVE 11.4"), ("godot", "Godot 3.2")]
scales = sorted({s for _, s in rows})
def per_step(engine, scale):
    runs = rows.get((engine, scale))
    return statistics.median(float(r["per_step_us"]) for r in runs) if runs else None
def show(us):
    return f"{us:,.0f} µs" if us < 10000 else f"{us / 1000:.1f} ms"
print()
print("| | " + " | ".join(f"scale {s}, per step" for s in scales) + " |")
print("| --- |" + " --- |" * len(scales))
bad = 0
for engine, title in names:
    cells = []
    for s in scales:
        us, ours = per_step(engine, s), per_step("zorvatel", s)
        if us is None:
            cells.append("—")
            continue
        cell = show(us) + (f" (ours {ours / us:.2f}×)" if engine != "zorvatel" else "")
        first = rows[(engine, s)][0]
        counts = (int(first["begins"]), int(first["ends"]))
        if steps == 3000 and engine != "godot" and counts != box2d_counts.get(s, counts):
            cell += f" COUNTS {counts[0]}/{counts[1]}"
            bad = 1
        cells.append(cell)
    print(f"| {title} | " + " | ".join(cells) + " |")
runs = max(len(v) for v in rows.values())
print(f"\n{'median of %d runs' % runs if runs > 1 else 'one run'}; counts equal Box2D's reference "
      "counts" + (" except where marked" if bad else "") + " (Godot's physics counts touching "
      "edges differently)")
sys.exit(bad)
PY
