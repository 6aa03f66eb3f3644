"""The player's hands in blue-grey gloves and sleeves, holding each of the eight weapons.

  hands_pistol            a black automatic, held in both hands
  hands_silencer          the same with a long suppressor
  hands_m16               carry handle, triangle front sight, thin barrel, straight magazine
  hands_mp44              wooden stock, long curved magazine, stepped barrel
  hands_rapture           an olive bullpup with a scope and the magazine behind the grip
  hands_shotgun           long barrel over a tube, wooden pump and stock; reloads a red shell
  hands_a400              a heavy gun: ribbed shroud, drum magazine, carry handle
  hands_grenade_launcher  one fat short tube, a leaf sight and a wooden stock; loads a grenade

Each model is drawn in the eye's space as it is (glTF: x right, y up, z forward, the eye at the
origin), so the window only adds the sway. Bones: "weapon" (the gun, the right hand and sleeve),
"magazine" and "hand.L" under it, and "muzzle", where shots and the flash start. Clips: idle
(a slow breath), fire (the kick back and up), reload (the magazine out, a new one in by the left
hand) and draw (raised in from below). Every part is weighted to one bone.
Run: blender -b -P scripts/art/hands.py   (writes assets/models/hands_*.glb)
"""

import math
import os
import sys

from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

GLOVE = (0.25, 0.3, 0.38)
SLEEVE = (0.38, 0.45, 0.54)
CUFF = (0.2, 0.24, 0.3)
BLACK = (0.16, 0.16, 0.175)
STEEL = (0.3, 0.31, 0.33)
WOOD = (0.42, 0.22, 0.09)
OLIVE = (0.26, 0.3, 0.17)
RED = (0.6, 0.07, 0.05)
BRASS = (0.7, 0.52, 0.2)


class Gun:
    """One weapon in its own frame: x right, f forward (Blender's -Y), z up, the origin where the
    right hand grips. Parts go to the gun, the magazine or the left hand; placed in the eye's
    space by `rest`."""

    def __init__(self, name):
        self.name = name
        self.parts = []  # (kind, args, material, bone)
        self.muzzle = (0, 0.3, 0.03)
        self.magazine_top = (0, 0.05, -0.02)
        self.left_hand = (0, 0.2, -0.01)

    def box(self, size, at, mat, bone="weapon"):
        self.parts.append(("box", (size, at), mat, bone))

    def tube(self, radius, length, at, mat, bone="weapon", sides=8):
        """A prism along the barrel's axis, `at` its middle."""
        self.parts.append(("tube", (radius, length, at, sides), mat, bone))

    def cross(self, radius, length, at, mat, bone="weapon", sides=8):
        """A prism across the gun (a drum, a grenade on its side)."""
        self.parts.append(("cross", (radius, length, at, sides), mat, bone))


def to_blender(p):
    x, f, z = p
    return Vector((x, -f, z))


def limb(builder, a, b, radius, mat, bone, sides=6):
    """A prism from point a to point b (Blender space)."""
    a, b = Vector(a), Vector(b)
    along = b - a
    turn = along.to_track_quat("Z", "Y").to_matrix().to_4x4()
    place = Matrix.Translation((a + b) * 0.5) @ turn
    verts = [tuple(place @ Vector(v)) for v in c.prism_verts(radius, along.length, (0, 0, 0), sides)]
    builder.add(verts, c.prism_faces(sides), mat, bone)


def hand(builder, at, mat, bone, turn=0.0, size=(0.05, 0.1, 0.085)):
    """A gloved fist round a grip, with its knuckles and thumb, at `at` (Blender space)."""
    m = Matrix.Translation(Vector(at)) @ Matrix.Rotation(turn, 4, "Z")
    for s, o in ((size, (0, 0, 0)),
                 ((size[0] * 1.15, size[1] * 0.8, 0.025), (0, -0.005, -size[2] * 0.5)),  # fingers
                 ((0.022, 0.05, 0.022), (-size[0] * 0.55, -0.03, size[2] * 0.3))):  # thumb
        verts = [tuple(m @ Vector(v)) for v in c.box_verts(s, o)]
        builder.add(verts, c.BOX_FACES, mat, bone)


# --- the eight weapons, in their own frames ---------------------------------------------------

def pistol(silenced=False):
    g = Gun("silencer" if silenced else "pistol")
    metal = c.material("black", BLACK)
    g.box((0.032, 0.2, 0.034), (0, 0.07, 0.045), metal)                 # slide
    g.box((0.028, 0.17, 0.022), (0, 0.06, 0.02), c.material("steel", STEEL))  # frame
    g.box((0.03, 0.05, 0.1), (0, -0.005, -0.04), metal)                 # grip
    g.box((0.01, 0.012, 0.012), (0, 0.16, 0.068), metal)                 # front sight
    g.box((0.026, 0.012, 0.01), (0, -0.02, 0.067), metal)                # rear sight
    g.box((0.02, 0.03, 0.012), (0, 0.03, 0.002), metal)                  # trigger guard
    g.box((0.026, 0.044, 0.1), (0, -0.006, -0.035), c.material("steel", STEEL), "magazine")
    g.box((0.034, 0.054, 0.016), (0, -0.008, -0.092), metal, "magazine")  # base plate
    front = 0.17
    if silenced:
        g.tube(0.017, 0.17, (0, front + 0.085, 0.045), c.material("steel", STEEL), sides=10)
        front += 0.17
    else:
        g.tube(0.007, 0.012, (0, front + 0.006, 0.045), metal)
        front += 0.012
    g.muzzle = (0, front, 0.045)
    g.magazine_top = (0, -0.006, -0.03)
    g.left_hand = (-0.03, 0.0, -0.05)  # cupping the right
    return g


def m16():
    g = Gun("m16")
    metal = c.material("black", BLACK)
    g.box((0.045, 0.28, 0.07), (0, 0.03, 0.03), metal)                  # receiver
    g.box((0.012, 0.12, 0.012), (0, 0.04, 0.1), metal)                   # carry handle
    for f in (-0.015, 0.095):
        g.box((0.012, 0.02, 0.04), (0, f, 0.08), metal)
    g.tube(0.026, 0.22, (0, 0.28, 0.035), c.material("steel", STEEL), sides=8)  # handguard
    g.box((0.01, 0.02, 0.07), (0, 0.4, 0.08), metal)                     # front sight triangle
    g.box((0.03, 0.02, 0.016), (0, 0.4, 0.045), metal)
    g.tube(0.008, 0.22, (0, 0.5, 0.035), metal, sides=6)                 # barrel
    g.tube(0.012, 0.04, (0, 0.6, 0.035), metal, sides=6)                 # flash hider
    g.box((0.03, 0.045, 0.1), (0, -0.02, -0.04), metal)                  # pistol grip
    g.box((0.04, 0.2, 0.07), (0, -0.26, 0.005), metal)                   # stock
    g.box((0.04, 0.04, 0.11), (0, -0.36, -0.015), metal)
    g.box((0.028, 0.06, 0.16), (0, 0.09, -0.08), c.material("steel", STEEL), "magazine")
    g.muzzle = (0, 0.62, 0.035)
    g.magazine_top = (0, 0.09, -0.005)
    g.left_hand = (-0.005, 0.27, -0.005)
    return g


def mp44():
    g = Gun("mp44")
    metal = c.material("steel", STEEL)
    wood = c.material("wood", WOOD)
    g.box((0.04, 0.3, 0.06), (0, 0.05, 0.03), metal)                    # receiver
    g.box((0.036, 0.12, 0.045), (0, 0.24, 0.03), metal)                 # gas tube block
    g.tube(0.011, 0.14, (0, 0.37, 0.042), metal, sides=6)               # barrel
    g.tube(0.008, 0.1, (0, 0.48, 0.042), metal, sides=6)
    g.box((0.012, 0.02, 0.03), (0, 0.5, 0.06), metal)                   # front sight
    g.box((0.03, 0.045, 0.1), (0, -0.02, -0.04), wood)                  # grip
    g.box((0.04, 0.24, 0.075), (0, -0.24, 0.0), wood)                   # stock
    g.box((0.04, 0.05, 0.12), (0, -0.34, -0.02), wood)
    # The long curved magazine, in three pieces bending forward.
    g.box((0.026, 0.05, 0.08), (0, 0.13, -0.04), metal, "magazine")
    g.box((0.026, 0.05, 0.08), (0, 0.15, -0.1), metal, "magazine")
    g.box((0.026, 0.05, 0.07), (0, 0.18, -0.16), metal, "magazine")
    g.muzzle = (0, 0.53, 0.042)
    g.magazine_top = (0, 0.13, 0.0)
    g.left_hand = (-0.005, 0.27, -0.0)
    return g


def rapture():
    g = Gun("rapture")
    body = c.material("olive", OLIVE)
    metal = c.material("black", BLACK)
    g.box((0.055, 0.46, 0.09), (0, 0.0, 0.02), body)                    # bullpup shell
    g.box((0.05, 0.14, 0.05), (0, 0.27, 0.03), body)                    # nose
    g.box((0.02, 0.4, 0.012), (0, 0.02, 0.072), metal)                  # rail
    g.tube(0.015, 0.12, (0, 0.03, 0.095), metal, sides=8)               # scope
    g.tube(0.019, 0.03, (0, 0.1, 0.095), metal, sides=8)
    g.box((0.012, 0.02, 0.02), (0, 0.03, 0.08), metal)                  # scope mount
    g.tube(0.009, 0.1, (0, 0.38, 0.03), metal, sides=6)                 # barrel
    g.box((0.03, 0.045, 0.1), (0, 0.0, -0.05), metal)                   # grip
    g.box((0.05, 0.09, 0.04), (0, -0.22, -0.035), body)                 # butt
    g.box((0.03, 0.06, 0.14), (0, -0.12, -0.08), metal, "magazine")     # behind the grip
    g.muzzle = (0, 0.43, 0.03)
    g.magazine_top = (0, -0.12, -0.01)
    g.left_hand = (-0.005, 0.2, -0.005)
    return g


def shotgun():
    g = Gun("shotgun")
    metal = c.material("black", BLACK)
    wood = c.material("wood", WOOD)
    g.box((0.045, 0.2, 0.065), (0, 0.04, 0.025), metal)                 # receiver
    g.tube(0.014, 0.5, (0, 0.38, 0.045), metal, sides=8)                # barrel
    g.tube(0.013, 0.4, (0, 0.33, 0.012), c.material("steel", STEEL), sides=8)  # tube magazine
    g.tube(0.024, 0.14, (0, 0.3, 0.015), wood, sides=8)                 # pump
    g.box((0.008, 0.012, 0.012), (0, 0.62, 0.062), metal)               # bead
    g.box((0.032, 0.05, 0.09), (0, -0.03, -0.035), wood)                # grip
    g.box((0.045, 0.26, 0.08), (0, -0.22, 0.0), wood)                   # stock
    g.box((0.045, 0.05, 0.13), (0, -0.34, -0.02), wood)
    g.tube(0.01, 0.06, (0, 0.04, -0.03), c.material("red", RED), "magazine", sides=6)  # a shell
    g.tube(0.0105, 0.012, (0, 0.007, -0.03), c.material("brass", BRASS), "magazine", sides=6)
    g.muzzle = (0, 0.63, 0.045)
    g.magazine_top = (0, 0.04, -0.03)
    g.left_hand = (-0.005, 0.3, -0.01)
    return g


def a400():
    g = Gun("a400")
    metal = c.material("black", BLACK)
    steel = c.material("steel", STEEL)
    g.box((0.06, 0.32, 0.09), (0, 0.04, 0.03), metal)                   # receiver
    g.tube(0.034, 0.26, (0, 0.34, 0.04), steel, sides=10)               # cooling shroud
    for f in (0.24, 0.3, 0.36, 0.42):
        g.tube(0.037, 0.012, (0, f, 0.04), metal, sides=10)             # its ribs
    g.tube(0.011, 0.1, (0, 0.52, 0.04), metal, sides=6)                 # barrel
    g.tube(0.018, 0.04, (0, 0.58, 0.04), metal, sides=6)                # muzzle brake
    g.box((0.014, 0.16, 0.014), (0, 0.06, 0.12), metal)                 # carry handle
    for f in (-0.01, 0.13):
        g.box((0.014, 0.02, 0.05), (0, f, 0.09), metal)
    g.box((0.03, 0.045, 0.1), (0, -0.02, -0.045), metal)                # grip
    g.box((0.05, 0.2, 0.08), (0, -0.24, 0.005), metal)                  # stock
    g.cross(0.075, 0.06, (0, 0.12, -0.08), steel, "magazine", sides=10)  # drum
    g.muzzle = (0, 0.6, 0.04)
    g.magazine_top = (0, 0.12, -0.01)
    g.left_hand = (-0.005, 0.3, -0.01)
    return g


def grenade_launcher():
    g = Gun("grenade_launcher")
    metal = c.material("steel", STEEL)
    wood = c.material("wood", WOOD)
    g.tube(0.036, 0.32, (0, 0.22, 0.04), metal, sides=10)               # the fat tube
    g.tube(0.03, 0.012, (0, 0.385, 0.04), c.material("black", BLACK), sides=10)  # its bore
    g.box((0.05, 0.12, 0.06), (0, 0.02, 0.03), metal)                   # breech
    g.box((0.006, 0.03, 0.05), (0, 0.1, 0.09), metal)                   # leaf sight
    g.box((0.03, 0.01, 0.03), (0, 0.1, 0.11), metal)
    g.box((0.04, 0.12, 0.035), (0, 0.2, -0.005), wood)                  # fore-end
    g.box((0.032, 0.05, 0.09), (0, -0.03, -0.03), wood)                 # grip
    g.box((0.045, 0.24, 0.08), (0, -0.2, 0.0), wood)                    # stock
    g.box((0.045, 0.05, 0.13), (0, -0.31, -0.02), wood)
    g.cross(0.028, 0.06, (0, 0.03, -0.07), c.material("olive", OLIVE), "magazine", sides=8)  # grenade
    g.tube(0.02, 0.02, (0, 0.07, -0.07), c.material("brass", BRASS), "magazine", sides=8)
    g.muzzle = (0, 0.39, 0.04)
    g.magazine_top = (0, 0.03, -0.04)
    g.left_hand = (-0.005, 0.2, -0.02)
    return g


# Where each weapon sits in the eye's space: its grip (x right, forward, up), and how far it is
# turned about the vertical (degrees; negative turns the muzzle in towards the middle, so the
# weapon's left side shows).
LONG = dict(grip=(0.16, 0.42, -0.175), turn=-4.0)
SHORT = dict(grip=(0.14, 0.42, -0.15), turn=-8.0)
WEAPONS = {
    "hands_pistol": (pistol, SHORT),
    "hands_silencer": (lambda: pistol(silenced=True), SHORT),
    "hands_m16": (m16, LONG),
    "hands_mp44": (mp44, LONG),
    "hands_rapture": (rapture, dict(grip=(0.16, 0.46, -0.18), turn=-4.0)),
    "hands_shotgun": (shotgun, LONG),
    "hands_a400": (a400, dict(grip=(0.16, 0.42, -0.185), turn=-4.0)),
    "hands_grenade_launcher": (grenade_launcher, LONG),
}


def build(name, make, placing):
    c.reset()
    c.clear_materials()
    gun = make()
    grip = to_blender(placing["grip"])
    rest = Matrix.Translation(grip) @ Matrix.Rotation(math.radians(placing["turn"]), 4, "Z")

    def place(p):
        return tuple(rest @ to_blender(p))

    muzzle = place(gun.muzzle)
    mag = place(gun.magazine_top)
    left = place(gun.left_hand)
    up = Vector((0, 0, 0.05))
    bones = [
        ("weapon", None, tuple(grip), tuple(grip + up)),
        ("magazine", "weapon", mag, tuple(Vector(mag) + up)),
        ("hand.L", "weapon", left, tuple(Vector(left) + up)),
        ("muzzle", "weapon", muzzle, tuple(Vector(muzzle) + Vector((0, -0.05, 0)))),
    ]
    rig = c.armature(name + "_rig", bones)
    b = c.Builder(name)
    for kind, args, mat, bone in gun.parts:
        if kind == "box":
            size, at = args
            verts, faces = c.box_verts(size, tuple(to_blender(at))), c.BOX_FACES
        else:
            # A tube runs along the barrel (Blender's y), a cross piece across the gun (x).
            radius, length, at, sides = args[:4]
            axis = "y" if kind == "tube" else "x"
            verts = c.prism_verts(radius, length, tuple(to_blender(at)), sides, axis)
            faces = c.prism_faces(sides)
        b.add([tuple(rest @ Vector(v)) for v in verts], faces, mat, bone)

    glove = c.material("gloves", GLOVE)
    sleeve = c.material("sleeves", SLEEVE)
    cuff = c.material("cuffs", CUFF)
    turn = math.radians(placing["turn"])
    # The right hand round the grip, its sleeve running back and down out of the picture.
    right = Vector(grip) + Vector((0.002, 0, -0.03))
    hand(b, right, glove, "weapon", turn)
    wrist_r = right + Vector((0.02, 0.07, -0.03))
    limb(b, wrist_r, wrist_r + Vector((0.03, 0.02, -0.012)), 0.036, cuff, "weapon")
    limb(b, wrist_r + Vector((0.03, 0.02, -0.012)), Vector((0.34, 0.05, -0.5)), 0.045, sleeve,
         "weapon", sides=8)
    # The left hand under the fore end (or round the right on a pistol), its sleeve off to the left.
    lh = Vector(left) + Vector((0, 0, -0.03))
    hand(b, lh, glove, "hand.L", turn - 0.35)
    wrist_l = lh + Vector((-0.03, 0.06, -0.03))
    limb(b, wrist_l, wrist_l + Vector((-0.025, 0.02, -0.012)), 0.036, cuff, "hand.L")
    limb(b, wrist_l + Vector((-0.025, 0.02, -0.012)), Vector((-0.16, 0.05, -0.5)), 0.045, sleeve,
         "hand.L", sides=8)
    mesh = b.build(rig)
    clips(rig, Vector(left), Vector(mag))
    c.export(os.path.join(c.out_dir(), name + ".glb"), [rig, mesh])


def clips(rig, left, mag):
    """Offsets are about the armature's axes: x right, y back, z up; angles about the same."""
    c.action(rig, "idle", {0: {"weapon": (0, 0, 0)},
                           30: {"weapon": ((-0.8, 0, 0.3), (0.002, 0, 0.004))}}, 60,
             armature_axes=True)
    c.action(rig, "fire", {0: {"weapon": (0, 0, 0)},
                           1: {"weapon": ((-9, 0, 0), (0, 0.055, 0.012))},
                           6: {"weapon": (0, 0, 0)}}, 6, loop=False, armature_axes=True)
    # Reload: raised towards the middle and rolled so the magazine shows, the magazine drops out,
    # the left hand brings a new one up and in.
    to_mag = mag - left + Vector((0, 0, -0.05))
    tipped = ((-6, 30, -8), (-0.03, 0.01, 0.06))
    out = Vector((0, 0, -0.35))
    c.action(rig, "reload", {
        0: {"weapon": (0, 0, 0)},
        8: {"weapon": tipped, "hand.L": ((0, 0, 0), tuple(to_mag * 0.5))},
        14: {"weapon": tipped, "magazine": ((0, 0, 0), tuple(out)), "hand.L": ((0, 0, 0), tuple(to_mag + out * 0.5))},
        15: {"weapon": tipped, "magazine": ((0, 0, 0), tuple(out * 0.5)), "hand.L": ((0, 0, 0), tuple(to_mag + out * 0.5))},
        26: {"weapon": tipped, "magazine": ((0, 0, 0), (0, 0, -0.05)), "hand.L": ((0, 0, 0), tuple(to_mag))},
        32: {"weapon": tipped, "magazine": (0, 0, 0), "hand.L": ((0, 0, 0), tuple(to_mag + Vector((0, 0, 0.03))))},
        38: {"weapon": ((-3, 10, -3), (-0.01, 0.0, 0.02))},
        45: {"weapon": (0, 0, 0)},
    }, 45, loop=False, armature_axes=True)
    c.action(rig, "draw", {0: {"weapon": ((35, 0, -12), (0.04, 0.06, -0.3))},
                           12: {"weapon": (0, 0, 0)}}, 12, loop=False, armature_axes=True)


for model, (make, placing) in WEAPONS.items():
    build(model, make, placing)
