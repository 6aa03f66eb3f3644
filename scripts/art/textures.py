"""The level surfaces' textures, baked from seeded noise: concrete, sand, metal, asphalt, snow;
and the exit arrow's chevron strip. Each is 256 x 256 and tiles; the game lays the surfaces in
world space over the level's boxes.
Run: blender -b -P scripts/art/textures.py   (writes assets/textures/*.png)
"""

import os
import struct
import sys
import zlib

import numpy as np

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

SIZE = 256


def noise(rng, cells):
    """Tiling value noise in 0..1: a random grid of `cells` squared, smoothly interpolated."""
    grid = rng.random((cells, cells))
    t = np.arange(SIZE) * cells / SIZE
    i = t.astype(int)
    f = t - i
    f = f * f * (3 - 2 * f)
    j = (i + 1) % cells
    a = grid[i][:, i]
    b = grid[i][:, j]
    cc = grid[j][:, i]
    d = grid[j][:, j]
    top = a + (b - a) * f[None, :]
    bottom = cc + (d - cc) * f[None, :]
    return top + (bottom - top) * f[:, None]


def octaves(rng, start=4, count=5):
    out = np.zeros((SIZE, SIZE))
    amp, total = 1.0, 0.0
    for k in range(count):
        out += noise(rng, start * 2 ** k) * amp
        total += amp
        amp *= 0.5
    return out / total


def tint(value, dark, light):
    v = np.clip(value, 0, 1)[..., None]
    return np.array(dark)[None, None, :] * (1 - v) + np.array(light)[None, None, :] * v


def concrete(rng):
    n = octaves(rng, 4, 6)
    img = tint(0.35 + 0.5 * n, (0.42, 0.41, 0.39), (0.72, 0.71, 0.68))
    seam = np.ones((SIZE, SIZE))
    seam[:, :2] = 0.82
    seam[:2, :] = 0.82
    speck = rng.random((SIZE, SIZE)) < 0.01
    img *= seam[..., None]
    img[speck] *= 0.75
    return img


def sand(rng):
    n = octaves(rng, 4, 5)
    y = np.arange(SIZE)[:, None] / SIZE
    ripple = 0.5 + 0.5 * np.sin((y * 8 + n * 0.6) * 2 * np.pi)
    return tint(0.3 + 0.45 * n + 0.15 * ripple, (0.62, 0.5, 0.32), (0.88, 0.77, 0.55))


def metal(rng):
    n = octaves(rng, 8, 4)
    img = tint(0.3 + 0.4 * n, (0.32, 0.33, 0.35), (0.58, 0.6, 0.62))
    x = np.arange(SIZE)
    u, v = np.meshgrid(x % 32, x % 32)
    bump = (np.abs(u - v) < 3) & (u > 6) & (u < 26)
    u2 = np.roll(u, 16, axis=0)
    bump2 = (np.abs(u2 + v - 32) < 3) & (u2 > 6) & (u2 < 26)
    img[bump | bump2] *= 1.25
    return img


def asphalt(rng):
    n = octaves(rng, 8, 5)
    img = tint(0.3 + 0.4 * n, (0.14, 0.14, 0.15), (0.3, 0.3, 0.31))
    speck = rng.random((SIZE, SIZE))
    img[speck < 0.04] *= 1.6
    img[speck > 0.985] *= 0.5
    return img


def snow(rng):
    n = octaves(rng, 4, 6)
    return tint(0.4 + 0.6 * n, (0.66, 0.71, 0.78), (0.84, 0.86, 0.9))


def arrow_strip(rng):
    """Yellow chevrons on black pointing along +u, two to a width; the exit arrow scrolls them."""
    img = np.zeros((SIZE, SIZE, 3)) + 0.06
    u, v = np.meshgrid(np.arange(SIZE) / SIZE, np.arange(SIZE) / SIZE)
    phase = (u * 2 - np.abs(v - 0.5) * 1.2) % 1.0
    stripe = (phase < 0.35) & (np.abs(v - 0.5) < 0.42)
    img[stripe] = (0.95, 0.75, 0.1)
    return img


def write_png(path, rgb):
    pixels = (np.clip(rgb, 0, 1) * 255 + 0.5).astype(np.uint8)
    rows = b"".join(b"\x00" + pixels[y].tobytes() for y in range(pixels.shape[0]))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", SIZE, SIZE, 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
                  chunk(b"IEND", b""))
    print("wrote", os.path.relpath(path, c.ROOT))


folder = c.out_dir("assets", "textures")
for seed, make in enumerate((concrete, sand, metal, asphalt, snow, arrow_strip)):
    write_png(os.path.join(folder, make.__name__ + ".png"), make(np.random.default_rng(seed + 1)))
