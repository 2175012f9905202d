"""The river's world: depot, bridge, block, level wall and the tileable ground textures."""

import math

import glyphs
import places
import raster
import style
from style import OUTLINE

TILE = 128


def _periodic_noise(size, period, rng):
    """Smooth value noise that wraps around a size x size tile (period cells across)."""
    lattice = [[rng.random() for _ in range(period)] for _ in range(period)]
    cell = size / period
    out = []
    for y in range(size):
        gy = y / cell
        iy, fy = int(gy) % period, gy - int(gy)
        fy = fy * fy * (3 - 2 * fy)
        for x in range(size):
            gx = x / cell
            ix, fx = int(gx) % period, gx - int(gx)
            fx = fx * fx * (3 - 2 * fx)
            a, b = lattice[iy][ix], lattice[iy][(ix + 1) % period]
            c, d = lattice[(iy + 1) % period][ix], lattice[(iy + 1) % period][(ix + 1) % period]
            out.append((a + (b - a) * fx) * (1 - fy) + (c + (d - c) * fx) * fy)
    return out


def _noisy_ground(colour, name, strength):
    rng = style.seeded(name)
    canvas = raster.Canvas(TILE, TILE)
    octaves = [(_periodic_noise(TILE, 4, rng), 0.6), (_periodic_noise(TILE, 16, rng), 0.4)]
    for k in range(TILE * TILE):
        n = sum(layer[k] * w for layer, w in octaves) - 0.5
        f = 1.0 + n * strength
        canvas.pixels[k * 4:k * 4 + 4] = [min(1.0, colour[0] * f), min(1.0, colour[1] * f),
                                          min(1.0, colour[2] * f), 1.0]
    return canvas, rng


def _tiled(draw):
    """Calls draw(dx, dy) for the tile and its eight neighbours, so shapes wrap around."""
    for dy in (-TILE, 0, TILE):
        for dx in (-TILE, 0, TILE):
            draw(dx, dy)


def land_tile(place=None):
    """The land of a place, tileable in both directions, with what stands on it."""
    place = place or places.PLACES[0]
    canvas, rng = _noisy_ground(place["ground"], "land" if place["key"] == "valley" else "land_" + place["key"], 0.28)
    THINGS[place["things"]](canvas, rng, place["ground"])
    return canvas


def _bushes(canvas, rng, ground):
    for cell in range(9):  # bushes, one in each cell of a 3 x 3 grid so they spread evenly
        x = (cell % 3 + rng.uniform(0.15, 0.85)) * TILE / 3
        y = (cell // 3 + rng.uniform(0.15, 0.85)) * TILE / 3
        r = rng.uniform(6, 10)
        blob = style.wobbly_circle(0, 0, r, rng, 0.25, 7, 32)
        def bush(dx, dy, x=x, y=y, blob=blob):
            shadow = raster.transformed(blob, x + dx + 3, y + dy + 4)
            canvas.fill(shadow, (0.05, 0.2, 0.05, 0.35))
            shape = raster.transformed(blob, x + dx, y + dy)
            style.part(canvas, shape, (0.22, 0.52, 0.20), 2.0, 1.35, 0.75)
        _tiled(bush)
    for _ in range(26):  # grass tufts
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        def tuft(dx, dy, x=x, y=y):
            for ox, lean in ((-2.5, -2), (0, 0), (2.5, 2)):
                canvas.stroke([(x + dx + ox, y + dy), (x + dx + ox + lean, y + dy - 5)], 1.4,
                              (0.20, 0.45, 0.16, 0.8))
        _tiled(tuft)
    for _ in range(8):  # small flowers
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        colour = rng.choice([(1.0, 0.95, 0.4), (1.0, 1.0, 1.0), (1.0, 0.6, 0.7)])
        _tiled(lambda dx, dy, x=x, y=y, colour=colour:
               canvas.fill(raster.ellipse(x + dx, y + dy, 1.6, 1.6, 8), colour))


def _blobs(canvas, rng, count, radius, colour, lobes=7, amount=0.25, shadow=0.35):
    """Shapes with a shadow and an outline, spread evenly over the tile."""
    side = int(math.ceil(math.sqrt(count)))
    for cell in range(count):
        x = (cell % side + rng.uniform(0.2, 0.8)) * TILE / side
        y = (cell // side + rng.uniform(0.2, 0.8)) * TILE / side
        blob = style.wobbly_circle(0, 0, rng.uniform(*radius), rng, amount, lobes, 36)
        def draw(dx, dy, x=x, y=y, blob=blob):
            canvas.fill(raster.transformed(blob, x + dx + 3, y + dy + 4), (0.05, 0.05, 0.08, shadow))
            style.part(canvas, raster.transformed(blob, x + dx, y + dy), colour, 2.0, 1.35, 0.75)
        _tiled(draw)


def _rocks(canvas, rng, ground):
    _blobs(canvas, rng, 6, (6, 11), (0.62, 0.46, 0.34), lobes=5, amount=0.3)
    for _ in range(4):  # cacti: a stem and two arms seen from above
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        def cactus(dx, dy, x=x, y=y):
            style.part(canvas, raster.ellipse(x + dx, y + dy, 4, 4, 12), (0.30, 0.62, 0.30), 1.5)
            for side in (-1, 1):
                style.part(canvas, raster.ellipse(x + dx + 6 * side, y + dy - 2, 2.5, 2.5, 10),
                           (0.30, 0.62, 0.30), 1.5)
        _tiled(cactus)


def _pines(canvas, rng, ground):
    _blobs(canvas, rng, 9, (9, 13), (0.10, 0.32, 0.16), lobes=9, amount=0.35, shadow=0.45)


def _snow(canvas, rng, ground):
    _blobs(canvas, rng, 4, (6, 10), (0.55, 0.58, 0.64), lobes=5, amount=0.3)
    _blobs(canvas, rng, 4, (7, 10), (0.16, 0.34, 0.26), lobes=9, amount=0.35)
    for _ in range(30):  # drifts and sparkles
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        _tiled(lambda dx, dy, x=x, y=y: canvas.fill(raster.ellipse(x + dx, y + dy, 1.4, 1.4, 8), (1, 1, 1)))


def _houses(canvas, rng, ground):
    for cell in range(4):  # roofs with lit windows, street lamps between them
        x = (cell % 2 + rng.uniform(0.3, 0.7)) * TILE / 2
        y = (cell // 2 + rng.uniform(0.3, 0.7)) * TILE / 2
        w, h = rng.uniform(22, 30), rng.uniform(16, 22)
        roof = rng.choice([(0.55, 0.22, 0.20), (0.35, 0.36, 0.44), (0.45, 0.30, 0.22)])
        def house(dx, dy, x=x, y=y, w=w, h=h, roof=roof):
            canvas.fill(raster.rect(x + dx - w / 2 + 3, y + dy - h / 2 + 4, w, h), (0, 0, 0, 0.4))
            style.part(canvas, raster.rect(x + dx - w / 2, y + dy - h / 2, w, h), roof, 2.0)
            for wx in (-w / 4, w / 4):
                canvas.fill(raster.rect(x + dx + wx - 2.5, y + dy - 2.5, 5, 5), (1.0, 0.85, 0.35))
        _tiled(house)
    for _ in range(3):
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        def lamp(dx, dy, x=x, y=y):
            canvas.fill(raster.ellipse(x + dx, y + dy, 9, 9, 20), (1.0, 0.85, 0.4, 0.25))
            canvas.fill(raster.ellipse(x + dx, y + dy, 2.5, 2.5, 10), (1.0, 0.95, 0.7))
        _tiled(lamp)


THINGS = {"bushes": _bushes, "rocks": _rocks, "pines": _pines, "snow": _snow, "houses": _houses}


def water_tile():
    canvas, rng = _noisy_ground((0.17, 0.47, 0.86), "water", 0.22)
    for _ in range(16):  # wave glints
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        w = rng.uniform(8, 18)
        def wave(dx, dy, x=x, y=y, w=w):
            path = [(x + dx + w * (t / 6.0 - 0.5), y + dy - 2.2 * math.sin(math.pi * t / 6.0))
                    for t in range(7)]
            canvas.stroke(path, 2.0, (0.85, 0.95, 1.0, 0.45))
        _tiled(wave)
    for _ in range(10):  # darker troughs
        x, y = rng.uniform(0, TILE), rng.uniform(0, TILE)
        w = rng.uniform(10, 22)
        def trough(dx, dy, x=x, y=y, w=w):
            path = [(x + dx + w * (t / 6.0 - 0.5), y + dy + 2.0 * math.sin(math.pi * t / 6.0))
                    for t in range(7)]
            canvas.stroke(path, 2.2, (0.05, 0.22, 0.50, 0.35))
        _tiled(trough)
    return canvas


def bank_edge(place=None):
    """The left bank's edge, tileable top to bottom: land at the left, then sand and foam,
    transparent where the water shows through. Mirror it for the right bank."""
    place = place or places.PLACES[0]
    land = land_tile(place)
    canvas = raster.Canvas(64, TILE)
    def edge_x(y, inset=0.0):
        a = 2 * math.pi * y / TILE
        return 36 + 6 * math.sin(a) + 3 * math.sin(2 * a + 1.3) - inset
    ys = list(range(0, TILE + 1, 2))
    sand = [(0, -1)] + [(edge_x(y) + 6, y) for y in ys] + [(0, TILE + 1)]
    canvas.fill([(x, min(max(y, -1), TILE + 1)) for x, y in sand], place["shore"])
    foam = [(edge_x(y) + 6, y) for y in range(-2, TILE + 3, 2)]
    canvas.stroke(foam, 3.0, (1, 1, 1, 0.6))
    grass = [(0, -1)] + [(edge_x(y), y) for y in ys] + [(0, TILE + 1)]
    grass_mask = canvas.mask(grass)
    for my in range(grass_mask.h):
        for mx in range(grass_mask.w):
            cov = grass_mask.values[my * grass_mask.w + mx]
            if cov > 0:
                x, y = grass_mask.x0 + mx, grass_mask.y0 + my
                i = (y * canvas.width + x) * 4
                j = (y * TILE + x) * 4
                for ch in range(4):
                    canvas.pixels[i + ch] = (land.pixels[j + ch] * cov +
                                             canvas.pixels[i + ch] * (1 - cov))
    canvas.stroke([(edge_x(y), y) for y in range(-2, TILE + 3, 2)], 2.5, OUTLINE)
    return canvas


def bank_corner(place=None):
    """Where the left bank steps one cell out into the river from one row to the next: the
    water cell in the step's corner (0.5 x 1 units), land in its upper left triangle, the
    sand, foam and outline along the slope, transparent below it. Mirror it for the right
    bank, flip it upside down where the river widens."""
    place = place or places.PLACES[0]
    land = land_tile(place)
    w, h = 64, TILE
    canvas = raster.Canvas(w, h)
    def slope(t, out=0.0):   # t from 0 (the bottom left) to 1 (the top right); `out` pixels toward the water
        nx, ny = h / math.hypot(w, h), w / math.hypot(w, h)   # the slope's normal, toward the water
        return (t * w + out * nx, (1 - t) * h + out * ny)
    ts = [i / 32 for i in range(-1, 34)]
    # Round the upper left corner, down the left side, then up the slope.
    sand = [(-1, -1), (-1, h + 1)] + [slope(t, 6) for t in ts]
    canvas.fill(sand, place["shore"])
    canvas.stroke([slope(t, 6) for t in ts], 3.0, (1, 1, 1, 0.6))
    grass_mask = canvas.mask([(-1, -1), (-1, h + 1)] + [slope(t) for t in ts])
    for my in range(grass_mask.h):
        for mx in range(grass_mask.w):
            cov = grass_mask.values[my * grass_mask.w + mx]
            x, y = grass_mask.x0 + mx, grass_mask.y0 + my
            if cov > 0 and 0 <= x < w and 0 <= y < h:
                i = (y * canvas.width + x) * 4
                j = (y * TILE + x) * 4
                for ch in range(4):
                    canvas.pixels[i + ch] = land.pixels[j + ch] * cov + canvas.pixels[i + ch] * (1 - cov)
    canvas.stroke([slope(t) for t in ts], 2.5, OUTLINE)
    return canvas


def fuel_depot():
    """A fuel depot: a red tank platform with FUEL in big white letters."""
    c = raster.Canvas(128, 160)
    pad = raster.rounded_rect(4, 4, 120, 152, 14)
    style.part(c, pad, (0.80, 0.80, 0.78), style.LINE, 1.15, 0.85)
    body = raster.rounded_rect(10, 10, 108, 140, 10)
    style.part(c, body, style.RED, style.LINE, 1.2, 0.75)
    stripes = [raster.rect(10, y, 108, 6) for y in (70, 84)]
    for s in stripes:
        c.fill(s, style.WHITE)
    glyphs.draw_text(c, "FUEL", 64, 40, 30, 5.5, style.WHITE, OUTLINE, 2.5, spacing=1.9)
    for cx in (40, 88):
        tank = raster.ellipse(cx, 120, 18, 18, 36)
        style.part(c, tank, style.WHITE, style.LINE, 1.1, 0.75)
        c.stroke(raster.ellipse(cx, 120, 11, 11, 28), 3, style.RED, closed=True)
        style.part(c, raster.ellipse(cx, 120, 4.5, 4.5, 16), style.MID_GREY, 2)
    return c


def bridge():
    """A road bridge spanning left to right, with red steel girders along both sides."""
    c = raster.Canvas(512, 96)
    c.fill(raster.rect(0, 82, 512, 10), (0.0, 0.05, 0.15, 0.35))  # the deck's shadow
    deck = raster.rect(2, 12, 508, 72)
    style.part(c, deck, (0.78, 0.78, 0.76), style.LINE, 1.1, 0.9)
    road = raster.rect(2, 26, 508, 44)
    c.fill(road, style.lit((0.30, 0.31, 0.34), road, 1.2, 0.85))
    for y in (29, 67):
        c.fill(raster.rect(2, y - 1, 508, 2), (1, 1, 1, 0.8))
    for x in range(12, 512, 40):
        c.fill(raster.rounded_rect(x, 46, 22, 4, 2), style.YELLOW)
    girder = (0.86, 0.30, 0.20)
    for y0 in (12, 70):
        band = raster.rect(2, y0, 508, 14)
        c.fill(band, style.lit(girder, band, 1.3, 0.75))
        zigzag = [(x, y0 + (2 if (x // 16) % 2 == 0 else 12)) for x in range(2, 514, 16)]
        c.stroke(zigzag, 2.5, raster.shade(girder, 0.55))
        for x in range(2, 512, 32):
            c.fill(raster.ellipse(x, y0 + 7, 2, 2, 8), style.LIGHT_GREY)
        c.stroke(band + [band[0]], 2.5, OUTLINE)
    c.stroke(deck + [deck[0]], style.LINE, OUTLINE)
    return c


def block():
    """A concrete river block seen from above, with bevelled sides."""
    c = raster.Canvas(128, 128)
    outer = raster.rounded_rect(6, 6, 116, 116, 14)
    style.part(c, outer, (0.60, 0.60, 0.62))
    o0, o1, i0, i1 = 8, 120, 26, 102
    sides = {
        "top": ([(o0, o0), (o1, o0), (i1, i0), (i0, i0)], 1.25),
        "left": ([(o0, o0), (i0, i0), (i0, i1), (o0, o1)], 1.1),
        "right": ([(o1, o0), (o1, o1), (i1, i1), (i1, i0)], 0.78),
        "bottom": ([(o0, o1), (i0, i1), (i1, i1), (o1, o1)], 0.66),
    }
    clip = c.mask(outer)
    for points, factor in sides.values():
        c.paint(raster.intersect(c.mask(points), clip), raster.shade((0.60, 0.60, 0.62), factor))
    face = raster.rounded_rect(i0, i0, i1 - i0, i1 - i0, 6)
    style.part(c, face, (0.72, 0.72, 0.73), 2.5, 1.15, 0.9)
    for y0 in (i0 + 4, i1 - 14):  # hazard stripes on the face
        band = raster.rect(i0 + 6, y0, i1 - i0 - 12, 10)
        c.fill(band, style.YELLOW)
        for x in range(i0 - 10, i1, 12):
            stripe = [(x, y0 + 10), (x + 6, y0 + 10), (x + 16, y0), (x + 10, y0)]
            c.paint(raster.intersect(c.mask(stripe), c.mask(band)), OUTLINE)
        c.stroke(band + [band[0]], 1.5, OUTLINE)
    c.stroke([(48, 50), (58, 60), (55, 70), (66, 78)], 2, (0.25, 0.25, 0.28, 0.8))
    for x, y in ((16, 16), (112, 16), (16, 112), (112, 112)):
        style.part(c, raster.ellipse(x, y, 3.5, 3.5, 12), style.LIGHT_GREY, 1.5)
    return c


def levelwall():
    """The wall closing a level: bricks in a steel frame with hazard bands."""
    c = raster.Canvas(512, 128)
    frame = raster.rect(2, 8, 508, 112)
    style.part(c, frame, (0.42, 0.45, 0.52), style.LINE, 1.2, 0.8)
    rng = style.seeded("levelwall")
    brick_h, brick_w = 20, 42
    for row in range(4):
        y = 24 + row * brick_h
        offset = -brick_w // 2 if row % 2 else 0
        for x in range(offset + 6, 506, brick_w):
            x0, x1 = max(x, 6), min(x + brick_w - 3, 506)
            if x1 - x0 < 6:
                continue
            tone = raster.shade((0.72, 0.30, 0.20), rng.uniform(0.88, 1.1))
            style.part(c, raster.rounded_rect(x0, y + 1, x1 - x0, brick_h - 3, 3), tone, 2,
                       1.2, 0.8)
    for y0 in (8, 104):
        band = raster.rect(2, y0, 508, 16)
        c.fill(band, style.YELLOW)
        band_mask = c.mask(band)
        for x in range(-16, 520, 24):
            stripe = [(x, y0 + 16), (x + 12, y0 + 16), (x + 28, y0), (x + 16, y0)]
            c.paint(raster.intersect(c.mask(stripe), band_mask), (0.12, 0.12, 0.14))
        c.stroke(band + [band[0]], 2.5, OUTLINE)
    for x in (2, 128, 256, 384, 502):  # steel posts with rivets
        post = raster.rect(min(x, 500) - 4 if x > 2 else 2, 8, 12, 112)
        style.part(c, post, (0.55, 0.58, 0.64), 2.5, 1.3, 0.8)
        for y in (30, 64, 98):
            cx = post[0][0] + 6
            c.fill(raster.ellipse(cx, y, 2.2, 2.2, 10), style.LIGHT_GREY)
    return c


PICTURES = {
    "fuel_depot.png": fuel_depot,
    "bridge.png": bridge,
    "block.png": block,
    "levelwall.png": levelwall,
    "land_tile.png": land_tile,
    "water_tile.png": water_tile,
    "bank_edge.png": bank_edge,
    "bank_corner.png": bank_corner,
}
for _place in places.PLACES[1:]:   # the other places' land, bank and corner
    for _kind, _draw in (("land_tile", land_tile), ("bank_edge", bank_edge), ("bank_corner", bank_corner)):
        PICTURES[places.land_picture(_place, _kind) + ".png"] = lambda _draw=_draw, _place=_place: _draw(_place)
