#!/usr/bin/env python3
"""A soak: a random pilot flies every level in one long headless run of the game.

The pilot steers, fires (holding a fire button with a finger of its own: the fire key would
also press the focused button of a menu, EXIT or QUIT GAME among them), tilts, taps anywhere on
the screen and on the game's buttons (all but the ones that quit), presses the settings key,
holds fire and presses the fire buttons while the game is paused, and lifts and puts down extra
fingers, at random moments. The run loads levels 1 to 9 in turn, PASSES times over, and asks the
game every few seconds how many objects it holds. The script goes to the game's standard input
as the game reads it, so an hour's soak runs in one process without a script file of that
size. The report gives, per level and pass, the objects and the process's memory at the end of
the level's stretch and the frames run per second of wall time; then memory at the start,
middle and end of the run.

It fails (exit 1) on a behaviour error, a sanitizer report, an exit code other than 0, a run
that ends early, objects that pile up (more than --max-extra-objects above what the level held
when it was loaded, or a level that loads with more than --max-extra-objects-across-loads
above what it loaded with in the first pass), or memory that grows from the middle of the run
to its end by more than --max-growth. Frame rates are reported, not judged (they depend on the
machine's load).

Usage: tools/soak.py [--binary build-test/zorvatel] [--minutes 30] [--passes 2] [--seed 1]
The minutes are of play, counted in frames of --frame-time (1/60 s); the sanitizer build plays
about two minutes a second, so 30 minutes take well under a minute and --minutes 6000 about an
hour. The same seed gives the same pilot.
"""
import argparse
import json
import os
import random
import re
import subprocess
import sys
import tempfile
import threading
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WIDTH, HEIGHT = 720, 1280
LEVELS = [str(n) for n in range(1, 10)]
SAMPLE_EVERY = 5.0  # seconds of play between two object counts
# Methods that end the game: the pilot never presses their buttons.
QUITTING = {"Quit", "exit"}
# The close button of the placeholder adverts that the game's local advert service shows.
ADVERT_CLOSE = ("advert close", WIDTH / 2 + 250, HEIGHT / 2 - 570, 180, 80, False)
# The ways back into the flight: the pilot presses one of these now and then, then taps the
# river, so that the run flies more than it sits in panels.
WAYS_BACK = ("start_button", "menu_resume", "resume_button", "game_over_restart", "restart_button",
             "cash_no", "cash_close", "play_button", "again_button", ADVERT_CLOSE[0])
FIRE_BUTTONS = ("fire", "firebig", "fire_mode2", "shoot_button")
FIRE_FINGER = 3  # the finger that holds a fire button
SANITIZER = re.compile(r"runtime error:|AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer")


def buttons(scene_file):
    """(name, x, y, w, h, quits) of every button in a scene file, in reference pixels."""
    found = []

    def walk(entry, px, py):
        pos = entry.get("position", [0, 0])
        x, y = px + pos[0], py + pos[1]
        comps = entry.get("components", [])
        rect = next((c for c in comps if c["type"] == "UiRect"), None)
        button = next((c for c in comps if c["type"] == "Button"), None)
        if rect and button:
            bound = button.get("on_click") or []
            quits = any(b.get("method") in QUITTING for b in bound)
            w, h = rect.get("size", [100, 100])
            found.append((entry["name"], x, y, w, h, quits))
        for child in entry.get("children", []):
            walk(child, x, y)

    with open(scene_file) as f:
        for entry in json.load(f).get("objects", []):
            if "name" in entry:
                walk(entry, 0, 0)
    return found


def game_buttons():
    every = [ADVERT_CLOSE]
    for name in ("shared/hud.json", "menu.json", "victory.json"):
        every += buttons(os.path.join(ROOT, "scenes", name))
    return [b for b in every if not b[5]], [b for b in every if b[5]]


def inside(x, y, rects):
    return any(abs(x - bx) <= w / 2 + 8 and abs(y - by) <= h / 2 + 8 for _, bx, by, w, h, _ in rects)


class Pilot:
    """Writes a random pilot's script lines from a seed."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.pressable, self.quitting = game_buttons()
        self.ways_back = [b for b in self.pressable if b[0] in WAYS_BACK]
        self.fire_held = False
        self.fire_at = (0, 0)
        self.fire_buttons = [b for b in self.pressable if b[0] in FIRE_BUTTONS]
        self.modes = [b for b in self.pressable if b[0] in ("menu_mode1", "menu_mode2")]
        self.busy_until = 0.0  # a pause that the pilot holds keeps it busy until then

    def tap(self, t, x, y):
        """A tap, unless it would land on a button that quits in some scene (where the script
        puts it: rounded as written, a point just outside may land on the edge)."""
        x, y = round(x, 1), round(y, 1)
        return [] if inside(x, y, self.quitting) else [f"{t:.3f} tap {x:.1f} {y:.1f}"]

    def fire(self, t, down):
        """Puts the fire finger down on a fire button, or lifts it where it is."""
        if down:
            if self.fire_held:
                return []
            self.fire_at = self.point_on(self.rng.choice(self.fire_buttons))
        elif not self.fire_held:
            return []
        self.fire_held = down
        x, y = self.fire_at
        return [f"{t:.3f} {'down' if down else 'up'} {x:.1f} {y:.1f} {FIRE_FINGER}"]

    def point_on(self, button):
        """A point of the button that no quitting button of another scene covers (the fire
        button of the flight lies where the menu has EXIT)."""
        _, x, y, w, h, _ = button
        for _ in range(50):
            px = round(x + self.rng.uniform(-w / 2.5, w / 2.5), 1)
            py = round(y + self.rng.uniform(-h / 2.5, h / 2.5), 1)
            if not inside(px, py, self.quitting):
                return px, py
        return self.tap_point()

    def tap_point(self):
        while True:
            x, y = round(self.rng.uniform(0, WIDTH), 1), round(self.rng.uniform(0, HEIGHT), 1)
            if not inside(x, y, self.quitting):
                return x, y

    def paused_presses(self, t, end):
        """The settings key, a control mode chosen in the settings menu, then fire held and
        presses on the fire buttons and anywhere (in mode 2 every press fires) while the game
        is held, then the settings key again: nothing of it may pile up."""
        until = min(t + self.rng.uniform(2, 30), end - 0.5)
        _, x, y, _, _, _ = self.rng.choice(self.modes)
        lines = [f"{t:.3f} key escape down", f"{t + 0.05:.3f} key escape up",
                 *self.tap(t + 0.1, x, y), *self.fire(t + 0.2, True)]
        at = t + 0.3
        while at < until - 0.3:
            if self.rng.random() < 0.5:
                _, x, y, _, _, _ = self.rng.choice(self.fire_buttons)
            else:  # off every button, so the pause is not ended by a press on RESUME
                x, y = self.tap_point()
                if inside(x, y, self.pressable):
                    continue
            lines += self.tap(at, x, y)
            at += self.rng.uniform(0.05, 0.3)
        lines += [*self.fire(until - 0.2, False), f"{until - 0.1:.3f} key escape down",
                  f"{until - 0.05:.3f} key escape up"]
        self.busy_until = until
        return lines

    def events(self, t, end):
        r = self.rng.random()
        if r < 0.02 and end - t > 3:
            return self.paused_presses(t, end)
        if r < 0.25:
            # Mostly gentle steering, now and then hard over: a pilot that flies, not one that
            # only crashes.
            reach = 1.0 if self.rng.random() < 0.2 else 0.4
            h, v = (self.rng.uniform(-reach, reach), self.rng.uniform(-reach, reach)) if self.rng.random() < 0.7 else (0, 0)
            return [f"{t:.3f} stick {h:.3f} {v:.3f}"]
        if r < 0.40:
            return self.fire(t, not self.fire_held)
        if r < 0.48:
            return [f"{t:.3f} tilt {self.rng.uniform(-1, 1):.3f} {self.rng.uniform(-1, 1):.3f}"]
        if r < 0.65:
            return self.tap(t, *self.tap_point())
        if r < 0.72:
            _, x, y, w, h, _ = self.rng.choice(self.pressable)
            return self.tap(t, x + self.rng.uniform(-w / 3, w / 3), y + self.rng.uniform(-h / 3, h / 3))
        if r < 0.90:
            _, x, y, _, _, _ = self.rng.choice(self.ways_back)
            return self.tap(t, x, y) + self.tap(t + 0.3, 360, 900)
        if r < 0.92:
            return [f"{t:.3f} key escape down", f"{t + 0.05:.3f} key escape up"]
        if r < 0.97:
            x, y = self.tap_point()
            held = self.rng.uniform(0.1, 2.0)
            return [f"{t:.3f} down {x:.1f} {y:.1f} 2", f"{t + held:.3f} up {x:.1f} {y:.1f} 2"]
        return [f"{t:.3f} touches {self.rng.randint(0, 3)}"]

    def stretches(self, seconds, passes):
        """For each level's stretch in turn: (pass, level, start, length, sample times)."""
        out = []
        length = seconds / (passes * len(LEVELS))
        for p in range(passes):
            for n, level in enumerate(LEVELS):
                start = (p * len(LEVELS) + n) * length
                sample_times = [start + 0.5 + k * SAMPLE_EVERY
                                for k in range(int((length - 0.6) // SAMPLE_EVERY) + 1)]
                sample_times.append(start + length - 0.1)
                out.append((p, level, start, length, sample_times))
        return out

    def script(self, stretches):
        """The script's lines in time order, made a stretch at a time as they are read."""
        carried = []  # lines of a stretch that fall in the next one (a finger held across)
        for at, (_, level, start, length, sample_times) in enumerate(stretches):
            lines = carried + [f"{start:.3f} load {level}"]
            for t in sample_times:
                lines += [f"{t:.3f} print objects", f"{t:.3f} print data:count", f"{t:.3f} print timescale",
                          f"{t:.3f} print moveupautomatic.run"]
            # Every stretch starts flying: the start button, then a tap on the river (above the
            # aircraft, clear of QUIT GAME where the settings menu has it).
            lines += [f"{start + 0.6:.3f} tap 360 700", f"{start + 0.9:.3f} tap 360 900"]
            t = start + 1.0
            while t < start + length - 0.2:
                lines += self.events(t, start + length)
                t = max(t, self.busy_until) + self.rng.uniform(0.05, 0.6)
            lines.sort(key=lambda line: float(line.split(" ", 1)[0]))  # stable: same times keep their order
            end = stretches[at + 1][2] if at + 1 < len(stretches) else float("inf")
            carried = [line for line in lines if float(line.split(" ", 1)[0]) >= end]
            yield from (line for line in lines if float(line.split(" ", 1)[0]) < end)
        yield from carried


def rss_mb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1]) / 1024
    except OSError:
        pass
    return float("nan")


def feed(game, lines, keep):
    """Writes the script to the game's standard input as the game takes it."""
    try:
        for line in lines:
            game.stdin.write(line + "\n")
            if keep:
                keep.write(line + "\n")
        game.stdin.close()
    except (BrokenPipeError, OSError, ValueError):
        pass  # the game ended early; the report says so
    finally:
        if keep:
            keep.close()


def run(args):
    pilot = Pilot(args.seed)
    seconds = args.minutes * 60
    stretches = pilot.stretches(seconds, args.passes)
    frames = int(round(seconds / args.frame_time))
    with tempfile.TemporaryDirectory(prefix="zv-soak-") as folder:
        env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
        # AddressSanitizer keeps freed memory aside (256 MB by default) to catch late uses; a
        # small quarantine keeps that filling up from looking like growth.
        env["ASAN_OPTIONS"] = "quarantine_size_mb=8:" + os.environ.get("ASAN_OPTIONS", "")
        command = [args.binary, "--headless", "--data-dir", os.path.join(folder, "data"),
                   "--frames", str(frames), "--frame-time", repr(args.frame_time), "--input", "-"]
        started = time.monotonic()
        game = subprocess.Popen(command, stdin=subprocess.PIPE, stdout=subprocess.PIPE, stderr=subprocess.PIPE,
                                text=True, errors="backslashreplace", env=env)
        keep = open(args.keep_script, "w") if args.keep_script else None
        writer = threading.Thread(target=feed, args=(game, pilot.script(stretches), keep), daemon=True)
        writer.start()
        errors = []
        reader = threading.Thread(target=lambda: errors.extend(game.stderr), daemon=True)
        reader.start()
        samples = []  # [wall seconds, objects, rss MB, time scale, climbing]
        for line in game.stdout:
            if line.startswith("objects="):
                samples.append([time.monotonic() - started, int(line.split("=")[1]), rss_mb(game.pid), None, None])
            elif line.startswith("data:count=") and samples:
                # The save's owner of every menu visit stays, by the game's rule (the newest takes
                # over, the earlier ones live on): they are not counted as objects piling up.
                samples[-1][1] -= int(line.split("=")[1])
            elif line.startswith("timescale=") and samples:
                samples[-1][3] = float(line.split("=")[1])
            elif line.startswith("moveupautomatic.run=") and samples:
                samples[-1][4] = line.strip().endswith("true")
        code = game.wait()
        reader.join()
        writer.join(timeout=5)
        wall = time.monotonic() - started
    counts = [(p, level, len(times)) for p, level, _, _, times in stretches]
    return report(args, counts, samples, errors, code, wall, frames)


def report(args, stretches, samples, errors, code, wall, frames):
    problems = []
    if code != 0:
        problems.append(f"the game ended with exit code {code}")
    behaviour = [e.rstrip() for e in errors if e.startswith("game:")]
    sanitizer = [e.rstrip() for e in errors if SANITIZER.search(e)]
    if behaviour:
        problems.append(f"{len(behaviour)} behaviour error line(s), first: {behaviour[0]}")
    if sanitizer:
        problems.append(f"{len(sanitizer)} sanitizer line(s), first: {sanitizer[0]}")
    print(f"soak: {args.minutes} min of play ({frames} frames) in {wall:.0f} s of wall time, seed {args.seed}")
    print(" pass level  objects at load  most  at end  memory MB  frames/s")
    groups = group_samples(stretches, samples)
    at_first_load = {}  # level: objects when the first pass loaded it
    for (p, level, _), group in zip(stretches, groups):
        if not group:
            problems.append(f"no samples for level {level} of pass {p + 1}: the run ended early")
            continue
        first, last = group[0], group[-1]
        most = max(s[1] for s in group)
        span = max(last[0] - first[0], 1e-9)
        fps = (len(group) - 1) * SAMPLE_EVERY / args.frame_time / span if len(group) > 1 else float("nan")
        print(f" {p + 1:4} {level:>5}  {first[1]:15}  {most:4}  {last[1]:6}  {last[2]:9.0f}  {fps:8.0f}")
        if most > first[1] + args.max_extra_objects:
            problems.append(f"level {level}, pass {p + 1}: objects piled up from {first[1]} to {most}")
        # Across loads: what a level holds when it is loaded again, beside its first load.
        loaded = at_first_load.setdefault(level, first[1])
        if first[1] > loaded + args.max_extra_objects_across_loads:
            problems.append(f"level {level}, pass {p + 1}: loaded with {first[1]} objects, "
                            f"{first[1] - loaded} more than in pass 1: objects pile up across loads")
    if samples:
        running = sum(1 for s in samples if s[3])
        flying = sum(1 for s in samples if s[3] and s[4])
        print(f"of {len(samples)} samples, the game ran (time scale above 0) at {running}, "
              f"the aircraft climbed at {flying}")
        start, middle, end = samples[0][2], samples[len(samples) // 2][2], samples[-1][2]
        print(f"memory: start {start:.0f} MB, middle {middle:.0f} MB, end {end:.0f} MB")
        if end > middle * (1 + args.max_growth):
            problems.append(f"memory grew from {middle:.0f} MB in the middle to {end:.0f} MB at the end")
    other = [e.rstrip() for e in errors if e.rstrip() and e.rstrip() not in behaviour + sanitizer]
    if other:
        print(f"other lines on stderr ({len(other)}), first: {other[0]}")
    for line in (behaviour + sanitizer)[:20]:
        print("  " + line)
    for p in problems:
        print("soak: " + p)
    print("soak: " + ("FAILED" if problems else "no errors"))
    return 1 if problems else 0


def group_samples(stretches, samples):
    """The samples of each level's stretch."""
    groups, at = [], 0
    for _, _, count in stretches:
        groups.append(samples[at:at + count])
        at += count
    return groups


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default=os.path.join(ROOT, "build-test", "zorvatel"))
    parser.add_argument("--minutes", type=float, default=30, help="minutes of play (default 30)")
    parser.add_argument("--passes", type=int, default=2, help="times over the nine levels (default 2)")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--frame-time", type=float, default=1 / 60)
    parser.add_argument("--max-extra-objects", type=int, default=150,
                        help="objects a level may gain over what it loaded with (default 150)")
    parser.add_argument("--max-extra-objects-across-loads", type=int, default=50,
                        help="objects a level may load with beyond its first load (default 50)")
    parser.add_argument("--max-growth", type=float, default=0.25,
                        help="memory growth allowed from the middle to the end (default 0.25)")
    parser.add_argument("--keep-script", help="also write the pilot's script here")
    args = parser.parse_args()
    sys.exit(run(args))


if __name__ == "__main__":
    main()
