#!/usr/bin/env python3
"""How a frame's cost, the level load and the memory grow with the length of a level.

    python3 bench/levels.py [--runs N] [--factors 1 5 20] [--build DIR]

Level 9's map is made 5 and 20 times longer (its river below the finish gate repeated, the
copies without bridges and start) in a scratch copy of the scenes, and level 9's recorded
flight (tests/scenarios/levels/level_9.txt) is flown headless on each, up to the finish gate
(which the longer maps have further on): the same river, the same flight, the rest of the map
ahead of it. One line per
map length, medians of N runs of the Release game (bench/run.sh builds it in build-bench):

    factor  rows  objects  frame_ms  load_ms  peak_mb  load_frame_ms  spawn_us  (and the ratios to factor 1)

frame_ms: (wall time of the flight - wall time of a run that stops after its first
frame) / the flight's frames; load_ms: the short run's wall time minus the same for the
menu scene (start-up cost apart); peak_mb: the flight's peak resident memory (GNU time's); load_frame_ms:
the longest frame of level 9's load during play, asked for from level 8 (zorvatel_load_frames);
spawn_us: one spawn of the main gun's bullet in the loaded level 9 (the same program).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
sys.path.insert(0, os.path.join(ROOT, "tools"))
import make_scenes  # noqa: E402

SCRIPT = os.path.join(ROOT, "tests", "scenarios", "levels", "level_9.txt")


def flight_seconds(script):
    """Up to just before the flight's press of the finish button (the longer maps have none)."""
    with open(script, encoding="utf-8") as f:
        for line in f:
            if line.split()[1:3] == ["click", "finish_button"]:
                return float(line.split()[0]) - 0.05
    sys.exit("levels.py: %s presses no finish_button" % script)


FRAME = 1 / 60


def longer_rows(rows, factor):
    """The river below the gate repeated `factor` times; copies lose bridges and the start."""
    gate = min(y for y, row in enumerate(rows) if "G" in row)
    body, top = rows[:gate - 2], rows[gate - 2:]
    copy = [row.replace("=", ".").replace("@", ".") for row in body]
    return body + copy * (factor - 1) + top


def first_bridge_of_level_9():
    first = 1
    for n in range(1, 9):
        settings, rows = make_scenes.read_map(os.path.join(ROOT, "scenes", "levels", "level%d.txt" % n))
        _, level = make_scenes.level_scene(n, settings, rows, first)
        first = level.next_bridge
    return first


def scratch_root(factor, first_bridge):
    root = tempfile.mkdtemp(prefix="zv-levels-%d-" % factor)
    shutil.copytree(os.path.join(ROOT, "scenes"), os.path.join(root, "scenes"))
    os.symlink(os.path.join(ROOT, "assets"), os.path.join(root, "assets"))
    settings, rows = make_scenes.read_map(os.path.join(ROOT, "scenes", "levels", "level9.txt"))
    rows = longer_rows(rows, factor)
    data, level = make_scenes.level_scene(9, settings, rows, first_bridge)
    written = {}
    path = os.path.join(root, "scenes", "level_9.json")
    make_scenes.write_json(path, data, written, True)
    with open(path, "w", encoding="utf-8") as f:
        f.write(written[path])
    return root, len(rows), len(level.objects)


# The game's peak memory as GNU time reads it: a child's own peak as the kernel reports it to
# this script would count this script's memory too (the child is forked from it, and its peak
# starts at what this script holds, over 30 MB once the longest map is made).
TIME = "/usr/bin/time"


def run(binary, root, args):
    """Wall seconds and peak resident MB of one headless run."""
    data = tempfile.mkdtemp(prefix="zv-levels-data-")
    peak_file = os.path.join(data, "peak_kb")
    env = dict(os.environ, ZORVATEL_ROOT=root, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    start = time.perf_counter()
    child = subprocess.run([TIME, "-f", "%M", "-o", peak_file, binary, "--headless", "--data-dir", data] + args,
                           env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = time.perf_counter() - start
    err = child.stderr.decode(errors="replace")
    with open(peak_file, encoding="utf-8") as f:
        peak_kb = int(f.read().split()[-1])
    shutil.rmtree(data, ignore_errors=True)
    if child.returncode != 0:
        sys.exit("levels.py: the game failed: %s" % err.strip())
    return wall, peak_kb / 1024


def load_frame_and_spawn(binary, root):
    """The longest frame of level 9's load (ms) and one spawn in it (microseconds)."""
    env = dict(os.environ, ZORVATEL_ROOT=root, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = subprocess.run([binary, "8", "9"], env=env, capture_output=True, text=True, check=True).stdout
    return float(out.split("longest")[1].split()[0]), float(out.split("spawn")[1].split()[0])


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--runs", type=int, default=3)
    parser.add_argument("--factors", type=int, nargs="+", default=[1, 5, 20])
    parser.add_argument("--build", default=os.path.join(ROOT, "build-bench"))
    args = parser.parse_args()
    binary = os.path.join(args.build, "zorvatel")
    loads = os.path.join(args.build, "zorvatel_load_frames")
    if not os.access(TIME, os.X_OK):
        sys.exit("levels.py: no %s (GNU time: apt-get install time)" % TIME)
    for program in (binary, loads):
        if not os.access(program, os.X_OK):
            sys.exit("levels.py: no %s (build it: cmake --build %s --target zorvatel zorvatel_load_frames)"
                     % (program, args.build))
    first_bridge = first_bridge_of_level_9()
    seconds = flight_seconds(SCRIPT)
    frames = round(seconds / FRAME)
    flight = ["--scene", "9", "--input", SCRIPT, "--seconds", "%.4f" % seconds]
    short = ["--scene", "9", "--frames", "1"]
    menu = ["--scene", "menu", "--frames", "1"]
    print("%6s %6s %8s %9s %8s %8s %14s %9s" % ("factor", "rows", "objects", "frame_ms", "load_ms", "peak_mb",
                                                 "load_frame_ms", "spawn_us"))
    base = None
    for factor in args.factors:
        root, rows, objects = scratch_root(factor, first_bridge)
        samples = []
        for _ in range(args.runs):
            t_flight, peak = run(binary, root, flight)
            t_short, _ = run(binary, root, short)
            t_menu, _ = run(binary, root, menu)
            samples.append(((t_flight - t_short) * 1000 / frames, (t_short - t_menu) * 1000, peak)
                           + load_frame_and_spawn(loads, root))
        shutil.rmtree(root, ignore_errors=True)
        frame_ms, load_ms, peak, load_frame, spawn = (statistics.median(s[i] for s in samples) for i in range(5))
        ratios = ""
        if base:
            ratios = "   x%.2f frame  x%.2f load  x%.2f memory  x%.2f spawn" % (
                frame_ms / base[0], load_ms / base[1], peak / base[2], spawn / base[3])
        else:
            base = (frame_ms, load_ms, peak, spawn)
        print("%6d %6d %8d %9.3f %8.1f %8.1f %14.2f %9.2f%s" % (factor, rows, objects, frame_ms, load_ms, peak,
                                                               load_frame, spawn, ratios),
              flush=True)


if __name__ == "__main__":
    main()
