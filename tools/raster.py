"""A tiny raster library: anti-aliased shapes on an RGBA canvas, written as PNG.

Shapes become coverage masks (a float per pixel, 0..1). A polygon is scanned in
SUBROWS sub-rows per pixel row, and each sub-row's spans are added with exact
horizontal coverage, so edges come out smooth. A mask is then painted on the
canvas with a solid colour or a gradient, with the usual "over" compositing.

Coordinates are pixels, x to the right and y down; a pixel's centre is at +0.5.
Colours are (r, g, b) or (r, g, b, a) tuples on a 0..1 scale.
"""

import math
import struct
import zlib

SUBROWS = 6


# ----------------------------------------------------------------------------
# Masks

class Mask:
    """Coverage values for the pixels of the box [x0, x0+w) x [y0, y0+h)."""

    def __init__(self, x0, y0, w, h, values=None):
        self.x0, self.y0, self.w, self.h = x0, y0, max(w, 0), max(h, 0)
        self.values = values if values is not None else [0.0] * (self.w * self.h)

    def at(self, x, y):
        x -= self.x0
        y -= self.y0
        if 0 <= x < self.w and 0 <= y < self.h:
            return self.values[y * self.w + x]
        return 0.0

def _oriented(contour):
    """The contour turned so that its signed area is positive (for union by winding)."""
    area = 0.0
    for i in range(len(contour)):
        x1, y1 = contour[i - 1]
        x2, y2 = contour[i]
        area += x1 * y2 - x2 * y1
    return contour if area >= 0 else contour[::-1]


def fill_mask(contours, width, height, rule="nonzero", orient=False):
    """The coverage of a set of closed contours, clipped to a width x height image.

    rule "nonzero" with orient=True makes every contour count positively, so the
    result is the union of the contours; "evenodd" lets inner contours cut holes.
    """
    if contours and isinstance(contours[0][0], (int, float)):
        contours = [contours]
    if orient:
        contours = [_oriented(c) for c in contours]
    edges = []
    xmin, ymin, xmax, ymax = 1e9, 1e9, -1e9, -1e9
    for contour in contours:
        for i in range(len(contour)):
            x1, y1 = contour[i - 1]
            x2, y2 = contour[i]
            xmin, xmax = min(xmin, x1), max(xmax, x1)
            ymin, ymax = min(ymin, y1), max(ymax, y1)
            if y1 == y2:
                continue
            direction = 1 if y2 > y1 else -1
            if y1 > y2:
                x1, y1, x2, y2 = x2, y2, x1, y1
            edges.append((y1, y2, x1, (x2 - x1) / (y2 - y1), direction))
    bx0 = max(0, int(math.floor(xmin)))
    by0 = max(0, int(math.floor(ymin)))
    bx1 = min(width, int(math.ceil(xmax)) + 1)
    by1 = min(height, int(math.ceil(ymax)) + 1)
    mask = Mask(bx0, by0, bx1 - bx0, by1 - by0)
    if mask.w == 0 or mask.h == 0:
        return mask
    edges.sort()
    weight = 1.0 / SUBROWS
    w = mask.w
    start = 0
    active = []
    for row in range(by0, by1):
        direct = [0.0] * (w + 2)
        diff = [0.0] * (w + 2)
        for sub in range(SUBROWS):
            sy = row + (sub + 0.5) * weight
            while start < len(edges) and edges[start][0] <= sy:
                active.append(edges[start])
                start += 1
            active = [e for e in active if e[1] > sy]
            crossings = sorted((e[2] + (sy - e[0]) * e[3], e[4]) for e in active if e[0] <= sy)
            winding = 0
            for i in range(len(crossings) - 1):
                winding += crossings[i][1]
                inside = (winding % 2 == 1) if rule == "evenodd" else winding != 0
                if inside:
                    _add_span(direct, diff, crossings[i][0] - bx0, crossings[i + 1][0] - bx0,
                              weight, w)
        running = 0.0
        base = (row - by0) * w
        values = mask.values
        for x in range(w):
            running += diff[x]
            v = running + direct[x]
            values[base + x] = 1.0 if v > 1.0 else v
    return mask


def _add_span(direct, diff, xa, xb, weight, w):
    if xb <= 0 or xa >= w or xb <= xa:
        return
    xa = max(xa, 0.0)
    xb = min(xb, float(w))
    ia, ib = int(xa), int(xb)
    if ia == ib:
        direct[ia] += (xb - xa) * weight
        return
    direct[ia] += (ia + 1 - xa) * weight
    diff[ia + 1] += weight
    diff[ib] -= weight
    if ib < w:
        direct[ib] += (xb - ib) * weight


def combine(a, b, op):
    """Pixelwise op(va, vb) of two masks over the union of their boxes."""
    x0, y0 = min(a.x0, b.x0), min(a.y0, b.y0)
    x1, y1 = max(a.x0 + a.w, b.x0 + b.w), max(a.y0 + a.h, b.y0 + b.h)
    out = Mask(x0, y0, x1 - x0, y1 - y0)
    for y in range(y0, y1):
        for x in range(x0, x1):
            out.values[(y - y0) * out.w + (x - x0)] = op(a.at(x, y), b.at(x, y))
    return out


def union(a, b):
    return combine(a, b, max)


def intersect(a, b):
    return combine(a, b, lambda p, q: p * q)


def blurred(mask, radius, width, height):
    """A box-blurred copy (three passes approximate a Gaussian), grown by the radius."""
    r = max(1, int(radius))
    grow = 3 * r
    x0, y0 = max(0, mask.x0 - grow), max(0, mask.y0 - grow)
    x1 = min(width, mask.x0 + mask.w + grow)
    y1 = min(height, mask.y0 + mask.h + grow)
    w, h = x1 - x0, y1 - y0
    grid = [mask.at(x, y) for y in range(y0, y1) for x in range(x0, x1)]
    for _ in range(3):
        grid = _box_rows(grid, w, h, r)
        grid = _transpose(_box_rows(_transpose(grid, w, h), h, w, r), h, w)
    return Mask(x0, y0, w, h, grid)


def _box_rows(grid, w, h, r):
    out = [0.0] * (w * h)
    norm = 1.0 / (2 * r + 1)
    for y in range(h):
        row = grid[y * w:(y + 1) * w]
        acc = sum(row[0:r + 1])
        for x in range(w):
            out[y * w + x] = acc * norm
            if x + r + 1 < w:
                acc += row[x + r + 1]
            if x - r >= 0:
                acc -= row[x - r]
    return out


def _transpose(grid, w, h):
    return [grid[y * w + x] for x in range(w) for y in range(h)]


# ----------------------------------------------------------------------------
# Shape outlines (lists of points)

def ellipse(cx, cy, rx, ry=None, segments=None, start=0.0, end=2 * math.pi):
    ry = rx if ry is None else ry
    if segments is None:
        segments = max(12, int(max(rx, ry) * 1.2))
    full = abs(end - start - 2 * math.pi) < 1e-9
    count = segments if full else segments + 1
    return [(cx + rx * math.cos(start + (end - start) * i / segments),
             cy + ry * math.sin(start + (end - start) * i / segments)) for i in range(count)]


def rounded_rect(x, y, w, h, r):
    r = min(r, w / 2, h / 2)
    if r <= 0:
        return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]
    points = []
    corners = [(x + w - r, y + r, -math.pi / 2), (x + w - r, y + h - r, 0.0),
               (x + r, y + h - r, math.pi / 2), (x + r, y + r, math.pi)]
    steps = max(4, int(r * 0.6))
    for cx, cy, a0 in corners:
        for i in range(steps + 1):
            a = a0 + (math.pi / 2) * i / steps
            points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def rect(x, y, w, h):
    return [(x, y), (x + w, y), (x + w, y + h), (x, y + h)]


def mirrored(half, axis_x):
    """A symmetric outline from its right half, given top to bottom at x >= axis_x."""
    left = [(2 * axis_x - x, y) for x, y in reversed(half)]
    return list(half) + left


def transformed(points, dx=0.0, dy=0.0, scale=1.0, angle=0.0, cx=0.0, cy=0.0, sx=None, sy=None):
    """Points scaled and rotated (degrees, clockwise on screen) about (cx, cy), then moved."""
    sx = scale if sx is None else sx
    sy = scale if sy is None else sy
    c, s = math.cos(math.radians(angle)), math.sin(math.radians(angle))
    out = []
    for x, y in points:
        px, py = (x - cx) * sx, (y - cy) * sy
        out.append((cx + px * c - py * s + dx, cy + px * s + py * c + dy))
    return out


def stroke_contours(path, width, closed=False):
    """Contours whose union is the path drawn with a round pen of the given width."""
    half = width / 2.0
    contours = []
    count = len(path)
    segments = count if closed else count - 1
    for i in range(segments):
        x1, y1 = path[i]
        x2, y2 = path[(i + 1) % count]
        length = math.hypot(x2 - x1, y2 - y1)
        if length < 1e-9:
            continue
        nx, ny = -(y2 - y1) / length * half, (x2 - x1) / length * half
        contours.append([(x1 + nx, y1 + ny), (x2 + nx, y2 + ny), (x2 - nx, y2 - ny),
                         (x1 - nx, y1 - ny)])
    pen_sides = max(8, int(half * 1.5))
    for x, y in path:
        contours.append(ellipse(x, y, half, half, pen_sides))
    return contours


# ----------------------------------------------------------------------------
# Paints: functions of the pixel centre giving (r, g, b, a)

def _rgba(colour):
    return tuple(colour) if len(colour) == 4 else (colour[0], colour[1], colour[2], 1.0)


def mix(c1, c2, t):
    c1, c2 = _rgba(c1), _rgba(c2)
    return tuple(a + (b - a) * t for a, b in zip(c1, c2))


def shade(colour, factor):
    """The colour made darker (factor < 1) or lighter towards white (factor > 1)."""
    r, g, b, a = _rgba(colour)
    if factor <= 1.0:
        return (r * factor, g * factor, b * factor, a)
    t = min(1.0, factor - 1.0)
    return (r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a)


def _stops_colour(stops, t):
    t = 0.0 if t < 0 else 1.0 if t > 1 else t
    for (t1, c1), (t2, c2) in zip(stops, stops[1:]):
        if t <= t2:
            return mix(c1, c2, 0.0 if t2 == t1 else (t - t1) / (t2 - t1))
    return _rgba(stops[-1][1])


def linear(p1, p2, stops):
    """A linear gradient from p1 to p2; stops are (t, colour), or just two colours."""
    if not isinstance(stops[0][0], (int, float)) or len(stops[0]) != 2:
        stops = [(0.0, stops[0]), (1.0, stops[1])]
    dx, dy = p2[0] - p1[0], p2[1] - p1[1]
    length2 = dx * dx + dy * dy or 1.0
    return lambda x, y: _stops_colour(stops, ((x - p1[0]) * dx + (y - p1[1]) * dy) / length2)


def radial(centre, radius, stops):
    if not isinstance(stops[0][0], (int, float)) or len(stops[0]) != 2:
        stops = [(0.0, stops[0]), (1.0, stops[1])]
    cx, cy = centre
    return lambda x, y: _stops_colour(stops, math.hypot(x - cx, y - cy) / radius)


# ----------------------------------------------------------------------------
# Canvas

class Canvas:
    """Premultiplied RGBA floats, painted with masks and written as 8-bit PNG."""

    def __init__(self, width, height, background=None):
        self.width, self.height = width, height
        self.pixels = [0.0] * (width * height * 4)
        if background is not None:
            self.paint(fill_mask(rect(0, 0, width, height), width, height), background)

    # Shapes -------------------------------------------------------------
    def mask(self, contours, rule="nonzero"):
        return fill_mask(contours, self.width, self.height, rule, orient=(rule == "nonzero"))

    def fill(self, contours, paint, rule="nonzero", opacity=1.0):
        mask = fill_mask(contours, self.width, self.height, rule, orient=(rule == "nonzero"))
        self.paint(mask, paint, opacity)
        return mask

    def stroke(self, path, width, paint, closed=False, opacity=1.0):
        mask = self.mask(stroke_contours(path, width, closed))
        self.paint(mask, paint, opacity)
        return mask

    def shape(self, contour, paint, outline, width, rule="nonzero"):
        """A filled shape with a dark outline of the given width centred on its edge."""
        contours = contour if isinstance(contour[0][0], (list, tuple)) else [contour]
        ring = []
        for c in contours:
            ring.extend(stroke_contours(c, width, closed=True))
        self.paint(union(self.mask(ring), self.mask(contours, rule)), outline)
        inner = self.mask(contours, rule)
        self.paint(inner, paint)
        return inner

    # Painting -----------------------------------------------------------
    def paint(self, mask, paint, opacity=1.0, mode="over"):
        solid = None if callable(paint) else _rgba(paint)
        px = self.pixels
        for my in range(mask.h):
            y = mask.y0 + my
            row = my * mask.w
            for mx in range(mask.w):
                cov = mask.values[row + mx] * opacity
                if cov <= 0.0:
                    continue
                x = mask.x0 + mx
                r, g, b, a = solid if solid else paint(x + 0.5, y + 0.5)
                a *= cov
                i = (y * self.width + x) * 4
                if mode == "over":
                    keep = 1.0 - a
                    px[i] = r * a + px[i] * keep
                    px[i + 1] = g * a + px[i + 1] * keep
                    px[i + 2] = b * a + px[i + 2] * keep
                    px[i + 3] = a + px[i + 3] * keep
                elif mode == "atop":  # paint only where the canvas already is
                    dst = px[i + 3]
                    keep = 1.0 - a
                    px[i] = r * a * dst + px[i] * keep
                    px[i + 1] = g * a * dst + px[i + 1] * keep
                    px[i + 2] = b * a * dst + px[i + 2] * keep

    def draw(self, other, dx=0, dy=0, opacity=1.0, tint=None):
        """Composites another canvas at an integer offset (optionally multiplied by a tint)."""
        tr, tg, tb = (tint or (1.0, 1.0, 1.0))[:3]
        for y in range(other.height):
            ty = y + dy
            if not 0 <= ty < self.height:
                continue
            for x in range(other.width):
                tx = x + dx
                if not 0 <= tx < self.width:
                    continue
                j = (y * other.width + x) * 4
                a = other.pixels[j + 3] * opacity
                if a <= 0.0:
                    continue
                i = (ty * self.width + tx) * 4
                keep = 1.0 - a
                p = self.pixels
                p[i] = other.pixels[j] * opacity * tr + p[i] * keep
                p[i + 1] = other.pixels[j + 1] * opacity * tg + p[i + 1] * keep
                p[i + 2] = other.pixels[j + 2] * opacity * tb + p[i + 2] * keep
                p[i + 3] = a + p[i + 3] * keep

    def scaled_to(self, width, height):
        """An area-averaged (down) or bilinear (up) resized copy."""
        out = Canvas(width, height)
        fx, fy = self.width / width, self.height / height
        for y in range(height):
            for x in range(width):
                acc = [0.0] * 4
                sx0, sx1 = x * fx, (x + 1) * fx
                sy0, sy1 = y * fy, (y + 1) * fy
                n = 0
                steps_x = max(1, int(math.ceil(fx)))
                steps_y = max(1, int(math.ceil(fy)))
                for j in range(steps_y):
                    sy = min(self.height - 1, int(sy0 + (sy1 - sy0) * (j + 0.5) / steps_y))
                    for k in range(steps_x):
                        sx = min(self.width - 1, int(sx0 + (sx1 - sx0) * (k + 0.5) / steps_x))
                        i = (sy * self.width + sx) * 4
                        for c in range(4):
                            acc[c] += self.pixels[i + c]
                        n += 1
                i = (y * width + x) * 4
                for c in range(4):
                    out.pixels[i + c] = acc[c] / n
        return out

    # Output -------------------------------------------------------------
    def rgba_bytes(self):
        """Straight-alpha bytes; fully transparent pixels take their neighbours' colour so
        that linear filtering does not pull a dark or white fringe into the edges."""
        w, h = self.width, self.height
        straight = [0.0] * (w * h * 3)
        alpha = self.pixels[3::4]
        for k in range(w * h):
            a = alpha[k]
            if a > 1e-6:
                for c in range(3):
                    straight[k * 3 + c] = self.pixels[k * 4 + c] / a
        known = [a > 1e-6 for a in alpha]
        for _ in range(2):
            straight, known = _bleed(straight, known, w, h)
        out = bytearray(w * h * 4)
        for k in range(w * h):
            for c in range(3):
                out[k * 4 + c] = _byte(straight[k * 3 + c])
            out[k * 4 + 3] = _byte(alpha[k])
        return bytes(out)

    def save(self, path):
        write_png(path, self.width, self.height, self.rgba_bytes())


def _byte(v):
    v = int(v * 255.0 + 0.5)
    return 0 if v < 0 else 255 if v > 255 else v


def _bleed(colours, known, w, h):
    out, now = list(colours), list(known)
    for y in range(h):
        for x in range(w):
            k = y * w + x
            if known[k]:
                continue
            acc, n = [0.0, 0.0, 0.0], 0
            for nx, ny in ((x - 1, y), (x + 1, y), (x, y - 1), (x, y + 1)):
                if 0 <= nx < w and 0 <= ny < h and known[ny * w + nx]:
                    j = (ny * w + nx) * 3
                    for c in range(3):
                        acc[c] += colours[j + c]
                    n += 1
            if n:
                for c in range(3):
                    out[k * 3 + c] = acc[c] / n
                now[k] = True
    return out, now


# ----------------------------------------------------------------------------
# PNG

def write_png(path, width, height, rgba):
    """An 8-bit RGBA PNG; each row takes whichever of the filters None/Sub/Up/Paeth
    makes it smallest by the usual sum-of-magnitudes guess."""
    stride = width * 4
    raw = bytearray()
    previous = bytes(stride)
    for y in range(height):
        row = rgba[y * stride:(y + 1) * stride]
        best = min((_filtered(kind, row, previous) for kind in range(5)),
                   key=lambda f: sum(v if v < 128 else 256 - v for v in f[1:]))
        raw += best
        previous = row
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))
    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
            chunk(b"IDAT", zlib.compress(bytes(raw), 9)) + chunk(b"IEND", b""))
    with open(path, "wb") as f:
        f.write(data)


def _filtered(kind, row, prev):
    out = bytearray([kind])
    n = len(row)
    if kind == 0:
        return out + row
    for i in range(n):
        a = row[i - 4] if i >= 4 else 0
        b = prev[i]
        if kind == 1:
            predictor = a
        elif kind == 2:
            predictor = b
        elif kind == 3:
            predictor = (a + b) // 2
        else:
            c = prev[i - 4] if i >= 4 else 0
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            predictor = a if pa <= pb and pa <= pc else b if pb <= pc else c
        out.append((row[i] - predictor) & 0xFF)
    return out
