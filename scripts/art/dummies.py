"""The firing range's target dummies: a flat silhouette on a hinged board, two ways.

  dummy_terrorist  a dark gunman with a red ring on his chest
  dummy_hostage    a pale civilian with raised hands and a green "don't shoot" band

Each model stands on its middle, as the scenes place a dummy (its base 1 below the origin), and
has one clip, "DummyDown": the board falls back flat on its hinge in 0.6 s with a small bounce.
Two bones: "base" (the stand, which stays put) and "board" (the silhouette).
Run: blender -b -P scripts/art/dummies.py   (writes assets/models/dummy_*.glb)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

FLOOR = -1.0  # the base's underside, below the model's origin
HINGE = FLOOR + 0.12
BONES = [
    ("base", None, (0, 0, FLOOR), (0, 0, HINGE)),
    ("board", "base", (0, 0, HINGE), (0, 0, FLOOR + 1.95)),
]
THICK = 0.04


def z(height):
    """A height above the floor."""
    return FLOOR + height


def stand(b):
    metal = c.material("stand", (0.28, 0.29, 0.3))
    b.box((0.76, 0.36, 0.08), (0, 0, z(0.04)), metal, "base")
    b.box((0.1, 0.1, 0.06), (0, 0, z(0.11)), metal, "base")  # the hinge block
    wood = c.material("post", (0.45, 0.33, 0.2))
    b.box((0.06, THICK, 0.36), (0, 0.01, z(0.3)), wood, "board")  # the leg the board stands on


def silhouette(b, cloth, skin_rgb, hands_up):
    """Front faces -Y: a thin board cut as a person, head 1.6-1.9 above the floor."""
    body = c.material("board", cloth)
    skin = c.material("face", skin_rgb)
    b.box((0.3, THICK, 0.5), (0, 0, z(0.72)), body, "board")     # legs
    b.box((0.44, THICK, 0.62), (0, 0, z(1.25)), body, "board")   # trunk
    b.box((0.5, THICK, 0.12), (0, 0, z(1.52)), body, "board")    # shoulders
    b.box((0.08, THICK, 0.08), (0, 0, z(1.62)), skin, "board")   # neck
    b.box((0.2, THICK, 0.24), (0, 0, z(1.78)), skin, "board")    # head
    if hands_up:
        for x in (-0.22, 0.22):
            b.box((0.08, THICK, 0.4), (x, 0, z(1.76)), body, "board")
            b.box((0.08, THICK, 0.08), (x, 0, z(2.0)), skin, "board")
    else:
        for x in (-0.27, 0.27):
            b.box((0.08, THICK, 0.5), (x, 0, z(1.25)), body, "board")


def terrorist(b):
    silhouette(b, (0.12, 0.13, 0.1), (0.05, 0.05, 0.05), hands_up=False)
    red = c.material("ring", (0.8, 0.08, 0.06))
    white = c.material("ring_inner", (0.92, 0.9, 0.85))
    front = -THICK * 0.5 - 0.006
    b.box((0.26, 0.01, 0.26), (0, front, z(1.3)), red, "board")
    b.box((0.16, 0.01, 0.16), (0, front - 0.004, z(1.3)), white, "board")
    b.box((0.07, 0.01, 0.07), (0, front - 0.008, z(1.3)), red, "board")
    b.box((0.16, 0.01, 0.04), (0, front, z(1.8)), white, "board")  # eye slit
    gun = c.material("gun", (0.05, 0.05, 0.06))
    b.box((0.5, 0.02, 0.06), (-0.3, front, z(1.12)), gun, "board")  # a carbine across the body


def hostage(b):
    silhouette(b, (0.78, 0.82, 0.86), (0.85, 0.66, 0.5), hands_up=True)
    green = c.material("band", (0.1, 0.6, 0.2))
    front = -THICK * 0.5 - 0.006
    b.box((0.46, 0.01, 0.1), (0, front, z(1.3)), green, "board")
    hair = c.material("hair", (0.2, 0.13, 0.07))
    b.box((0.22, 0.01, 0.07), (0, front, z(1.87)), hair, "board")


def down(rig):
    # Tipped backward about the hinge (away from whoever shot it), a small bounce, then flat.
    c.action(rig, "DummyDown", {0: {"board": (0, 0, 0)}, 11: {"board": (-92, 0, 0)},
                                14: {"board": (-80, 0, 0)}, 18: {"board": (-90, 0, 0)}}, 18,
             loop=False, armature_axes=True)


for kind, dress in (("dummy_terrorist", terrorist), ("dummy_hostage", hostage)):
    c.reset()
    c.clear_materials()
    rig = c.armature(kind + "_rig", BONES)
    b = c.Builder(kind)
    stand(b)
    dress(b)
    mesh = b.build(rig)
    down(rig)
    c.export(os.path.join(c.out_dir(), kind + ".glb"), [rig, mesh])
