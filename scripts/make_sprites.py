#!/usr/bin/env python3
"""Draws the UI sprites the scenes name as PNG files in assets/sprites/, from simple shapes.

A sprite's pixel size is the size the window gives it on a 1280 x 720 canvas. Run it again
after changing a shape: python3 scripts/make_sprites.py
"""
import math
import struct
import zlib
from pathlib import Path

OUT = Path(__file__).resolve().parent.parent / "assets" / "sprites"


class Canvas:
    def __init__(self, width, height):
        self.width, self.height = width, height
        self.pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]

    def paint(self, inside, color):
        """Fills every pixel whose centre `inside(x, y)` accepts, blending over what is there."""
        r, g, b, a = color
        for y in range(self.height):
            row = self.pixels[y]
            for x in range(self.width):
                # 4x4 samples per pixel for smooth edges.
                hits = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                           for i in range(4) for j in range(4))
                if not hits:
                    continue
                alpha = a * hits / 16 / 255
                pr, pg, pb, pa = row[x]
                out_a = alpha + pa / 255 * (1 - alpha)
                if out_a <= 0:
                    continue
                mix = lambda c, p: (c * alpha + p * pa / 255 * (1 - alpha)) / out_a
                row[x] = (round(mix(r, pr)), round(mix(g, pg)), round(mix(b, pb)),
                          round(out_a * 255))

    def png(self, path):
        raw = b"".join(b"\0" + bytes(c for px in row for c in px) for row in self.pixels)
        chunk = lambda kind, data: (struct.pack(">I", len(data)) + kind + data +
                                    struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                         chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def rounded(x0, y0, x1, y1, radius):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius ** 2
    return inside


def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def box(x0, y0, x1, y1):
    return lambda x, y: x0 <= x <= x1 and y0 <= y <= y1


def plate(w, h, fill, edge, radius):
    c = Canvas(w, h)
    c.paint(rounded(0, 0, w, h, radius), edge)
    c.paint(rounded(2, 2, w - 2, h - 2, radius - 2), fill)
    return c


def button():
    return plate(260, 60, (46, 74, 115, 245), (140, 178, 230, 255), 12)


def button_narrow():
    return plate(140, 60, (46, 74, 115, 245), (140, 178, 230, 255), 12)


def backdrop():
    """A full-screen veil; one colour, so it is filled row by row."""
    c = Canvas(1280, 720)
    c.pixels = [[(8, 10, 16, 235)] * 1280 for _ in range(720)]
    return c


def pause():
    c = Canvas(56, 56)
    c.paint(circle(28, 28, 27), (20, 26, 34, 220))
    c.paint(box(18, 16, 24, 40), (240, 240, 240, 255))
    c.paint(box(32, 16, 38, 40), (240, 240, 240, 255))
    return c


def medikit():
    c = plate(72, 72, (245, 245, 245, 255), (150, 30, 30, 255), 12)
    c.paint(box(30, 14, 42, 58), (210, 40, 40, 255))
    c.paint(box(14, 30, 58, 42), (210, 40, 40, 255))
    return c


def health_bar():
    return plate(240, 24, (214, 58, 47, 255), (90, 20, 16, 255), 6)


def health_pack():
    c = plate(28, 28, (60, 170, 80, 255), (20, 70, 30, 255), 5)
    c.paint(box(12, 6, 16, 22), (255, 255, 255, 255))
    c.paint(box(6, 12, 22, 16), (255, 255, 255, 255))
    return c


def bomb():
    c = Canvas(64, 64)
    c.paint(circle(30, 36, 24), (30, 30, 34, 255))
    c.paint(box(38, 6, 44, 18), (120, 100, 70, 255))
    c.paint(circle(46, 8, 6), (255, 80, 40, 255))
    c.paint(circle(22, 28, 5), (90, 90, 100, 255))
    return c


def defuse_hand():
    c = Canvas(96, 96)
    c.paint(circle(48, 48, 46), (250, 200, 40, 235))
    c.paint(circle(48, 48, 38), (40, 36, 20, 235))
    # A wrench: a bar with a ring at each end.
    angle = math.radians(45)
    ux, uy = math.cos(angle), math.sin(angle)
    bar = lambda x, y: (abs((x - 48) * -uy + (y - 48) * ux) <= 5 and
                        abs((x - 48) * ux + (y - 48) * uy) <= 24)
    c.paint(bar, (250, 200, 40, 255))
    c.paint(circle(48 - 24 * ux, 48 - 24 * uy, 10), (250, 200, 40, 255))
    c.paint(circle(48 + 24 * ux, 48 + 24 * uy, 10), (250, 200, 40, 255))
    c.paint(circle(48 - 24 * ux, 48 - 24 * uy, 4), (40, 36, 20, 255))
    return c


def progress_bar():
    return plate(300, 20, (245, 170, 30, 255), (110, 70, 10, 255), 6)


def lock():
    c = Canvas(48, 56)
    ring = lambda x, y: 9 <= math.hypot(x - 24, y - 22) <= 15 and y <= 24
    c.paint(ring, (200, 200, 210, 255))
    c.paint(rounded(6, 24, 42, 54, 6), (200, 170, 60, 255))
    c.paint(circle(24, 37, 4), (60, 50, 20, 255))
    c.paint(box(22, 38, 26, 47), (60, 50, 20, 255))
    return c


def coin():
    c = Canvas(40, 40)
    c.paint(circle(20, 20, 19), (170, 120, 20, 255))
    c.paint(circle(20, 20, 15), (250, 200, 60, 255))
    c.paint(box(18, 10, 22, 30), (170, 120, 20, 255))
    return c


# Block letters, 5 x 7 cells each, for the title.
GLYPHS = {
    "L": ["X....", "X....", "X....", "X....", "X....", "X....", "XXXXX"],
    "A": [".XXX.", "X...X", "X...X", "XXXXX", "X...X", "X...X", "X...X"],
    "S": [".XXXX", "X....", "X....", ".XXX.", "....X", "....X", "XXXX."],
    "T": ["XXXXX", "..X..", "..X..", "..X..", "..X..", "..X..", "..X.."],
    "F": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "X...."],
    "U": ["X...X", "X...X", "X...X", "X...X", "X...X", "X...X", ".XXX."],
    "E": ["XXXXX", "X....", "X....", "XXXX.", "X....", "X....", "XXXXX"],
}


def block_text(lines, x0, y0, cell, gap):
    """The cells of `lines` (one word a line) as one shape, a letter `cell` units a side."""
    def inside(x, y):
        row_height = 7 * cell + gap
        line = int((y - y0) // row_height)
        if y < y0 or line >= len(lines):
            return False
        cy = int((y - y0 - line * row_height) // cell)
        column = int((x - x0) // cell)
        if x < x0 or cy >= 7:
            return False
        letter, cx = divmod(column, 6)
        word = lines[line]
        if letter >= len(word) or cx >= 5:
            return False
        return GLYPHS[word[letter]][cy][cx] == "X"
    return inside


def logo():
    """The legacy menu's title plate: a lit bomb beside the game's name."""
    c = plate(420, 160, (36, 30, 28, 245), (235, 140, 40, 255), 18)
    c.paint(circle(80, 92, 46), (235, 140, 40, 255))
    c.paint(circle(80, 92, 43), (58, 62, 72, 255))
    c.paint(circle(66, 78, 10), (120, 124, 136, 255))
    c.paint(box(88, 34, 102, 52), (120, 100, 70, 255))
    fuse = lambda x, y: abs(y - (34 - 0.02 * (x - 100) ** 2)) <= 2.5 and 100 <= x <= 126
    c.paint(fuse, (200, 180, 140, 255))
    c.paint(circle(128, 22, 9), (255, 120, 30, 230))
    c.paint(circle(128, 22, 4), (255, 235, 120, 255))
    words = ["LAST", "FUSE"]
    c.paint(block_text(words, 173, 23, 8, 10), (20, 14, 10, 200))
    c.paint(block_text(words, 170, 20, 8, 10), (250, 200, 60, 255))
    return c


def speaker(c):
    c.paint(box(8, 18, 18, 30), (235, 235, 240, 255))
    cone = lambda x, y: 18 <= x <= 28 and abs(y - 24) <= 6 + (x - 18) * 1.1
    c.paint(cone, (235, 235, 240, 255))


def round_button():
    c = Canvas(64, 64)
    c.paint(circle(32, 32, 31), (140, 178, 230, 255))
    c.paint(circle(32, 32, 29), (46, 74, 115, 245))
    return c


def sound_on():
    c = Canvas(48, 48)
    c.paint(circle(24, 24, 23), (30, 90, 60, 235))
    speaker(c)
    for r in (8, 14):
        arc = lambda x, y, r=r: abs(math.hypot(x - 28, y - 24) - r) <= 1.6 and x > 30
        c.paint(arc, (235, 235, 240, 255))
    return c


def sound_off():
    c = Canvas(48, 48)
    c.paint(circle(24, 24, 23), (110, 40, 36, 235))
    speaker(c)
    cross = lambda x, y: 31 <= x <= 43 and 18 <= y <= 30 and (
        abs((x - 37) - (y - 24)) <= 1.6 or abs((x - 37) + (y - 24)) <= 1.6)
    c.paint(cross, (250, 210, 200, 255))
    return c


SPRITES = {
    "button": button,
    "button_narrow": button_narrow,
    "backdrop": backdrop,
    "pause": pause,
    "medikit": medikit,
    "health_bar": health_bar,
    "health_pack": health_pack,
    "bomb": bomb,
    "defuse_hand": defuse_hand,
    "progress_bar": progress_bar,
    "lock": lock,
    "coin": coin,
    "logo": logo,
    "round_button": round_button,
    "sound_on": sound_on,
    "sound_off": sound_off,
}


def main():
    OUT.mkdir(parents=True, exist_ok=True)
    for name, draw in SPRITES.items():
        draw().png(OUT / f"{name}.png")
        print(f"assets/sprites/{name}.png")


if __name__ == "__main__":
    main()
