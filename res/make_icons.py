#!/usr/bin/python3
"""Draws the program's icons as .ico files, one picture drawn anew for every size it is shown at.

    /usr/bin/python3 res/make_icons.py [output-folder]     (default: the folder of this script)

Needs Pillow (Debian: python3-pil). Writes:
  vesparo.ico   (resource 1)   the program: a telescope on its tripod under a star;
                               16, 20, 24, 32, 40, 48, 64 and 256 (PNG-compressed)
  tray.ico      (resource 136) the tray icon: a yellow five-pointed star; 16, 20, 24, 32
  report.ico    (resource 139) "Compte rendu": a written sheet; 32, 40, 48, 64
  clipboard.ico (resource 140) "Coller dans clipboard": a clipboard holding a sheet; 32, 40, 48, 64

Every size is a 32-bit image with alpha. The tray icon and the program's icon, which Windows
shows at 16 and 32 pixels, also carry 256-colour and 16-colour images at those two sizes for old
displays; the buttons' icons, shown at 32 pixels and more, carry them at 32. Only the 256-pixel
image is PNG: Windows XP reads no PNG images, and it only ever asks for the smaller ones.

Each size is drawn for its own grid, not scaled down from a large picture: the pictures are
designed on a 32-unit grid, edges that run straight across are put on whole pixels at every size,
and the smallest sizes leave out what would only blur (the star's bright heart, the telescope's
eyepiece and highlight). Slanted edges are smoothed by drawing at four times the size and
averaging each 4 x 4 block, which leaves whole-pixel edges sharp.
"""
import io
import os
import struct
import sys
import math

from PIL import Image, ImageDraw

SS = 4  # drawing scale: each pixel is drawn as SS x SS and averaged

# The 16 standard colours, in the order Windows uses for 4-bit images.
VGA = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]

STAR = (255, 212, 32)
STAR_EDGE = (150, 100, 0)
STAR_HEART = (255, 250, 215)
TUBE = (28, 52, 140)
TUBE_LIGHT = (110, 165, 255)
LENS = (60, 110, 225)
EYEPIECE = (190, 190, 196)
LEG = (105, 105, 110)
MOUNT = (30, 30, 34)
PAPER = (255, 255, 255)
PAPER_FOLD = (200, 200, 206)
INK = (36, 64, 142)
EDGE = (40, 40, 44)
BOARD = (160, 112, 42)
BOARD_EDGE = (90, 58, 16)
CLIP = (128, 128, 134)
CLIP_LIGHT = (200, 200, 206)


class Grid:
    """A picture of size x size pixels, addressed in units of a 32-unit design grid."""

    def __init__(self, size):
        self.size = size
        self.unit = size / 32
        self.image = Image.new("RGBA", (size * SS, size * SS), (0, 0, 0, 0))
        self.draw = ImageDraw.Draw(self.image)

    def px(self, units):
        """A whole number of pixels for a design length or position."""
        return int(round(units * self.unit))

    def rect(self, x0, y0, x1, y1, colour):
        """Fills pixels from x0 to x1 and y0 to y1, right and bottom excluded (pixel numbers)."""
        if x1 > x0 and y1 > y0:
            self.draw.rectangle([x0 * SS, y0 * SS, x1 * SS - 1, y1 * SS - 1], fill=colour)

    def polygon(self, points, colour, edge=None, edge_px=1):
        """Fills a polygon given in pixel coordinates (0 is a pixel's left or top edge); with
        `edge`, a border of edge_px pixels runs round it, outside."""
        scaled = [(x * SS, y * SS) for x, y in points]
        if edge is not None:
            self.draw.line(scaled + [scaled[0]], fill=edge, width=max(1, int(round(2 * edge_px * SS))),
                           joint="curve")
            for x, y in scaled:  # round the corners the joints leave square
                r = edge_px * SS
                self.draw.ellipse([x - r, y - r, x + r, y + r], fill=edge)
        self.draw.polygon(scaled, fill=colour)

    def line(self, x0, y0, x1, y1, width, colour):
        """A straight stroke between two points in pixel coordinates."""
        self.draw.line([(x0 * SS, y0 * SS), (x1 * SS, y1 * SS)], fill=colour, width=int(width * SS))

    def result(self):
        return self.image.resize((self.size, self.size), Image.BOX)


def star_points(cx, cy, outer, inner, tips=5):
    points = []
    for k in range(tips * 2):
        radius = outer if k % 2 == 0 else inner
        angle = -math.pi / 2 + k * math.pi / tips
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def draw_star(g, cx, cy, outer, small):
    """A five-pointed star with a one-pixel edge; `small` gives it fatter arms and no heart."""
    inner = outer * (0.5 if small else 0.42)
    g.polygon(star_points(cx, cy, outer, inner), STAR, edge=STAR_EDGE)
    if not small:
        g.polygon(star_points(cx, cy, outer * 0.45, outer * 0.45 * 0.42), STAR_HEART)


def draw_tray(size):
    g = Grid(size)
    # The star's outline reaches one pixel past its points: the points stay inside the grid, and
    # its visual centre sits a little below the grid's because the top point is alone.
    outer = size / 2 - 1.2
    draw_star(g, size / 2, size / 2 + size / 32, outer, small=size < 24)
    return g.result()


def draw_application(size):
    g = Grid(size)
    u = g.unit
    detail = size >= 24  # eyepiece, lens end, three legs
    fine = size >= 40    # the tube's highlight and the star's heart
    # The star the telescope points at, top right.
    star_r = (5.5 if detail else 6.5) * u
    # From 40 pixels on, the star keeps off the right edge: the About box shows the icon just
    # left of its text, and at 200 % its image reaches into the gap the dialog leaves.
    pad = size // 16 if size >= 40 else 0
    cx, cy = size - star_r - 1 - pad, star_r + 1
    if size >= 40:
        draw_star(g, cx, cy, star_r, small=not fine)
    else:
        g.polygon(star_points(cx, cy, star_r, star_r * 0.5), STAR, edge=STAR_EDGE)
    # Tripod: legs from the mount to the ground; the middle one straight down on whole pixels.
    leg = max(1, g.px(2))
    ground = size - max(1, g.px(1))
    mx, my = 14 * u, 18.5 * u
    g.line(mx - 0.5 * u, my, 6 * u, ground, leg, LEG)
    g.line(mx + 0.5 * u, my, 22 * u, ground, leg, LEG)
    if detail:
        left = g.px(14) - leg // 2
        g.rect(left, g.px(18), left + leg, ground, LEG)
    # The tube, aimed up and to the right, with its lens end and its eyepiece.
    edge_px = max(1, g.px(1) // 2) if fine else None
    g.polygon([(3 * u, 20 * u), (19 * u, 9 * u), (22 * u, 14 * u), (6 * u, 25 * u)], TUBE,
              edge=MOUNT if edge_px else None, edge_px=edge_px or 1)
    if detail:
        g.polygon([(18 * u, 9 * u), (21.5 * u, 6.5 * u), (24.5 * u, 11.5 * u), (21 * u, 14 * u)], LENS)
        g.polygon([(1.5 * u, 21 * u), (4 * u, 19.5 * u), (6.5 * u, 24 * u), (4 * u, 25.5 * u)], EYEPIECE)
    if fine:
        g.line(7 * u, 20.5 * u, 18 * u, 13 * u, max(1, g.px(1)), TUBE_LIGHT)
    # The mount, a block on whole pixels where the legs meet the tube.
    m = max(2, g.px(4))
    g.rect(g.px(14) - m // 2, g.px(17), g.px(14) - m // 2 + m, g.px(17) + max(2, g.px(3)), MOUNT)
    return g.result()


def sheet(g, x0, y0, x1, y1, fold, lines_from, last_short):
    """A sheet of paper with a black edge, a folded corner of `fold` pixels (0: none) and lines of
    writing from row `lines_from`; every edge and every line on whole pixels."""
    t = max(1, g.size // 40)  # edge and line thickness
    # Straight edges as rectangles on whole pixels; the folded corner is cut out of them.
    g.rect(x0 - t, y0 - t, x1 + t, y1 + t, EDGE)
    g.rect(x0, y0, x1, y1, PAPER)
    if fold:
        g.polygon([(x1 - fold, y0 - t), (x1 + t + 1, y0 - t), (x1 + t + 1, y0 + fold)], (0, 0, 0, 0))
        g.polygon([(x1 - fold, y0), (x1, y0 + fold), (x1 - fold, y0 + fold)], PAPER_FOLD)
        g.line(x1 - fold, y0 - t / 2, x1 + t / 2, y0 + fold, t, EDGE)
    margin = max(2, g.px(2))
    step = max(3, g.px(3))
    y = lines_from
    while y + t <= y1 - margin + t - 1:
        right = x1 - margin
        if y + step + t > y1 - margin + t - 1 and last_short:
            right = x0 + (x1 - x0) // 2
        g.rect(x0 + margin, y, right, y + t, INK)
        y += step


def visible_rows(size):
    """The rows of a button icon the program's buttons show: they are lower than the icon, which
    is centred in them and loses its top and bottom rows. The buttons (17 dialog units) are 27
    pixels high at 96 DPI and 42 at 144 and 192, where "MS Sans Serif" stops growing at 20
    pixels; the 64-pixel image must then fit in 42 rows."""
    if size >= 64:
        return 11, 53
    return int(round(size * 4 / 32)), int(round(size * 28 / 32))


def band(size):
    """Maps design rows 4 to 28 into the visible rows: y(units) -> pixel row."""
    top, bottom = visible_rows(size)
    return lambda units: int(round(top + (units - 4) * (bottom - top) / 24))


def draw_report(size):
    # Within the rows the buttons show (see visible_rows).
    g = Grid(size)
    y = band(size)
    x0, y0, x1, y1 = g.px(8), y(5), g.px(25), y(27)
    fold = g.px(5)
    sheet(g, x0, y0, x1, y1, fold, y0 + fold + max(2, g.px(2)), last_short=True)
    return g.result()


def draw_clipboard(size):
    # Within the rows the buttons show, like the report icon.
    g = Grid(size)
    y = band(size)
    t = max(1, size // 40)
    bx0, by0, bx1, by1 = g.px(5), y(7), g.px(27), y(27)
    g.rect(bx0 - t, by0 - t, bx1 + t, by1 + t, BOARD_EDGE)
    g.rect(bx0, by0, bx1, by1, BOARD)
    sheet(g, g.px(8), y(10), g.px(24), y(25), 0, y(10) + max(2, g.px(3)), last_short=False)
    cx0, cx1 = g.px(11), g.px(21)
    g.rect(cx0 - t, y(5) - t, cx1 + t, y(9) + t, EDGE)
    g.rect(cx0, y(5), cx1, y(9), CLIP)
    g.rect(cx0 + g.px(2), y(5), cx1 - g.px(2), y(5) + t, CLIP_LIGHT)
    return g.result()


# ---------------------------------------------------------------------------------------------
# The .ico format: a directory of images; each image below 256 pixels a device-independent
# bitmap (header with doubled height, palette, colour rows, then the AND mask rows, bottom-up,
# each row padded to 4 bytes), the 256-pixel one a PNG file.

def rows_bottom_up(size, row_bytes):
    pad = (-len(row_bytes(0))) % 4
    return b"".join(row_bytes(y) + b"\0" * pad for y in reversed(range(size)))


def and_mask(rgba):
    size = rgba.size[0]
    alpha = rgba.getchannel("A").load()

    def row(y):
        bits = bytearray((size + 7) // 8)
        for x in range(size):
            if alpha[x, y] < 128:
                bits[x // 8] |= 0x80 >> (x % 8)
        return bytes(bits)
    return rows_bottom_up(size, row)


def dib(size, bits, palette, colour_rows, mask_rows):
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, bits, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, len(palette), 0)
    colour_table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette)
    return header + colour_table + colour_rows + mask_rows


def image_32bit(rgba):
    size = rgba.size[0]
    px = rgba.load()

    def row(y):
        return b"".join(struct.pack("<BBBB", *(px[x, y][2], px[x, y][1], px[x, y][0], px[x, y][3]))
                        for x in range(size))
    return dib(size, 32, [], rows_bottom_up(size, row), and_mask(rgba))


def nearest(palette, colour):
    return min(range(len(palette)), key=lambda i: sum((a - b) ** 2 for a, b in zip(palette[i], colour)))


def image_paletted(rgba, bits):
    """A 4-bit image in the 16 standard colours, or an 8-bit one with a palette of its own;
    transparency is the AND mask alone (half-transparent pixels count as opaque)."""
    size = rgba.size[0]
    px = rgba.load()
    opaque = [[px[x, y][:3] if px[x, y][3] >= 128 else None for x in range(size)] for y in range(size)]
    if bits == 4:
        palette = VGA
    else:
        palette = sorted({c for r in opaque for c in r if c is not None})[:255]
        palette = [(0, 0, 0)] + [c for c in palette if c != (0, 0, 0)]
        palette += [(0, 0, 0)] * (256 - len(palette))
    cache = {}

    def index(c):
        if c is None:
            return 0
        if c not in cache:
            cache[c] = nearest(palette, c)
        return cache[c]

    def row(y):
        indices = [index(c) for c in opaque[y]]
        if bits == 8:
            return bytes(indices)
        return bytes((indices[x] << 4) | indices[x + 1] for x in range(0, size, 2))
    return dib(size, bits, palette, rows_bottom_up(size, row), and_mask(rgba))


def reduce_to_256(rgba):
    """The picture with at most 255 distinct opaque colours, for its 8-bit image."""
    size = rgba.size[0]
    rgb = Image.new("RGB", rgba.size, (0, 0, 0))
    rgb.paste(rgba, mask=rgba.getchannel("A"))
    reduced = rgb.quantize(colors=255, dither=Image.Dither.NONE).convert("RGB")
    out = reduced.convert("RGBA")
    out.putalpha(rgba.getchannel("A"))
    assert out.size == (size, size)
    return out


def ico_bytes(images):
    """images: list of (size, bits, data) in directory order."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries, blobs = [], []
    for size, bits, data in images:
        colours = 16 if bits == 4 else 0
        entries.append(
            struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits, len(data), offset))
        blobs.append(data)
        offset += len(data)
    return directory + b"".join(entries) + b"".join(blobs)


def build_icon(draw, sizes, old_display_sizes):
    images = []
    pictures = {size: draw(size) for size in sizes}
    for size in sorted(sizes, reverse=True):
        picture = pictures[size]
        if size == 256:
            png = io.BytesIO()
            picture.save(png, "PNG", optimize=True)
            images.append((size, 32, png.getvalue()))
        else:
            images.append((size, 32, image_32bit(picture)))
    for size in sorted(old_display_sizes, reverse=True):
        images.append((size, 8, image_paletted(reduce_to_256(pictures[size]), 8)))
    for size in sorted(old_display_sizes, reverse=True):
        images.append((size, 4, image_paletted(pictures[size], 4)))
    return ico_bytes(images), pictures


ICONS = (
    ("vesparo.ico", draw_application, (16, 20, 24, 32, 40, 48, 64, 256), (16, 32)),
    ("tray.ico", draw_tray, (16, 20, 24, 32), (16, 32)),
    ("report.ico", draw_report, (32, 40, 48, 64), (32,)),
    ("clipboard.ico", draw_clipboard, (32, 40, 48, 64), (32,)),
)


def preview(all_pictures, path, zoom=6):
    """Every picture enlarged without smoothing, one icon a row, on a light grey ground: to look
    at the pixels as drawn."""
    rows = [[p for _, p in sorted(pictures.items()) if p.size[0] <= 64] for pictures in all_pictures]
    width = max(sum(p.size[0] * zoom + 8 for p in row) for row in rows) + 8
    height = sum(max(p.size[1] for p in row) * zoom + 8 for row in rows) + 8
    sheet_image = Image.new("RGBA", (width, height), (220, 220, 220, 255))
    y = 8
    for row in rows:
        x = 8
        for p in row:
            big = p.resize((p.size[0] * zoom, p.size[1] * zoom), Image.NEAREST)
            sheet_image.alpha_composite(big, (x, y))
            x += big.size[0] + 8
        y += max(p.size[1] for p in row) * zoom + 8
    sheet_image.save(path)


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--preview=")]
    previews = [a.split("=", 1)[1] for a in sys.argv[1:] if a.startswith("--preview=")]
    out = args[0] if args else os.path.dirname(os.path.abspath(__file__))
    all_pictures = []
    for name, draw, sizes, old_sizes in ICONS:
        data, pictures = build_icon(draw, sizes, old_sizes)
        all_pictures.append(pictures)
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    if previews:
        preview(all_pictures, previews[0])


if __name__ == "__main__":
    main()
