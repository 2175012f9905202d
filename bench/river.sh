#!/usr/bin/env bash
# The river workload on our engine, on bare Box2D (one static body per trigger, and all the
# triggers on one shared static body) and on the peer engines (LÖVE 11.4 with and without its
# Lua contact callbacks, Godot 3.2; the peers from ../shared/peers beside the project, or
# $RIVER_PEERS), in one run of interleaved rounds; prints a table of per-step medians with
# their spread and our engine's ratio to each, and checks every count against Box2D's
# reference counts.
#
# usage: bench/river.sh [--runs N] [--scales "1 10"] [--no-peers] [--no-godot] [--build DIR]
#                       [--before DIR]
#   --runs N      N rounds (default 5), each running every row once; medians over the rounds
#   --no-peers    only our engine and bare Box2D
#   --no-godot    no Godot rows (Godot takes about 150 s a run at scale 10)
#   --build DIR   a Release build of ours to use (default: build-bench, built first)
#   --before DIR  another Release build of ours (an earlier commit) as one more row
# env: RIVER_STEPS=N (quick checks; counts are then not checked)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
peers=${RIVER_PEERS:-$root/../shared/peers}
runs=5
scales="1 10"
with_peers=1
with_godot=1
build=""
before=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs="$2"; shift 2 ;;
    --scales) scales="$2"; shift 2 ;;
    --no-peers) with_peers=0; shift ;;
    --no-godot) with_godot=0; shift ;;
    --build) build="$2"; shift 2 ;;
    --before) before="$2"; shift 2 ;;
    -h|--help) sed -n '2,17p' "$0"; exit 0 ;;
    *) echo "river.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
if [ "$with_peers" = 1 ] && [ ! -x "$peers/run.sh" ]; then
  echo "river.sh: no peers at $peers (set RIVER_PEERS, or --no-peers)" >&2
  exit 2
fi
peers=$(cd "$peers" 2>/dev/null && pwd || echo "$peers")

if [ -z "$build" ]; then
  build="$root/build-bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVATEL_TESTS=OFF \
      -DZORVATEL_BENCH=ON >/dev/null
  cmake --build "$build" --target zorvatel_river >/dev/null
fi

lines=$(mktemp)
tmp=$(mktemp -d)
trap 'rm -rf "$lines" "$tmp"' EXIT

# LÖVE without its callbacks: the peer's own main.lua, run by bench/river/love_bare.
# As the peers' run.sh starts LÖVE: user data in a scratch folder, no display.
love_bare() { # love_bare SCALE
  XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" XDG_CACHE_HOME="$tmp/cache" \
    RIVER_LOVE_PEER="$peers/love-river/main.lua" LANG=en_US.UTF-8 \
    env -u DISPLAY -u WAYLAND_DISPLAY timeout 600 love "$root/bench/river/love_bare" "$1" | grep '^engine='
}

echo "load before: $(uptime)"
for ((i = 1; i <= runs; i++)); do
  for s in $scales; do
    for on in engine box2d box2d-shared; do
      "$build/zorvatel_river" --on "$on" "$s" | tee -a "$lines"
    done
    if [ -n "$before" ]; then
      "$before/zorvatel_river" --on engine "$s" | sed 's/^engine=zorvatel /engine=before /' | tee -a "$lines"
    fi
    if [ "$with_peers" = 1 ]; then
      engines="love"
      [ "$with_godot" = 1 ] && engines="love godot"
      "$peers/run.sh" --scales "$s" --engines "$engines" | grep '^engine=' | tee -a "$lines"
      love_bare "$s" | tee -a "$lines" || echo "river.sh: LÖVE without callbacks, scale $s: no result" >&2
    fi
  done
done
echo "load after: $(uptime)"

python3 - "$lines" "${RIVER_STEPS:-3000}" <<'PY'
import statistics, sys
rows = {}
for line in open(sys.argv[1]):
    f = dict(kv.split("=", 1) for kv in line.split())
    rows.setdefault((f["engine"], int(f["scale"])), []).append(f)
steps = int(sys.argv[2])
# Box2D's counts (polygon radius 0.01 per shape): reference.py's Box2D row, LÖVE's own.
box2d_counts = {1: (14537, 14506), 10: (1230019, 1227057)}
names = [("zorvatel", "our engine"), ("before", "our engine, the earlier build"), ("box2d", "bare Box2D 2.4, same bodies"),
         ("box2d-shared", "bare Box2D 2.4, triggers on one static body"),
         ("love", "LÖVE 11.4"), ("love-bare", "LÖVE 11.4 without its Lua callbacks"),
         ("godot", "Godot 3.2")]
uncounted = {"godot", "love-bare"}  # Godot counts touching edges differently; love-bare counts nothing
scales = sorted({s for _, s in rows})
def times(engine, scale):
    return [float(r["per_step_us"]) for r in rows.get((engine, scale), [])]
def show(us):
    return f"{us:,.0f} µs" if us < 10000 else f"{us / 1000:.2f} ms"
print()
print("| | " + " | ".join(f"scale {s}, per step: median (min–max)" for s in scales) + " |")
print("| --- |" + " --- |" * len(scales))
bad = 0
for engine, title in names:
    cells = []
    for s in scales:
        t, ours = times(engine, s), times("zorvatel", s)
        if not t:
            cells.append("—")
            continue
        us = statistics.median(t)
        cell = f"{show(us)} ({show(min(t))}–{show(max(t))})"
        if engine != "zorvatel" and ours:
            cell += f", ours {statistics.median(ours) / us:.2f}×"
        first = rows[(engine, s)][0]
        counts = (int(first["begins"]), int(first["ends"]))
        if steps == 3000 and engine not in uncounted and counts != box2d_counts.get(s, counts):
            cell += f" COUNTS {counts[0]}/{counts[1]}"
            bad = 1
        cells.append(cell)
    print(f"| {title} | " + " | ".join(cells) + " |")
runs = max(len(v) for v in rows.values())
print(f"\n{'medians of %d interleaved rounds' % runs if runs > 1 else 'one round'}; counts equal "
      "Box2D's reference counts" + (" except where marked" if bad else "") + " (Godot's physics "
      "counts touching edges differently; LÖVE without callbacks counts nothing)")
sys.exit(bad)
PY
