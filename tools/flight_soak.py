#!/usr/bin/env python3
"""A soak of the recorded flights: each of the nine levels flown by its recorded script
(tests/scenarios/levels/level_N.txt, written by tools/fly_levels.py) in a run of the game of its
own, round after round, for hours of game time in all (a release build: tens of game minutes a
wall second).

Each run starts in its level (--scene N), flies the recorded flight and prints the scene it
reached. A run's wall time and its peak memory (the process's maximum resident set, from
wait4) are kept. The report gives the flights that reached their next scene, game seconds per
wall second (median and slowest run) and peak memory (median and largest), per level and in
all. It fails (exit 1) on a behaviour error, a sanitizer report, an exit code other than 0 or a
flight that does not reach its next scene.

Usage: tools/flight_soak.py [--binary build-release/zorvatel] [--hours 1]
"""
import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCRIPTS = os.path.join(ROOT, "tests", "scenarios", "levels")
LEVELS = list(range(1, 10))
# After the last event: the wall's bullet flies (3.4 s at most), the next level loads 1.5 s
# later, and half a second to spare; level 9
# ends at its finish gate's button, which loads the victory scene at once.
AFTER_LAST = {n: 3.4 + 1.5 + 0.5 for n in LEVELS} | {9: 0.5}
SANITIZER = re.compile(r"runtime error:|AddressSanitizer|LeakSanitizer")


def last_event(level):
    last = 0.0
    with open(os.path.join(SCRIPTS, f"level_{level}.txt")) as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                last = float(line.split()[0])
    return last


def fly(args, level, seconds, folder):
    """(scene reached, wall seconds, peak RSS in MB, problem or None) of one flight."""
    command = [args.binary, "--headless", "--data-dir", os.path.join(folder, f"data-{level}"),
               "--scene", str(level), "--input", os.path.join(SCRIPTS, f"level_{level}.txt"),
               "--seconds", f"{seconds:.3f}", "--print", "scene"]
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out_path, err_path = os.path.join(folder, "out.txt"), os.path.join(folder, "err.txt")
    with open(out_path, "w") as out, open(err_path, "w") as err:
        started = time.monotonic()
        game = subprocess.Popen(command, stdout=out, stderr=err, env=env)
        _, status, usage = os.wait4(game.pid, 0)
        wall = time.monotonic() - started
    game.returncode = os.waitstatus_to_exitcode(status)
    text, errors = open(out_path).read(), open(err_path).read()
    scene = text.strip().splitlines()[-1] if text.strip() else ""
    problem = None
    if game.returncode != 0:
        problem = f"exit code {game.returncode}: {errors.strip()[:200]}"
    elif SANITIZER.search(errors) or "game:" in errors:
        problem = "stderr: " + errors.strip()[:200]
    elif not scene.startswith(f"scene={level + 1} "):
        problem = f"reached {scene or 'nothing'}, not scene {level + 1}"
    return wall, usage.ru_maxrss / 1024, problem


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build-release", "zorvatel"))
    parser.add_argument("--hours", type=float, default=1, help="hours of game time in all (default 1)")
    args = parser.parse_args()
    seconds = {n: last_event(n) + AFTER_LAST[n] for n in LEVELS}
    rounds = max(1, round(args.hours * 3600 / sum(seconds.values())))
    walls, peaks, problems = {n: [] for n in LEVELS}, {n: [] for n in LEVELS}, []
    started = time.monotonic()
    with tempfile.TemporaryDirectory(prefix="zv-flights-") as folder:
        for r in range(rounds):
            for level in LEVELS:
                wall, peak, problem = fly(args, level, seconds[level], folder)
                walls[level].append(wall)
                peaks[level].append(peak)
                if problem:
                    problems.append(f"round {r + 1}, level {level}: {problem}")
    total = time.monotonic() - started
    game_seconds = rounds * sum(seconds.values())
    flights = rounds * len(LEVELS)
    print(f"flight_soak: {rounds} rounds of the nine levels, {flights} flights, {game_seconds / 3600:.2f} h of "
          f"game time in {total:.0f} s of wall time; load {os.getloadavg()[0]:.1f}")
    print(f"flights that reached their next scene: {flights - len(problems)} of {flights}")
    print(" level  game s  game s per wall s: median  slowest  peak MB: median  largest")
    for n in LEVELS:
        rates = [seconds[n] / w for w in walls[n]]
        print(f" {n:5}  {seconds[n]:6.1f}  {statistics.median(rates):24.0f}  {min(rates):7.0f}  "
              f"{statistics.median(peaks[n]):14.0f}  {max(peaks[n]):7.0f}")
    for p in problems[:20]:
        print("flight_soak: " + p)
    print("flight_soak: " + ("FAILED" if problems else "no errors"))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
