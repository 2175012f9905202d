#!/usr/bin/env python3
"""Measures how fair the levels are with the game's test pilot (--pilot): it reads only what the
screen shows ahead of the aircraft and acts 0.35 s late, as a person would. Each level is flown
from several start timings (START pressed a little later each time, so the craft are elsewhere
when the aircraft comes); for each run the report gives whether the level was finished, the
lives it cost, and the survival time (seconds from START to the first crash).

    python3 tools/test_pilot.py                  # every level, 10 runs each
    python3 tools/test_pilot.py --level 1 --runs 10 --need 8   # exit 1 unless 8 of 10 finish

A level the pilot cannot survive for 20 s is too hard for its place in the game: the report
marks it. Python 3 standard library only.
"""
import argparse
import json
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import game_run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
with open(os.path.join(ROOT, "scenes", "level_contract.json"), encoding="utf-8") as _f:
    CONTRACT = json.load(_f)
FRAME = CONTRACT["frame_time"]
LEVELS = CONTRACT["levels"]
CLIMB = CONTRACT["climb"]["automatic"] + CONTRACT["climb"]["own"]
FIRST_START = 0.5      # seconds: the first run's press of START
START_STEP = 0.137     # each further run presses START this much later
TOO_HARD = 20.0        # seconds a level must be survived


def level_seconds(n):
    """Seconds of flight from the start to the level's wall or gate, from the map's rows."""
    with open(os.path.join(ROOT, "scenes", "level_%d.json" % n), encoding="utf-8") as f:
        data = json.load(f)
    top = max(o["position"][1] for o in data["objects"] if "position" in o and
              (str(o.get("tag", "")).startswith("levelwall") or o.get("tag") == CONTRACT["finish_gate_tag"]))
    return top / CLIMB


def fly(binary, n, start):
    """One run of level n with START at `start` seconds: (finished, lives lost, survival)."""
    lines = ["%.4f click start_button" % start, "%.4f tap 360 600" % (start + 0.2)]
    seconds = start + level_seconds(n) + 30   # room for the respawns
    if n == LEVELS:
        lines.append("%.4f quit" % seconds)
    out = game_run.fly_script(binary, ROOT, lines, n, seconds, extra=["--pilot"])
    if out.returncode != 0:
        raise SystemExit("level %d: the game failed: %s" % (n, out.stderr.strip()[:300]))
    start_frame = int(round(start / FRAME))
    finished = len(out.scenes) > 1   # the next level (or the victory scene) loaded
    end = out.scenes[1][0] if finished else out.last_frame
    lives = sum(1 for f in out.life_drops if f < end)
    crash = out.crash[0] if out.crash and out.crash[0] < end else None
    survival = ((crash if crash is not None else end) - start_frame) * FRAME
    return finished, lives, survival, crash is None


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--level", type=int, action="append")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--need", type=int, help="exit 1 unless this many runs of each level finish")
    parser.add_argument("--game", help="the game binary (default: the first of build-rel, build, build-test)")
    args = parser.parse_args()
    binary = args.game or next((p for p in (os.path.join(ROOT, b, "zorvatel") for b in ("build-rel", "build", "build-test"))
                                if os.access(p, os.X_OK)), None)
    if not binary:
        print("test_pilot: no game; build it or name it with --game", file=sys.stderr)
        return 2
    failed = False
    for n in args.level or range(1, LEVELS + 1):
        starts = [FIRST_START + START_STEP * i for i in range(args.runs)]
        with ThreadPoolExecutor(max_workers=min(4, len(starts))) as pool:
            runs = list(pool.map(lambda s: fly(binary, n, s), starts))
        done = sum(r[0] for r in runs)
        clean = sum(r[3] for r in runs)
        survivals = sorted(r[2] for r in runs)
        median = survivals[len(survivals) // 2]
        note = "  TOO HARD for its place" if median < TOO_HARD else ""
        print("level %d (%.0f s): finished %d of %d (%d without a crash), lives lost %s, survival %s s (median %.1f)%s"
              % (n, level_seconds(n), done, len(runs), clean, [r[1] for r in runs],
                 " ".join("%.1f" % s for s in survivals), median, note))
        if args.need is not None and done < args.need:
            failed = True
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
