"""Fairness checks of a level map, run by tools/make_scenes.py before it writes a scene: the
aircraft can get through every row at the level's climb with a margin on both sides, every
craft's lane leaves room to slip past it at the level's patrol speed, craft come one at a time,
and every depot lies on a way through. A map that fails is refused, naming the row.

The figures come from scenes/level_contract.json (the aircraft's box, the climb and steering
speeds) and from the map's own header (the patrol speed).
"""

MARGIN = 0.4          # units kept clear on each side of the aircraft: a way through is at least 1.4 units
MARGIN_AHEAD = 0.1    # units kept clear ahead and behind (the climb is steady; the sides are steered)
LANE_MARGIN = 0.1     # beside a craft, on top of the way it travels while the aircraft passes it
SLICE = 0.25          # the check steps up the river by this much
REACTION = 0.35       # seconds a person needs to see the next craft and act


class Unfair(Exception):
    pass


class Passage:
    """Where the aircraft's centre may be, slice by slice, and where it can get to from the start."""

    def __init__(self, rows, geometry, contract):
        self.rows, self.g = rows, geometry
        climb = contract["climb"]
        self.half_w, self.half_h = (v / 2 for v in contract["aircraft"]["box"])
        self.normal_climb = climb["automatic"] + climb["own"]
        self.slow_climb = climb["slow"] + climb["own"] + climb["stick_down"]
        self.sideways = climb["side"]
        self.start = contract["aircraft"]["start"]

    def free_in_row(self, r, margin=MARGIN):
        """x ranges open to the aircraft's centre in row r (banks, islands, blocks and piers closed),
        keeping `margin` from them."""
        if r < 0 or r >= len(self.rows):
            r = min(max(r, 0), len(self.rows) - 1)
        row, g = self.rows[r], self.g
        keep = self.half_w + margin
        out = []
        for a, b in g.runs(row, lambda ch: ch not in "#B()"):
            lo, hi = g.col_x(a) - g.CELL / 2 + keep, g.col_x(b - 1) + g.CELL / 2 - keep
            if lo <= hi:
                out.append((lo, hi))
        return out

    def free_at(self, y, margin=MARGIN):
        """x ranges open at height y: the rows the aircraft's box (with the margin) overlaps."""
        reach = self.half_h + MARGIN_AHEAD
        first, last = int(round(y - reach - 0.5 + 1e-9)), int(round(y + reach + 0.5 - 1e-9))
        free = [(-99.0, 99.0)]
        for r in range(first, last + 1):
            if abs(r - y) < 0.5 + reach:
                free = intersect(free, self.free_in_row(r, margin))
        return free

    def reachable(self, end_row):
        """Slice by slice from the start to end_row: the x ranges the aircraft can be in, steering
        at full stick while it climbs at the normal speed. Raises Unfair where nothing is left."""
        x0, y = self.start
        reach, out = [(x0, x0)], []
        drift = SLICE * self.sideways / self.normal_climb
        while y <= end_row:
            reach = intersect([(lo - drift, hi + drift) for lo, hi in reach], self.free_at(y))
            if not reach:
                raise Unfair("row %d: no way through %.1f units wide for the aircraft at the normal climb"
                             % (int(round(y)), 2 * (self.half_w + MARGIN)))
            out.append((y, reach))
            y += SLICE
        return out


def intersect(a, b):
    out = []
    for lo, hi in a:
        for lo2, hi2 in b:
            l, h = max(lo, lo2), min(hi, hi2)
            if l <= h:
                out.append((l, h))
    return merge(out)


def merge(ranges):
    out = []
    for lo, hi in sorted(ranges):
        if out and lo <= out[-1][1]:
            out[-1] = (out[-1][0], max(out[-1][1], hi))
        else:
            out.append((lo, hi))
    return out


def craft_lanes(rows, g):
    """(row, column, letter, lane start, lane end) for every craft: the water it patrols."""
    out = []
    for y, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch in g.CRAFT:
                lane = [run for run in g.runs(row, lambda k: k not in "#B()") if run[0] <= c < run[1]][0]
                out.append((y, c, ch, lane[0], lane[1]))
    return out


def check_lanes(rows, g, speed, passage):
    """A craft sweeps its lane: the lane must leave the aircraft room beside the craft at one end
    plus the way the craft travels while the aircraft climbs past it at the slow climb."""
    for y, c, ch, a, b in craft_lanes(rows, g):
        half, height = g.CRAFT_SIZE[ch]
        width = (b - a) * g.CELL
        passing = (height + 2 * passage.half_h) / passage.slow_climb
        need = 2 * half + 2 * (passage.half_w + LANE_MARGIN) + speed * g.CRAFT[ch][4] * passing
        if width + 1e-6 < need:
            raise Unfair("row %d: the lane of the %s is %.2f units wide; slipping past it at %.2f units a second "
                         "needs %.2f" % (y, g.CRAFT[ch][0], width, speed * g.CRAFT[ch][4], need))


def check_spacing(rows, g, passage):
    """Craft whose lanes overlap come far enough apart to deal with one, then see the next and act."""
    gap = REACTION * passage.normal_climb + 1.0
    lanes = craft_lanes(rows, g)
    for i, (y, c, ch, a, b) in enumerate(lanes):
        for y2, c2, ch2, a2, b2 in lanes[i + 1:]:
            if y2 - y >= gap:
                break
            if y2 > y and a2 < b and a < b2:
                raise Unfair("row %d: a %s only %d rows after the %s of row %d (at least %.1f)"
                             % (y2, g.CRAFT[ch2][0], y2 - y, g.CRAFT[ch][0], y, gap))


PHASES = 16          # timings of a craft's patrol tried against the way past it
BEFORE, AFTER = 4.0, 3.0   # rows before and after a craft in which its timing matters


def remove(ranges, lo, hi):
    """The ranges with (lo, hi) cut out."""
    out = []
    for a, b in ranges:
        if hi <= a or lo >= b:
            out.append((a, b))
            continue
        if a < lo:
            out.append((a, lo))
        if hi < b:
            out.append((hi, b))
    return out


def check_timings(rows, g, speed, passage, ways):
    """Every timing of a craft gets through: the aircraft comes up the river at the normal climb
    from anywhere it can be a few rows before the craft, and for each of many places of the craft
    on its patrol when it does, some steering takes it past the craft and on into what the river
    allows just after (a pier or a bend right behind a craft is where a lucky timing was needed).
    Beside a craft the aircraft keeps the small margin of slipping past from banks and craft."""
    by_y = {round(y / SLICE): reach for y, reach in ways}
    for y, c, ch, a, b in craft_lanes(rows, g):
        half, height = g.CRAFT_SIZE[ch]
        left = g.col_x(a) - g.CELL / 2 + half + 0.05
        right = max(left, g.col_x(b - 1) + g.CELL / 2 - half - 0.05)
        v = speed * g.CRAFT[ch][4]
        period = 2 * (right - left) / v if v > 0 and right > left else 1.0
        first = round((y - BEFORE) / SLICE)
        if first not in by_y:
            continue
        drift = SLICE * passage.sideways / passage.normal_climb
        clear_x, clear_y = half + passage.half_w + LANE_MARGIN, height + passage.half_h + MARGIN_AHEAD
        for phase in range(PHASES):
            reach = by_y[first]
            for i in range(1, round((BEFORE + AFTER) / SLICE) + 1):
                yy = (first + i) * SLICE
                reach = intersect([(lo - drift, hi + drift) for lo, hi in reach], passage.free_at(yy, LANE_MARGIN))
                if abs(yy - y) < clear_y:
                    t = (yy - first * SLICE) / passage.normal_climb + phase * period / PHASES
                    along = (t % period) * v
                    cx = left + along if along <= right - left else right - (along - (right - left))
                    reach = remove(reach, cx - clear_x, cx + clear_x)
                if not reach:
                    raise Unfair("row %d: the %s leaves no way past it when it comes at %.1f units across "
                                 "(only a lucky timing gets through)" % (y, g.CRAFT[ch][0], cx))


DEPOT_BEFORE, DEPOT_AFTER = 1, 3   # rows before and after a depot flown over in a straight line


def check_depots(rows, g, ways, passage):
    """Every depot lies where the aircraft can get to, and can be flown over straight: from a
    row before it to three rows after (a reaction time at the climb) its x keeps the small
    margin of slipping past from land and blocks. A depot right under a bank that closes in or
    under an island's tip is left at once, and a late player gets nothing from it."""
    for y, row in enumerate(rows):
        for c, ch in enumerate(row):
            if ch != "F":
                continue
            x = g.col_x(c)
            near = [reach for yy, reach in ways if abs(yy - y) <= 1.0]
            if not any(lo - 0.75 <= x <= hi + 0.75 for reach in near for lo, hi in reach):
                raise Unfair("row %d: the depot at x = %g is out of the aircraft's reach" % (y, x))
            for yy in range(y - DEPOT_BEFORE, y + DEPOT_AFTER + 1):
                if not any(lo - 1e-6 <= x <= hi + 1e-6 for lo, hi in passage.free_at(yy, LANE_MARGIN)):
                    raise Unfair("row %d: the depot at x = %g cannot be flown over straight: row %d closes "
                                 "its line" % (y, x, yy))


def check_level(name, rows, speed, geometry, contract):
    """Runs every check; returns the passage figures for the report (narrowest way, in units)."""
    passage = Passage(rows, geometry, contract)
    end = max([y for y, row in enumerate(rows) if "W" in row or "G" in row] or [len(rows) - 1])
    try:
        ways = passage.reachable(end)
        check_lanes(rows, geometry, speed, passage)
        check_spacing(rows, geometry, passage)
        check_timings(rows, geometry, speed, passage, ways)
        check_depots(rows, geometry, ways, passage)
    except Unfair as why:
        raise geometry.MapError("%s: %s" % (name, why))
    # The narrowest gap the aircraft must fly through: the widest opening of the tightest slice.
    opening = min(max(hi - lo for lo, hi in passage.free_at(y)) for y, _ in ways)
    return {"narrowest": opening + 2 * (passage.half_w + MARGIN)}
