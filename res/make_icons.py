#!/usr/bin/env python3
"""Draws the program's icons as 32 x 32, 16-colour .ico files (plain Python 3, no modules).

    python3 res/make_icons.py [output-folder]      (default: the folder of this script)

Writes:
  vesparo.ico  (resource 1)   the application icon: a telescope on its tripod under a star
  tray.ico     (resource 136) the tray icon: a yellow five-pointed star, outlined
  report.ico   (resource 139) "Compte rendu": a written sheet
  clipboard.ico(resource 140) "Coller dans clipboard": a clipboard holding a sheet

Each picture is drawn on a 32 x 32 grid of palette indices (the standard 16 VGA colours),
index None meaning transparent; the .ico holds one 4-bit image with its AND mask.
"""
import math
import os
import struct
import sys

SIZE = 32

# The 16 standard colours, in the order Windows uses for 4-bit images.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
BLACK, MAROON, GREEN, OLIVE, NAVY, PURPLE, TEAL, SILVER = range(8)
GREY, RED, LIME, YELLOW, BLUE, FUCHSIA, AQUA, WHITE = range(8, 16)


class Canvas:
    def __init__(self):
        self.px = [[None] * SIZE for _ in range(SIZE)]

    def put(self, x, y, colour):
        if 0 <= x < SIZE and 0 <= y < SIZE:
            self.px[y][x] = colour

    def fill_polygon(self, points, colour):
        """Fills every pixel whose centre lies inside the polygon (even-odd rule)."""
        for y in range(SIZE):
            for x in range(SIZE):
                if inside(points, x + 0.5, y + 0.5):
                    self.put(x, y, colour)

    def rect(self, x0, y0, x1, y1, colour):
        """Fills the pixels x0..x1, y0..y1 (inclusive)."""
        for y in range(y0, y1 + 1):
            for x in range(x0, x1 + 1):
                self.put(x, y, colour)

    def line(self, x0, y0, x1, y1, colour, width=1):
        steps = max(abs(x1 - x0), abs(y1 - y0)) * 2 + 1
        for i in range(steps + 1):
            t = i / steps
            cx, cy = x0 + (x1 - x0) * t, y0 + (y1 - y0) * t
            for dy in range(width):
                for dx in range(width):
                    self.put(int(round(cx)) + dx, int(round(cy)) + dy, colour)

    def outline(self, colour):
        """Gives every drawn shape a one-pixel border on its transparent neighbours."""
        border = []
        for y in range(SIZE):
            for x in range(SIZE):
                if self.px[y][x] is not None:
                    continue
                for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
                    nx, ny = x + dx, y + dy
                    if 0 <= nx < SIZE and 0 <= ny < SIZE and self.px[ny][nx] not in (None, colour):
                        border.append((x, y))
                        break
        for x, y in border:
            self.px[y][x] = colour


def inside(points, x, y):
    result = False
    n = len(points)
    for i in range(n):
        (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
        if (ya > y) != (yb > y) and x < xa + (y - ya) * (xb - xa) / (yb - ya):
            result = not result
    return result


def star_points(cx, cy, outer, inner, tips=5):
    points = []
    for k in range(tips * 2):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / tips
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def draw_tray():
    c = Canvas()
    c.fill_polygon(star_points(16, 17, 15, 6.2), YELLOW)
    c.fill_polygon(star_points(16, 17, 7, 3), WHITE)  # a bright heart
    c.outline(OLIVE)
    return c


def draw_application():
    c = Canvas()
    # The small star the telescope points at.
    c.fill_polygon(star_points(26, 5, 5, 2.1), YELLOW)
    c.outline(OLIVE)
    # Tripod legs from the mount down to the ground.
    c.line(13, 19, 6, 30, GREY, 2)
    c.line(14, 19, 14, 30, GREY, 2)
    c.line(15, 19, 21, 30, GREY, 2)
    # The tube, aimed up and to the right, with its lens end and its eyepiece.
    tube = [(3, 20), (19, 9), (22, 14), (6, 25)]
    c.fill_polygon(tube, NAVY)
    c.fill_polygon([(18, 9), (21, 7), (24, 12), (21, 14)], BLUE)
    c.fill_polygon([(2, 21), (4, 20), (6, 24), (4, 25)], SILVER)
    c.line(7, 21, 18, 13, AQUA)  # a highlight along the tube
    c.rect(12, 17, 15, 19, BLACK)  # the mount
    return c


def draw_report():
    # Kept within rows 4..27: the program's buttons are lower than the icon, which is centred
    # in them and loses its top and bottom rows.
    c = Canvas()
    c.fill_polygon([(8, 5), (21, 5), (26, 10), (26, 27), (8, 27)], WHITE)
    c.fill_polygon([(21, 5), (26, 10), (21, 10)], SILVER)  # the folded corner
    for y in range(12, 25, 3):
        c.line(10, y, 23 if y < 24 else 17, y, NAVY)
    c.outline(BLACK)
    return c


def draw_clipboard():
    # Within rows 4..27, like the report icon.
    c = Canvas()
    c.rect(5, 7, 26, 26, OLIVE)      # the board
    c.rect(8, 10, 23, 24, WHITE)     # the sheet on it
    for y in range(13, 23, 3):
        c.line(10, y, 21, y, NAVY)
    c.rect(11, 5, 20, 8, GREY)       # the clip
    c.rect(13, 5, 18, 5, SILVER)
    c.outline(BLACK)
    return c


def ico_bytes(canvas):
    """One 32 x 32 4-bit image with its AND mask, as a complete .ico file."""
    xor_rows, and_rows = [], []
    for y in reversed(range(SIZE)):  # bitmaps are stored bottom-up
        row = canvas.px[y]
        packed = bytearray()
        for x in range(0, SIZE, 2):
            hi, lo = (row[x] or 0), (row[x + 1] or 0)
            packed.append((hi << 4) | lo)
        xor_rows.append(bytes(packed))
        mask = 0
        for x in range(SIZE):
            mask = (mask << 1) | (1 if row[x] is None else 0)
        and_rows.append(struct.pack(">I", mask))  # rows of 32 bits, already 4-byte aligned
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(b"".join(xor_rows)) + len(b"".join(and_rows)), 0, 0, 16, 0)
    image = header + palette + b"".join(xor_rows) + b"".join(and_rows)
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    for name, draw in (("vesparo.ico", draw_application), ("tray.ico", draw_tray),
                       ("report.ico", draw_report), ("clipboard.ico", draw_clipboard)):
        with open(os.path.join(out, name), "wb") as f:
            f.write(ico_bytes(draw()))


if __name__ == "__main__":
    main()
