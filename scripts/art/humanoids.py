"""The rigged people: one low-poly humanoid, 16 bones, dressed five ways.

  rifleman       dark olive fatigues, black balaclava, red armband, a carbine
  rocket_gunner  the same with a tan vest and a rocket launcher
  guard          black from head to boots, a carbine ("Idle_Terrorist_1.0")
  hostage_a      blue shirt and jeans, hands tied behind the back
  hostage_b      maroon jumper and khaki trousers, long dark hair, hands tied

Soldiers carry idle, walk, run, aim, fire (crouched, with recoil), hit and die; hostages kneel,
walk and run with their hands tied. Every part is weighted to one bone, so the model is rigid
pieces moving as a body, the way low-poly figures read best.
Run: blender -b -P scripts/art/humanoids.py   (writes assets/models/*.glb)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

BONES = [
    ("hips", None, (0, 0, 0.92), (0, 0, 1.04)),
    ("spine", "hips", (0, 0, 1.04), (0, 0, 1.3)),
    ("chest", "spine", (0, 0, 1.3), (0, 0, 1.52)),
    ("head", "chest", (0, 0, 1.52), (0, 0, 1.86)),
    ("upper_arm.L", "chest", (0.22, 0, 1.48), (0.22, 0, 1.2)),
    ("forearm.L", "upper_arm.L", (0.22, 0, 1.2), (0.22, 0, 0.96)),
    ("hand.L", "forearm.L", (0.22, 0, 0.96), (0.22, 0, 0.86)),
    ("upper_arm.R", "chest", (-0.22, 0, 1.48), (-0.22, 0, 1.2)),
    ("forearm.R", "upper_arm.R", (-0.22, 0, 1.2), (-0.22, 0, 0.96)),
    ("hand.R", "forearm.R", (-0.22, 0, 0.96), (-0.22, 0, 0.86)),
    ("thigh.L", "hips", (0.1, 0, 0.92), (0.1, 0, 0.5)),
    ("shin.L", "thigh.L", (0.1, 0, 0.5), (0.1, 0, 0.09)),
    ("foot.L", "shin.L", (0.1, 0, 0.09), (0.1, -0.14, 0.03)),
    ("thigh.R", "hips", (-0.1, 0, 0.92), (-0.1, 0, 0.5)),
    ("shin.R", "thigh.R", (-0.1, 0, 0.5), (-0.1, 0, 0.09)),
    ("foot.R", "shin.R", (-0.1, 0, 0.09), (-0.1, -0.14, 0.03)),
]

SKIN = (0.72, 0.53, 0.4)
OUTFITS = {
    "rifleman": dict(top=(0.2, 0.24, 0.13), legs=(0.18, 0.21, 0.12), head="balaclava",
                     armband=(0.75, 0.06, 0.05), boots=(0.08, 0.07, 0.06), weapon="carbine"),
    "rocket_gunner": dict(top=(0.2, 0.24, 0.13), legs=(0.18, 0.21, 0.12), head="balaclava",
                          armband=(0.75, 0.06, 0.05), boots=(0.08, 0.07, 0.06), vest=(0.62, 0.5, 0.32),
                          weapon="launcher"),
    "guard": dict(top=(0.05, 0.05, 0.06), legs=(0.04, 0.04, 0.05), head="balaclava",
                  boots=(0.03, 0.03, 0.03), weapon="carbine", vest=(0.09, 0.09, 0.1)),
    "hostage_a": dict(top=(0.22, 0.38, 0.62), legs=(0.16, 0.2, 0.34), head="hair_short",
                      hair=(0.2, 0.13, 0.07), boots=(0.3, 0.2, 0.12), tied=True),
    "hostage_b": dict(top=(0.45, 0.1, 0.16), legs=(0.6, 0.53, 0.38), head="hair_long",
                      hair=(0.08, 0.06, 0.05), boots=(0.15, 0.1, 0.08), tied=True),
}


def body(kind, rig):
    o = OUTFITS[kind]
    b = c.Builder(kind)
    top = c.material("uniform" if "weapon" in o else "shirt", o["top"])
    legs = c.material("trousers", o["legs"])
    skin = c.material("skin", SKIN)
    boots = c.material("boots", o["boots"])
    # Hips, belly, chest.
    b.box((0.34, 0.2, 0.16), (0, 0, 0.95), legs, "hips")
    b.box((0.32, 0.19, 0.28), (0, 0, 1.17), top, "spine")
    b.box((0.42, 0.23, 0.24), (0, 0, 1.41), top, "chest")
    if "vest" in o:
        vest = c.material("vest", o["vest"])
        b.box((0.44, 0.27, 0.2), (0, 0, 1.38), vest, "chest")
        b.box((0.36, 0.25, 0.2), (0, 0, 1.18), vest, "spine")
        for x in (-0.1, 0.0, 0.1):
            b.box((0.08, 0.05, 0.08), (x, -0.15, 1.18), vest, "spine")
    # Neck and head.
    b.prism(0.06, 0.1, (0, 0, 1.56), skin, "head", sides=6)
    head_mat = c.material("balaclava", (0.03, 0.03, 0.03)) if o["head"] == "balaclava" else skin
    b.box((0.2, 0.22, 0.24), (0, -0.01, 1.72), head_mat, "head")
    if o["head"] == "balaclava":
        b.box((0.16, 0.02, 0.05), (0, -0.125, 1.75), skin, "head")  # the eye slit
        b.box((0.03, 0.01, 0.02), (0.04, -0.137, 1.75), c.material("eyes", (0.05, 0.04, 0.03)), "head")
        b.box((0.03, 0.01, 0.02), (-0.04, -0.137, 1.75), c.material("eyes", (0.05, 0.04, 0.03)), "head")
    else:
        hair = c.material("hair", o["hair"])
        b.box((0.22, 0.24, 0.07), (0, 0.0, 1.85), hair, "head")
        b.box((0.22, 0.06, 0.16), (0, 0.1, 1.77), hair, "head")
        if o["head"] == "hair_long":
            b.box((0.24, 0.08, 0.3), (0, 0.12, 1.64), hair, "head")
        b.box((0.03, 0.01, 0.02), (0.045, -0.12, 1.75), c.material("eyes", (0.05, 0.04, 0.03)), "head")
        b.box((0.03, 0.01, 0.02), (-0.045, -0.12, 1.75), c.material("eyes", (0.05, 0.04, 0.03)), "head")
    # Arms.
    for side, x in (("L", 0.22), ("R", -0.22)):
        b.prism(0.065, 0.3, (x, 0, 1.34), top, "upper_arm." + side, sides=8)
        b.prism(0.055, 0.25, (x, 0, 1.08), top, "forearm." + side, sides=8, taper=0.85)
        hand = c.material("gloves", (0.06, 0.06, 0.06)) if "weapon" in o else skin
        b.box((0.07, 0.09, 0.1), (x, 0, 0.9), hand, "hand." + side)
        if o.get("tied"):
            b.prism(0.06, 0.04, (x, 0, 0.97), c.material("rope", (0.7, 0.6, 0.4)), "forearm." + side, sides=6)
    if "armband" in o:
        b.prism(0.071, 0.07, (0.22, 0, 1.38), c.material("armband", o["armband"]), "upper_arm.L", sides=8)
    # Legs.
    for side, x in (("L", 0.1), ("R", -0.1)):
        b.prism(0.085, 0.44, (x, 0, 0.7), legs, "thigh." + side, sides=8, taper=0.85)
        b.prism(0.066, 0.38, (x, 0, 0.29), legs, "shin." + side, sides=8, taper=0.9)
        b.box((0.11, 0.25, 0.09), (x, -0.05, 0.045), boots, "foot." + side)
    # What the right hand holds, pointing forward (-Y) at rest.
    metal = c.material("gun_metal", (0.1, 0.1, 0.11))
    if o.get("weapon") == "carbine":
        b.box((0.05, 0.42, 0.08), (-0.22, -0.16, 0.93), metal, "hand.R")   # receiver
        b.prism(0.014, 0.28, (-0.22, -0.5, 0.95), metal, "hand.R", sides=6, axis="y")  # barrel
        b.box((0.04, 0.06, 0.14), (-0.22, -0.22, 0.84), metal, "hand.R")   # magazine
        b.box((0.045, 0.2, 0.07), (-0.22, 0.12, 0.91), c.material("stock", (0.25, 0.17, 0.1)), "hand.R")
    elif o.get("weapon") == "launcher":
        tube = c.material("launcher", (0.24, 0.28, 0.17))
        b.prism(0.075, 1.0, (-0.22, -0.2, 0.96), tube, "hand.R", sides=8, axis="y")
        b.prism(0.1, 0.2, (-0.22, -0.75, 0.96), c.material("warhead", (0.3, 0.3, 0.26)), "hand.R",
                sides=8, axis="y", taper=0.3)
        b.box((0.04, 0.05, 0.12), (-0.22, -0.05, 0.86), metal, "hand.R")
    return b.build(rig)


# Poses in degrees about the armature's axes: +X swings a hanging limb backward and tips an
# upright one forward; the right hand turns back so that the weapon stays level.
def armed(upper_r, fore_r, upper_l, fore_l, in_l=25, extra=None):
    pose = {
        "upper_arm.R": (upper_r, 0, 0),
        "forearm.R": (fore_r, 0, 0),
        "hand.R": (-(upper_r + fore_r), 0, 0),
        "upper_arm.L": (upper_l, 0, -in_l),
        "forearm.L": (fore_l, 0, -20),
    }
    pose.update(extra or {})
    return pose


LOW_READY = dict(upper_r=-25, fore_r=-55, upper_l=-40, fore_l=-50)
AIMED = dict(upper_r=-75, fore_r=-15, upper_l=-75, fore_l=-15, in_l=35)
TIED = {"upper_arm.L": (25, 0, -12), "forearm.L": (20, 0, -25), "upper_arm.R": (25, 0, 12),
        "forearm.R": (20, 0, 25)}


def merged(*poses):
    out = {}
    for p in poses:
        out.update(p)
    return out


def legs(phase_l, phase_r, thigh, knee):
    """A stride: each leg's thigh swing forward (-) and knee bend (+) by its phase in -1..1."""
    def leg(p):
        return (-thigh * p, 0, 0), (knee * max(0.0, p) * 0.5 + knee * 0.5 * (1 - abs(p)), 0, 0)
    tl, sl = leg(phase_l)
    tr, sr = leg(phase_r)
    return {"thigh.L": tl, "shin.L": sl, "thigh.R": tr, "shin.R": sr}


def locomotion(upper, length, thigh, knee, bob, lean):
    keys = {}
    quarter = length // 4
    for i, (pl, pr) in enumerate(((1, -1), (0, 0), (-1, 1), (0, 0))):
        frame = i * quarter
        down = bob if pl == 0 else 0.0
        keys[frame] = merged(upper, legs(pl, pr, thigh, knee),
                             {"hips": ((0, 0, 0), (0, 0, -down)), "spine": (lean, 0, 0)})
    return keys


CROUCH = {"hips": ((0, 0, 0), (0, 0, -0.32)), "thigh.L": (-75, 0, 0), "shin.L": (100, 0, 0),
          "foot.L": (-25, 0, 0), "thigh.R": (-20, 0, 0), "shin.R": (110, 0, 0), "foot.R": (-60, 0, 0),
          "spine": (12, 0, 0)}


def soldier_clips(rig):
    low = armed(**LOW_READY)
    aim = armed(**AIMED)
    c.action(rig, "idle", {0: merged(low, {"chest": (0, 0, 0)}), 30: merged(low, {"chest": (3, 0, 0)})}, 60,
             armature_axes=True)
    c.action(rig, "walk", locomotion(low, 32, 25, 30, 0.03, 4), 32, armature_axes=True)
    c.action(rig, "run", locomotion(aim, 20, 40, 70, 0.06, 12), 20, armature_axes=True)
    c.action(rig, "aim", {0: aim, 30: merged(aim, {"chest": (2, 0, 0)})}, 60, armature_axes=True)
    kick = armed(-78, -15, -75, -15, 35)
    c.action(rig, "fire", {0: merged(aim, CROUCH), 2: merged(kick, CROUCH, {"chest": (-4, 0, 0)}),
                           5: merged(aim, CROUCH)}, 6, armature_axes=True)
    c.action(rig, "hit", {0: low, 3: merged(low, {"spine": (-14, 0, 6), "head": (-16, 0, 0)}), 9: low}, 9,
             loop=False, armature_axes=True)
    c.action(rig, "die", {
        0: low,
        8: merged(low, {"hips": ((-20, 0, 0), (0, 0, -0.25)), "thigh.L": (-30, 0, 0), "shin.L": (60, 0, 0),
                        "thigh.R": (-20, 0, 0), "shin.R": (50, 0, 0), "head": (-20, 0, 0)}),
        20: merged(armed(60, 0, 70, 0, 10), {"hips": ((-88, 0, 0), (0, 0, -0.8)), "thigh.L": (-10, 0, 0),
                                              "shin.L": (20, 0, 0), "thigh.R": (-25, 0, 5), "shin.R": (40, 0, 0),
                                              "head": (-10, 0, 15)}),
    }, 20, loop=False, armature_axes=True)


def hostage_clips(rig):
    kneel = merged(TIED, {"hips": ((0, 0, 0), (0, 0, -0.4)), "thigh.L": (-5, 0, 0), "shin.L": (88, 0, 0),
                          "foot.L": (40, 0, 0), "thigh.R": (-5, 0, 0), "shin.R": (88, 0, 0),
                          "foot.R": (40, 0, 0), "spine": (14, 0, 0), "head": (18, 0, 0)})
    c.action(rig, "kneel", {0: kneel, 20: merged(kneel, {"spine": (18, 0, 3), "head": (24, 0, -5)}),
                            40: merged(kneel, {"spine": (16, 0, -3), "head": (20, 0, 6)})}, 60,
             armature_axes=True)
    c.action(rig, "idle", {0: TIED, 30: merged(TIED, {"head": (5, 0, 0)})}, 60, armature_axes=True)
    c.action(rig, "walk", locomotion(TIED, 32, 25, 30, 0.03, 6), 32, armature_axes=True)
    c.action(rig, "run", locomotion(TIED, 20, 40, 70, 0.06, 16), 20, armature_axes=True)


for kind in OUTFITS:
    c.reset()
    c.clear_materials()
    rig = c.armature(kind + "_rig", BONES)
    mesh = body(kind, rig)
    if OUTFITS[kind].get("tied"):
        hostage_clips(rig)
    else:
        soldier_clips(rig)
    c.export(os.path.join(c.out_dir(), kind + ".glb"), [rig, mesh])
