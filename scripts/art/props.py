"""The props of the mission yards and the bomb, flat-shaded.

Every prop fills the cube from -0.5 to 0.5 on each axis (Blender's Z up, -Y its front), so that
the game stretches it over the box collider it dresses: one crate model serves every crate.
Containers are painted pale so that a scene's tint gives each its colour.
Run: blender -b -P scripts/art/props.py   (writes assets/models/*.glb)
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402


def crate(b):
    wood = c.material("wood", (0.55, 0.38, 0.2))
    dark = c.material("wood_dark", (0.36, 0.24, 0.12))
    b.box((0.94, 0.94, 0.94), (0, 0, 0), wood)
    for s in (-1, 1):
        for t in (-1, 1):
            b.box((0.08, 1.0, 0.08), (0.46 * s, 0, 0.46 * t), dark)
            b.box((1.0, 0.08, 0.08), (0, 0.46 * s, 0.46 * t), dark)
            b.box((0.08, 0.08, 1.0), (0.46 * s, 0.46 * t, 0), dark)
    for s in (-1, 1):
        b.add([(-0.42, 0.47 * s, -0.42), (-0.36, 0.47 * s, -0.42), (0.42, 0.47 * s, 0.42),
               (0.36, 0.47 * s, 0.42), (-0.42, 0.5 * s, -0.42), (-0.36, 0.5 * s, -0.42),
               (0.42, 0.5 * s, 0.42), (0.36, 0.5 * s, 0.42)],
              [(0, 1, 2, 3), (4, 7, 6, 5), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)], dark)


def container(b, rgb=(0.86, 0.86, 0.84)):
    paint = c.material("container_paint", rgb)
    trim = c.material("container_trim", tuple(x * 0.6 for x in rgb))
    b.box((0.98, 0.94, 0.96), (0, 0, 0), paint)
    ribs = 14
    for i in range(ribs):
        x = -0.45 + 0.9 * i / (ribs - 1)
        for s in (-1, 1):
            b.box((0.025, 0.04, 0.9), (x, 0.48 * s, 0), trim)
    for s in (-1, 1):
        b.box((1.0, 1.0, 0.04), (0, 0, 0.48 * s), trim)
        b.box((0.04, 1.0, 1.0), (0.48 * s, 0, 0), trim)


def barrier(b):
    concrete = c.material("barrier_concrete", (0.7, 0.68, 0.63))
    stripe = c.material("barrier_stripe", (0.85, 0.2, 0.1))
    # The jersey profile along X.
    profile = [(-0.5, -0.5), (0.5, -0.5), (0.5, -0.25), (0.2, -0.05), (0.15, 0.5), (-0.15, 0.5),
               (-0.2, -0.05), (-0.5, -0.25)]
    verts = [(x, y, z) for x in (-0.5, 0.5) for (y, z) in profile]
    n = len(profile)
    faces = [tuple(range(n))[::-1], tuple(range(n, 2 * n))]
    for i in range(n):
        j = (i + 1) % n
        faces.append((i, j, n + j, n + i))
    b.add(verts, faces, concrete)
    for x in (-0.3, 0.0, 0.3):
        b.box((0.08, 0.32, 0.12), (x, 0, 0.3), stripe)


def sandbags(b):
    bag = c.material("sandbag", (0.66, 0.58, 0.4))
    rows, per = 4, 6
    for r in range(rows):
        z = -0.5 + (r + 0.5) / rows
        off = 0.5 / per if r % 2 else 0.0
        for i in range(per):
            x = -0.5 + (i + 0.5) / per + off
            if x > 0.5:
                continue
            b.box((0.95 / per, 0.9, 0.85 / rows), (x, 0, z), bag)


def stall(b):
    wood = c.material("stall_wood", (0.5, 0.34, 0.2))
    cloth = c.material("stall_canopy", (0.85, 0.7, 0.2))
    stripe = c.material("stall_stripe", (0.75, 0.15, 0.12))
    fruit = c.material("stall_goods", (0.75, 0.35, 0.1))
    b.box((1.0, 0.6, 0.08), (0, -0.1, -0.08), wood)       # counter
    b.box((1.0, 0.06, 0.45), (0, -0.37, -0.3), wood)      # front board
    for x in (-0.47, 0.47):
        for y in (-0.45, 0.45):
            b.box((0.05, 0.05, 1.0), (x, y, 0), wood)
    for i in range(6):
        b.box((1.0 / 6, 1.0, 0.05), (-0.5 + (i + 0.5) / 6, 0, 0.47), cloth if i % 2 else stripe)
    for i in range(5):
        b.box((0.12, 0.12, 0.1), (-0.4 + i * 0.2, -0.15, 0.0), fruit)


def truck(b, tank=False):
    body_rgb = (0.82, 0.8, 0.74) if tank else (0.3, 0.36, 0.22)
    paint = c.material("truck_paint", body_rgb)
    cargo = c.material("truck_cargo", (0.36, 0.4, 0.26) if not tank else (0.8, 0.8, 0.78))
    glass = c.material("glass", (0.2, 0.28, 0.34))
    tyre = c.material("tyre", (0.06, 0.06, 0.06))
    # Long along X for the tanker, along Y (front -Y) for the truck.
    def box(size, centre, mat):
        if tank:
            b.box((size[1], size[0], size[2]), (centre[1], centre[0], centre[2]), mat)
        else:
            b.box(size, centre, mat)
    box((0.9, 0.22, 0.55), (0, -0.37, -0.05), paint)           # cab
    box((0.8, 0.02, 0.2), (0, -0.481, 0.08), glass)            # windscreen
    box((0.95, 0.9, 0.12), (0, 0.0, -0.3), paint)              # chassis
    if tank:
        b.prism(0.38, 0.7, (0.12, 0, 0.05), cargo, sides=10, axis="x")
    else:
        box((0.95, 0.7, 0.65), (0, 0.13, 0.1), cargo)
    for y in (-0.33, 0.1, 0.35):
        for x in (-0.45, 0.45):
            if tank:
                b.prism(0.16, 0.12, (y, x, -0.34), tyre, sides=8, axis="y")
            else:
                b.prism(0.16, 0.12, (x, y, -0.34), tyre, sides=8, axis="x")


def storage_tank(b):
    steel = c.material("tank_steel", (0.78, 0.78, 0.75))
    ring = c.material("tank_ring", (0.5, 0.5, 0.48))
    b.prism(0.5, 0.96, (0, 0, -0.02), steel, sides=16)
    b.prism(0.5, 0.04, (0, 0, 0.47), ring, sides=16, taper=0.6)
    for z in (-0.3, 0.0, 0.3):
        b.prism(0.505, 0.02, (0, 0, z), ring, sides=16)
    for z in range(10):
        b.box((0.08, 0.02, 0.01), (0.2, -0.51, -0.45 + z * 0.1), ring)
    b.box((0.01, 0.02, 0.96), (0.16, -0.51, 0), ring)
    b.box((0.01, 0.02, 0.96), (0.24, -0.51, 0), ring)


def barrels(b):
    blue = c.material("barrel_blue", (0.12, 0.25, 0.55))
    red = c.material("barrel_red", (0.6, 0.12, 0.08))
    rim = c.material("barrel_rim", (0.2, 0.2, 0.22))
    for i, (x, y) in enumerate(((-0.25, -0.25), (0.25, -0.25), (-0.25, 0.25), (0.25, 0.25))):
        b.prism(0.23, 1.0, (x, y, 0), red if i == 1 else blue, sides=10)
        for z in (-0.2, 0.2, 0.49):
            b.prism(0.235, 0.03, (x, y, z), rim, sides=10)


def pallets(b):
    wood = c.material("pallet_wood", (0.62, 0.48, 0.3))
    wrap = c.material("pallet_load", (0.72, 0.7, 0.62))
    b.box((1.0, 1.0, 0.12), (0, 0, -0.44), wood)
    for x in (-0.4, 0.0, 0.4):
        b.box((0.12, 1.0, 0.1), (x, 0, -0.33), wood)
    b.box((0.95, 0.95, 0.7), (0, 0, 0.13), wrap)


def tower(b):
    steel = c.material("tower_steel", (0.35, 0.33, 0.3))
    cabin = c.material("tower_cabin", (0.5, 0.46, 0.38))
    glass = c.material("glass", (0.2, 0.28, 0.34))
    for x in (-0.42, 0.42):
        for y in (-0.42, 0.42):
            b.box((0.06, 0.06, 0.75), (x, y, -0.12), steel)
    for z in (-0.4, -0.1, 0.2):
        b.box((0.9, 0.05, 0.04), (0, -0.42, z), steel)
        b.box((0.9, 0.05, 0.04), (0, 0.42, z), steel)
    b.box((1.0, 1.0, 0.25), (0, 0, 0.37), cabin)
    b.box((0.9, 1.01, 0.08), (0, 0, 0.38), glass)
    b.box((1.04, 1.04, 0.04), (0, 0, 0.5), steel)


def bunker(b):
    concrete = c.material("bunker_concrete", (0.62, 0.6, 0.55))
    dark = c.material("bunker_slit", (0.08, 0.08, 0.08))
    b.box((1.0, 1.0, 0.9), (0, 0, -0.05), concrete)
    b.box((1.06, 1.06, 0.1), (0, 0, 0.45), concrete)
    b.box((0.6, 0.02, 0.1), (0, -0.505, 0.2), dark)


def jet(b):
    grey = c.material("jet_grey", (0.55, 0.58, 0.6))
    dark = c.material("jet_dark", (0.25, 0.27, 0.3))
    glass = c.material("glass", (0.2, 0.28, 0.34))
    b.prism(0.16, 0.9, (0, -0.02, -0.1), grey, sides=8, axis="y", taper=0.6)  # fuselage
    b.prism(0.12, 0.12, (0, -0.52, -0.1), grey, sides=8, axis="y", taper=0.1)  # nose
    b.box((1.0, 0.3, 0.04), (0, 0.05, -0.12), grey)   # wings
    b.box((0.4, 0.12, 0.03), (0, 0.42, -0.06), grey)  # tail planes
    b.box((0.03, 0.15, 0.45), (0, 0.42, 0.15), dark)  # fin
    b.box((0.1, 0.2, 0.08), (0, -0.28, 0.0), glass)   # canopy
    for x, y in ((0, -0.3), (-0.2, 0.1), (0.2, 0.1)):
        b.box((0.03, 0.03, 0.3), (x, y, -0.35), dark)


def bomb(b):
    sticks = c.material("dynamite", (0.72, 0.12, 0.08))
    tape = c.material("tape", (0.15, 0.15, 0.15))
    panel = c.material("timer_case", (0.2, 0.2, 0.22))
    digits = c.material("timer_digits", (1.0, 0.15, 0.05))
    wire = c.material("wire_yellow", (0.9, 0.8, 0.1))
    for i in range(5):
        b.prism(0.1, 0.95, (0, -0.4 + i * 0.2, -0.25), sticks, sides=8, axis="x")
    for x in (-0.3, 0.3):
        b.box((0.06, 1.02, 0.25), (x, 0, -0.25), tape)
    b.box((0.5, 0.45, 0.25), (0, -0.05, 0.15), panel)
    b.box((0.36, 0.02, 0.12), (0, -0.281, 0.17), digits)
    b.prism(0.02, 0.9, (0.15, 0.1, 0.32), wire, sides=4, axis="y")
    b.prism(0.02, 0.8, (-0.15, 0.05, 0.32), c.material("wire_blue", (0.1, 0.3, 0.9)), sides=4, axis="y")


PROPS = {
    "crate": crate, "container": container, "barrier": barrier, "sandbags": sandbags,
    "stall": stall, "truck": truck, "tanker": lambda b: truck(b, tank=True),
    "storage_tank": storage_tank, "barrels": barrels, "pallets": pallets, "tower": tower,
    "bunker": bunker, "jet": jet, "bomb": bomb,
}

for name, make in PROPS.items():
    c.reset()
    c.clear_materials()
    b = c.Builder(name)
    make(b)
    obj = b.build()
    c.export(os.path.join(c.out_dir(), name + ".glb"), [obj])
