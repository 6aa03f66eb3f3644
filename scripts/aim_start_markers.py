#!/usr/bin/env python3
"""Turns every start marker of the mission scenes the way to go: towards the bomb, or, where a
wall or crate stands close in that direction (or a ledge too high to step onto stands in the
way of a walk), the nearest open direction beside it, so that a level never opens facing a wall
and walking straight on goes somewhere. Writes the yaw into each marker's transform ("rotation"), which
the mission set-up gives the player. Run again after moving markers, walls or the bomb:
    python3 scripts/aim_start_markers.py [SCENE.json...]
"""
import json
import math
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
EYE = 1.7        # eye height above the marker's ground
OPEN = 20.0      # free distance that counts as a way to go
KNEE = 0.45      # above the ground: what stands higher than a step there stops a walk
WALK = 20.0      # free distance at knee height that counts as a way to walk
STEP = 5         # degrees between the directions tried


def boxes(objects, origin=(0.0, 0.0, 0.0), yaw=0.0):
    """Every box collider as (centre x, z, half x, half z, yaw, y lo, y hi) in the scene."""
    found = []
    for o in objects:
        t = o.get("transform", {})
        p = t.get("position", [0, 0, 0])
        r = t.get("rotation", [0, 0, 0])
        s = t.get("scale", [1, 1, 1])
        c, si = math.cos(math.radians(yaw)), math.sin(math.radians(yaw))
        at = (origin[0] + p[0] * c + p[2] * si, origin[1] + p[1], origin[2] - p[0] * si + p[2] * c)
        turn = yaw + r[1]
        for comp in o.get("components", []):
            if comp["type"] != "BoxCollider":
                continue
            f = comp.get("fields", {})
            if f.get("is_trigger"):
                continue
            size = f.get("size", [1, 1, 1])
            centre = f.get("center", [0, 0, 0])
            half = [size[i] * s[i] / 2 for i in range(3)]
            found.append((at[0] + centre[0], at[2] + centre[2], half[0], half[2], turn,
                          at[1] + centre[1] - half[1], at[1] + centre[1] + half[1]))
        found += boxes(o.get("children", []), at, turn)
    return found


def free_distance(x, z, eye, direction, walls, far=200.0):
    """How far the eye sees along the direction (degrees, 0 = +z) before a box stops it."""
    dx, dz = math.sin(math.radians(direction)), math.cos(math.radians(direction))
    best = far
    for cx, cz, hx, hz, turn, lo, hi in walls:
        if not lo <= eye <= hi:
            continue
        # Into the box's own axes, where it is a plain rectangle.
        c, s = math.cos(math.radians(turn)), math.sin(math.radians(turn))
        ox, oz = x - cx, z - cz
        px, pz = ox * c - oz * s, ox * s + oz * c
        vx, vz = dx * c - dz * s, dx * s + dz * c
        t0, t1 = 0.0, far
        hit = True
        for p, v, h in ((px, vx, hx), (pz, vz, hz)):
            if abs(v) < 1e-9:
                if abs(p) > h:
                    hit = False
                continue
            a, b = (-h - p) / v, (h - p) / v
            t0, t1 = max(t0, min(a, b)), min(t1, max(a, b))
        if hit and t0 <= t1 and t1 > 0.0:
            best = min(best, t0)
    return best


def aim(path):
    scene = json.loads(path.read_text())
    objects = scene["objects"]
    bomb = next(o for o in objects if o.get("name") == "Bomb")["transform"]["position"]
    markers = next(o for o in objects if o.get("name") == "Markers")
    walls = boxes(objects)
    for m in markers["children"]:
        x, y, z = m["transform"]["position"]
        towards = math.degrees(math.atan2(bomb[0] - x, bomb[2] - z))
        tries = sorted(range(-180, 180, STEP), key=lambda d: abs(d))
        seen = [(d, free_distance(x, z, y + EYE, towards + d, walls),
                 free_distance(x, z, y + KNEE, towards + d, walls)) for d in tries]
        need_eye = min(OPEN, max(e for _, e, _ in seen))
        need_walk = min(WALK, max(k for _, e, k in seen if e >= need_eye))
        turn = next(d for d, e, k in seen if e >= need_eye and k >= need_walk)
        yaw = round((towards + turn) % 360.0)
        m["transform"]["rotation"] = [0, yaw, 0]
    path.write_text(json.dumps(scene, indent=2) + "\n")
    print(path.name)


for arg in sys.argv[1:] or sorted(str(p) for p in (ROOT / "assets/scenes").glob("GamePlayRegion*.json")):
    aim(Path(arg))
