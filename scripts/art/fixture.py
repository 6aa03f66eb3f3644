"""The loader's test model: a two-bone arm 2 high on the origin, a box on each bone, two clips.
"bend" turns the upper bone 90 degrees about its own X in one second; "rest" keeps it straight.
Run: blender -b -P scripts/art/fixture.py  (writes assets/models/test/arm.glb)
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import common as c  # noqa: E402

c.reset()
c.clear_materials()
rig = c.armature("Arm", [("base", None, (0, 0, 0), (0, 0, 1)), ("tip", "base", (0, 0, 1), (0, 0, 2))])
body = c.Builder("ArmMesh")
body.box((0.4, 0.4, 1.0), (0, 0, 0.5), c.material("red", (0.8, 0.1, 0.1)), "base")
body.box((0.3, 0.3, 1.0), (0, 0, 1.5), c.material("blue", (0.1, 0.2, 0.8)), "tip")
mesh = body.build(rig)
c.action(rig, "bend", {0: {"tip": (0, 0, 0)}, 30: {"tip": (90, 0, 0)}}, 30, loop=False)
c.action(rig, "rest", {0: {"tip": (0, 0, 0)}, 30: {"tip": (0, 0, 0)}}, 30, loop=False)
c.export(os.path.join(c.out_dir("test"), "arm.glb"), [rig, mesh])
