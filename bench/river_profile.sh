#!/usr/bin/env bash
# Instruction counts of one step of the river workload (callgrind), for our engine and bare
# Box2D, and where our engine's instructions go. Counts do not depend on the machine's load,
# as wall times do: the figures to compare a change by.
#
# usage: bench/river_profile.sh [--build DIR] [--steps N] [SCALE]
#   --build DIR  a Release build holding zorvatel_river (default: build-bench, built first)
#   --steps N    steps profiled (default 600 at scale 1, 60 at scale 10)
# Per step = (the run of N steps - a run of 1 step) / (N - 1): the set-up drops out.
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=""
steps=""
scale=1
while [ $# -gt 0 ]; do
  case "$1" in
    --build) build="$2"; shift 2 ;;
    --steps) steps="$2"; shift 2 ;;
    -h|--help) sed -n '2,9p' "$0"; exit 0 ;;
    *) scale="$1"; shift ;;
  esac
done
if [ -z "$build" ]; then
  build="$root/build-bench"
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZORVATEL_TESTS=OFF \
      -DZORVATEL_BENCH=ON >/dev/null
  cmake --build "$build" --target zorvatel_river >/dev/null
fi
[ -n "$steps" ] || steps=$([ "$scale" -ge 10 ] && echo 60 || echo 600)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

profile() { # profile ON STEPS -> callgrind file
  RIVER_STEPS="$2" valgrind --tool=callgrind --callgrind-out-file="$tmp/$1.$2" \
      "$build/zorvatel_river" --on "$1" "$scale" >/dev/null 2>&1
  echo "$tmp/$1.$2"
}
for on in engine box2d box2d-shared; do
  profile "$on" 1 >/dev/null
  profile "$on" "$steps" >/dev/null
done

python3 - "$tmp" "$steps" "$scale" <<'PY'
import re, subprocess, sys
tmp, steps, scale = sys.argv[1], int(sys.argv[2]), sys.argv[3]
def table(path, inclusive):
    out = subprocess.run(["callgrind_annotate", "--inclusive=" + ("yes" if inclusive else "no"),
                          "--threshold=100", path], capture_output=True, text=True).stdout
    costs, total = {}, 0
    for line in out.splitlines():
        m = re.match(r"\s*([\d,]+) .*?(?:\?\?\?|[^:]+):(.*?) \[", line)
        if m:
            costs[m.group(2)] = costs.get(m.group(2), 0) + int(m.group(1).replace(",", ""))
        t = re.match(r"\s*([\d,]+) .*PROGRAM TOTALS", line)
        if t:
            total = int(t.group(1).replace(",", ""))
    return total, costs
def per_step(on, inclusive=False):
    t1, c1 = table(f"{tmp}/{on}.1", inclusive)
    tn, cn = table(f"{tmp}/{on}.{steps}", inclusive)
    return (tn - t1) / (steps - 1), {k: (v - c1.get(k, 0)) / (steps - 1) for k, v in cn.items()}
total = {}
for on in ("engine", "box2d", "box2d-shared"):
    total[on] = per_step(on)[0]
print(f"scale {scale}, {steps} steps, instructions per step (callgrind):")
for on, title in (("engine", "our engine"), ("box2d", "bare Box2D, same bodies"),
                  ("box2d-shared", "bare Box2D, triggers on one body")):
    ratio = f"  (ours {total['engine'] / total[on]:.2f}x)" if on != "engine" else ""
    print(f"  {title:34} {total[on]:>14,.0f}{ratio}")
_, incl = per_step("engine", True)
_, self_ = per_step("engine", False)
def inclusive(pattern):
    return sum(v for k, v in incl.items() if re.search(pattern, k))
# Inclusive costs of the step's parts (each named function and what it calls).
parts = [
    ("Box2D's step (b2World::Step)", r"^b2World::Step\("),
    ("  of which its timers (b2Timer, gettimeofday)", None),
    ("behaviours' physics-step callbacks", r"::on_physics_step\(\)$"),
    ("contact callbacks", r"::on_contact_(enter|exit)\("),
    ("pushes to the bodies", r"^zv::PhysicsWorld::push_to_bodies\(\)$"),
    ("reading the movers back", r"^zv::PhysicsWorld::read_back\(\)$"),
    ("taking the contact events", r"^zv::PhysicsWorld::take_events\(\)$"),
    ("dispatching the contacts", r"^zv::World::Engine::dispatch_contacts\("),
    ("draw-blend records", r"^zv::DrawBlend::record\("),
]
timers = sum(v for k, v in self_.items() if re.search(r"b2Timer|gettimeofday|clock_gettime|__vdso", k))
print("our engine's step, by part (inclusive, per step):")
for title, pattern in parts:
    cost = timers if pattern is None else inclusive(pattern)
    print(f"  {title:46} {cost:>12,.0f}  {100 * cost / total['engine']:5.1f} %")
print("our engine's own functions, most costly first (self, per step):")
ours = sorted(((v, k) for k, v in self_.items() if k.startswith("zv::")), reverse=True)[:8]
for v, k in ours:
    print(f"  {k[:70]:70} {v:>10,.0f}  {100 * v / total['engine']:5.1f} %")
PY
