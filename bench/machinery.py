#!/usr/bin/env python3
"""What the speed machinery buys: streamed level loads, the awake band and the scene files'
splitter, each measured against going without it, in interleaved rounds on the Release build
(bench/run.sh builds it in build-bench).

    python3 bench/machinery.py [--build DIR] [--rounds 5] [--factor 20] [--seconds 40]

- Streamed loads: level 9 asked for during play from level 8 (zorvatel_load_frames), built over
  frames (as the game does) or whole in one frame: the longest frame and the load's frames' sum.
- The awake band: the test pilot flies level 9 headless (zorvatel_band_frames) with the band on
  or off (the whole level built at load and every object awake): the world's step per frame.
- The splitter: the scan that splits a scene file into its entries (the first step of a
  streamed load) beside nlohmann's SAX parser doing nothing with what it reads (the least a
  SAX-based split could cost) and its whole parse (zorvatel_bench, BM_SplitScan and the rest).

Each on level 9 as it is and made `factor` times longer (as bench/levels.py makes it); one line
per measure: the median over the rounds with the lowest and highest, and the ratio of the
medians (without / with).
"""
import argparse
import json
import os
import shutil
import statistics
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import levels  # noqa: E402


def run(args, root):
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    if root:
        env["ZORVATEL_ROOT"] = root
    out = subprocess.run(args, env=env, capture_output=True, text=True)
    if out.returncode != 0:
        sys.exit("machinery.py: %s failed: %s" % (" ".join(args), out.stderr.strip()[-500:]))
    return out.stdout


def load(build, root, whole):
    out = run([os.path.join(build, "zorvatel_load_frames"), "8", "9"] + (["whole"] if whole else []), root)
    return {"longest frame ms": float(out.split("longest")[1].split()[0]),
            "load ms (its frames' sum)": float(out.split("total")[1].split()[0]),
            "frames": float(out.split("over")[1].split()[0])}


def band(build, root, on, seconds):
    out = run([os.path.join(build, "zorvatel_band_frames"), "on" if on else "off", str(seconds)], root)
    found = dict(kv.split("=") for kv in out.split())
    return {"objects": float(found["objects"]), "mean step ms": float(found["mean_ms"]),
            "p99 step ms": float(found["p99_ms"]), "longest step ms": float(found["longest_ms"])}


def parsers(build):
    out = run([os.path.join(build, "zorvatel_bench"), "--benchmark_filter=SplitScan|Nlohmann",
               "--benchmark_format=json"], None)
    return {(b["run_name"].split("/")[0][3:], b["label"]): b["real_time"] for b in json.loads(out)["benchmarks"]}


def spread(values):
    shown = "%d" if all(v == int(v) for v in values) else "%.3f"
    return (shown + " (" + shown + "–" + shown + ")") % (statistics.median(values), min(values), max(values))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--build", default=os.path.join(levels.ROOT, "build-bench"))
    parser.add_argument("--rounds", type=int, default=5)
    parser.add_argument("--factor", type=int, default=20)
    parser.add_argument("--seconds", type=float, default=40)
    args = parser.parse_args()
    for program in ("zorvatel_load_frames", "zorvatel_band_frames", "zorvatel_bench"):
        if not os.access(os.path.join(args.build, program), os.X_OK):
            sys.exit("machinery.py: no %s in %s (cmake --build %s)" % (program, args.build, args.build))
    print("load before: " + open("/proc/loadavg").read().strip(), flush=True)
    long_root, _, _ = levels.scratch_root(args.factor, levels.first_bridge_of_level_9())
    maps = (("level 9", None), ("level 9 x%d" % args.factor, long_root))
    rows = {}  # (what, map, measure) -> {"with": [...], "without": [...]}

    def keep(what, where, side, measures):
        for measure, value in measures.items():
            rows.setdefault((what, where, measure), {"with": [], "without": []})[side].append(value)

    try:
        for _ in range(args.rounds):
            for where, root in maps:
                keep("streamed load", where, "with", load(args.build, root, False))
                keep("streamed load", where, "without", load(args.build, root, True))
                keep("awake band", where, "with", band(args.build, root, True, args.seconds))
                keep("awake band", where, "without", band(args.build, root, False, args.seconds))
            timed = parsers(args.build)
            for (name, text), us in timed.items():
                if name == "SplitScan":
                    continue
                keep("splitter", text, "with", {"us, beside " + name: timed[("SplitScan", text)]})
                keep("splitter", text, "without", {"us, beside " + name: us})
    finally:
        shutil.rmtree(long_root, ignore_errors=True)
    print("load after:  " + open("/proc/loadavg").read().strip())
    print("\n| machinery | map or file | measure | with it: median (min–max) | without it: median (min–max) "
          "| without / with |")
    print("| --- | --- | --- | --- | --- | --- |")
    for (what, where, measure), sides in rows.items():
        with_, without = sides["with"], sides["without"]
        ratio = "%.2f" % (statistics.median(without) / statistics.median(with_)) if with_ and without else ""
        print("| %s | %s | %s | %s | %s | %s |" % (what, where, measure, spread(with_) if with_ else "",
                                                   spread(without) if without else "", ratio))
    print("\nmedians of %d interleaved rounds; the splitter's 'without' is nlohmann's SAX pass that keeps "
          "nothing (NlohmannSaxNothingKept) or its whole parse (NlohmannParseWhole)" % args.rounds)


if __name__ == "__main__":
    main()
