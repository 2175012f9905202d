"""Flies an input script in the real game, headless, and reads back what happened from the
game's frame-by-frame trace (--trace): where the aircraft was, when it crashed and into what,
what the bullets destroyed, how the tank and the fuel needle stood, and when the level's wall
fell. The flight planner accepts a plan only when this says the game finished the level.
Python 3 standard library only.
"""
import os
import re
import subprocess
import tempfile

WATCHES = ("player.life", "datacontroler.life", "fuel_timer.timeleft", "fuel_needle:position")
NEEDLE_FULL_X = 0.65   # the needle's place on the gauge when full, from the aircraft's centre


class Outcome:
    """What one run did, frame by frame (frames of the run, counted from its first)."""

    def __init__(self):
        self.player = {}        # frame -> (x, y, active)
        self.objects = {}       # name -> {"tag", "x", "y", "active", "off": frame or None}
        self.positions = {}     # name -> list of (frame, x, y): every move written
        self.crash = None       # (frame, how): "switched off", "life", "resume life"
        self.destroyed = {}     # name -> frame switched off
        self.tank, self.needle = [], []   # (frame, value)
        self.scenes = []        # (frame, index)
        self.returncode, self.stderr = 0, ""
        self.life_drops = []    # frames in which the lives counter fell (within a scene)
        self.deaths = []        # (frame, counter) for every fall of either lives counter
        self.tags = {}          # name -> tag of every object seen in the first scene
        self.last_frame = 0

    def low_fuel(self, tank_floor, needle_floor, before, after=0):
        """The first frame from `after` to `before` in which the tank or the needle stood low."""
        for frame, value in self.tank:
            if after <= frame < before and value < tank_floor:
                return frame, value, None
        for frame, value in self.needle:
            if after <= frame < before and value < needle_floor:
                return frame, None, value
        return None

    def x_of(self, name, frame):
        """The object's x in the given frame (its last written place)."""
        x = None
        for f, px, _ in self.positions.get(name, []):
            if f > frame:
                break
            x = px
        return x


def parse_trace(text, outcome):
    frame, lives = 0, {}
    player_x = 0.0
    for line in text.splitlines():
        if line.startswith("frame "):
            frame = int(line[6:])
            outcome.last_frame = frame
        elif line.startswith("scene "):
            outcome.scenes.append((frame, int(line.split()[1])))
            outcome.objects.clear()
            lives.clear()   # a new scene reads its lives afresh
        elif line.startswith("o "):
            _, _, name, tag, active, x, y = line.split(" ")
            active, x, y = active == "1", float(x), float(y)
            seen = outcome.objects.get(name)
            if tag == "player":
                outcome.player[frame] = (x, y, active)
                player_x = x
                if seen and seen["active"] and not active and outcome.crash is None:
                    outcome.crash = (frame, "switched off")
            elif seen and seen["active"] and not active:
                outcome.destroyed.setdefault(name, frame)
            outcome.objects[name] = {"tag": tag, "x": x, "y": y, "active": active}
            if len(outcome.scenes) <= 1:
                outcome.tags.setdefault(name, tag)
            outcome.positions.setdefault(name, []).append((frame, x, y))
        elif line.startswith("w "):
            expr, _, value = line[2:].partition("=")
            if value == "none":
                continue
            if expr in ("player.life", "datacontroler.life"):
                if expr in lives and int(value) < lives[expr]:
                    outcome.deaths.append((frame, expr))
                    if outcome.crash is None:
                        outcome.crash = (frame, expr)
                    if expr == "datacontroler.life":
                        outcome.life_drops += [frame] * (lives[expr] - int(value))
                lives[expr] = int(value)
            elif expr == "fuel_timer.timeleft":
                outcome.tank.append((frame, float(value)))
            elif expr == "fuel_needle:position":
                x = float(re.match(r"\(([-\d.e+]+),", value).group(1))
                outcome.needle.append((frame, x - player_x + NEEDLE_FULL_X))
    return outcome


def fly_script(binary, root, lines, scene, seconds, extra=()):
    """Runs the game with the script lines (and any extra arguments); returns its Outcome."""
    outcome = Outcome()
    with tempfile.TemporaryDirectory() as folder:
        script, trace = os.path.join(folder, "script.txt"), os.path.join(folder, "trace.txt")
        with open(script, "w", encoding="utf-8") as f:
            f.write("\n".join(lines) + "\n")
        cmd = [binary, "--headless", "--data-dir", os.path.join(folder, "data"), "--scene", str(scene),
               "--input", script, "--seconds", "%.2f" % seconds, "--trace", trace]
        for w in WATCHES:
            cmd += ["--watch", w]
        cmd += list(extra)
        done = subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, ZORVATEL_ROOT=root))
        outcome.returncode, outcome.stderr = done.returncode, done.stderr
        if os.path.exists(trace):
            with open(trace, encoding="utf-8") as f:
                parse_trace(f.read(), outcome)
    return outcome
