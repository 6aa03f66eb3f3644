"""The world beyond the walls: low-poly silhouettes in a ring round each mission, and the clouds.

Each backdrop is a ring of shapes round the origin (the middle of every mission's yard), far
outside its walls, in a few flat colours: the game draws it through a thinner share of the
scene's fog, so that it shows as a hazy skyline and gives the horizon a place. Nothing here
collides. A glowing part (a flare stack's flame, a city's lit windows) is a model of its own,
laid out from the same draw as the shapes it belongs to, that the scene draws unlit.
Every set stays under 5,000 triangles. The clouds are a few flattened low-poly lumps each.
Run: blender -b -P scripts/art/backdrops.py   (writes assets/models/backdrop_*.glb, sky_cloud_*.glb)
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


class Ring:
    """Parts placed round the origin: at an angle and a distance, `x` along the ring, `y`
    outwards, `z` up (Blender's axes)."""

    def __init__(self, builder):
        self.b = builder

    def _place(self, verts, angle, radius):
        s, co = math.sin(angle), math.cos(angle)
        out = []
        for x, y, z in verts:
            ry = y + radius
            out.append((x * co + ry * s, -x * s + ry * co, z))
        return out

    def box(self, angle, radius, size, center, mat):
        self.b.add(self._place(c.box_verts(size, center), angle, radius), c.BOX_FACES, mat)

    def prism(self, angle, radius, r, height, center, mat, sides=6, taper=1.0, jitter=0.0,
              rng=None):
        verts = c.prism_verts(r, height, center, sides, "z", taper)
        if jitter and rng:
            verts = [(x + rng.uniform(-jitter, jitter) * r, y + rng.uniform(-jitter, jitter) * r, z)
                     for x, y, z in verts]
        self.b.add(self._place(verts, angle, radius), c.prism_faces(sides), mat)

    def lying_prism(self, angle, radius, r, length, center, mat, sides=8):
        """A prism along the ring (a hangar's vault, a pipe)."""
        self.b.add(self._place(c.prism_verts(r, length, center, sides, "x"), angle, radius),
                   c.prism_faces(sides), mat)


def spread(count, rng, wobble=0.35):
    """`count` angles round the ring, evenly spaced and nudged."""
    step = 2 * math.pi / count
    return [(i + rng.uniform(-wobble, wobble)) * step for i in range(count)]


def water_tower(ring, a, r, base, steel, wood):
    for sx in (-1, 1):
        for sy in (-1, 1):
            ring.box(a, r, (0.5, 0.5, 6), (sx * 1.8, sy * 1.8, base + 3), steel)
    ring.prism(a, r, 2.8, 5, (0, 0, base + 8.5), wood, sides=8)
    ring.prism(a, r, 3.0, 2.2, (0, 0, base + 12.1), steel, sides=8, taper=0.1)


def rooftops(b, rng, radius, count, palette, towers=6, tall=(8, 22), lights=None):
    """Low blocks with roof huts and parapets, water towers on some; `lights` gathers a lit
    window's boxes (glow) on the faces turned to the middle."""
    ring = Ring(b)
    walls, roof, steel, wood = palette
    tower_at = set(rng.sample(range(count), towers))
    for i, a in enumerate(spread(count, rng)):
        r = radius + rng.uniform(-25, 35)
        w, d, h = rng.uniform(14, 26), rng.uniform(12, 20), rng.uniform(*tall)
        ring.box(a, r, (w, d, h), (0, 0, h / 2), walls)
        ring.box(a, r, (w + 0.6, d + 0.6, 0.8), (0, 0, h + 0.4), roof)
        if rng.random() < 0.6:
            ring.box(a, r, (w * 0.3, d * 0.3, 3), (rng.uniform(-w / 4, w / 4), 0, h + 2.3), roof)
        if i in tower_at:
            water_tower(ring, a, r, h + 0.8, steel, wood)
        if lights is not None:
            lit = lights[1]
            for row in range(1, int(h / 4)):
                for col in range(int(w / 4)):
                    if rng.random() < 0.3:
                        x = -w / 2 + 2 + col * 4
                        lights[0].box(a, r, (1.4, 0.2, 1.2), (x, -d / 2 - 0.15, row * 4), lit)


def skyline(b, rng, radius, count, walls, roof, arc=(0, 2 * math.pi), tall=(30, 90)):
    ring = Ring(b)
    lo, hi = arc
    for i in range(count):
        a = lo + (hi - lo) * (i + rng.uniform(0.1, 0.9)) / count
        r = radius + rng.uniform(-30, 30)
        w, h = rng.uniform(14, 30), rng.uniform(*tall)
        ring.box(a, r, (w, w * 0.8, h), (0, 0, h / 2), walls)
        if rng.random() < 0.5:
            ring.box(a, r, (w * 0.6, w * 0.5, h * 0.15), (0, 0, h + h * 0.075), roof)
        if rng.random() < 0.25:
            ring.box(a, r, (0.6, 0.6, 12), (0, 0, h + 6), roof)


def crane(ring, a, r, paint, dark):
    h = 42
    for sx in (-1, 1):
        for sy in (-1, 1):
            ring.box(a, r, (1.2, 1.2, h), (sx * 6, sy * 5, h / 2), paint)
    ring.box(a, r, (13.5, 11, 2), (0, 0, h - 6), paint)
    ring.box(a, r, (3, 60, 2.4), (0, -12, h), paint)
    ring.box(a, r, (5, 5, 4), (0, 1, h - 3), dark)
    ring.box(a, r, (1, 1, 12), (0, 6, h + 6), dark)


def docks(b, rng):
    grey, roof = c.material("city_grey", (0.55, 0.58, 0.62)), c.material("city_roof", (0.4, 0.42, 0.46))
    paint, dark = c.material("crane_orange", (0.85, 0.45, 0.15)), c.material("crane_dark", (0.25, 0.25, 0.28))
    skyline(b, rng, 340, 60, grey, roof, arc=(0.6 * math.pi, 2.0 * math.pi))
    ring = Ring(b)
    for i in range(8):
        crane(ring, -0.5 + i * 0.38, 235 + rng.uniform(-15, 15), paint, dark)
    hull = c.material("ship_hull", (0.3, 0.33, 0.4))
    for i in range(3):
        a = 0.6 + i * 0.6
        ring.box(a, 240, (70, 14, 9), (0, 0, 4.5), hull)
        ring.box(a, 240, (14, 10, 12), (24, 0, 15), roof)


def desert(b, rng):
    sand, shade = c.material("dune_sand", (0.86, 0.72, 0.5)), c.material("dune_shade", (0.78, 0.62, 0.42))
    rock, band = c.material("mesa_rock", (0.7, 0.45, 0.3)), c.material("mesa_band", (0.58, 0.36, 0.25))
    ring = Ring(b)
    for a in spread(34, rng):
        r = 200 + rng.uniform(-20, 40)
        ring.prism(a, r, rng.uniform(30, 50), rng.uniform(22, 36), (0, 0, 0), rng.choice((sand, shade)),
                   sides=7, taper=0.25, jitter=0.15, rng=rng)
    for a in spread(16, rng, 0.45):
        r = 420 + rng.uniform(-40, 40)
        w, h = rng.uniform(30, 60), rng.uniform(45, 85)
        ring.prism(a, r, w, h * 0.7, (0, 0, h * 0.35), rock, sides=7, taper=0.78, jitter=0.12, rng=rng)
        ring.prism(a, r, w * 0.78 * 0.99, h * 0.3, (0, 0, h * 0.85), band, sides=7, taper=0.85,
                   jitter=0.05, rng=rng)


def mountains(b, rng):
    rock, far_rock = c.material("mountain_rock", (0.45, 0.5, 0.6)), c.material("mountain_far", (0.55, 0.6, 0.7))
    snow = c.material("mountain_snow", (0.95, 0.97, 1.0))
    ring = Ring(b)
    for radius, count, height, mat in ((480, 16, (60, 110), far_rock), (340, 20, (30, 55), rock)):
        for a in spread(count, rng, 0.3):
            r = radius + rng.uniform(-30, 30)
            h = rng.uniform(*height)
            w = h * rng.uniform(1.1, 1.6)
            ring.prism(a, r, w, h, (0, 0, h / 2), mat, sides=6, taper=0.04, jitter=0.12, rng=rng)
            # The cap: the top third again, a shade wider, so it sits over the rock.
            cap = 0.34
            ring.prism(a, r, w * (1 - (1 - cap) * 0.96) * 1.04, h * cap, (0, 0, h * (1 - cap / 2)),
                       snow, sides=6, taper=0.04 / (1 - (1 - cap) * 0.96))
    for a in spread(26, rng):
        r = 190 + rng.uniform(-10, 30)
        ring.prism(a, r, rng.uniform(18, 30), rng.uniform(5, 10), (0, 0, 2), snow, sides=6,
                   taper=0.3, jitter=0.2, rng=rng)


def refinery(b, rng, flames):
    steel, rust = c.material("refinery_steel", (0.6, 0.6, 0.58)), c.material("refinery_rust", (0.5, 0.36, 0.28))
    dark = c.material("refinery_dark", (0.3, 0.3, 0.3))
    fire = c.material("flare_flame", (1.0, 0.6, 0.15))
    core = c.material("flare_core", (1.0, 0.9, 0.5))
    ring = Ring(b)
    glow = Ring(flames)
    for a in spread(20, rng, 0.3):
        r = 230 + rng.uniform(-30, 40)
        kind = rng.random()
        if kind < 0.4:
            for k in range(rng.randint(2, 4)):
                h = rng.uniform(30, 55)
                ring.prism(a, r, 2.5, h, (k * 7 - 7, 0, h / 2), steel, sides=8)
                ring.box(a, r, (3.8, 3.8, 0.8), (k * 7 - 7, 0, h * 0.6), dark)
        elif kind < 0.75:
            for k in range(rng.randint(1, 3)):
                ring.prism(a, r, 9, 12, (k * 20 - 20, 0, 6), rust if k % 2 else steel, sides=10)
        else:
            ring.box(a, r, (40, 10, 8), (0, 0, 4), dark)
            ring.lying_prism(a, r, 1.2, 44, (0, -6, 10), steel)
    for a in spread(5, rng, 0.2):
        r = 260 + rng.uniform(-20, 20)
        h = rng.uniform(55, 75)
        ring.prism(a, r, 1.4, h, (0, 0, h / 2), rust, sides=6, taper=0.8)
        ring.box(a, r, (3, 3, 1.5), (0, 0, h), dark)
        glow.prism(a, r, 3.2, 14, (0, 0, h + 7.5), fire, sides=6, taper=0.12)
        glow.prism(a, r, 1.8, 7, (0, 0, h + 4.2), core, sides=6, taper=0.2)
    for a in spread(28, rng):
        w = rng.uniform(18, 30)
        ring.box(a, 340 + rng.uniform(-20, 30), (w, w, rng.uniform(10, 20)), (0, 0, 6), dark)


def airfield(b, rng):
    concrete, glass = c.material("tower_concrete", (0.72, 0.7, 0.66)), c.material("tower_glass", (0.25, 0.35, 0.45))
    hangar, door = c.material("hangar_metal", (0.55, 0.58, 0.56)), c.material("hangar_door", (0.35, 0.37, 0.38))
    red = c.material("mast_red", (0.75, 0.2, 0.15))
    ring = Ring(b)
    a = 1.1
    ring.prism(a, 190, 3.2, 34, (0, 0, 17), concrete, sides=8)
    ring.prism(a, 190, 7.5, 6, (0, 0, 37), glass, sides=8, taper=1.15)
    ring.prism(a, 190, 8.6, 1.4, (0, 0, 40.7), concrete, sides=8)
    ring.box(a, 190, (0.5, 0.5, 8), (0, 0, 45.4), red)
    for k, a in enumerate(spread(9, rng, 0.25)):
        if abs(a - 1.1) < 0.3:
            continue
        r = 210 + rng.uniform(-15, 25)
        w = rng.uniform(45, 65)
        ring.lying_prism(a, r, 16, w, (0, 0, 0), hangar, sides=10)
        ring.box(a, r, (w * 0.6, 0.4, 13), (0, -14.5, 6.5), door)
    for a in spread(30, rng):
        w = rng.uniform(12, 24)
        ring.box(a, 330 + rng.uniform(-20, 30), (w, w * 0.7, rng.uniform(6, 14)), (0, 0, 4), door)
    for a in spread(6, rng):
        ring.box(a, 250, (0.6, 0.6, 22), (0, 0, 11), red)


def yard(b, rng):
    palette = (c.material("block_brick", (0.62, 0.5, 0.42)), c.material("block_roof", (0.38, 0.38, 0.4)),
               c.material("tower_steel", (0.42, 0.42, 0.44)), c.material("tower_wood", (0.5, 0.36, 0.24)))
    rooftops(b, rng, 190, 46, palette, towers=7)
    skyline(b, rng, 360, 30, c.material("far_block", (0.6, 0.62, 0.66)), palette[1], tall=(25, 60))


def city(b, rng, lights):
    palette = (c.material("night_block", (0.42, 0.42, 0.48)), c.material("night_roof", (0.3, 0.3, 0.35)),
               c.material("night_steel", (0.35, 0.35, 0.38)), c.material("night_wood", (0.4, 0.3, 0.22)))
    lit = c.material("window_lit", (1.0, 0.82, 0.45))
    rooftops(b, rng, 190, 40, palette, towers=6, tall=(10, 26), lights=(Ring(lights), lit))
    skyline(b, rng, 330, 34, palette[0], palette[1], tall=(40, 100))


def icosahedron():
    t = (1 + 5 ** 0.5) / 2
    verts = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t),
             (0, 1, -t), (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
    n = math.sqrt(1 + t * t)
    verts = [(x / n, y / n, z / n) for x, y, z in verts]
    faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4),
             (11, 10, 2), (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8),
             (3, 8, 9), (4, 9, 5), (2, 4, 11), (6, 2, 10), (8, 6, 7), (9, 8, 1)]
    return verts, faces


def cloud(b, rng):
    """Lumps side by side, the middle ones taller, on one flat base."""
    white = c.material("cloud", (1.0, 1.0, 1.0))
    verts, faces = icosahedron()
    lumps = rng.randint(5, 7)
    for i in range(lumps):
        x = (i - (lumps - 1) / 2) * rng.uniform(8, 10)
        middle = 1.0 - abs(i - (lumps - 1) / 2) / lumps
        rx, ry, rz = rng.uniform(10, 14), rng.uniform(9, 13), rng.uniform(4, 6) * (1 + middle)
        y = rng.uniform(-5, 5)
        b.add([(x + vx * rx, y + vy * ry, max(vz, -0.3) * rz) for vx, vy, vz in verts], faces, white)


def build(name, make, seed, *extra):
    c.reset()
    c.clear_materials()
    b = c.Builder(name)
    extras = [c.Builder(e) for e in extra]
    make(b, random.Random(seed), *extras)
    triangles = sum(len(f) - 2 for builder in [b] + extras for f in builder.faces)
    assert triangles <= 5000, (name, triangles)
    print(name, triangles, "triangles")
    for builder in [b] + extras:
        obj = builder.build()
        c.export(os.path.join(c.out_dir(), builder.name + ".glb"), [obj])


build("backdrop_yard", yard, 1)
build("backdrop_docks", docks, 2)
build("backdrop_desert", desert, 3)
build("backdrop_city", city, 4, "backdrop_city_lights")
build("backdrop_mountains", mountains, 5)
build("backdrop_refinery", refinery, 6, "backdrop_refinery_flames")
build("backdrop_airfield", airfield, 7)
for k, name in enumerate(("sky_cloud_a", "sky_cloud_b", "sky_cloud_c")):
    build(name, cloud, 100 + k)
