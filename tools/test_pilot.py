#!/usr/bin/env python3
"""Measures how fair the levels are with the game's test pilot (--pilot): it reads only what the
screen shows ahead of the aircraft and acts 0.35 s late, as a person would. Each level is flown
from several start timings (START pressed a little later each time, so the craft are elsewhere
when the aircraft comes); for each run the report gives whether the level was finished, the
lives it cost, the survival time (seconds from START to the first crash) and every life lost:
when, where (y up the river) and to what (a dry tank, the craft or block beside the aircraft,
or a bank). A spot where three or more runs lost a life within a second of flight of each other
(by place, or by time from START) is a CLUSTER: the map kills there, not bad luck.

    python3 tools/test_pilot.py                  # every level, 10 runs each
    python3 tools/test_pilot.py --level 1 --runs 10 --need 8   # exit 1 unless 8 of 10 finish
    python3 tools/test_pilot.py --need 8 --no-clusters         # ... and no cluster on any level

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


class Death:
    """One life lost: when (seconds from START), where the aircraft was, and what took it."""

    def __init__(self, seconds, x, y, cause):
        self.seconds, self.x, self.y, self.cause = seconds, x, y, cause

    def __str__(self):
        return "%.1f s at y %.1f (%s)" % (self.seconds, self.y, self.cause)


class Run:
    def __init__(self, finished, lives, survival, clean, deaths):
        self.finished, self.lives, self.survival, self.clean, self.deaths = finished, lives, survival, clean, deaths


def map_rows(n):
    import make_scenes
    return make_scenes.read_map(os.path.join(ROOT, "scenes", "levels", "level%d.txt" % n))[1]


def last_before(pairs, frame):
    """The value of the last (frame, value) pair before `frame`."""
    value = None
    for f, v in pairs:
        if f >= frame:
            break
        value = v
    return value


THREATS = ("ship", "plan", "blackplane", "1", "rightblock", "leftblock", "smallblock", "midleblock")


def cause_of(out, rows, frame, x, y):
    """What took the life: a dry tank, the craft, block or bridge beside the aircraft, or land."""
    tank = last_before(out.tank, frame + 1)
    needle = last_before(out.needle, frame + 1)
    if (tank is not None and tank <= 0.05) or (needle is not None and needle <= 0.02):
        return "fuel"
    near = []
    for name, track in out.positions.items():
        tag = out.tags.get(name, "")
        if tag not in THREATS and not (tag.startswith("b") and tag[1:].isdigit()):
            continue
        at = [(fx, fy) for f, fx, fy in track if f < frame] or [(track[0][1], track[0][2])]
        tx, ty = at[-1]
        if abs(tx - x) < 1.3 and abs(ty - y) < 1.4:
            near.append((abs(tx - x) + abs(ty - y), tag if tag != "1" else "mine", name))
    if near:
        return "%s %s" % min(near)[1:]
    import make_scenes
    half_w, half_h = (v / 2 + 0.1 for v in CONTRACT["aircraft"]["box"])
    for row in range(int(round(y - half_h)), int(round(y + half_h)) + 1):
        if 0 <= row < len(rows) and any(ch == "#" and abs(make_scenes.col_x(c) - x) < make_scenes.CELL / 2 + half_w
                                        for c, ch in enumerate(rows[row])):
            return "bank"
    return "?"


def fly(binary, n, start):
    """One run of level n with START at `start` seconds."""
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
    rows, frames = map_rows(n), sorted(out.player)
    deaths, last = [], -100
    for frame, _ in out.deaths:
        if frame >= end or frame - last < 30:   # both counters of one crash count once
            continue
        last = frame
        before = [f for f in frames if f < frame and out.player[f][2]] or frames[:1]
        x, y, _ = out.player[before[-1]]
        deaths.append(Death((frame - start_frame) * FRAME, x, y, cause_of(out, rows, frame, x, y)))
    return Run(finished, lives, survival, crash is None, deaths)


CLUSTER_RUNS = 3      # this many runs dying at one spot is a spot that kills, not bad luck
CLUSTER_SECONDS = 1.0  # ... within a second of flight of each other


def clusters(runs):
    """Spots where CLUSTER_RUNS or more runs lost a life within CLUSTER_SECONDS of each other:
    by place (a second's climb along the river) or by time from START. (kind, deaths) pairs."""
    out = []
    for kind, key, reach in (("place", lambda d: d.y, CLUSTER_SECONDS * CLIMB), ("time", lambda d: d.seconds, CLUSTER_SECONDS)):
        found = sorted(((key(d), i, d) for i, r in enumerate(runs) for d in r.deaths), key=lambda e: e[0])
        j, taken = 0, -1
        for i in range(len(found)):
            while found[i][0] - found[j][0] > reach:
                j += 1
            window = found[j:i + 1]
            if len({e[1] for e in window}) >= CLUSTER_RUNS and j > taken:
                out.append((kind, [e[2] for e in window]))
                taken = i
    return out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--level", type=int, action="append")
    parser.add_argument("--runs", type=int, default=10)
    parser.add_argument("--need", type=int, help="exit 1 unless this many runs of each level finish")
    parser.add_argument("--no-clusters", action="store_true",
                        help="exit 1 if %d or more runs lose a life within %g s of flight of each other" % (CLUSTER_RUNS, CLUSTER_SECONDS))
    parser.add_argument("--jobs", type=int, default=4, help="runs flown at once")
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
        with ThreadPoolExecutor(max_workers=args.jobs) as pool:
            runs = list(pool.map(lambda s: fly(binary, n, s), starts))
        done = sum(r.finished for r in runs)
        clean = sum(r.clean for r in runs)
        survivals = sorted(r.survival for r in runs)
        median = survivals[len(survivals) // 2]
        note = "  TOO HARD for its place" if median < TOO_HARD else ""
        print("level %d (%.0f s): finished %d of %d (%d without a crash), lives lost %s, survival %s s (median %.1f)%s"
              % (n, level_seconds(n), done, len(runs), clean, [r.lives for r in runs],
                 " ".join("%.1f" % s for s in survivals), median, note))
        for i, r in enumerate(runs):
            if r.deaths:
                print("    run %d (START at %.3f s): %s" % (i + 1, starts[i], "; ".join(map(str, r.deaths))))
        spots = clusters(runs)
        for kind, deaths in spots:
            print("    CLUSTER by %s: %s" % (kind, "; ".join(map(str, deaths))))
        if args.need is not None and done < args.need:
            failed = True
        if args.no_clusters and spots:
            failed = True
        sys.stdout.flush()
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
