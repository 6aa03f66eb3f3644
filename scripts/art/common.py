"""Shared helpers of the art scripts, run inside Blender (blender -b -P scripts/art/NAME.py).

Models are built from a few boxes and prisms, flat-shaded, one colour per material; a rigged
model weights every part to a single bone. The engine reads glTF's +Y up and +Z forward, which
the exporter makes of Blender's +Z up and -Y forward.
"""

import math
import os
import sys

import bpy
from mathutils import Euler, Quaternion, Vector

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
MODELS = os.path.join(ROOT, "assets", "models")
FPS = 30


def out_dir(*parts):
    """A folder under assets/models (or another one under the repository), made if missing."""
    path = os.path.join(ROOT, *parts) if parts and parts[0] == "assets" else os.path.join(MODELS, *parts)
    os.makedirs(path, exist_ok=True)
    return path


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    scene = bpy.context.scene
    scene.render.fps = FPS
    scene.frame_start = 0
    return scene


_materials = {}


def material(name, rgb):
    """One flat colour, by name; the same name gives the same material within a model."""
    if name in _materials and _materials[name].name in bpy.data.materials:
        return _materials[name]
    m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    bsdf.inputs["Base Color"].default_value = (rgb[0], rgb[1], rgb[2], 1.0)
    bsdf.inputs["Roughness"].default_value = 0.9
    bsdf.inputs["Specular"].default_value = 0.1
    _materials[name] = m
    return m


def clear_materials():
    _materials.clear()


def box_verts(size, center):
    sx, sy, sz = (s * 0.5 for s in size)
    cx, cy, cz = center
    return [(cx + x * sx, cy + y * sy, cz + z * sz)
            for x in (-1, 1) for y in (-1, 1) for z in (-1, 1)]


BOX_FACES = [(0, 1, 3, 2), (4, 6, 7, 5), (0, 4, 5, 1), (2, 3, 7, 6), (0, 2, 6, 4), (1, 5, 7, 3)]


def prism_verts(radius, height, center, sides, axis="z", taper=1.0):
    """An n-sided prism along an axis, its far end scaled by `taper`."""
    cx, cy, cz = center
    verts = []
    for end, scale in ((-0.5, 1.0), (0.5, taper)):
        for i in range(sides):
            a = 2 * math.pi * (i + 0.5) / sides
            u, v = math.cos(a) * radius * scale, math.sin(a) * radius * scale
            h = end * height
            if axis == "z":
                verts.append((cx + u, cy + v, cz + h))
            elif axis == "y":
                verts.append((cx + u, cy + h, cz + v))
            else:
                verts.append((cx + h, cy + u, cz + v))
    return verts


def prism_faces(sides):
    faces = [tuple(range(sides))[::-1], tuple(range(sides, 2 * sides))]
    for i in range(sides):
        j = (i + 1) % sides
        faces.append((i, j, sides + j, sides + i))
    return faces


class Builder:
    """Collects parts (vertices, faces, material, bone) into one mesh object."""

    def __init__(self, name):
        self.name = name
        self.verts = []
        self.faces = []
        self.face_materials = []
        self.vert_bones = []
        self.materials = []

    def _material_index(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def add(self, verts, faces, mat, bone=None):
        base = len(self.verts)
        self.verts.extend(verts)
        self.vert_bones.extend([bone] * len(verts))
        index = self._material_index(mat)
        for f in faces:
            self.faces.append(tuple(base + i for i in f))
            self.face_materials.append(index)

    def box(self, size, center, mat, bone=None):
        self.add(box_verts(size, center), BOX_FACES, mat, bone)

    def prism(self, radius, height, center, mat, bone=None, sides=6, axis="z", taper=1.0):
        self.add(prism_verts(radius, height, center, sides, axis, taper), prism_faces(sides), mat,
                 bone)

    def build(self, armature=None):
        mesh = bpy.data.meshes.new(self.name)
        mesh.from_pydata(self.verts, [], self.faces)
        for m in self.materials:
            mesh.materials.append(m)
        for poly, index in zip(mesh.polygons, self.face_materials):
            poly.material_index = index
            poly.use_smooth = False
        mesh.update()
        obj = bpy.data.objects.new(self.name, mesh)
        bpy.context.scene.collection.objects.link(obj)
        if armature is not None:
            groups = {}
            for i, bone in enumerate(self.vert_bones):
                if bone is None:
                    continue
                if bone not in groups:
                    groups[bone] = obj.vertex_groups.new(name=bone)
                groups[bone].add([i], 1.0, "REPLACE")
            obj.parent = armature
            mod = obj.modifiers.new("Armature", "ARMATURE")
            mod.object = armature
        return obj


def armature(name, bones):
    """bones: [(name, parent or None, head (x, y, z), tail (x, y, z))]."""
    data = bpy.data.armatures.new(name)
    obj = bpy.data.objects.new(name, data)
    bpy.context.scene.collection.objects.link(obj)
    bpy.context.view_layer.objects.active = obj
    bpy.ops.object.mode_set(mode="EDIT")
    made = {}
    for bone, parent, head, tail in bones:
        b = data.edit_bones.new(bone)
        b.head = Vector(head)
        b.tail = Vector(tail)
        b.roll = 0.0
        if parent:
            b.parent = made[parent]
        made[bone] = b
    bpy.ops.object.mode_set(mode="OBJECT")
    for pb in obj.pose.bones:
        pb.rotation_mode = "QUATERNION"
    return obj


def euler_quat(degrees):
    return Euler(tuple(math.radians(d) for d in degrees), "XYZ").to_quaternion()


def action(rig, name, keys, length, loop=True, armature_axes=False):
    """keys: {frame: {bone: (rx, ry, rz) degrees or ((rx, ry, rz), (tx, ty, tz))}}, frames in
    0..length. A looping clip repeats its first key at its end. The action goes on its own NLA
    track, so that the exporter writes one animation per clip. With `armature_axes` the angles
    and offsets are about the armature's axes (X to the model's left, Y back, Z up) instead of
    the bone's own."""
    act = bpy.data.actions.new(name)
    rig.animation_data_create()
    rig.animation_data.action = act
    frames = dict(keys)
    if loop:
        frames[length] = frames[min(frames)]
    bones = sorted({b for pose in frames.values() for b in pose})
    for frame in sorted(frames):
        pose = frames[frame]
        for bone in bones:
            pb = rig.pose.bones[bone]
            value = pose.get(bone, (0, 0, 0))
            rot, loc = (value if isinstance(value[0], tuple) else (value, (0, 0, 0)))
            q = euler_quat(rot)
            offset = Vector(loc)
            if armature_axes:
                rest = rig.data.bones[bone].matrix_local.to_quaternion()
                q = rest.inverted() @ q @ rest
                offset = rest.inverted() @ offset
            pb.rotation_quaternion = q
            pb.location = offset
            pb.keyframe_insert("rotation_quaternion", frame=frame)
            pb.keyframe_insert("location", frame=frame)
    for fc in act.fcurves:
        for kp in fc.keyframe_points:
            kp.interpolation = "LINEAR"
    track = rig.animation_data.nla_tracks.new()
    track.name = name
    track.strips.new(name, 0, act)
    rig.animation_data.action = None
    return act


def export(path, selection=None):
    bpy.ops.object.select_all(action="DESELECT")
    for obj in selection or bpy.context.scene.objects:
        obj.select_set(True)
    bpy.ops.export_scene.gltf(
        filepath=path,
        export_format="GLB",
        use_selection=True,
        export_yup=True,
        export_apply=False,
        export_texcoords=True,
        export_normals=True,
        export_materials="EXPORT",
        export_colors=False,
        export_cameras=False,
        export_lights=False,
        export_animations=True,
        export_nla_strips=True,
        export_force_sampling=False,
        export_def_bones=False,
        export_skins=True,
        export_all_influences=False,
    )
    print("wrote", os.path.relpath(path, ROOT))


def argv():
    """Arguments after Blender's own '--'."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []
