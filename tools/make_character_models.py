#!/usr/bin/env python3
"""Makes the skinned character models in content/models/ (one glTF binary per look).

    python3 tools/make_character_models.py            # remakes every model
    python3 tools/make_character_models.py thug guard # only these looks

Each body is one continuous skinned mesh on the humanoid skeleton the engine's HumanoidRig
builds (same bone names, same rest offsets at 1.8 m, arms hanging), so today's motions
drive it unchanged. Shapes are lofted rings and superellipsoids with vertex colours; every
vertex has at most four bone weights. The main colours of a look come from the engine's
look table (engine/anim/RigLooks.cpp) so they are written down once; the shapes, the
make-up and the clothes are designed here.

Needs only the Python standard library. The made files are committed: a build never
runs this.
"""
import json
import math
import os
import re
import struct
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "models")
LOOKS_SOURCE = os.path.join(ROOT, "engine", "anim", "RigLooks.cpp")

# --- the skeleton (engine coordinates: +x right, +y up, +z forward; left is -x) ---------

BONES = ["Hips", "Spine", "Spine1", "Spine2", "Neck", "Head",
         "LeftShoulder", "LeftArm", "LeftForeArm", "LeftHand",
         "RightShoulder", "RightArm", "RightForeArm", "RightHand",
         "LeftUpLeg", "LeftLeg", "LeftFoot", "LeftToeBase",
         "RightUpLeg", "RightLeg", "RightFoot", "RightToeBase"]
PARENT = [None, "Hips", "Spine", "Spine1", "Spine2", "Neck",
          "Spine2", "LeftShoulder", "LeftArm", "LeftForeArm",
          "Spine2", "RightShoulder", "RightArm", "RightForeArm",
          "Hips", "LeftUpLeg", "LeftLeg", "LeftFoot",
          "Hips", "RightUpLeg", "RightLeg", "RightFoot"]
B = {name: i for i, name in enumerate(BONES)}


def rest_offsets(female):
    """Local offsets of each bone from its parent, as HumanoidRig::build places them."""
    sw = 0.15 if female else 0.17
    o = {"Hips": (0, 0.98, 0), "Spine": (0, 0.1, 0), "Spine1": (0, 0.12, 0), "Spine2": (0, 0.12, 0),
         "Neck": (0, 0.16, 0), "Head": (0, 0.09, 0)}
    for side, sx in (("Left", -1.0), ("Right", 1.0)):
        o[side + "UpLeg"] = (sx * 0.09, -0.05, 0)
        o[side + "Leg"] = (0, -0.43, 0)
        o[side + "Foot"] = (0, -0.42, 0)
        o[side + "ToeBase"] = (0, -0.06, 0.12)
        o[side + "Shoulder"] = (sx * 0.06, 0.12, 0)
        o[side + "Arm"] = (sx * (sw - 0.06), -0.02, 0)
        o[side + "ForeArm"] = (0, -0.28, 0)
        o[side + "Hand"] = (0, -0.25, 0)
    return o


def world_positions(offsets):
    w = {}
    for name, parent in zip(BONES, PARENT):
        p = w[parent] if parent else (0, 0, 0)
        d = offsets[name]
        w[name] = (p[0] + d[0], p[1] + d[1], p[2] + d[2])
    return w


# --- colours -----------------------------------------------------------------------------

def read_look_colours():
    """name -> dict(skin, hair, shirt, pants, shoes, female, clown) from RigLooks.cpp."""
    text = open(LOOKS_SOURCE).read()
    consts = {}
    for m in re.finditer(r"const Color (k\w+) = c\(([\d.f, ]+)\);", text):
        consts[m.group(1)] = tuple(float(v.rstrip("f")) for v in m.group(2).split(","))
    colour = r"(k\w+|c\([\d.f, ]+\))"
    row = re.compile(r'\{"(\w+)", ' + ", ".join([colour] * 5) + r", (true|false), (true|false)")
    looks = {}
    for m in row.finditer(text):
        vals = []
        for g in m.groups()[1:6]:
            if g.startswith("k"):
                vals.append(consts[g])
            else:
                vals.append(tuple(float(v.rstrip("f")) for v in g[2:-1].split(",")))
        looks[m.group(1)] = dict(zip(("skin", "hair", "shirt", "pants", "shoes"), vals),
                                 female=m.group(7) == "true", clown=m.group(8) == "true")
    if not looks:
        sys.exit("no looks found in " + LOOKS_SOURCE + " (has its table changed shape?)")
    return looks


def mix(a, b, t):
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def shade(c, k):
    return tuple(min(1.0, max(0.0, v * k)) for v in c)


def smoothstep(e0, e1, x):
    t = min(1.0, max(0.0, (x - e0) / (e1 - e0)))
    return t * t * (3 - 2 * t)


# --- mesh building -----------------------------------------------------------------------

# Rings and segments of every surface are scaled by this: a phone (and software GL) draws a
# dozen bodies twice a frame, in the shadow map and on screen.
DETAIL = 0.72


def detail(n, least):
    return max(least, int(round(n * DETAIL)))


def spow(v, e):
    return math.copysign(abs(v) ** e, v)


class Body:
    def __init__(self):
        self.pos, self.nrm, self.col, self.wts, self.idx = [], [], [], [], []

    def surface(self, rings, segs, colour, weights, cap_bottom=None, cap_top=None):
        """rings: list of lists of points (each ring `segs` points, counter-clockwise seen
        from +y). Caps are pole points. colour(p) -> rgb, weights(p) -> [(bone, w)]."""
        base = len(self.pos)
        pts = [p for ring in rings for p in ring]
        poles = []
        if cap_bottom is not None:
            poles.append(cap_bottom)
        if cap_top is not None:
            poles.append(cap_top)
        allp = pts + poles
        normals = [[0.0, 0.0, 0.0] for _ in allp]
        tris = []
        n = len(rings)
        for i in range(n - 1):
            for j in range(segs):
                a = i * segs + j
                b = i * segs + (j + 1) % segs
                c = (i + 1) * segs + (j + 1) % segs
                d = (i + 1) * segs + j
                tris += [(a, c, b), (a, d, c)]
        pi = len(pts)
        if cap_bottom is not None:
            for j in range(segs):
                tris.append((pi, j, (j + 1) % segs))
            pi += 1
        if cap_top is not None:
            top = (n - 1) * segs
            for j in range(segs):
                tris.append((pi, top + (j + 1) % segs, top + j))
        # Rings run counter-clockwise seen from +y and go up, so these triangles face
        # outwards (cross(b - a, c - a) away from the inside); the signed volume checks it.
        centre = [sum(p[k] for p in allp) / len(allp) for k in range(3)]
        volume = 0.0
        for a, b, c in tris:
            pa, pb, pc = allp[a], allp[b], allp[c]
            u = [pb[k] - pa[k] for k in range(3)]
            v = [pc[k] - pa[k] for k in range(3)]
            cr = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
            volume += sum(cr[k] * (pa[k] - centre[k]) for k in range(3))
            for k in (a, b, c):
                for m in range(3):
                    normals[k][m] += cr[m]
        assert volume > 0, "a surface faces inwards"
        self.idx += [(base + a, base + b, base + c) for a, b, c in tris]
        for k, p in enumerate(allp):
            nv = normals[k]
            ln = math.sqrt(sum(x * x for x in nv)) or 1.0
            self.pos.append(p)
            self.nrm.append((nv[0] / ln, nv[1] / ln, nv[2] / ln))
            self.col.append(colour(p))
            self.wts.append(weights(p))

    def sheet(self, grid, colour, weights, skip=None, inside=(0, 0, 0)):
        """An open surface through a grid of points (rows of equal length): each quad is
        two flat triangles facing away from `inside`; quads whose middle `skip` takes are
        left out (holes)."""
        for i in range(len(grid) - 1):
            for j in range(len(grid[i]) - 1):
                quad = [grid[i][j], grid[i][j + 1], grid[i + 1][j + 1], grid[i + 1][j]]
                mid = [sum(q[k] for q in quad) / 4 for k in range(3)]
                if skip and skip(mid):
                    continue
                for tri in ((quad[0], quad[1], quad[2]), (quad[0], quad[2], quad[3])):
                    self.flat(tri, colour, weights, inside)

    def flat(self, tri, colour, weights, inside):
        a, b, c = tri
        u = [b[k] - a[k] for k in range(3)]
        v = [c[k] - a[k] for k in range(3)]
        n = [u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]]
        ln = math.sqrt(sum(x * x for x in n))
        if ln < 1e-12:
            return
        n = [x / ln for x in n]
        if sum(n[k] * (a[k] - inside[k]) for k in range(3)) < 0:
            tri, n = (a, c, b), [-x for x in n]
        base = len(self.pos)
        for pt in tri:
            self.pos.append(pt)
            self.nrm.append(tuple(n))
            self.col.append(colour(pt))
            self.wts.append(weights(pt))
        self.idx.append((base, base + 1, base + 2))

    def tube(self, rings, colour, weights, segs=16, close_bottom=True, close_top=True):
        """rings: (y, cx, cz, rx, rz[, squareness]) bottom to top. weights(p, ring_index)."""
        segs = detail(segs, 8)
        pts = []
        for r in rings:
            y, cx, cz, rx, rz = r[:5]
            e = 2.0 / r[5] if len(r) > 5 else 1.0
            ring = []
            for j in range(segs):
                t = 2 * math.pi * j / segs
                ring.append((cx + rx * spow(math.cos(t), e), y, cz + rz * spow(math.sin(t), e)))
            pts.append(ring)
        bottom = (rings[0][1], rings[0][0] - 0.25 * min(rings[0][3], rings[0][4]), rings[0][2]) if close_bottom else None
        top = (rings[-1][1], rings[-1][0] + 0.25 * min(rings[-1][3], rings[-1][4]), rings[-1][2]) if close_top else None
        self.surface(pts, segs, colour, weights, bottom, top)

    def blob(self, centre, radii, colour, weights, segs=14, rings=10, power=2.0, tilt=0.0, yaw=0.0):
        """A superellipsoid; power 2 is an ellipsoid, higher is boxier. tilt turns it
        about x (nose up), yaw about y."""
        cx, cy, cz = centre
        rx, ry, rz = radii
        segs, rings = detail(segs, 6), detail(rings, 4)
        e = 2.0 / power
        ct, st, cy_, sy_ = math.cos(tilt), math.sin(tilt), math.cos(yaw), math.sin(yaw)

        def place(x, y, z):
            y, z = y * ct - z * st, y * st + z * ct
            x, z = x * cy_ + z * sy_, -x * sy_ + z * cy_
            return (cx + x, cy + y, cz + z)

        pts = []
        for i in range(1, rings):
            phi = -math.pi / 2 + math.pi * i / rings
            ring = []
            for j in range(segs):
                t = 2 * math.pi * j / segs
                x = rx * spow(math.cos(phi), e) * spow(math.cos(t), e)
                z = rz * spow(math.cos(phi), e) * spow(math.sin(t), e)
                y = ry * spow(math.sin(phi), e)
                ring.append(place(x, y, z))
            pts.append(ring)
        self.surface(pts, segs, colour, weights, place(0, -ry, 0), place(0, ry, 0))


def const(c):
    return lambda p: c


def bone(name):
    return lambda p: [(B[name], 1.0)]


def blend_y(lower, upper, y0, y1):
    """Weights sliding from `lower` below y0 to `upper` above y1."""
    def w(p):
        t = smoothstep(y0, y1, p[1])
        return [(B[lower], 1 - t), (B[upper], t)]
    return w


def chain(*stops):
    """stops: (y, bone) top to bottom or bottom to top; blends between neighbours."""
    stops = sorted(stops)

    def w(p):
        y = p[1]
        if y <= stops[0][0]:
            return [(B[stops[0][1]], 1.0)]
        for (y0, b0), (y1, b1) in zip(stops, stops[1:]):
            if y <= y1:
                t = smoothstep(y0, y1, y)
                return [(B[b0], 1 - t), (B[b1], t)]
        return [(B[stops[-1][1]], 1.0)]
    return w


# --- the designs -------------------------------------------------------------------------

WHITE = (0.97, 0.97, 0.97)
BLACK = (0.04, 0.04, 0.05)
RED = (0.9, 0.06, 0.08)

# Per look: build (how broad), hair style, outfit and make-up. Colours not in the look
# table (trims, make-up) are accents of the design.
DESIGNS = {
    "zanter1": dict(build=1.0, hair="wild", outfit="suit", makeup="smile", accent=(0.1, 0.75, 0.2), nose="worn",
                    worn=("nose",)),
    "zanter2": dict(build=1.05, hair="afro", outfit="jumpsuit", makeup="stars", accent=(0.97, 0.97, 0.97), nose="red"),
    "zanter3": dict(build=1.0, hair="mohawk", outfit="vest", makeup="tears", accent=(0.1, 0.3, 0.9), nose="red"),
    "zanter4": dict(build=1.1, hair="slick", outfit="leather", makeup="none", accent=(0.9, 0.1, 0.15), nose="none",
                    worn=("mask",)),
    "zanter5": dict(build=0.95, hair="spikes", outfit="hoodie", makeup="diamonds", accent=(0.95, 0.4, 0.05), nose="red"),
    "zanter6": dict(build=0.9, hair="ponytail", outfit="catsuit", makeup="hearts", accent=(0.98, 0.8, 0.1), nose="small"),
    "thug": dict(build=1.3, hair="buzz", outfit="tank", makeup="none", accent=(0.5, 0.5, 0.55), nose="skin"),
    "guard": dict(build=1.2, hair="cap", outfit="uniform", makeup="none", accent=(0.85, 0.7, 0.2), nose="skin"),
    "gunman": dict(build=1.05, hair="beanie", outfit="coat", makeup="none", accent=(0.1, 0.1, 0.1), nose="skin"),
    "cop": dict(build=1.1, hair="cap", outfit="uniform", makeup="none", accent=(0.9, 0.9, 0.9), nose="skin"),
    "pedestrian_m": dict(build=0.95, hair="short", outfit="casual", makeup="none", accent=(0.9, 0.9, 0.85), nose="skin"),
    "pedestrian_f": dict(build=0.85, hair="bob", outfit="dress", makeup="none", accent=(0.95, 0.85, 0.8), nose="skin"),
    "captive": dict(build=0.9, hair="messy", outfit="torn", makeup="none", accent=(0.75, 0.7, 0.6), nose="skin"),
}


def face_of(look, design):
    """The head's centre and radii, the eyes' x and height, the front of the face."""
    w = world_positions(rest_offsets(look["female"]))
    head_c = (0, w["Head"][1] + 0.11, 0.01)
    head_r = (0.098, 0.122, 0.112) if look["female"] else (0.103 * (0.95 + 0.05 * design["build"]), 0.125, 0.115)
    return head_c, head_r, 0.038, head_c[1] + 0.02, head_c[2] + head_r[2]


def build_worn(look, design, piece):
    """A piece the character template wears over the body of this look, shown and hidden
    on its own (the clown nose of zanter1, the eye mask of zanter4): skinned to the head
    on the same skeleton, so it sits on the face whatever the head does."""
    head_c, head_r, eye_x, eye_y, face_z = face_of(look, design)
    part = Body()
    if piece == "nose":
        part.blob((0, eye_y - 0.035, face_z + 0.012), (0.028, 0.028, 0.028), const(RED), bone("Head"), segs=14, rings=10)
        return part
    assert piece == "mask", piece
    # A black band a few millimetres off the face from cheek to cheek, with holes for the
    # eyes; its ends go in under the hair.
    lift = 1.045
    rows, cols = 10, 44
    half_h, reach = 0.024, 1.5  # band height each side of the eyes; how far round the head (radians)

    def on_head(t, y):
        k = math.sqrt(max(0.0, 1 - ((y - head_c[1]) / (head_r[1] * lift)) ** 2)) * lift
        return (head_r[0] * k * math.sin(t), y, head_c[2] + head_r[2] * k * math.cos(t))

    def in_eye_hole(p):
        return any(((p[0] - sx * eye_x) / 0.021) ** 2 + ((p[1] - eye_y) / 0.0145) ** 2 < 1 for sx in (-1, 1))

    grid = [[on_head(-reach + 2 * reach * j / cols, eye_y - half_h + 2 * half_h * i / rows) for j in range(cols + 1)]
            for i in range(rows + 1)]
    part.sheet(grid, const(BLACK), bone("Head"), skip=in_eye_hole, inside=head_c)
    return part


def build_body(name, look, design):
    female = look["female"]
    bw = design["build"]
    skin, hair_c, shirt, pants, shoes = (look[k] for k in ("skin", "hair", "shirt", "pants", "shoes"))
    accent = design["accent"]
    outfit = design["outfit"]
    w = world_positions(rest_offsets(female))
    body = Body()

    # Torso: one loft from the crotch to the neck, bending with the spine bones.
    hipw = (0.165 if female else 0.155) * (0.8 + 0.2 * bw)
    waist = (0.125 if female else 0.145) * bw
    chest = (0.165 if female else 0.18) * bw
    depth = 0.105 * (0.85 + 0.15 * bw)
    bust = 0.035 if female else 0.0
    belly = 0.03 * max(0.0, bw - 1.1) * 5
    rings = [
        (0.86, 0, 0.0, hipw * 0.85, depth * 0.9, 2.1),
        (0.93, 0, 0.0, hipw, depth, 2.1),
        (1.01, 0, 0.005, hipw * 0.97, depth, 2.1),
        (1.09, 0, 0.01 + belly * 0.5, waist, depth * 0.95 + belly, 2.1),
        (1.18, 0, 0.01 + belly * 0.5, waist * 1.02, depth * 0.95 + belly, 2.15),
        (1.27, 0, 0.01 + bust * 0.5, chest * 0.95, depth * 1.02 + bust, 2.25),
        (1.35, 0, 0.005 + bust * 0.3, chest, depth * 1.05 + bust * 0.5, 2.4),
        (1.42, 0, -0.005, chest * 0.99, depth * 0.95, 2.5),
        (1.465, 0, -0.01, chest * 0.66, depth * 0.75, 2.2),
        (1.50, 0, -0.005, 0.06, 0.055),
    ]
    torso_w = chain((0.95, "Hips"), (1.1, "Spine"), (1.22, "Spine1"), (1.34, "Spine2"), (1.49, "Spine2"), (1.53, "Neck"))
    belt_y = 1.0 if outfit not in ("dress", "catsuit", "jumpsuit") else -1

    def torso_colour(p):
        x, y, z = p
        if outfit == "tank":
            # A vest with bare shoulders: skin above the straps.
            if y > 1.36 and abs(x) > 0.07:
                return skin
            if y > 1.43:
                return skin
        if outfit == "hoodie" and y > 1.16 and y < 1.26 and z > 0.05 and abs(x) < 0.09:
            return shade(shirt, 0.75)  # the front pocket
        if outfit == "suit" and z > 0.06 and abs(x) < 0.05 and y > 1.2:
            return accent if y < 1.44 else shirt  # waistcoat under the open jacket
        if outfit == "uniform":
            if z > 0.08 and abs(x - 0.07) < 0.025 and abs(y - 1.33) < 0.025:
                return accent  # the badge
            if z > 0.08 and abs(x) < 0.008:
                return shade(shirt, 0.6)
        if outfit == "vest" and z > 0.05 and y > 1.1 and abs(x) < 0.06:
            return WHITE  # an open waistcoat over a white shirt
        if outfit == "leather" and z > 0.06 and abs(x + 0.03) < 0.006 and y > 1.05:
            return (0.7, 0.7, 0.75)  # the zip
        if outfit == "torn" and (math.sin(x * 70) * math.sin(y * 50) > 0.75):
            return shade(shirt, 0.55)  # stains and tears
        if outfit == "jumpsuit" and y > 1.43:
            return accent
        if y > belt_y + 0.015:
            return shirt
        if y > belt_y - 0.015:
            return BLACK if outfit != "uniform" else (0.15, 0.12, 0.08)
        return pants

    body.tube(rings, torso_colour, torso_w, segs=20)

    # A collar or ruff where the outfit has one.
    if outfit == "jumpsuit":
        body.tube([(1.445, 0, -0.01, 0.12, 0.09), (1.465, 0, -0.01, 0.2, 0.15, 1.2), (1.485, 0, -0.01, 0.1, 0.08)],
                  const(accent), bone("Spine2"), segs=24)
    if outfit in ("suit", "coat", "uniform", "leather"):
        # Jacket hem and lapels stand off the body: a flared skirt weighted half to each leg.
        long_coat = outfit == "coat"
        bottom = 0.55 if long_coat else (0.86 if outfit != "leather" else 0.95)
        jacket = shirt
        def coat_w(p):
            x, y, z = p
            t = smoothstep(1.0, 0.88, y) if long_coat or outfit == "suit" else 0.0
            # A short jacket's front follows the thighs and its back hangs from the hips, or a
            # crouch would swing the back forward into the seat and show the trousers. A long
            # coat's back must follow the legs, or a stride would push them through it.
            if not long_coat:
                t *= smoothstep(-depth * 0.9, depth * 0.6, z)
            side = "LeftUpLeg" if x < 0 else "RightUpLeg"
            return [(B["Hips"], 1 - t * 0.8), (B[side], t * 0.8)]
        hem = [(bottom, 0, -0.005, hipw * 1.1 + (0.05 if long_coat else 0), depth * 1.2 + (0.04 if long_coat else 0), 2.1)]
        if long_coat:
            hem.append((0.78, 0, 0.0, hipw * 1.12, depth * 1.25, 2.1))
        # The top ring lies just outside the waist so the jacket grows out of the body.
        hem += [(0.95, 0, 0.005, hipw * 1.06, depth * 1.1, 2.1), (1.04, 0, 0.008, hipw * 1.0, depth * 1.03 + belly * 0.7, 2.1),
                (1.1, 0, 0.01 + belly * 0.5, waist * 1.02, depth * 0.97 + belly, 2.1)]
        body.tube(hem, const(shade(jacket, 0.9)), coat_w, segs=20, close_bottom=False, close_top=False)
        if outfit in ("suit", "uniform", "leather", "coat"):
            body.tube([(1.42, 0, -0.02, chest * 0.72, depth * 0.95, 2.2), (1.47, 0, -0.025, chest * 0.48, depth * 0.82, 2.0),
                       (1.52, 0, -0.03, 0.07, 0.07)], const(shade(jacket, 0.8)), bone("Spine2"), segs=20,
                      close_bottom=False, close_top=False)
    if outfit == "hoodie":
        # The hood lies on the back of the shoulders.
        body.blob((0, 1.47, -0.09), (0.11, 0.07, 0.06), const(shade(shirt, 0.85)), bone("Spine2"), segs=16, rings=8)
    if outfit == "dress":
        # A flared skirt from the waist to above the knee.
        def skirt_w(p):
            t = smoothstep(1.02, 0.7, p[1]) * 0.7
            side = "LeftUpLeg" if p[0] < 0 else "RightUpLeg"
            return [(B["Hips"], 1 - t), (B[side], t)]
        body.tube([(0.62, 0, 0.0, 0.24, 0.2, 2.0), (0.8, 0, 0.0, 0.2, 0.16, 2.0), (1.0, 0, 0.005, hipw * 1.04, depth * 1.08, 2.4),
                   (1.09, 0, 0.01, waist * 1.06, depth * 1.02, 2.4)], const(shirt), skirt_w, segs=20,
                  close_bottom=False, close_top=False)

    # Neck and head.
    neck_r = 0.052 * (0.9 + 0.15 * bw) if not female else 0.045
    collar_skin = skin
    body.tube([(1.45, 0, 0.0, neck_r, neck_r), (1.55, 0, 0.005, neck_r * 0.95, neck_r * 0.95), (1.63, 0, 0.01, neck_r, neck_r)],
              const(collar_skin), chain((1.5, "Neck"), (1.6, "Head")), segs=12, close_bottom=False)
    head_c, head_r, eye_x, eye_y, face_z = face_of(look, design)
    makeup = design["makeup"]

    def face_colour(p):
        x, y, z = p
        if not look["clown"]:
            if makeup == "none" and z > 0.03 and y < head_c[1] - 0.045 and name in ("thug", "gunman"):
                return mix(skin, (0.15, 0.12, 0.1), 0.55)  # stubble
            return skin
        base = skin
        front = z > head_c[2] + 0.03
        dx = abs(x) - eye_x
        dy = y - eye_y
        if front:
            if makeup == "smile":
                # A wide red grin up the cheeks.
                my = y - (head_c[1] - 0.055)
                if abs(my - 0.9 * x * x * 40 * 0.02) < 0.018 and abs(x) < 0.075:
                    return RED
            if makeup == "stars":
                if abs(dx) + abs(dy) < 0.022 and (abs(dx) < 0.006 or abs(dy) < 0.006):
                    return (0.15, 0.35, 0.95)
            if makeup == "tears":
                if abs(dx) < 0.008 and -0.07 < dy < -0.015:
                    return (0.1, 0.2, 0.8)
                if abs(dx) + abs(dy - 0.01) < 0.02:
                    return (0.1, 0.2, 0.8)
            if makeup == "diamonds":
                if abs(dx) * 1.6 + abs(dy) < 0.04 and abs(dy) > 0.0:
                    return (0.95, 0.45, 0.05) if dy > 0 else (0.2, 0.6, 0.95)
            if makeup == "hearts":
                if dx * dx + (dy + 0.005) ** 2 < 0.018 ** 2 and x > 0:
                    return (0.95, 0.2, 0.5)
            # Every clown has red lips painted wide.
            my = y - (head_c[1] - 0.058)
            if abs(my) < 0.012 and abs(x) < 0.045:
                return RED
        return base

    body.blob(head_c, head_r, face_colour, bone("Head"), segs=28, rings=20)
    # Jaw and chin make the head less of an egg.
    body.blob((0, head_c[1] - 0.06, head_c[2] + 0.03), (head_r[0] * 0.78, 0.06, 0.075), face_colour, bone("Head"),
              segs=18, rings=10)
    # Ears.
    for sx in (-1, 1):
        body.blob((sx * head_r[0] * 0.98, head_c[1] + 0.0, head_c[2] - 0.01), (0.018, 0.035, 0.025), const(shade(skin, 0.92)),
                  bone("Head"), segs=10, rings=6)
    # Eyes: whites with dark irises, looking forward.
    for sx in (-1, 1):
        body.blob((sx * eye_x, eye_y, face_z - 0.018), (0.02, 0.016, 0.012), const(WHITE), bone("Head"), segs=12, rings=8)
        iris = (0.05, 0.2, 0.1) if name == "zanter1" else ((0.05, 0.05, 0.08) if not female else (0.2, 0.1, 0.05))
        body.blob((sx * eye_x, eye_y, face_z - 0.008), (0.009, 0.01, 0.006), const(iris), bone("Head"), segs=10, rings=6)
        # Brows: clowns arch theirs high, the hard men wear them heavy and low.
        lift = 0.018 if look["clown"] else 0.0
        heavy = 1.6 if name in ("thug", "gunman", "guard") else 1.0
        body.blob((sx * (eye_x + 0.004), eye_y + 0.028 + lift - 0.004 * (heavy - 1), face_z - 0.012),
                  (0.022, 0.005 * heavy, 0.008), const(hair_c if not look["clown"] else BLACK), bone("Head"),
                  segs=10, rings=6)
    # Mouth.
    mouth_c = RED if look["clown"] else (shade(skin, 0.6) if not female else (0.75, 0.15, 0.2))
    mouth_w = 0.032 if not look["clown"] else 0.04
    body.blob((0, head_c[1] - 0.058, face_z - 0.01), (mouth_w, 0.007, 0.01), const(mouth_c), bone("Head"), segs=12, rings=6)
    # Nose ("worn": a piece of its own, see build_worn).
    nose = design["nose"]
    if nose == "red":
        body.blob((0, eye_y - 0.035, face_z + 0.012), (0.028, 0.028, 0.028), const(RED), bone("Head"), segs=14, rings=10)
    elif nose == "small":
        body.blob((0, eye_y - 0.033, face_z - 0.002), (0.012, 0.02, 0.016), const((0.95, 0.2, 0.45)), bone("Head"), segs=10,
                  rings=8)
    elif nose == "skin" or nose == "none":
        body.blob((0, eye_y - 0.03, face_z - 0.004), (0.013, 0.026, 0.02), const(shade(skin, 0.95)), bone("Head"), segs=10,
                  rings=8, tilt=-0.2)

    add_hair(body, design["hair"], hair_c, accent, head_c, head_r, female)

    # Arms: one tube from the shoulder to the wrist each, bending at the elbow; mittens with a thumb.
    sleeve = shirt
    bare_fore = outfit in ("tank", "vest", "torn", "dress", "casual") or (outfit == "hoodie" and False)
    bare_upper = outfit in ("tank",)
    glove = WHITE if look["clown"] and name != "zanter4" else (BLACK if name == "zanter4" else skin)
    arm_r = 0.056 * (0.75 + 0.25 * bw) if not female else 0.044
    for side, sx in (("Left", -1.0), ("Right", 1.0)):
        ax = w[side + "Arm"][0] + sx * (arm_r * 0.7)
        elbow = w[side + "ForeArm"][1]
        wrist = w[side + "Hand"][1]

        def arm_colour(p, elbow=elbow):
            y = p[1]
            if y > elbow + 0.02:
                return skin if bare_upper else sleeve
            if bare_fore or bare_upper:
                return skin
            if outfit == "jumpsuit" and y < wrist + 0.04:
                return accent
            return shade(sleeve, 0.95)

        rings = [
            (wrist - 0.005, ax, 0.0, arm_r * 0.62, arm_r * 0.55),
            (wrist + 0.06, ax, 0.0, arm_r * 0.75, arm_r * 0.7),
            (elbow - 0.06, ax, 0.0, arm_r * 0.88, arm_r * 0.85),
            (elbow - 0.02, ax, 0.0, arm_r * 0.82, arm_r * 0.8),
            (elbow + 0.02, ax, 0.0, arm_r * 0.84, arm_r * 0.82),
            (elbow + 0.1, ax, 0.0, arm_r * 0.98, arm_r * 0.95),
            (w[side + "Arm"][1] - 0.03, ax, 0.0, arm_r * 1.12, arm_r * 1.0),
            (w[side + "Arm"][1] + 0.03, ax - sx * 0.01, 0.0, arm_r * 0.95, arm_r * 0.9),
        ]
        arm_w = chain((wrist + 0.005, side + "Hand"), (wrist + 0.05, side + "ForeArm"), (elbow - 0.03, side + "ForeArm"),
                      (elbow + 0.03, side + "Arm"), (w[side + "Arm"][1] + 0.02, side + "Arm"),
                      (w[side + "Arm"][1] + 0.06, "Spine2"))
        body.tube(rings, arm_colour, arm_w, segs=14)
        hand_len = 0.085 if not female else 0.075
        body.blob((ax, wrist - hand_len * 0.55, 0.005), (arm_r * 0.55, hand_len * 0.6, arm_r * 0.95), const(glove),
                  bone(side + "Hand"), segs=12, rings=8, power=2.6)
        body.blob((ax - sx * 0.004, wrist - 0.035, 0.035), (0.013, 0.03, 0.013), const(glove), bone(side + "Hand"),
                  segs=8, rings=6, tilt=0.5)

    # Legs, shoes.
    leg_r = 0.078 * (0.8 + 0.2 * bw) if not female else 0.07
    for side, sx in (("Left", -1.0), ("Right", 1.0)):
        lx = w[side + "UpLeg"][0] + sx * 0.008
        knee = w[side + "Leg"][1]
        ankle = w[side + "Foot"][1]
        bare = outfit == "dress"

        def leg_colour(p, knee=knee):
            if bare and p[1] < 0.66:
                return shade(skin, 0.9) if name != "pedestrian_f" else (0.12, 0.1, 0.12)  # tights
            if outfit == "torn" and p[1] < 0.3:
                return skin
            if outfit == "uniform" and abs(p[0] - lx) > leg_r * 0.9 and p[1] > 0.15:
                return accent  # the stripe down each leg
            return pants

        rings = [
            (ankle + 0.02, lx, 0.0, leg_r * 0.5, leg_r * 0.5),
            (ankle + 0.12, lx, -0.005, leg_r * 0.58, leg_r * 0.6),
            (knee - 0.17, lx, -0.01, leg_r * 0.72, leg_r * 0.8),
            (knee - 0.04, lx, 0.0, leg_r * 0.66, leg_r * 0.68),
            (knee + 0.03, lx, 0.005, leg_r * 0.7, leg_r * 0.72),
            (knee + 0.18, lx, 0.0, leg_r * 0.88, leg_r * 0.9),
            (0.88, lx, 0.0, leg_r * 1.02, leg_r * 1.0),
            (0.96, lx - sx * 0.01, 0.0, leg_r * 0.95, leg_r * 0.92),
        ]
        if outfit in ("casual", "coat") or name == "thug":
            rings[0] = (ankle + 0.03, lx, 0.0, leg_r * 0.68, leg_r * 0.66)  # loose trouser cuffs
        leg_w = chain((ankle + 0.01, side + "Foot"), (ankle + 0.06, side + "Leg"), (knee - 0.04, side + "Leg"),
                      (knee + 0.04, side + "UpLeg"), (0.9, side + "UpLeg"), (0.99, "Hips"))
        body.tube(rings, leg_colour, leg_w, segs=14)
        boot = name in ("guard", "cop", "thug", "zanter4", "gunman")
        shoe_len = 0.13
        if look["clown"] and name not in ("zanter4", "zanter6"):
            shoe_len = 0.17  # clown shoes
        def shoe_weights(p, side=side):
            t = smoothstep(0.06, 0.14, p[2])
            return [(B[side + "Foot"], 1 - t), (B[side + "ToeBase"], t)]

        sole = shade(shoes, 0.5)
        body.blob((lx, 0.045, 0.04 + (shoe_len - 0.13)), (0.052, 0.045, shoe_len), lambda p, s=sole: s if p[1] < 0.012 else shoes,
                  shoe_weights, segs=14, rings=10, power=2.8)
        if boot:
            body.tube([(0.06, lx, 0.0, leg_r * 0.62, leg_r * 0.66), (0.2, lx, -0.005, leg_r * 0.64, leg_r * 0.68)],
                      const(shoes), chain((0.09, side + "Foot"), (0.14, side + "Leg")), segs=14)
    return body


def add_hair(body, style, colour, accent, head_c, head_r, female):
    hx, hy, hz = head_c
    rx, ry, rz = head_r
    head = bone("Head")
    c = const(colour)
    if style == "afro":
        body.blob((hx, hy + 0.05, hz - 0.02), (rx * 1.65, ry * 1.35, rz * 1.5), c, head, segs=24, rings=16)
    elif style == "wild":
        # Slicked back on top, bursting out in tufts over the ears.
        body.blob((hx, hy + 0.055, hz - 0.015), (rx * 1.04, ry * 0.72, rz * 1.04), c, head, segs=24, rings=14)
        for sx in (-1, 1):
            for k, (dy, dz) in enumerate(((0.02, -0.02), (-0.025, -0.04), (0.05, -0.06))):
                body.blob((sx * (rx + 0.03), hy + dy, hz + dz), (0.05, 0.04, 0.045), c, head, segs=10, rings=8)
    elif style == "mohawk":
        body.blob((hx, hy + 0.04, hz - 0.01), (rx * 1.02, ry * 0.55, rz * 1.02), const(shade(colour, 0.55)), head,
                  segs=20, rings=12)
        for k in range(6):
            t = k / 5.0
            z = hz + rz * 0.75 - t * rz * 1.8
            y = hy + ry * 0.85 - (t - 0.4) ** 2 * 0.12
            body.blob((hx, y + 0.03, z), (0.017, 0.085, 0.03), c, head, segs=8, rings=6, tilt=-0.5 + t * 1.2)
    elif style == "slick":
        body.blob((hx, hy + 0.045, hz - 0.02), (rx * 1.05, ry * 0.78, rz * 1.08), c, head, segs=24, rings=14)
        body.blob((hx, hy + 0.02, hz - rz * 0.65), (rx * 0.8, ry * 0.55, 0.05), c, head, segs=16, rings=10)
    elif style == "spikes":
        body.blob((hx, hy + 0.045, hz - 0.01), (rx * 1.03, ry * 0.7, rz * 1.03), c, head, segs=20, rings=12)
        for k in range(9):
            a = 2 * math.pi * k / 9
            px, pz = math.cos(a) * rx * 0.55, math.sin(a) * rz * 0.55
            body.blob((hx + px, hy + ry * 0.78, hz + pz - 0.01), (0.022, 0.075, 0.022), c, head, segs=8, rings=6,
                      tilt=math.sin(a) * 0.6, yaw=0.0)
        body.blob((hx, hy + ry * 0.95, hz), (0.025, 0.08, 0.025), c, head, segs=8, rings=6)
    elif style == "ponytail":
        body.blob((hx, hy + 0.04, hz - 0.012), (rx * 1.07, ry * 0.82, rz * 1.07), c, head, segs=24, rings=14)
        body.blob((hx, hy + 0.05, hz - rz - 0.02), (0.035, 0.035, 0.03), const(accent), head, segs=10, rings=8)
        body.blob((hx, hy - 0.09, hz - rz - 0.055), (0.045, 0.14, 0.04), c, head, segs=14, rings=10, tilt=-0.25)
        body.blob((hx, hy + 0.075, hz + rz * 0.6), (rx * 0.8, 0.03, 0.05), c, head, segs=16, rings=8)  # fringe
    elif style == "bob":
        body.blob((hx, hy + 0.02, hz - 0.02), (rx * 1.14, ry * 1.0, rz * 1.12), c, head, segs=24, rings=14)
        body.blob((hx, hy + 0.07, hz + rz * 0.55), (rx * 0.85, 0.035, 0.05), c, head, segs=16, rings=8)
    elif style == "short":
        body.blob((hx, hy + 0.05, hz - 0.018), (rx * 1.03, ry * 0.7, rz * 1.04), c, head, segs=20, rings=12)
    elif style == "buzz":
        body.blob((hx, hy + 0.045, hz - 0.02), (rx * 1.01, ry * 0.7, rz * 1.0), c, head, segs=20, rings=12)
    elif style == "messy":
        body.blob((hx, hy + 0.045, hz - 0.02), (rx * 1.08, ry * 0.78, rz * 1.06), c, head, segs=20, rings=12)
        for k in range(5):
            a = 1.3 * k
            body.blob((hx + math.cos(a) * 0.06, hy + 0.1, hz + math.sin(a) * 0.05), (0.04, 0.03, 0.04), c, head,
                      segs=8, rings=6)
    elif style == "cap":
        body.blob((hx, hy + 0.04, hz - 0.015), (rx * 1.03, ry * 0.6, rz * 1.03), c, head, segs=16, rings=10)
        body.tube([(hy + 0.045, hx, hz - 0.005, rx * 1.08, rz * 1.08), (hy + 0.12, hx, hz - 0.01, rx * 1.02, rz * 1.05),
                   (hy + 0.15, hx, hz - 0.01, rx * 0.8, rz * 0.85)], const((0.08, 0.1, 0.25) if accent != (0.9, 0.9, 0.9) else (0.1, 0.15, 0.35)),
                  head, segs=20)
        body.blob((hx, hy + 0.05, hz + rz * 0.95), (rx * 0.85, 0.008, 0.07), const(BLACK), head, segs=16, rings=6)
        body.blob((hx, hy + 0.09, hz + rz * 1.0), (0.018, 0.018, 0.008), const(accent), head, segs=8, rings=6)
    elif style == "beanie":
        body.tube([(hy + 0.015, hx, hz - 0.01, rx * 1.1, rz * 1.1), (hy + 0.07, hx, hz - 0.01, rx * 1.08, rz * 1.08),
                   (hy + 0.13, hx, hz - 0.012, rx * 0.78, rz * 0.8)], const((0.08, 0.08, 0.09)), head, segs=20)


# --- glTF writing --------------------------------------------------------------------------

def top4(ws):
    merged = {}
    for b, v in ws:
        if v > 1e-4:
            merged[b] = merged.get(b, 0.0) + v
    items = sorted(merged.items(), key=lambda kv: -kv[1])[:4]
    total = sum(v for _, v in items)
    items = [(b, v / total) for b, v in items]
    while len(items) < 4:
        items.append((0, 0.0))
    return items


def write_glb(path, body, female):
    offsets = rest_offsets(female)
    world = world_positions(offsets)
    # glTF is right-handed with +x on the character's left: mirror x and turn each
    # triangle round so faces stay counter-clockwise seen from outside.
    pos = [(-p[0], p[1], p[2]) for p in body.pos]
    nrm = [(-n[0], n[1], n[2]) for n in body.nrm]
    tris = [(a, c, b) for a, b, c in body.idx]
    n = len(pos)
    if n > 65535:
        sys.exit(path + ": too many vertices")
    blob = bytearray()
    views, accessors = [], []

    def add_view(data, target=None):
        while len(blob) % 4:
            blob.append(0)
        off = len(blob)
        blob.extend(data)
        v = {"buffer": 0, "byteOffset": off, "byteLength": len(data)}
        if target:
            v["target"] = target
        views.append(v)
        return len(views) - 1

    def add_accessor(view, ctype, count, atype, **kw):
        a = {"bufferView": view, "componentType": ctype, "count": count, "type": atype}
        a.update(kw)
        accessors.append(a)
        return len(accessors) - 1

    ARRAY, ELEMENTS = 34962, 34963
    FLOAT, UBYTE, USHORT = 5126, 5121, 5123
    mn = [min(p[k] for p in pos) for k in range(3)]
    mx = [max(p[k] for p in pos) for k in range(3)]
    a_pos = add_accessor(add_view(b"".join(struct.pack("<3f", *p) for p in pos), ARRAY), FLOAT, n, "VEC3", min=mn, max=mx)
    a_nrm = add_accessor(add_view(b"".join(struct.pack("<3f", *v) for v in nrm), ARRAY), FLOAT, n, "VEC3")
    cols = b"".join(struct.pack("<4B", *(int(round(max(0, min(1, c[k])) * 255)) for k in range(3)), 255) for c in body.col)
    a_col = add_accessor(add_view(cols, ARRAY), UBYTE, n, "VEC4", normalized=True)
    joints, weights = bytearray(), bytearray()
    for ws in body.wts:
        t = top4(ws)
        joints.extend(struct.pack("<4B", *(b if v > 0 else 0 for b, v in t)))
        weights.extend(struct.pack("<4f", *(v for _, v in t)))
    a_jnt = add_accessor(add_view(bytes(joints), ARRAY), UBYTE, n, "VEC4")
    a_wgt = add_accessor(add_view(bytes(weights), ARRAY), FLOAT, n, "VEC4")
    idx = b"".join(struct.pack("<3H", *t) for t in tris)
    a_idx = add_accessor(add_view(idx, ELEMENTS), USHORT, len(tris) * 3, "SCALAR")
    ibm = bytearray()
    for name in BONES:
        x, y, z = world[name]
        ibm.extend(struct.pack("<16f", 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, x, -y, -z, 1))
    a_ibm = add_accessor(add_view(bytes(ibm)), FLOAT, len(BONES), "MAT4")

    nodes = [{"name": "Body", "mesh": 0, "skin": 0}]
    first_joint = 1
    for i, name in enumerate(BONES):
        d = offsets[name]
        node = {"name": "mixamorig:" + name, "translation": [-d[0], d[1], d[2]]}
        kids = [first_joint + k for k, p in enumerate(PARENT) if p == name]
        if kids:
            node["children"] = kids
        nodes.append(node)
    gltf = {
        "asset": {"version": "2.0", "generator": "zanter tools/make_character_models.py"},
        "scene": 0,
        "scenes": [{"nodes": [0, first_joint]}],
        "nodes": nodes,
        "skins": [{"joints": [first_joint + i for i in range(len(BONES))], "inverseBindMatrices": a_ibm,
                   "skeleton": first_joint}],
        "meshes": [{"name": "Body", "primitives": [{
            "attributes": {"POSITION": a_pos, "NORMAL": a_nrm, "COLOR_0": a_col, "JOINTS_0": a_jnt, "WEIGHTS_0": a_wgt},
            "indices": a_idx, "material": 0}]}],
        "materials": [{"name": "Body", "pbrMetallicRoughness": {"baseColorFactor": [1, 1, 1, 1], "metallicFactor": 0.0,
                                                               "roughnessFactor": 0.8}}],
        "accessors": accessors,
        "bufferViews": views,
        "buffers": [{"byteLength": 0}],
    }
    while len(blob) % 4:
        blob.append(0)
    gltf["buffers"][0]["byteLength"] = len(blob)
    js = json.dumps(gltf, separators=(",", ":")).encode()
    while len(js) % 4:
        js += b" "
    total = 12 + 8 + len(js) + 8 + len(blob)
    with open(path, "wb") as f:
        f.write(struct.pack("<III", 0x46546C67, 2, total))
        f.write(struct.pack("<II", len(js), 0x4E4F534A))
        f.write(js)
        f.write(struct.pack("<II", len(blob), 0x004E4942))
        f.write(blob)
    return n, len(tris), total


def main(argv):
    looks = read_look_colours()
    names = argv or sorted(DESIGNS)
    os.makedirs(OUT_DIR, exist_ok=True)
    for name in names:
        if name not in looks:
            sys.exit("no look \"%s\" in %s" % (name, LOOKS_SOURCE))
        if name not in DESIGNS:
            sys.exit("no design for look \"%s\" in this generator" % name)
        body = build_body(name, looks[name], DESIGNS[name])
        path = os.path.join(OUT_DIR, name + ".glb")
        v, t, size = write_glb(path, body, looks[name]["female"])
        print("%-14s %5d vertices %5d triangles %7d bytes" % (name + ".glb", v, t, size))
        for piece in DESIGNS[name].get("worn", ()):
            part = build_worn(looks[name], DESIGNS[name], piece)
            file = "%s_%s.glb" % (name, piece)
            v, t, size = write_glb(os.path.join(OUT_DIR, file), part, looks[name]["female"])
            print("%-14s %5d vertices %5d triangles %7d bytes" % (file, v, t, size))


if __name__ == "__main__":
    main(sys.argv[1:])
