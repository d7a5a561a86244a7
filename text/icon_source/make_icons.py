#!/usr/bin/env python3
"""Draws the plug-in's command icons (32x32 RGBA PNG) into the text folder.

Run from anywhere: python3 text/icon_source/make_icons.py
Each icon is a list of shapes; a pixel's colour is found by 4x4
supersampling, the last shape covering a sample wins.
"""
import math
import os
import struct
import zlib

SIZE = 32
SAMPLES = 4
OUT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

BLUE = (32, 96, 192, 255)
DARK = (40, 48, 64, 255)
ORANGE = (232, 128, 32, 255)
GREEN = (40, 160, 72, 255)
WHITE = (250, 250, 250, 255)
GREY = (150, 156, 168, 255)


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1, a0=0.0, a1=360.0):
    def inside(x, y):
        d = math.hypot(x - cx, y - cy)
        if not r0 <= d <= r1:
            return False
        a = math.degrees(math.atan2(cy - y, x - cx)) % 360.0
        return a0 <= a <= a1 if a0 <= a1 else (a >= a0 or a <= a1)
    return inside


def rect(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def polygon(points):
    def inside(x, y):
        result = False
        n = len(points)
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if (ya > y) != (yb > y) and x < (xb - xa) * (y - ya) / (yb - ya) + xa:
                result = not result
        return result
    return inside


def thick_line(x0, y0, x1, y1, w):
    def inside(x, y):
        dx, dy = x1 - x0, y1 - y0
        t = max(0.0, min(1.0, ((x - x0) * dx + (y - y0) * dy) / (dx * dx + dy * dy)))
        return math.hypot(x - (x0 + t * dx), y - (y0 + t * dy)) <= w / 2
    return inside


def gear():
    teeth = []
    for k in range(8):
        a = math.radians(k * 45)
        c, s = math.cos(a), math.sin(a)
        teeth.append(thick_line(16 + 8 * c, 16 - 8 * s, 16 + 12.5 * c, 16 - 12.5 * s, 5))
    return [(t, DARK) for t in teeth] + [(circle(16, 16, 10), DARK), (circle(16, 16, 4.5), WHITE)]


def sphere():
    def shaded(x, y):
        return circle(16, 16, 13)(x, y)
    shapes = [(shaded, BLUE)]
    for r, colour in ((9, (72, 136, 224, 255)), (5, (140, 184, 240, 255)), (2.2, WHITE)):
        shapes.append((circle(12, 12, r), colour))
    return shapes


def document_arrow():
    page = polygon([(6, 3), (20, 3), (26, 9), (26, 29), (6, 29)])
    fold = polygon([(20, 3), (26, 9), (20, 9)])
    return [
        (page, DARK), (polygon([(8, 5), (19, 5), (24, 10), (24, 27), (8, 27)]), WHITE), (fold, GREY),
        (thick_line(11, 18, 21, 18, 3.5), ORANGE), (polygon([(18, 12), (25, 18), (18, 24)]), ORANGE),
    ]


def circular_arrow(cx=16, cy=16, r=10, colour=GREEN):
    return [
        (ring(cx, cy, r - 3, r + 1, 60, 330), colour),
        (polygon([(cx + r * math.cos(math.radians(60)) - 5, cy - r * math.sin(math.radians(60)) - 4),
                  (cx + r * math.cos(math.radians(60)) + 5, cy - r * math.sin(math.radians(60)) - 1),
                  (cx + r * math.cos(math.radians(60)) - 2, cy - r * math.sin(math.radians(60)) + 7)]), colour),
    ]


def box(x0, y0, x1, y1):
    return [(rect(x0, y0, x1, y1), DARK), (rect(x0 + 2, y0 + 2, x1 - 2, y1 - 2), WHITE)]


def tick(x0, y0, scale=1.0):
    return [
        (thick_line(x0, y0 + 6 * scale, x0 + 5 * scale, y0 + 11 * scale, 3.5 * scale), GREEN),
        (thick_line(x0 + 5 * scale, y0 + 11 * scale, x0 + 14 * scale, y0, 3.5 * scale), GREEN),
    ]


ICONS = {
    "zv_settings.png": gear(),
    "zv_render.png": sphere(),
    "zv_export.png": document_arrow(),
    "zv_update.png": circular_arrow(),
    "zv_update_checked.png": circular_arrow(12, 14, 8) + box(16, 16, 31, 31) + tick(18, 18, 0.8),
    "zv_update_unchecked.png": circular_arrow(12, 14, 8) + box(16, 16, 31, 31),
    "checked.png": box(4, 4, 28, 28) + tick(8, 10, 1.1),
    "unchecked.png": box(4, 4, 28, 28),
}


def render(shapes):
    rows = []
    for py in range(SIZE):
        row = bytearray([0])  # filter type 0 for every scanline
        for px in range(SIZE):
            acc = [0, 0, 0, 0]
            for sy in range(SAMPLES):
                for sx in range(SAMPLES):
                    x = px + (sx + 0.5) / SAMPLES
                    y = py + (sy + 0.5) / SAMPLES
                    colour = (0, 0, 0, 0)
                    for inside, c in shapes:
                        if inside(x, y):
                            colour = c
                    for i in range(4):
                        acc[i] += colour[i] * colour[3] if i < 3 else colour[3]
            alpha = acc[3]
            n = SAMPLES * SAMPLES
            if alpha:
                row += bytes([round(acc[0] / alpha), round(acc[1] / alpha), round(acc[2] / alpha), round(alpha / n)])
            else:
                row += bytes([0, 0, 0, 0])
        rows.append(bytes(row))
    return b"".join(rows)


def chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def png(pixels):
    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(pixels, 9)) +
            chunk(b"IEND", b""))


def main():
    for name, shapes in ICONS.items():
        with open(os.path.join(OUT, name), "wb") as f:
            f.write(png(render(shapes)))
        print("wrote", os.path.join(OUT, name))


if __name__ == "__main__":
    main()
