#!/usr/bin/env python3
"""Plans a flight through each Zorvatel level and writes it as an input script for the
automation interface: tests/scenarios/levels/level_N.txt, and menu_to_level_2.txt (from the
menu through level 1 into level 2).

    python3 tools/fly_levels.py                       # every level and the run from the menu
    python3 tools/fly_levels.py --level 3             # one level
    python3 tools/fly_levels.py --level 3 --run GAME  # and print where the flight left the plan

The game itself is the judge: a plan is accepted only when the headless game (--game, a
release build is fastest), flying its script, reports through its frame-by-frame trace that the
level was finished without a crash and with fuel to spare (tools/game_run.py); a crash or a low
tank the game reports is mended like one the planner foresaw. So a recorded flight can never
disagree with the game, whatever changes in the engine.

To find plans worth asking the game about, the planner reads the level as the game builds it,
from scenes/level_N.json (written from the map scenes/levels/levelN.txt by tools/make_scenes.py),
and foresees the game's rules frame by frame at the fixed frame time of a headless run (1/60 s,
physics every 0.02 s; the game decides on the physics steps), in the game's 32-bit float
arithmetic:

- after START the aircraft slides in to x = 0 and climbs 0.14 units a physics step (6.5
  automatic + 0.5 of the steering); the stick moves it 0.04 sideways a step, and pushed up or
  down it climbs 0.03 faster or 0.01 slower;
- ships, helicopters, propeller planes, black jets and mines patrol between their borders;
- a press of Space fires a main bullet on the next physics step (14 units a second, for the contract's lifetime: past the
  top of the screen) that destroys the first ship, plane, depot, bridge or wall it meets while
  it is still in the river the player sees, under the HUD; a tap fires the three short-range bullets (10 units a
  second, 0.4 s) that hide a black jet, a ship or a depot; mines are flown round;
- the tank (10 s, 10.5 s at a depot) and the gauge's needle (10 s; 2 units a second over a
  depot, until a new bullet leaves the aircraft's box) must last until the next level loads.

The path is the cheapest one over (frame, x, stick): banks, islands, blocks and piers are
walls, so are the craft flown round; depots still wanted are places to pass. The replay
presses fire and taps where a bullet surely hits something in the way and cannot hit a depot
still wanted. When the replay crashes into a craft, the plan lines up to shoot it, or flies
round it; when the needle or the tank would run low, a depot is added; when no path is left,
the climb is slowed or quickened for a while, or START is pressed later, so that the craft
are elsewhere when the aircraft comes. A plan the game finishes at 1/60 s frames is flown at
1/30, 1/144 and 1/240 s frames too (the game sees input once a frame, so a press may reach a
later step) and is mended the same way when one of them crashes. Python 3 standard library only.
"""
import argparse
import bisect
import json
import math
import os
import re
import struct
import subprocess
import sys
import tempfile

import game_run

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
SCENES = os.path.join(ROOT, "scenes")
OUT = os.path.join(ROOT, "tests", "scenarios", "levels")

with open(os.path.join(SCENES, "level_contract.json"), encoding="utf-8") as _f:
    CONTRACT = json.load(_f)   # the numbers the maps, the scene tool, this planner and the tests share

FRAME = CONTRACT["frame_time"]          # the headless frame time
OTHER_FRAME_TIMES = (1 / 30, 1 / 144, 1 / 240)   # the flights must finish at these too
STEP = CONTRACT["physics_step"]         # the physics step
SIDE = CONTRACT["climb"]["side"] * STEP  # units a physics step with the stick held
SLIDE_FROM, SLIDE_SPEED = CONTRACT["aircraft"]["slide_from"], CONTRACT["aircraft"]["slide_speed"]
AIR_HW, AIR_HH = (v / 2 for v in CONTRACT["aircraft"]["box"])   # the aircraft's box
MUZZLE = CONTRACT["aircraft"]["muzzle"]
_BULLET = CONTRACT["main_bullet"]
BULLET_HW, BULLET_HH = (v / 2 for v in _BULLET["box"])
BULLET_BODY_STEP = _BULLET["body_speed"] * STEP   # its rigid body, moved by the physics
BULLET_OWN_STEP = _BULLET["speed"] * STEP         # its own motion, a physics step's worth
BULLET_FRAMES = int(round(_BULLET["lifetime"] / FRAME)) + 2   # it still meets things 2 frames later
_CAMERA = CONTRACT["camera"]
# The top of the river the player sees (the view's top less the advert banner and the HUD row),
# above the aircraft's middle: a bullet whose front has passed it hits nothing. The planner counts
# only hits a little below it, for the camera trails the aircraft by a frame.
SIGHT_ABOVE = (2 * _CAMERA["size"] - _CAMERA["aircraft_from_bottom"]
               - CONTRACT["hud"]["top_pixels"] * 2 * _CAMERA["size"] / CONTRACT["canvas"]["height"]) - 0.3
VOLLEY_SIDE = (2.4, 0.0, -2.4)        # x speeds of a tap's three short-range bullets
VOLLEY_STEP = 0.2                     # 10 units a second, moved by the physics
VOLLEY_FRAMES = 26                    # 0.4 s: they still meet things in the 26th frame after
VOLLEY_HW = 0.125
VOLLEY_TARGETS = ("fuel", "blackplane", "ship")   # what they hide
TAP_GAP = 3
TANK, TANK_TOP_UP = CONTRACT["tank"]["seconds"], CONTRACT["tank"]["depot_top_up"]
NEEDLE, NEEDLE_DRAIN, NEEDLE_FILL = 1.3, 0.13, 2.0

START_FRAME = 30      # the usual click on the start button (0.5 s); the click also starts the climb
TAP_AFTER = 12        # frames from the start to a tap, as a player does
FIRE_GAP = 4          # frames between two presses of the fire key
LOAD_DELAY = 1.5      # from a broken level wall to the next level's load
FINISH_AFTER = 30     # frames from the fallen finish gate (level 9) to the click on FINISH

LAND_TAGS = {"wall", "wall_r", "M_R", "middle", "leftthin", "rightthin",
             "rightblock", "leftblock", "smallblock", "midleblock"}
SHOOTABLE_CRAFT = {"ship", "plan"}
BRIDGE_TAG = re.compile(r"^b\d+$")
FINISH_GATE = CONTRACT["finish_gate_tag"]   # level 9's finish gate: a bridge that shows FINISH when it falls
LAST_LEVEL = CONTRACT["levels"]

STATIC_MARGIN = (0.1, 0.08)    # kept from banks, islands, blocks and piers (x, y)
MOVING_MARGIN = (0.1, 0.1)    # kept from craft that are not shot
X_MIN, X_MAX = -3.0, 3.0


# ---- the level as the game builds it ----------------------------------------------------------


class Thing:
    """One collider of the level: a box (centre, half sizes), maybe patrolling."""

    def __init__(self, name, tag, x, y, hw, hh, patrol=None):
        self.name, self.tag, self.x, self.y, self.hw, self.hh = name, tag, x, y, hw, hh
        self.patrol = patrol   # (left, right, speed, going_right) or None
        self.xs = None         # x before each frame's physics, for patrolling craft

    def kind(self):
        if self.tag in LAND_TAGS:
            return "land"
        if self.tag == "fuel":
            return "depot"
        if BRIDGE_TAG.match(self.tag) or self.tag.startswith("levelwall"):
            return "barrier"
        if self.tag in SHOOTABLE_CRAFT:
            return "craft"
        if self.tag == "blackplane":
            return "jet"     # the short-range guns hide it for a while
        if self.tag == "1":
            return "mine"    # nothing stops it: flown round
        return "other"

    def x_at(self, frame):
        if self.xs is None:
            return self.x
        return self.xs[min(frame, len(self.xs) - 1)]


def read_level(number):
    with open(os.path.join(SCENES, "level_%d.json" % number), encoding="utf-8") as f:
        data = json.load(f)
    things = []
    for o in data["objects"]:
        comps = {c["type"]: c for c in o.get("components", [])}
        box = comps.get("BoxCollider")
        if not box or "tag" not in o:
            continue
        sx, sy = o.get("scale", [1, 1, 1])[:2]
        w, h = box["size"][0] * abs(sx), box["size"][1] * abs(sy)
        ox, oy = box.get("offset", [0, 0])[0] * sx, box.get("offset", [0, 0])[1] * sy
        if o.get("rotation", [0, 0, 0])[2] % 90:
            w = h = max(w, h) * math.sqrt(2)   # a mine turned 45 degrees
        patrol = None
        mover = comps.get("ship") or comps.get("hilokoptar")
        if mover and mover.get("run", False):
            patrol = (mover["leftBorder"], mover["rightBorder"], mover["ObjectSpeed"],
                      mover["goingright"])
        things.append(Thing(o["name"], o["tag"], o["position"][0] + ox, o["position"][1] + oy,
                            w / 2, h / 2, patrol))
    return things


def f32(v):
    """The value as the game's 32-bit floats hold it."""
    return struct.unpack("f", struct.pack("f", v))[0]


def frame_steps(frames, offset=0):
    """How many physics steps each frame of the flight scene holds (`offset` frames ran before
    the scene, in the menu)."""
    acc, steps = 0.0, []
    for k in range(offset + frames):
        acc += FRAME
        n = 0
        while acc >= STEP - 1e-9:
            acc -= STEP
            n += 1
        if k >= offset:
            steps.append(n)
    return steps


def slide_done(offset=0):
    """The first frame after the opening slide's end (the climb may run at full speed): the
    slide moves on the physics steps from the scene's first frame until it reaches x = 0."""
    x, k = f32(SLIDE_FROM), 0
    for k, n in enumerate(frame_steps(1000, offset)):
        for _ in range(n):
            x = f32(x - f32(SLIDE_SPEED * f32(STEP)))
            if x <= 0:
                return k + 1
    return k + 1


def patrol_xs(thing, steps):
    """The craft's x before each frame's physics: one patrol move on every physics step, in the
    game's float arithmetic (a craft turns on the very step it reaches a border)."""
    left, right, speed = (f32(v) for v in thing.patrol[:3])
    going_right = thing.patrol[3]
    step = f32(speed * f32(STEP))
    x, out = f32(thing.x), []
    for n in steps:
        out.append(x)
        for _ in range(n):
            if x <= right and going_right:
                x = f32(x + step)
                if x >= right:
                    going_right = False
            elif x >= left and not going_right:
                x = f32(x - step)
                if x <= left:
                    going_right = True
    return out


# ---- the aircraft's timeline ------------------------------------------------------------------


class Timeline:
    """The frames of the flight scene: which frames hold a physics step (`offset` frames ran
    before the scene, in the menu) and the aircraft's height after each frame, in the game's
    float arithmetic. `vertical` holds the frames with the stick pushed up (1) or down (-1)."""

    def __init__(self, frames, offset=0, vertical=None, start=START_FRAME):
        vertical = vertical or {}
        self.slide_done = slide_done(offset)
        acc, self.steps = 0.0, []
        for k in range(offset + frames):
            acc += FRAME
            n = 0
            while acc >= STEP - 1e-9:
                acc -= STEP
                n += 1
            if k >= offset:
                self.steps.append(n)
        dt = f32(STEP)
        climb = CONTRACT["climb"]
        own = {0: f32(climb["own"] * dt), 1: f32(climb["stick_up"] * dt), -1: 0.0}   # the steering's climb by the stick
        auto = f32(climb["automatic"] * dt)                            # the automatic climb
        self.y, y, first = [], f32(CONTRACT["aircraft"]["start"][1]), True
        for k in range(frames):
            for _ in range(self.steps[k]):
                if k > start:
                    v = vertical.get(k, 0)
                    y = f32(y + own[v]) if v >= 0 else f32(f32(y + own[0]) + f32(climb["stick_down"] * dt))
                    if first:   # the first flying step climbs twice
                        y, first = f32(y + own[0]), False
                    if k >= max(self.slide_done, start + 1):   # the button acts on its release
                        y = f32(y + auto)
            self.y.append(y)

    def slide_x(self, k):
        """Where the opening slide has taken the aircraft after frame k: one move a physics step."""
        x = f32(SLIDE_FROM)
        for _ in range(sum(self.steps[:k + 1])):
            if x <= 0:
                break
            x = f32(x - f32(SLIDE_SPEED * f32(STEP)))
        return x


# ---- planning -----------------------------------------------------------------------------------


SKIN = 0.02   # Box2D counts boxes this close as touching


def overlaps(thing, thing_x, x, y, hw, hh):
    return abs(thing.y - y) < thing.hh + hh + SKIN and abs(thing_x - x) < thing.hw + hw + SKIN


class Planner:
    """One level's flight: the level, the timeline, the path search and the replay."""

    def __init__(self, number, offset=0, start=START_FRAME):
        self.number = number
        self.slide_done = slide_done(offset)
        self.start, self.tap, self.steer = start, start + TAP_AFTER, max(self.slide_done, start + 1)
        self.things = read_level(number)
        self.end_y = max(t.y for t in self.things if t.kind() == "barrier") + 1
        # Fly until 2 s past the row of the wall or gate (the next level's load, or FINISH).
        longest = int((self.end_y + 10) / (CONTRACT["climb"]["automatic"] * FRAME)) + start + 300
        end = next(k for k, y in enumerate(Timeline(longest, offset, start=start).y) if y > self.end_y + 2)
        self.frames = end + int(LOAD_DELAY / FRAME) + 30
        self.offset = offset
        self.set_vertical({})
        for t in self.things:
            if t.patrol:
                t.xs = patrol_xs(t, frame_steps(self.frames + 1, offset))
        self.x0 = self.tl.slide_x(self.slide_done - 1)
        self.grid = [self.x0 + SIDE * i for i in range(-int((self.x0 - X_MIN) / SIDE),
                                                         int((X_MAX - self.x0) / SIDE) + 1)]
        self.land = [t for t in self.things if t.kind() == "land"]
        # What bullets can meet, by height: a bullet flies far, so it looks up only the rows it is in.
        self.targets = sorted((t for t in self.things if t.kind() in ("craft", "barrier", "depot", "jet")),
                              key=lambda t: t.y)
        self.target_ys = [t.y for t in self.targets]
        self.tallest = max((t.hh for t in self.targets), default=0)
        self.depots = sorted((t for t in self.things if t.kind() == "depot"), key=lambda t: t.y)

    def set_vertical(self, vertical):
        """Frames with the stick pushed up (1, faster climb) or down (-1, slower)."""
        self.vertical = dict(vertical)
        self.tl = Timeline(self.frames, self.offset, self.vertical, self.start)
        self.paths = {}   # the bullet paths from each frame, on this timeline

    # -- the cost of each (frame, x) ----------------------------------------------------------
    def blocked_ranges(self, k, avoid):
        """x ranges the aircraft's centre must not enter in frame k."""
        y = self.tl.y[k]
        hard = []
        mx, my = STATIC_MARGIN
        for t in self.land:
            if abs(t.y - y) < t.hh + AIR_HH + my:
                hard.append((t.x - t.hw - AIR_HW - mx, t.x + t.hw + AIR_HW + mx))
        mx, my = MOVING_MARGIN
        for t in avoid:
            if abs(t.y - y) < t.hh + AIR_HH + my:
                cx = t.x_at(k)
                hard.append((cx - t.hw - AIR_HW - mx, cx + t.hw + AIR_HW + mx))
        return hard

    def plan_path(self, avoid, visits, aims=()):
        """Cheapest stick sequence from the end of the slide. `visits` are (frame, x, tolerance):
        where the aircraft must be (over a depot). `aims` are windows of frames {frame: x} in
        which the aircraft must be lined up at least once (to shoot a craft): {frame: [(x, tolerance)]}.
        A state is (x, the stick held, lined up yet in the current window)."""
        n, grid, inf = len(self.grid), self.grid, float("inf")
        required = {}
        for k, x, tolerance in visits:
            required.setdefault(k, []).append((x, tolerance))
        aim_at, starts, ends = {}, set(), set()
        for window in aims:
            frames = sorted(k for k in window if k not in aim_at)
            if frames:
                aim_at.update({k: window[k] for k in frames})
                starts.add(frames[0])
                ends.add(frames[-1])
        cost = [[inf] * 6 for _ in range(n)]    # index: stick (0 left, 1 none, 2 right) * 2 + lined up
        cost[min(range(n), key=lambda i: abs(grid[i] - self.x0))][2] = 0.0
        back = []
        for k in range(self.steer, self.frames):
            hard = self.blocked_ranges(k, avoid)
            new, choice = self.dp_moves(cost, self.tl.steps[k], k in starts)
            wants, target = required.get(k, ()), aim_at.get(k)
            for j in range(n):
                x = grid[j]
                row = new[j]
                if any(lo < x < hi for lo, hi in hard) or any(abs(x - c) > tol for c, tol in wants):
                    new[j] = [inf] * 6
                    continue
                if target is not None and any(abs(x - c) <= tol for c, tol in target):
                    for d in range(3):   # lined up now
                        if row[2 * d] < row[2 * d + 1]:
                            row[2 * d + 1], choice[j][2 * d + 1] = row[2 * d], choice[j][2 * d]
                if k in ends:
                    for d in range(3):
                        row[2 * d] = inf
                near = min([abs(x - lo) for lo, hi in hard] + [abs(x - hi) for lo, hi in hard] + [9])
                penalty = max(0.0, 0.35 - near) * 0.5
                new[j] = [c + penalty for c in row]
            cost = new
            back.append(choice)
            if all(c == inf for row in cost for c in row):
                self.dead_end = (k, self.tl.y[k], hard)
                return None
        _, i, s = min((cost[i][s], i, s) for i in range(n) for s in range(6))
        sticks = []
        for choice in reversed(back):
            sticks.append(s // 2 - 1)
            i, s = choice[i][s]
        sticks.reverse()
        return sticks  # the stick in frames self.steer .. frames-1

    def dp_moves(self, cost, step, window_starts):
        """One frame of the path search: every state moves with the stick left, centred or right
        (only the held stick in a frame without a physics step). A new aim window clears the
        lined-up flag."""
        n, inf = len(cost), float("inf")
        new = [[inf] * 6 for _ in range(n)]
        choice = [[None] * 6 for _ in range(n)]
        for i in range(n):
            for s in range(6):
                c = cost[i][s]
                if c == inf:
                    continue
                d_prev, lined = divmod(s, 2)
                if window_starts:
                    lined = 0
                for d in ((0, 1, 2) if step else (d_prev,)):
                    j = i + (d - 1) * step
                    if j < 0 or j >= n:
                        continue
                    total = c + (0.6 if d != d_prev else 0.0) + (0.01 if d != 1 else 0.0)
                    t = 2 * d + lined
                    if total < new[j][t]:
                        new[j][t] = total
                        choice[j][t] = (i, s)
        return new, choice

    # -- replaying the flight ---------------------------------------------------------------------
    def path_x(self, sticks):
        xs = [self.tl.slide_x(min(k, self.slide_done - 1)) for k in range(self.steer)]
        x, side = xs[-1], f32(2 * f32(STEP))
        for k in range(self.steer, self.frames):
            for _ in range(self.tl.steps[k]):
                x = f32(x + sticks[k - self.steer] * side)
            xs.append(x)
        return xs

    def depot_visit(self, depot):
        return [(k, depot.x, 0.3) for k in range(self.steer, self.frames) if abs(self.tl.y[k] - depot.y) <= 0.6]

    def aim_window(self, craft):
        """The frames from which a bullet (a short-range one, of three, for a jet) can meet the
        craft, each with the x ranges (centre, half width) where the aircraft lines it up."""
        window = {}
        for k in range(self.steer, self.frames):
            ahead = craft.y - self.tl.y[k]
            if not 0.5 <= ahead <= 9.5:
                continue
            if craft.kind() == "jet":
                shots = [(vx, self.tl.y[k] + MUZZLE, 0.0, VOLLEY_STEP, VOLLEY_FRAMES, VOLLEY_HW, VOLLEY_HW)
                         for vx in VOLLEY_SIDE]
            else:
                shots = [(0.0, self.tl.y[k - 1] + MUZZLE, BULLET_OWN_STEP, BULLET_BODY_STEP,
                          BULLET_FRAMES - 2, BULLET_HW, BULLET_HH)]
            lines = []
            for vx, y, own, body, frames, hw, hh in shots:
                moved = 0
                for j in range(k, min(k + frames + 1, self.frames)):
                    if self.tl.steps[j] and abs(craft.y - y) < craft.hh + hh:
                        lines.append((craft.x_at(j) - vx * STEP * moved, craft.hw + hw - 0.15))
                        break
                    if y > craft.y + craft.hh + hh:
                        break   # gone past it
                    y += (body + own) * self.tl.steps[j]
                    moved += self.tl.steps[j]
            if lines:
                window[k] = lines
        return window

    def bullet_path(self, k):
        """Where a bullet fired in frame k meets things: the frames with a physics step from the
        one that fires it (the press frame's first step) and its height in each, before the step
        moves it. Every shot from frame k flies alike."""
        if k not in self.paths:
            y, frames, ys = self.tl.y[k - 1] + MUZZLE, [], []
            for j in range(k, min(k + BULLET_FRAMES + 3, self.frames)):
                if y + BULLET_BODY_STEP * self.tl.steps[j] + BULLET_HH > self.tl.y[j] + SIGHT_ABOVE:
                    break   # out of sight: it meets nothing more
                if self.tl.steps[j]:
                    frames.append(j)
                    ys.append(y)
                y += (BULLET_BODY_STEP + BULLET_OWN_STEP) * self.tl.steps[j]
            self.paths[k] = (frames, ys)
        return self.paths[k]

    def bullet_hits(self, k, x, alive, widen, frames=BULLET_FRAMES):
        """What a bullet fired in frame k at x meets first: (thing, frame) or None. Contacts are
        found at the start of each physics step, before the step moves the bullet's body; of two
        met in the same step, the lower."""
        steps, ys = self.bullet_path(k)
        if not ys:
            return None
        last, best = k + frames, None
        lo = bisect.bisect_left(self.target_ys, ys[0] - 1.5)
        hi = bisect.bisect_right(self.target_ys, ys[-1] + self.tallest + BULLET_HH + SKIN)
        for t in self.targets[lo:hi]:
            if t not in alive or t.kind() == "jet":
                continue
            reach = t.hh + BULLET_HH + SKIN
            i = bisect.bisect_right(ys, t.y - reach)
            while i < len(ys) and ys[i] < t.y + reach and steps[i] <= last:
                j = steps[i]
                if best is not None and (j > best[1] or (j == best[1] and t.y >= best[0].y)):
                    break
                if abs(t.x_at(j) - x) < t.hw + BULLET_HW + widen + SKIN:
                    best = (t, j)
                    break
                i += 1
        return best

    def simulate(self, sticks, wanted):
        """Replays the flight frame by frame with the fire and tap policies: what the aircraft
        touches, what the bullets destroy or hide, the tank and the needle."""
        xs = self.path_x(sticks)
        alive = {t for t in self.things if t.kind() in ("craft", "barrier", "depot", "jet")}
        solid = [t for t in self.things if t.kind() not in ("other",)]
        report = {"crash": None, "fuel": None, "taken": [], "wall": None, "presses": [], "taps": [],
                  "xs": xs, "killed": {}, "hidden": {}, "low": (TANK, NEEDLE)}
        bullets, shorts = [], []   # main: [x, y, last frame, expected target]; short: [x, y, vx, last]
        needle, tank, touching, last_press, last_tap = NEEDLE, TANK, set(), -FIRE_GAP, self.tap
        filling = False
        for k in range(self.frames):
            x, y = xs[k], self.tl.y[k]
            touched = self.touched(k, x, y, solid, alive) if self.tl.steps[k] else touching
            for t in touched:
                if t.kind() != "depot" and report["crash"] is None:
                    report["crash"] = (k, t)
            depots = {t for t in touched if t.kind() == "depot"}
            if depots - touching:
                tank = TANK_TOP_UP
                report["taken"] += sorted(depots - touching, key=lambda t: t.y)
                filling = True
            if k - max(last_press, last_tap) <= 2:
                # A new bullet touches the aircraft's box and leaves it at once, and leaving any
                # trigger stops the needle filling until the next depot.
                filling = False
            touching = depots
            self.move_bullets(k, bullets, alive, report)
            self.move_shorts(k, shorts, alive, report)
            if k > self.start:   # both drain on the physics steps
                spent = STEP * self.tl.steps[k]
                tank -= spent
                needle = min(NEEDLE, needle + NEEDLE_FILL * spent) if depots and filling \
                    else needle - NEEDLE_DRAIN * spent
            if report["fuel"] is None and (tank < 1.0 or needle < 0.2):
                report["fuel"] = (k, tank, needle)
            report["low"] = (min(report["low"][0], tank), min(report["low"][1], needle))
            if report["wall"] is not None or k < self.steer:
                continue
            over_wanted = any(d in wanted for d in touching) or self.reaches_wanted(k, xs, alive, wanted)
            if k - last_press >= FIRE_GAP:
                doomed = {b[3] for b in bullets}
                if self.should_fire(k, x, alive - doomed, wanted, over_wanted):
                    report["presses"].append(k)
                    last_press = k
                    expected = self.bullet_hits(k, x, alive - doomed, -0.05, BULLET_FRAMES - 3)
                    shot = [[x, self.tl.y[k - 1] + MUZZLE, k + BULLET_FRAMES, expected and expected[0]]]
                    self.move_bullets(k, shot, alive, report)   # it flies from the press frame's step
                    bullets += shot
            if k - last_tap >= TAP_GAP and not over_wanted and self.should_tap(k, x, alive, wanted, xs):
                report["taps"].append(k)
                last_tap = k
                shorts += [[x, y + MUZZLE, vx, k + VOLLEY_FRAMES] for vx in VOLLEY_SIDE]
        return report

    def touched(self, k, x, y, solid, alive):
        """What the aircraft's box meets in frame k's physics step (a little margin added)."""
        return {t for t in solid if (t.kind() in ("land", "mine") or t in alive)
                and abs(t.y - y) < t.hh + AIR_HH + 0.03 and abs(t.x_at(k) - x) < t.hw + AIR_HW + 0.03}

    def move_shorts(self, k, shorts, alive, report):
        for b in list(shorts):
            hit = []
            if self.tl.steps[k]:
                hit = [t for t in alive if t.tag in VOLLEY_TARGETS
                       and overlaps(t, t.x_at(k), b[0], b[1], VOLLEY_HW, VOLLEY_HW)]
                b[0] += b[2] * STEP
                b[1] += VOLLEY_STEP
            if hit:
                target = min(hit, key=lambda t: t.y)
                alive.discard(target)       # hidden: no collider any more
                report["hidden"][target] = k
            if hit or k >= b[3]:
                shorts.remove(b)

    def volley_hits(self, k, x, alive, widen):
        """What each of the three short-range bullets of a tap in frame k meets first."""
        y0 = self.tl.y[k] + MUZZLE
        near = [t for t in alive if t.tag in VOLLEY_TARGETS and y0 - 1.5 < t.y < y0 + 6]
        hits = []
        for vx in VOLLEY_SIDE:
            bx, by, found = x, y0, None
            for j in range(k + 1, min(k + VOLLEY_FRAMES + 1, self.frames)):
                if not self.tl.steps[j]:
                    continue
                met = [t for t in near if overlaps(t, t.x_at(j), bx, by, VOLLEY_HW + widen, VOLLEY_HW)]
                if met:
                    found = (min(met, key=lambda t: t.y), j)
                    break
                bx, by = bx + vx * STEP, by + VOLLEY_STEP
            hits.append(found)
        return hits

    def should_tap(self, k, x, alive, wanted, xs):
        """Tap (a short-range volley) when it surely hides a jet the path comes close to, and
        cannot hide a depot still wanted."""
        if any(hit and hit[0] in wanted for hit in self.volley_hits(k, x, alive, 0.15)):
            return False
        return any(hit and hit[0].kind() == "jet" and self.threatens(hit[0], k, xs)
                   for hit in self.volley_hits(k, x, alive, -0.05))

    def threatens(self, craft, k, xs):
        for j in range(k, min(k + 90, self.frames)):
            if abs(self.tl.y[j] - craft.y) < craft.hh + AIR_HH + 0.15 and \
                    abs(xs[j] - craft.x_at(j)) < craft.hw + AIR_HW + 0.3:
                return True
        return False

    def move_bullets(self, k, bullets, alive, report):
        for b in list(bullets):
            if b[1] + BULLET_BODY_STEP * self.tl.steps[k] + BULLET_HH > self.tl.y[k] + SIGHT_ABOVE:
                bullets.remove(b)   # out of sight: it meets nothing more
                continue
            hit = []
            if self.tl.steps[k]:
                hit = [t for t in self.rows_near(b[1], BULLET_HH + SKIN) if t in alive and t.kind() != "jet"
                       and overlaps(t, t.x_at(k), b[0], b[1], BULLET_HW, BULLET_HH)]
            b[1] += (BULLET_BODY_STEP + BULLET_OWN_STEP) * self.tl.steps[k]
            if hit:
                target = min(hit, key=lambda t: t.y)
                alive.discard(target)
                report["killed"][target] = k
                if (target.tag.startswith("levelwall") or target.tag == FINISH_GATE) and report["wall"] is None:
                    report["wall"] = k
            if hit or k >= b[2]:
                bullets.remove(b)

    def rows_near(self, y, reach):
        """The things bullets can meet whose box comes within `reach` of height y."""
        lo = bisect.bisect_left(self.target_ys, y - reach - self.tallest)
        hi = bisect.bisect_right(self.target_ys, y + reach + self.tallest)
        return self.targets[lo:hi]

    def reaches_wanted(self, k, xs, alive, wanted):
        """The aircraft touches a depot still wanted within the next three frames."""
        for j in range(k + 1, min(k + 4, self.frames)):
            y = self.tl.y[j]
            if any(d in alive and overlaps(d, d.x, xs[j], y, AIR_HW + 0.05, AIR_HH + 0.05) for d in wanted):
                return True
        return False

    def should_fire(self, k, x, alive, wanted, over_wanted=False):
        """Fire when a bullet from here meets a craft or a barrier, or an unwanted depot in
        front of one; never when it could meet a depot still wanted (craft are no shield: they
        move), nor over one (a new bullet stops the filling), unless a barrier close ahead must
        fall."""
        firsts = [self.bullet_hits(k, x, alive, widen) for widen in (0.0, 0.15, 0.3)]
        if not any(firsts):
            return False
        still = {t for t in alive if t.kind() != "craft"}
        shielded = [self.bullet_hits(k, x, still, widen, BULLET_FRAMES + 2) for widen in (0.0, 0.2)]
        if over_wanted or any(hit and hit[0] in wanted for hit in shielded):
            behind = self.bullet_hits(k, x, {t for t in alive if t.kind() == "barrier"}, 0.0)
            return bool(behind) and behind[0].y - self.tl.y[k] < 3.5
        if any(hit and hit[0].kind() in ("craft", "barrier") for hit in firsts):
            return True
        behind = self.bullet_hits(k, x, {t for t in alive if t.kind() != "depot"}, 0.15)
        return bool(behind)


# ---- choosing depots and iterating ---------------------------------------------------------------


class NoPlan(Exception):
    """The planner found no flight; the message says where and why."""


class Mending:
    """What the planner has been asked for so far: depots to take, craft to line up with, craft
    to fly round; and, for each craft met in the way, the remedies not tried yet."""

    def __init__(self, planner):
        self.planner = planner
        self.avoid = {t for t in planner.things if t.kind() == "mine"}
        self.aims, self.wanted, self.banned, self.remedies = set(), [], set(), {}
        self.last = None   # the depot or craft changed last: undone when no path is left

    def plan(self):
        p = self.planner
        visits = [v for d in self.wanted for v in p.depot_visit(d)]
        aims = [p.aim_window(c) for c in sorted(self.aims, key=lambda c: c.y)]
        return p.plan_path(sorted(self.avoid, key=lambda t: t.name), visits, aims)

    def want(self, depot):
        self.wanted = sorted(self.wanted + [depot], key=lambda d: d.y)
        self.last = depot

    def drop(self, depot):
        self.wanted.remove(depot)
        self.banned.add(depot)

    def next_remedy(self, craft):
        """A craft in the way: first line up to shoot it, then fly round it."""
        self.aims.discard(craft)
        self.avoid.discard(craft)
        left = self.remedies.setdefault(craft, ["aim", "avoid"])
        if not left:
            return False
        (self.aims if left.pop(0) == "aim" else self.avoid).add(craft)
        self.last = craft
        return True

    def undo_last(self):
        """No path any more: the last change goes (a depot) or moves to its next remedy."""
        undo, self.last = self.last, None
        if undo in self.wanted:
            self.drop(undo)
            return True
        return self.next_remedy(undo)

    def describe(self):
        return "depots %s aims %s avoid %s" % ([d.name for d in self.wanted], sorted(c.name for c in self.aims),
                                              sorted(t.name for t in self.avoid if t.kind() != "mine"))


class Judge:
    """The real game as the judge of a plan: flies the plan's script headless and reports the
    crash, the fuel and the fallen wall as the game saw them, in the planner's frames."""

    def __init__(self, binary, scene, offset=0, prefix=()):
        self.binary, self.scene, self.offset, self.prefix = binary, scene, offset, list(prefix)
        self.runs = 0

    def __call__(self, planner, sticks, report):
        events = sorted(self.prefix + script_events(planner, sticks, report, self.offset), key=lambda e: e[0])
        # FINISH is left out: the judge sees the gate fall in the trace, and a click on a button
        # that a crash kept away would stop the game's run before it tells of the crash.
        lines = [line for line in event_lines(events) if "finish_button" not in line]
        seconds = (planner.frames + self.offset) * FRAME + 0.5
        seen = self.judge_at(planner, report, lines, seconds, FRAME)
        if seen["crash"] or seen["fuel"] or seen["wall"] is None:
            return seen
        # The same flight at the other display rates: the game decides on its physics steps,
        # but it sees input once a frame, so a press can reach a step later at 30 Hz.
        for frame_time in OTHER_FRAME_TIMES:
            other = self.judge_at(planner, report, lines, seconds, frame_time)
            if other["crash"] or other["fuel"]:
                return dict(seen, crash=other["crash"], fuel=other["fuel"])
            if other["wall"] is None or (planner.number == LAST_LEVEL and other["wall"] > seen["wall"] + FINISH_AFTER - 5):
                raise NoPlan("level %d: the wall stands in the flight at %.4f s frames" % (planner.number, frame_time))
        return seen

    def judge_at(self, planner, report, lines, seconds, frame_time):
        """The game's word on the script flown at `frame_time` frames, in the planner's frames."""
        extra = () if frame_time == FRAME else ("--frame-time", repr(frame_time))
        outcome = game_run.fly_script(self.binary, ROOT, lines, self.scene, seconds, extra)
        self.runs += 1
        if outcome.returncode != 0:
            raise NoPlan("level %d: the game did not run the plan: %s" % (planner.number, outcome.stderr.strip()[:300]))
        ratio = frame_time / FRAME

        def ours(frame):   # a frame of this run as a frame of the plan (1/60 s)
            return int(round(frame * ratio)) - self.offset

        def theirs(k):
            return int(round((k + self.offset) / ratio))

        seen = dict(report, crash=None, fuel=None, wall=None, game=outcome)
        wall_names = {t.name for t in planner.things if t.kind() == "barrier" and
                      (t.tag.startswith("levelwall") or t.tag == FINISH_GATE)}
        fallen = [f for name, f in outcome.destroyed.items() if name in wall_names]
        loads = [f for f, index in outcome.scenes if index not in (self.scene, planner.number) and ours(f) > 2]
        if fallen:
            seen["wall"] = ours(min(fallen))
        elif loads:
            seen["wall"] = ours(loads[0]) - int(round(LOAD_DELAY / FRAME))
        end = seen["wall"] if seen["wall"] is not None else planner.frames
        low = outcome.low_fuel(1.0, 0.2, theirs(end), after=theirs(planner.start))
        # A wall flown into falls in the frame of the crash: that is a crash, not a finish. A
        # life lost after the tank or the needle ran low is the fuel's doing: a depot mends it.
        if outcome.crash and ours(outcome.crash[0]) <= end and not (low and low[0] <= outcome.crash[0]):
            try:
                culprit = self.culprit(planner, outcome, outcome.crash[0])
            except NoPlan as why:
                raise NoPlan("%s, in the flight at %.4f s frames (%s)" % (why, frame_time, outcome.crash[1]))
            seen["crash"] = (ours(outcome.crash[0]), culprit)
        if low:
            seen["fuel"] = (ours(low[0]), low[1] if low[1] is not None else -1,
                            low[2] if low[2] is not None else -1)
        return seen

    @staticmethod
    def culprit(planner, outcome, frame):
        """What the aircraft met in the frame of its crash: the nearest standing collider."""
        place = [p for f, p in sorted(outcome.player.items()) if f <= frame]
        x, y = place[-2][:2] if len(place) > 1 else place[-1][:2]
        best = None
        for t in planner.things:
            if t.kind() == "other" or outcome.destroyed.get(t.name, frame + 1) < frame:
                continue
            tx = outcome.x_of(t.name, frame)
            tx = t.x if tx is None else tx
            gap = max(abs(tx - x) - t.hw - AIR_HW, abs(t.y - y) - t.hh - AIR_HH)
            if gap < 0.2 and (best is None or gap < best[0]):
                best = (gap, t)
        if best is None:
            raise NoPlan("level %d: the game crashed the aircraft at frame %d (%.2f, %.2f) into nothing the "
                         "planner knows" % (planner.number, frame, x, y))
        return best[1]


def fly(planner, verbose=False, judge=None):
    """Plans, replays and mends the plan until the real game (the judge) breaks the wall with
    fuel to spare. The planner's own replay only saves game runs: a plan it finds wanting is
    mended before the game is asked; the game's word is final."""
    m = Mending(planner)
    for attempt in range(150):
        sticks = m.plan()
        if sticks is None:
            if m.last is not None and m.last not in m.wanted and retime(planner, m.plan, verbose):
                continue   # the craft's remedy works with the aircraft a little earlier or later
            if m.last is not None and m.undo_last():
                continue
            if retime(planner, m.plan, verbose):
                continue
            k, y, hard = planner.dead_end
            raise NoPlan("level %d: no path past frame %d (y %.2f); closed: %s; %s" % (
                planner.number, k, y, ", ".join("%.2f..%.2f" % r for r in sorted(hard)), m.describe()))
        report = planner.simulate(sticks, set(m.wanted))
        if judge and not report["crash"] and not report["fuel"] and report["wall"] is not None:
            report = judge(planner, sticks, report)
        if verbose:
            print("  attempt %d: crash %s fuel %s wall %s %s" % (
                attempt, report["crash"] and (report["crash"][0], report["crash"][1].name),
                report["fuel"] and tuple(round(v, 2) for v in report["fuel"]), report["wall"], m.describe()))
        if report["crash"]:
            k, t = report["crash"]
            if t.kind() in ("craft", "jet") and m.next_remedy(t):
                continue
            near = [d for d in m.wanted if abs(d.y - t.y) < 4]
            if t.kind() == "barrier" and near:
                m.drop(near[0])   # a wanted depot kept the barrier standing: let that depot go
                continue
            raise NoPlan("level %d: the path hits %s (%s) at frame %d; %s" % (
                planner.number, t.name, t.tag, k, m.describe()))
        if report["fuel"]:
            k = report["fuel"][0]
            choices = [d for d in planner.depots if d not in m.wanted and d not in m.banned
                       and d.y < planner.tl.y[k] - 1.5]
            if not choices:
                raise NoPlan("level %d: no depot left to reach before frame %d" % (planner.number, k))
            m.want(max(choices, key=lambda d: d.y))
            continue
        if report["wall"] is None:
            raise NoPlan("level %d: the wall still stands" % planner.number)
        if judge and "game" not in report:
            continue   # not yet flown in the game
        return sticks, report, m.wanted
    raise NoPlan("level %d: no plan after many attempts" % planner.number)


def retime(planner, plan, verbose):
    """A dead end: climb slower (stick down) or faster (stick up) for a while before it, so that
    the craft there are elsewhere when the aircraft comes. Keeps the change that gets furthest."""
    dead = planner.dead_end[0]
    kept = dict(planner.vertical)
    best = (dead, None)
    for before in (10, 30, 60, 100, 150):
        for length in (6, 12, 24, 36, 60):
            for mode in (-1, 1):
                start = dead - before - length
                frames = [k for k in range(start, start + length) if k not in kept]
                if start < planner.steer or not frames:
                    continue
                trial = dict(kept)
                trial.update({k: mode for k in frames})
                planner.set_vertical(trial)
                if plan() is not None:
                    if verbose:
                        print("  retimed: stick %s in frames %d-%d" % ("down" if mode < 0 else "up", start, start + length - 1))
                    return True
                if planner.dead_end[0] > best[0]:
                    best = (planner.dead_end[0], trial)
    if best[1] is not None and best[0] > dead + 10:
        planner.set_vertical(best[1])
        if verbose:
            print("  retimed: the dead end moves from frame %d to %d" % (dead, best[0]))
        return True
    planner.set_vertical(kept)
    return False


# ---- the script ----------------------------------------------------------------------------------


def stamp(frame):
    """A time that falls in the given frame: never past the frame's start."""
    return "%.4f" % (math.floor(frame * FRAME * 10000 + 1e-6) / 10000)


def step_stamp(frame):
    """The start of the physics step that frame's first step ends: the game acts on input from
    the first step after it sees it, so an event at this time reaches the same step at any frame
    rate of up to 50 Hz (1/60, 1/144, 1/240 s frames alike)."""
    return "%.4f" % (STEP * math.floor(frame * FRAME / STEP + 1e-6))


def event_line(frame, text):
    """A script line. Clicks on buttons act on their release a frame later, so they keep to
    the frame; the stick, the keys and the taps go to the step that takes them."""
    return "%s %s" % (stamp(frame) if text.startswith("click") else step_stamp(frame), text)


def event_lines(events):
    """The script's lines in the order of their times (a step's start may come before the
    frame of a click a frame earlier)."""
    return sorted((event_line(k, text) for k, text in events), key=lambda line: float(line.split()[0]))


def script_events(planner, sticks, report, offset=0):
    """The script's events as (frame, action): START, a tap, the stick whenever it changes in a
    frame with a physics step, the presses of fire and the taps; FINISH after the gate."""
    ev = [(planner.start, "click start_button"), (planner.tap, "tap 360 600")]
    held = (0, 0)
    for k in range(planner.steer, planner.frames):
        s = (sticks[k - planner.steer], planner.vertical.get(k, 0))
        if planner.tl.steps[k] and s != held:
            ev.append((k, "stick %d %d" % s))
            held = s
    for k in report["taps"]:
        ev.append((k, "tap 360 600"))
    for k in report["presses"]:
        ev.append((k, "key space down"))
        ev.append((k + 1, "key space up"))
    if planner.number == LAST_LEVEL:
        ev.append((report["wall"] + FINISH_AFTER, "click finish_button"))
    ev.sort(key=lambda e: e[0])
    return [(k + offset, text) for k, text in ev]


def next_scene_frame(planner, report):
    """The flight scene's frame in which the next scene is asked for."""
    if planner.number == LAST_LEVEL:
        return report["wall"] + FINISH_AFTER + 1   # FINISH acts on its release
    return report["wall"] + int(round(LOAD_DELAY / FRAME))


def describe(planner, report, wanted):
    wall = report["wall"]
    return ("level %d: start at %.2f s, wall down at %.2f s, next scene at %.2f s; depots %s (taken %s); "
            "lowest tank %.2f s, needle %.2f; %d presses of fire, %d taps"
            % (planner.number, planner.start * FRAME, wall * FRAME, next_scene_frame(planner, report) * FRAME,
               ", ".join("%s (y %g)" % (d.name, d.y) for d in wanted) or "none",
               ", ".join(d.name for d in report["taken"]) or "none", report["low"][0], report["low"][1],
               len(report["presses"]), len(report["taps"])))


def write_script(path, header, events):
    lines = ["# " + h for h in header] + event_lines(events)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def run_binary(binary, script, scene, seconds, prints=()):
    with tempfile.TemporaryDirectory() as data:
        cmd = [binary, "--headless", "--data-dir", data, "--scene", str(scene), "--input", script,
               "--seconds", "%.2f" % seconds, "--print", "scene"]
        for p in prints:
            cmd += ["--print", p]
        done = subprocess.run(cmd, capture_output=True, text=True, env=dict(os.environ, ZORVATEL_ROOT=ROOT))
        return done.returncode, done.stdout, done.stderr


def verify(planner, report, events, scene, seconds, binary):
    """Flies the script with the aircraft's position printed every half second and compares
    it with the plan, and which craft, depots and barriers stand just before the wall falls."""
    shift = planner.offset
    checks = list(range(planner.steer, report["wall"], 30))
    lines = event_lines(events)
    lines += ["%s print player:position" % stamp(k + shift) for k in checks]
    targets = [t for t in planner.things if t.kind() in ("craft", "barrier", "depot")]
    lines += ["%s print %s:active" % (stamp(report["wall"] - 1 + shift), t.name) for t in targets]
    lines.sort(key=lambda line: float(line.split()[0]))
    with tempfile.NamedTemporaryFile("w", suffix=".txt", delete=False) as f:
        f.write("\n".join(lines) + "\n")
    rc, out, err = run_binary(binary, f.name, scene, seconds)
    os.unlink(f.name)
    got = [tuple(float(v) for v in m.groups()) for m in
           re.finditer(r"player:position=\(([-\d.e+]+), ([-\d.e+]+), [-\d.e+]+\)", out)]
    worst = 0.0
    for k, (gx, gy) in zip(checks, got):
        px, py = report["xs"][k - 1], planner.tl.y[k - 1]
        worst = max(worst, abs(gx - px), abs(gy - py))
        if abs(gx - px) > 0.05 or abs(gy - py) > 0.05:
            print("  frame %d: planned (%.2f, %.2f), flown (%.2f, %.2f)" % (k, px, py, gx, gy))
    collected = planner.tl.y[report["wall"]] - 55   # the collector switches off what lies behind
    for t in targets:
        if t.y < collected:
            continue
        flown = "%s:active=false" % t.name in out
        if flown != (t in report["killed"] and report["killed"][t] < report["wall"] - 1):
            print("  %s (%s, y %g): %s in the game, not in the plan" % (
                t.name, t.tag, t.y, "destroyed" if flown else "standing"))
    scene_line = [line for line in out.splitlines() if line.startswith("scene=")]
    print("  run: rc %d, %s, %d positions checked, largest difference %.3f %s" % (
        rc, scene_line[-1] if scene_line else "no scene", len(got), worst, err.strip()[:300]))


MENU_LOAD_FRAME = 273   # PLAY clicked in frame 30 acts on its release; scene "1" starts 4 s later


def write_menu_run(verbose, binary, game):
    """The way a player takes: PLAY in the menu, the loading bar, scene "1", START, a tap,
    level 1 flown to its wall, and level 2."""
    menu = [(30, "click play_button"), (120, "print Looding_bar.starting_game"), (120, "print scene"),
            (MENU_LOAD_FRAME + 10, "print scene")]
    reasons = []
    for start in START_CHOICES:   # a later START when no flight is found, as for the levels
        planner = Planner(1, offset=MENU_LOAD_FRAME, start=start)
        judge = Judge(game, 0, MENU_LOAD_FRAME, menu)
        try:
            sticks, report, wanted = fly(planner, verbose, judge)
            break
        except NoPlan as why:
            reasons.append("start at frame %d: %s" % (start, why))
            if verbose:
                print("  " + reasons[-1])
    else:
        raise NoPlan("the run from the menu:\n" + "\n".join(reasons))
    print("menu run: " + describe(planner, report, wanted) + "; %d game runs" % judge.runs)
    events = menu + script_events(planner, sticks, report, offset=MENU_LOAD_FRAME)
    header = ["From the menu into level 2, written by tools/fly_levels.py: PLAY, the loading bar fills",
              "and scene \"1\" loads 4 s later; then START, a tap and level 1 flown to its wall, as in",
              "level_1.txt but from the menu's frames."]
    write_script(os.path.join(OUT, "menu_to_level_2.txt"), header, events)
    if binary:
        seconds = (next_scene_frame(planner, report) + MENU_LOAD_FRAME) * FRAME + 0.5
        verify(planner, report, events, 0, seconds, binary)


START_CHOICES = (30, 45, 60, 80, 100, 120, 150, 180, 210)   # frames of the click on START


def plan_level(n, verbose, game):
    """Flies level n, trying a later press of the start button (the craft are elsewhere
    when the aircraft comes) when a flight from the first choice cannot be found."""
    reasons = []
    for start in START_CHOICES:
        planner = Planner(n, start=start)
        judge = Judge(game, n)
        try:
            sticks, report, wanted = fly(planner, verbose, judge)
            if verbose:
                print("  %d game runs" % judge.runs)
            return planner, sticks, report, wanted
        except NoPlan as why:
            reasons.append("start at frame %d: %s" % (start, why))
            if verbose:
                print("  " + reasons[-1])
    raise NoPlan("\n".join(reasons))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--level", type=int, action="append", help="level number (default: all)")
    parser.add_argument("--game", metavar="BINARY", help="the game that judges every plan (default: the first "
                        "of build-rel, build-release, build and build-test that holds one)")
    parser.add_argument("--run", metavar="BINARY", help="also fly the written scripts with this game binary, "
                        "printing the aircraft's place against the plan")
    parser.add_argument("--menu", action="store_true", help="also the run from the menu (always without --level)")
    parser.add_argument("--verbose", action="store_true")
    args = parser.parse_args()
    game = args.game or next((p for p in (os.path.join(ROOT, b, "zorvatel") for b in
                                           ("build-rel", "build-release", "build", "build-test"))
                              if os.access(p, os.X_OK)), None)
    if not game:
        print("fly_levels: no game to judge the plans; build it or name it with --game", file=sys.stderr)
        return 2
    for n in args.level or list(range(1, LAST_LEVEL + 1)):
        try:
            planner, sticks, report, wanted = plan_level(n, args.verbose, game)
        except NoPlan as why:
            print("level %d: no flight found\n%s" % (n, why))
            return 1
        print(describe(planner, report, wanted))
        header = ["Level %d flown from the start to %s, written by tools/fly_levels.py." % (
            n, "the finish gate and FINISH" if n == LAST_LEVEL else "its wall"),
            "START, a tap, then the stick (x: -1 left, 1 right; y: 1 faster, -1 slower climb),",
            "presses of the fire key (Space, the main gun) and taps (short-range guns)."]
        events = script_events(planner, sticks, report)
        path = os.path.join(OUT, "level_%d.txt" % n)
        write_script(path, header, events)
        seconds = next_scene_frame(planner, report) * FRAME + 0.5
        if args.run:
            verify(planner, report, events, n, seconds, args.run)
    if not args.level or args.menu:
        try:
            write_menu_run(args.verbose, args.run, game)
        except NoPlan as why:
            print("no flight found: %s" % why)
            return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
