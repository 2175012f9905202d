#!/usr/bin/env python3
"""Checks the soak's random pilot (tools/soak.py) without running the game: its script keeps
to the game (no press on a quitting control, no key that presses a menu's focused button, EXIT
and QUIT GAME among them), runs in time order (the game reads it as it comes), and is
generated a stretch at a time rather than held whole. Exit 1 on a failure."""
import itertools
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import soak  # noqa: E402

# Keys that press the focused button of a menu or panel.
FOCUS_PRESSING_KEYS = ("space", "return")


def main():
    failures = []
    for seed in (1, 2, 3):
        pilot = soak.Pilot(seed)
        stretches = pilot.stretches(30 * 60, 2)
        lines = pilot.script(stretches)
        if isinstance(lines, list):
            failures.append("the script is made whole, not a stretch at a time")
        last, held = 0.0, {}
        for line in lines:
            words = line.split()
            t, action = float(words[0]), words[1]
            if t < last:
                failures.append(f"seed {seed}: out of time order: {line}")
            last = t
            if action == "key" and words[2] in FOCUS_PRESSING_KEYS:
                failures.append(f"seed {seed}: a key that presses a menu's focused button: {line}")
            if action in ("tap", "down"):
                x, y = float(words[2]), float(words[3])
                if soak.inside(x, y, pilot.quitting):
                    failures.append(f"seed {seed}: a press on a quitting control: {line}")
    # A long soak's script is never held whole: taking its first lines is quick.
    pilot = soak.Pilot(1)
    first = list(itertools.islice(pilot.script(pilot.stretches(6000 * 60, 2)), 1000))
    if len(first) != 1000:
        failures.append("the hour's soak made no script")
    for f in failures[:20]:
        print("soak_test: " + f)
    print("soak_test: " + ("FAILED" if failures else "ok"))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
