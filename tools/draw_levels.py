#!/usr/bin/env python3
"""Draws the level maps scenes/levels/levelN.txt from each level's recipe: its length, its
difficulty knobs (river width, enemy count and speed, depot spacing, blocks, black jets) and,
for level 1, the lesson that teaches the game one thing at a time. The same recipe always
draws the same map.

    python3 tools/draw_levels.py            # writes every map
    python3 tools/draw_levels.py --level 3  # one map

A drawn map is an ordinary map: tools/make_scenes.py checks it (fairness included) and
builds the scene; hand edits survive until the map is drawn again. Python 3 standard library.
"""
import argparse
import os
import random
import sys

import make_scenes as scenes

COLS = scenes.COLS
CELL = scenes.CELL
CLIMB = scenes.CLIMB["automatic"] + scenes.CLIMB["own"]   # units a second at the normal climb
GUARD = 4            # rows kept free of craft and blocks around bridges, depots and each other
BRIDGE_CLEAR = 5     # open rows after a bridge (the respawn needs 3)

# Per level: seconds of flight at the normal climb, patrol speed, narrowest river (units),
# craft per 100 rows, depot spacing (rows), blocks, black jets, mines, islands.
RECIPES = {
    1: dict(seconds=60, speed=0.8, width=4.0, craft=5, depot_gap=24, blocks=6, jets=0, mines=0, islands=0),
    2: dict(seconds=71, speed=0.95, width=3.5, craft=6, depot_gap=24, blocks=8, jets=0, mines=0, islands=1),
    3: dict(seconds=82, speed=1.1, width=3.5, craft=6, depot_gap=25, blocks=10, jets=2, mines=0, islands=2),
    4: dict(seconds=94, speed=1.25, width=3.5, craft=7, depot_gap=26, blocks=12, jets=4, mines=0, islands=2),
    5: dict(seconds=105, speed=1.4, width=3.0, craft=7, depot_gap=27, blocks=14, jets=6, mines=2, islands=3),
    6: dict(seconds=116, speed=1.55, width=3.0, craft=8, depot_gap=28, blocks=16, jets=8, mines=3, islands=3),
    7: dict(seconds=127, speed=1.7, width=3.0, craft=8, depot_gap=29, blocks=18, jets=10, mines=4, islands=4),
    8: dict(seconds=139, speed=1.85, width=2.5, craft=9, depot_gap=30, blocks=20, jets=12, mines=5, islands=4),
    9: dict(seconds=150, speed=2.0, width=2.5, craft=9, depot_gap=31, blocks=22, jets=14, mines=6, islands=5),
}
BRIDGES = {1: 3, 2: 4, 3: 4, 4: 4, 5: 4, 6: 4, 7: 4, 8: 5, 9: 5}   # b1..b37 over the game

# Level 1's lesson, in rows from the start: a safe stretch with the steering hint, a depot
# alone, a ship alone to fire at, a block alone, then the bridge with its hint, a helicopter
# alone, and only then things together.
LESSON = [
    ("hint", 8, "STEER|{steer}"),
    ("bend", 12, 20),
    ("hint", 18, "FLY OVER FUEL|TO FILL THE TANK"),
    ("depot", 26, 2),
    ("hint", 33, "FIRE|{fire}"),
    ("craft", 39, "S"),
    ("depot", 48, -1),
    ("hint", 54, "BLOCKS|STEER ROUND THEM"),
    ("block", 60, "left"),
    ("depot", 70, 1),
    ("hint", 76, "SHOOT THE BRIDGES|(A BRIDGE IS A CHECKPOINT)"),
    ("bridge", 84),
    ("depot", 92, 0),
    ("hint", 98, "HELICOPTERS|SHOOT OR DODGE THEM"),
    ("craft", 104, "H"),
    ("depot", 114, -2),
]
LESSON_END = 120


class Draft:
    """A map being drawn, bottom row first: the banks of every row and what stands on it."""

    def __init__(self, number, recipe, rows):
        self.number, self.recipe, self.n = number, recipe, rows
        self.rand = random.Random(1000 + number)
        self.left = [2] * rows            # first water column
        self.right = [COLS - 2] * rows    # one past the last water column
        self.island = [None] * rows        # (first column, one past the last) or None
        self.things = {}                   # row -> {column: letter}
        self.busy = set()                  # rows where no craft or block may go
        self.reserved = set()              # rows where nothing at all may go (start, bridges, wall)
        self.open_middle = set()           # rows whose middle column must stay open water
        self.hints = []

    def water(self, y):
        lo, hi = self.left[y], self.right[y]
        cols = [c for c in range(lo, hi) if not (self.island[y] and self.island[y][0] <= c < self.island[y][1])]
        return cols

    def row_text(self, y):
        cells = ["#"] * COLS
        for c in self.water(y):
            cells[c] = "."
        for c, ch in self.things.get(y, {}).items():
            cells[c] = ch
        return "".join(cells)

    def put(self, y, c, ch):
        self.things.setdefault(y, {})[c] = ch

    def span(self, y):
        line = self.row_text(y)
        return ["".join(line).count(".") * CELL]

    def free(self, y, guard=GUARD):
        return all(0 <= yy < self.n and yy not in self.busy for yy in range(y - guard, y + guard + 1))

    def claim(self, y, guard=GUARD):
        self.busy.update(range(y - guard, y + guard + 1))


# ---- the river's course --------------------------------------------------------------------------


def shape_river(d, first, last, narrowest_cells):
    """Banks that wander, never moving more than one cell a row, and narrow now and then to the
    level's narrowest width."""
    lo, hi = 2, COLS - 2
    target = (lo, hi)
    for y in range(first, last):
        if y % 24 == 0:
            width = d.rand.choice([narrowest_cells, narrowest_cells + 1, 9, 9, 8])
            width = max(narrowest_cells, min(width, 9))
            start = d.rand.randint(1, COLS - 1 - width)
            target = (start, start + width)
        if y % 2 == 0:   # a gentle course: one cell every other row at most
            lo += (target[0] > lo) - (target[0] < lo)
            hi += (target[1] > hi) - (target[1] < hi)
            if hi - lo < narrowest_cells:
                hi = lo + narrowest_cells
        d.left[y], d.right[y] = lo, hi
    return lo, hi


def straighten(d, first, last, lo=2, hi=COLS - 2):
    """Brings the banks back to (lo, hi) one cell every row, then keeps them there."""
    a, b = d.left[first - 1] if first else lo, d.right[first - 1] if first else hi
    for y in range(first, last):
        a += (lo > a) - (lo < a)
        b += (hi > b) - (hi < b)
        d.left[y], d.right[y] = a, b


def add_islands(d, count, first, last):
    """Islands in wide stretches: they grow one cell a row from a point and shrink again, with
    open water at x = 0 for 12 rows below (the crash handler sends a resumed aircraft there)."""
    placed, tries = 0, 0
    while placed < count and tries < 200:
        tries += 1
        y0 = d.rand.randint(first + 14, last - 30)
        length = d.rand.randint(10, 18)
        rows = range(y0 - 14, y0 + length + 15)
        if any(d.right[y] - d.left[y] < 11 or d.island[y] or y in d.things for y in rows) or \
                any(y in d.reserved for y in rows):
            continue
        for i, y in enumerate(range(y0, y0 + length)):
            grow = min(i, length - 1 - i, 1) + 1   # 1 cell at the tips, 2 in the body... then 3
            grow = min(grow, 2)
            mid = COLS // 2
            d.island[y] = (mid - grow + 1, mid + grow)
        d.busy.update(range(y0 - 13, y0 + length + 4))
        d.open_middle.update(range(y0 - 13, y0))
        placed += 1
    return placed


def widen_for_islands(d, count, first, last):
    """Stretches as wide as the map allows where the islands will stand."""
    for i in range(count):
        y0 = first + (last - first) * (i + 1) // (count + 1) - 20
        for y in range(y0, y0 + 44):
            if 0 <= y < d.n:
                d.left[y], d.right[y] = 1, COLS - 1
    fix_banks(d)


def fix_banks(d):
    """Bank edges move at most one cell from a row to the next (a resumed aircraft is pushed one
    cell sideways and must be clear of the next row too)."""
    for _ in range(COLS):
        changed = False
        for y in range(1, d.n):
            for side, sign in ((d.left, 1), (d.right, -1)):
                if abs(side[y] - side[y - 1]) > 1:
                    # widen: move the narrower row's edge outward
                    if sign * (side[y] - side[y - 1]) > 0:
                        side[y] = side[y - 1] + sign
                    else:
                        side[y - 1] = side[y] + sign
                    changed = True
        if not changed:
            return


# ---- what stands on the river ----------------------------------------------------------------------


def lane_need(d, letter):
    half, height = scenes.CRAFT_SIZE[letter]
    factor = scenes.CRAFT[letter][4]
    import fairness
    aircraft_w, aircraft_h = scenes.CONTRACT["aircraft"]["box"]
    slow = scenes.CLIMB["slow"] + scenes.CLIMB["own"] + scenes.CLIMB["stick_down"]
    return 2 * half + aircraft_w + 2 * fairness.LANE_MARGIN + d.recipe["speed"] * factor * (height + aircraft_h) / slow + 0.01


def place_craft(d, y, letter):
    cols = d.water(y)
    if not cols or any(d.island[yy] for yy in range(max(0, y - 1), min(d.n, y + 2))):
        return False
    width = len(cols) * CELL
    if width < lane_need(d, letter) or y in d.things:
        return False
    d.put(y, d.rand.choice(cols), letter)
    d.claim(y)
    return True


def place_block(d, y, where=None):
    cols = d.water(y)
    if len(cols) < 7 or any(d.island[yy] for yy in range(max(0, y - 2), min(d.n, y + 3))):
        return False
    where = where or d.rand.choice(["left", "right", "middle"])
    size = 2 if len(cols) >= 9 else 1
    if where == "left":
        picked = cols[:size]
    elif where == "right":
        picked = cols[-size:]
    else:
        mid = cols[len(cols) // 2 + d.rand.choice([-2, 2])]
        picked = [mid]
    for c in picked:
        d.put(y, c, "B")
    d.claim(y)
    return True


def place_depot(d, y, dx_cells=None):
    cols = [c for c in d.water(y) if not (y in d.open_middle and c == COLS // 2)]
    # Flown over straight: its column and the two beside it stay water from a row before it to
    # three after (the scene tool refuses a depot a bank or an island closes in on).
    line = range(max(0, y - 1), min(d.n, y + 4))
    cols = [c for c in cols if all({c - 1, c, c + 1} <= set(d.water(yy)) for yy in line)]
    # Not just past an island's tip: the aircraft comes round the island too late to reach it.
    if not cols or any(d.island[yy] for yy in range(max(0, y - 3), y + 1)):
        return False
    if dx_cells is None:
        c = d.rand.choice(cols[1:-1] or cols)
    else:
        c = min(max(COLS // 2 + dx_cells, cols[0]), cols[-1])
    d.put(y, c, "F")
    d.claim(y, 3)
    return True


def place_bridge(d, y, letter="="):
    for c in d.water(y):
        d.put(y, c, letter)
    d.busy.update(range(y - GUARD, y + BRIDGE_CLEAR + 1))
    d.reserved.update(range(y - 2, y + BRIDGE_CLEAR + 1))


def depots_every(d, first, last, gap):
    """A depot at least every `gap` rows, placed in a free row as late as it may be."""
    y = first
    while y + gap < last:
        for yy in range(y + gap, y + 2, -1):
            if yy not in d.reserved and yy not in d.things and place_depot(d, yy):
                y = yy
                break
        else:
            raise SystemExit("level %d: no room for a depot after row %d" % (d.number, y))


def scatter(d, first, last, letters, tries=400):
    """Places craft of the given letters in free rows between first and last."""
    placed = 0
    for letter in letters:
        for _ in range(tries):
            y = d.rand.randint(first, last)
            if d.free(y) and place_craft(d, y, letter):
                placed += 1
                break
    return placed


def scatter_blocks(d, first, last, count):
    placed = 0
    for _ in range(count):
        for _ in range(300):
            y = d.rand.randint(first, last)
            if d.free(y) and place_block(d, y):
                placed += 1
                break
    return placed


# ---- a level ----------------------------------------------------------------------------------------


def draw(number):
    recipe = RECIPES[number]
    wall = int(recipe["seconds"] * CLIMB) + 2         # the start is row 2
    rows = wall + 20                                  # 20 rows of river past the wall or gate
    last = number == scenes.LEVELS
    d = Draft(number, recipe, rows + (30 if last else 0))
    narrow = int(round(recipe["width"] / CELL))
    start = LESSON_END if number == 1 else 12
    straighten(d, 0, start)
    shape_river(d, start, wall - 10, narrow)
    straighten(d, wall - 10, d.n)
    if recipe["islands"]:
        widen_for_islands(d, recipe["islands"], start + 20, wall - 40)
    d.busy.update(range(0, 8))                        # the start stays open
    d.reserved.update(range(0, 6))
    d.busy.update(range(wall - GUARD, d.n))
    if number == 1:
        teach(d)
    # Bridges spread evenly over the level; the wall (or the finish gate) closes it.
    first_free = start + 10
    bridges = BRIDGES[number] - (1 if number == 1 else 0)
    for i in range(bridges):
        place_bridge(d, first_free + (wall - first_free) * (i + 1) // (bridges + 1))
    place_bridge(d, wall, "G" if last else "W")
    if last:
        for y in range(wall + 30, d.n):
            d.left[y], d.right[y] = COLS, COLS
        for y in range(wall + 1, wall + 30):
            d.left[y], d.right[y] = 2, COLS - 2
    placed_islands = add_islands(d, recipe["islands"], first_free, wall - 20)
    depots_every(d, 0 if number != 1 else 114, wall, recipe["depot_gap"] - 2)
    n_craft = int(recipe["craft"] * (wall - first_free) / 100)
    kinds = ["K"] * recipe["jets"] + ["M"] * recipe["mines"]
    rest = n_craft - len(kinds)
    kinds += [d.rand.choice("SSHP" if number >= 3 else "SSH") for _ in range(max(rest, 0))]
    d.rand.shuffle(kinds)
    scatter_blocks(d, first_free, wall - GUARD - 1, recipe["blocks"] - (1 if number == 1 else 0))
    scatter(d, first_free, wall - GUARD - 1, kinds)
    return d, placed_islands


def teach(d):
    for step in LESSON:
        kind, y = step[0], step[1]
        if kind == "hint":
            d.hints.append((y, step[2]))
        elif kind == "bend":   # a gentle S-bend to steer through, nothing on it
            for yy in range(y, step[2] + y):
                shift = 1 if (yy - y) < step[2] // 2 else 0
                d.left[yy], d.right[yy] = 2 + shift, COLS - 2 + shift - 1
            fix_banks(d)
        elif kind == "depot":
            place_depot(d, y, step[2])
        elif kind == "craft":
            place_craft(d, y, step[2])
        elif kind == "block":
            place_block(d, y, step[2])
        elif kind == "bridge":
            place_bridge(d, y)
    d.busy.update(range(0, LESSON_END))
    d.reserved.update(range(0, LESSON_END))


def figures(d):
    text = [d.row_text(y) for y in range(d.n)]
    craft = sum(sum(ch in scenes.CRAFT for ch in row) for row in text)
    jets = sum(row.count("K") for row in text)
    blocks = sum(len(scenes.runs(row, lambda ch: ch == "B")) for row in text)
    return text, craft, jets, blocks


def write_map(d):
    text, craft, jets, blocks = figures(d)
    r = d.recipe
    header = [
        "; Zorvatel, level %d, drawn by tools/draw_levels.py from its recipe. The map is read from the top" % d.number,
        "; (the end of the level) down to the start. One row is one unit of river, one character is half a",
        "; unit across (13 cells, x = -3 .. 3).",
        "; legend:  #  land (banks and islands)     .  water         @  start (middle of the 3rd row)",
        ";          =  bridge (a checkpoint)        W  level wall    G  finish gate (last level)",
        ";          B  river block                  F  fuel depot    S  ship",
        ";          H  helicopter                   P  propeller plane   K  black jet   M  drifting mine",
        ";          (  pier from the left bank      )  pier from the right bank",
        "; The knobs below are the level's difficulty; tools/make_scenes.py measures the map against them.",
        "speed: %g        ; patrol speed of the enemy craft, units per second" % r["speed"],
        "width: %g        ; the narrowest river, units" % r["width"],
        "enemies: %d      ; enemy craft" % craft,
        "depot_gap: %d    ; most rows from one depot to the next" % r["depot_gap"],
        "blocks: %d       ; river blocks" % blocks,
        "jets: %d         ; black jets" % jets,
    ]
    header += ["hint: %d %s" % (y, words) for y, words in sorted(d.hints)]
    rows = list(text)
    rows[2] = rows[2][:COLS // 2] + "@" + rows[2][COLS // 2 + 1:]
    header.append("map:")
    path = os.path.join(scenes.SCENES, "levels", "level%d.txt" % d.number)
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(header + list(reversed(rows))) + "\n")
    return path


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--level", type=int, action="append")
    args = parser.parse_args()
    for n in args.level or sorted(RECIPES):
        d, islands = draw(n)
        path = write_map(d)
        print("level %d: %d rows, %d islands -> %s" % (n, d.n, islands, os.path.relpath(path, scenes.ROOT)))
    return 0


if __name__ == "__main__":
    sys.exit(main())
