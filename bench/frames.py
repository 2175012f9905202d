#!/usr/bin/env python3
"""The longest frames in a real window: interleaved rounds of the game's tour (the menu as the
game starts, level 1, level 9, the menu again) and of the test pilot flying level 9 made
`factor` times longer (as bench/levels.py makes it), each in a fresh game under Xvfb.

    python3 bench/frames.py [--build DIR] [--rounds 5] [--factor 20] [--seconds 60] [--before BINARY]

One line per stretch: the median over the rounds of its longest frame, with the lowest and
highest, and of its first frame and its 99th percentile, the longest step of the world
apart from drawing, and the most processor time the main thread spent in one frame (which
leaves out waits for a processor on a shared machine, and the drawing's own threads). --before names a zorvatel_window_frames of an earlier build, run in the same
rounds, interleaved. Xvfb draws in software: the frames
hold the drawing as a machine without a graphics card would do it (a 720x1280 screen).
"""
import argparse
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402


def run(binary, root, args):
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", SDL_RENDER_VSYNC="0")
    env.pop("SDL_VIDEODRIVER", None)
    if root:
        env["ZORVATEL_ROOT"] = root
    data = tempfile.mkdtemp(prefix="zv-frames-data-")
    out = subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 720x1280x24", binary] + args, env=env,
                         capture_output=True, text=True, cwd=data)
    shutil.rmtree(data, ignore_errors=True)
    lines = [line for line in out.stdout.splitlines() if line.startswith("stretch=")]
    if out.returncode != 0 or not lines:
        sys.exit("frames.py: %s failed: %s" % (" ".join(args), out.stderr.strip()[-500:]))
    return [dict(kv.split("=", 1) for kv in line.split()) for line in lines]


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(levels.ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--factor", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=60)
    parser.add_argument("--before", help="a zorvatel_window_frames of an earlier build")
    args = parser.parse_args()
    binary = os.path.abspath(os.path.join(args.build, "zorvatel_window_frames"))
    if not os.access(binary, os.X_OK):
        sys.exit("frames.py: no %s (cmake --build %s --target zorvatel_window_frames)" % (binary, args.build))
    if not shutil.which("xvfb-run"):
        sys.exit("frames.py: no xvfb-run (apt-get install xvfb)")
    print("load before: " + open("/proc/loadavg").read().strip(), flush=True)
    root, _, _ = levels.scratch_root(args.factor, levels.first_bridge_of_level_9())
    rows = {}
    try:
        builds = [("", binary)] + ([("before: ", os.path.abspath(args.before))] if args.before else [])
        for _ in range(args.rounds):
            for label, program in builds:
                for mode, found in (("tour", run(program, None, ["tour"])),
                                    ("flight", run(program, root, ["flight", str(args.seconds)]))):
                    for stretch in found:
                        name = stretch["stretch"]
                        if name == "all":
                            name = "the whole " + mode
                        elif mode == "flight":
                            name = "pilot's flight"
                        rows.setdefault(label + name, []).append(stretch)
    finally:
        shutil.rmtree(root, ignore_errors=True)
    print("load after:  " + open("/proc/loadavg").read().strip())
    print("\n| stretch | frames | longest frame, ms: median (min–max) | first frame, ms | 99th percentile, ms "
          "| longest step of the world, ms: median (min–max) | most main-thread processor time in a frame, ms |")
    print("| --- | --- | --- | --- | --- | --- | --- |")
    for name, runs in rows.items():
        longest = [float(r["longest_ms"]) for r in runs]
        first = [float(r["first_ms"]) for r in runs]
        p99 = [float(r["p99_ms"]) for r in runs]
        step = [float(r["longest_step_ms"]) for r in runs]
        cpu = [float(r.get("longest_cpu_ms", "nan")) for r in runs]
        print("| %s | %s | %.1f (%.1f–%.1f) | %.1f | %.1f | %.1f (%.1f–%.1f) | %.1f (%.1f–%.1f) |" % (
            name, runs[0]["frames"], statistics.median(longest), min(longest), max(longest),
            statistics.median(first), statistics.median(p99), statistics.median(step), min(step), max(step),
            statistics.median(cpu), min(cpu), max(cpu)))
    print("\nmedians of %d rounds, %s" % (args.rounds, "flight: level 9 made %d times longer" % args.factor))


if __name__ == "__main__":
    main()
