#!/usr/bin/env python3
"""Whether the game's memory stays flat over long play, in two runs of the Release game:

    python3 bench/memory.py [--build DIR] [--factor 20] [--seconds S] [--visits 300]

flight: the test pilot flies level 9 made `factor` times longer (as bench/levels.py makes it),
for S seconds of game time; visits: the menu and level 1 loaded in turn `visits` times. The
game's resident memory (VmRSS) is read every 50 ms of wall time; printed are the figure
after the first tenth of the run (the early figure), at the middle and at the end, the end's
ratio to the early figure, and the objects the world holds at the end against its early count.
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402


def rss_mb(pid):
    try:
        with open("/proc/%d/status" % pid, encoding="utf-8") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        return None
    return None


def sampled_run(binary, root, args):
    """Resident MB sampled through the run, and the run's standard output."""
    data = tempfile.mkdtemp(prefix="zv-memory-data-")
    env = dict(os.environ, ZORVATEL_ROOT=root, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    out = tempfile.TemporaryFile()
    child = subprocess.Popen([binary, "--headless", "--data-dir", data] + args, env=env, stdout=out,
                             stderr=subprocess.PIPE)
    samples = []
    while child.poll() is None:
        mb = rss_mb(child.pid)
        if mb:
            samples.append(mb)
        time.sleep(0.05)
    err = child.stderr.read().decode(errors="replace")
    shutil.rmtree(data, ignore_errors=True)
    if child.returncode != 0:
        sys.exit("memory.py: the game failed: %s" % err.strip())
    out.seek(0)
    return samples, out.read().decode()


def report(name, samples, counts):
    if len(samples) < 10:
        sys.exit("memory.py: %s ran too briefly to sample (%d samples)" % (name, len(samples)))
    early, middle, end = samples[len(samples) // 10], samples[len(samples) // 2], samples[-1]
    objects = "objects %s -> %s" % (counts[0], counts[-1]) if counts else ""
    print("%-7s %4d samples  early %6.1f MB  middle %6.1f MB  end %6.1f MB  peak %6.1f MB  end/early x%.3f  %s"
          % (name, len(samples), early, middle, end, max(samples), end / early, objects), flush=True)


def visits_script(visits):
    lines, t = [], 0.5
    for _ in range(visits):
        lines += ["%.2f load menu" % t, "%.2f print objects" % (t + 0.4), "%.2f load 1" % (t + 0.5),
                  "%.2f print objects" % (t + 1.4)]
        t += 1.5
    return "\n".join(lines) + "\n", t


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(levels.ROOT, "build-bench"))
    parser.add_argument("--factor", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=3000)
    parser.add_argument("--visits", type=int, default=300)
    args = parser.parse_args()
    binary = os.path.join(args.build, "zorvatel")
    if not os.access(binary, os.X_OK):
        sys.exit("memory.py: no %s (build it: cmake --build %s --target zorvatel)" % (binary, args.build))

    root, rows, objects = levels.scratch_root(args.factor, levels.first_bridge_of_level_9())
    try:
        start = os.path.join(root, "start.txt")
        with open(start, "w", encoding="utf-8") as f:
            f.write("0.5 click start_button\n0.7 tap 360 600\n10 print objects\n")
        samples, out = sampled_run(binary, root, ["--scene", "9", "--pilot", "--input", start, "--seconds",
                                                  str(args.seconds), "--print", "objects", "--print", "player:position"])
        counts = [line.split("=")[1] for line in out.split() if line.startswith("objects=")]
        report("flight", samples, counts)
        print("        the aircraft ended at %s" % out.split("player:position=")[-1].strip(), flush=True)
        script = os.path.join(root, "visits.txt")
        text, seconds = visits_script(args.visits)
        with open(script, "w", encoding="utf-8") as f:
            f.write(text)
        samples, out = sampled_run(binary, root, ["--input", script, "--seconds", "%.1f" % (seconds + 1)])
        counts = [line.split("=")[1] for line in out.split() if line.startswith("objects=")]
        report("visits", samples, counts[1::2])  # level 1's counts
    finally:
        shutil.rmtree(root, ignore_errors=True)


if __name__ == "__main__":
    main()
