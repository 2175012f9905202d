"""A contact sheet: every picture on a grey checkerboard with its name, for a quick look."""

import math

import glyphs
import raster

CELL = 150
LABEL = 22
COLUMNS = 8
# The five tints the game puts on the aircraft (white, red, yellow, magenta, green).
TINTS = [(1, 1, 1), (1, 0, 0), (1, 1, 0), (1, 0, 1), (0, 1, 0)]


def _checkerboard(canvas, x0, y0, w, h, square=10):
    for y in range(y0, y0 + h):
        for x in range(x0, x0 + w):
            light = ((x - x0) // square + (y - y0) // square) % 2 == 0
            v = 0.62 if light else 0.50
            i = (y * canvas.width + x) * 4
            canvas.pixels[i:i + 4] = [v, v, v, 1.0]


def _fitted(picture, box):
    scale = min(1.0, box / picture.width, box / picture.height)
    w, h = max(1, round(picture.width * scale)), max(1, round(picture.height * scale))
    return picture if scale == 1.0 else picture.scaled_to(w, h)


def sheet(pictures):
    """pictures: {name: Canvas}. Adds a row of the aircraft in its five tints."""
    cells = list(pictures.items())
    if "aircraft.png" in pictures:
        cells += [(f"tint {i}", pictures["aircraft.png"], tint) for i, tint in enumerate(TINTS)]
    cells = [c if len(c) == 3 else (c[0], c[1], None) for c in cells]
    rows = math.ceil(len(cells) / COLUMNS)
    canvas = raster.Canvas(COLUMNS * CELL, rows * (CELL + LABEL), (0.16, 0.17, 0.2))
    for index, (name, picture, tint) in enumerate(cells):
        cx = (index % COLUMNS) * CELL
        cy = (index // COLUMNS) * (CELL + LABEL)
        _checkerboard(canvas, cx + 4, cy + 4, CELL - 8, CELL - 8)
        small = _fitted(picture, CELL - 12)
        canvas.draw(small, cx + (CELL - small.width) // 2, cy + (CELL - small.height) // 2,
                    tint=tint)
        label = name.replace(".png", "").replace("../", "").upper()[:18]
        glyphs.draw_text(canvas, label, cx + CELL / 2, cy + CELL + LABEL / 2 - 2, 9, 1.6,
                         (0.92, 0.92, 0.95), spacing=1.6)
    return canvas


def waveforms(sounds, width=900, row=70):
    """A picture of each sound's waveform (min and max per column), to check envelopes."""
    canvas = raster.Canvas(width, row * len(sounds), (0.12, 0.13, 0.16))
    for index, (name, samples) in enumerate(sounds.items()):
        top = index * row
        mid = top + row / 2
        canvas.fill(raster.rect(0, mid, width, 1), (0.4, 0.4, 0.45))
        per = max(1, len(samples) // width)
        for x in range(min(width, len(samples) // per)):
            chunk = samples[x * per:(x + 1) * per]
            lo, hi = min(chunk), max(chunk)
            canvas.fill(raster.rect(x, mid - hi * row * 0.45, 1, max(1.0, (hi - lo) * row * 0.45)),
                        (0.45, 0.8, 1.0))
        glyphs.draw_text(canvas, name.replace(".wav", "").upper(), 90, top + 10, 9, 1.6,
                         (1, 1, 1))
    return canvas


def preview(p):
    """A mock-up of the flight at half the reference size (64 px per world unit), to judge
    the world sprites together: banks, water, bridge, enemies, a depot and the jet."""
    width, height = 360, 640
    canvas = raster.Canvas(width, height)
    for y in range(0, height, 128):
        for x in range(0, width, 128):
            canvas.draw(p["water_tile.png"], x, y)
    half = {name: pic.scaled_to(pic.width // 2, pic.height // 2) for name, pic in p.items()
            if name.endswith(".png")}
    land, edge = half["land_tile.png"], half["bank_edge.png"]
    mirrored = raster.Canvas(edge.width, edge.height)
    for y in range(edge.height):
        for x in range(edge.width):
            i, j = (y * edge.width + x) * 4, (y * edge.width + edge.width - 1 - x) * 4
            mirrored.pixels[i:i + 4] = edge.pixels[j:j + 4]
    for y in range(0, height, land.height):
        for x in (0, 32 + 4, width - 64 - 4, width - 32):
            canvas.draw(land, x - 32, y)
        canvas.draw(edge, 36, y)
        canvas.draw(mirrored, width - 68, y)
    def put(name, cx, cy, tint=None):
        pic = half[name]
        canvas.draw(pic, int(cx - pic.width / 2), int(cy - pic.height / 2), tint=tint)
    put("bridge.png", 180, 90)
    put("levelwall.png", 180, 20)
    put("ship.png", 130, 200)
    put("helicopter.png", 240, 290)
    put("rotor.png", 240, 290)
    put("fuel_depot.png", 120, 380)
    put("block.png", 250, 430)
    put("plan.png", 110, 250)
    put("blackplane.png", 260, 160)
    put("wreck.png", 230, 520)
    put("aircraft_shadow.png", 186, 566)
    put("aircraft.png", 180, 560)
    put("shield_blue.png", 180, 560)
    put("bullet.png", 180, 500)
    put("bullet.png", 180, 470)
    put("explosion_2.png", 100, 500)
    return canvas
