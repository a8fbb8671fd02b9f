#!/usr/bin/env python3
"""Writes the game's object templates, the goal character's controller, the maps and the stage table
under assets/ (run from the repository root; the files are committed, run it after a change).

Every value a level designer tunes lives here in one place: the palette, the track lengths,
the placement of cups and zones per map."""

import json
import math
import os
import struct
import zlib

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets")

# --- palette (ART.md) ---
PALETTE = {
    "Cream": "#FFF1D6", "CounterEdge": "#E8C99A", "Graphite": "#3A3F47", "PanRim": "#6B7380",
    "Wood": "#B7794A", "CupWhite": "#FFFFFF", "CupStripe": "#E8413C", "Kernel": "#F2C14E",
    "Puff": "#FFF6E0", "Butter": "#FFD23F", "Strawberry": "#FF7BAC", "Burnt": "#4A3326",
    "BurntKernel": "#35261C", "Lid": "#E8413C", "Heat": "#FF6B2C", "HeatShimmer": "#FF8A4C",
    "Grate": "#2B2B30", "Machine": "#5DA9E9", "MachineDark": "#3C7FB8", "Goal": "#8E6CFF",
    "MouthDark": "#5A1F3A", "EyeWhite": "#FFFFFF", "Pupil": "#333A44", "Skin": "#FFD9B8",
    "BandGreen": "#4CC26A", "BandGold": "#F5B82E", "Jar": "#9AD0C2", "JarLid": "#D9534F",
    "Shower": "#F7D88A", "Sign": "#FFFFFF", "GoalText": "#5B3FD9",
    # Counter tiles: cream and a darker cream in a checker, with grout lines between them.
    "TileB": "#F4DCB2", "Grout": "#E3C79A",
    # The kitchen table the counter stands on, and the props on it.
    "Table": "#D8B48A", "Shaker": "#FFFFFF", "ShakerCap": "#9AA3AE", "Bowl": "#5DA9E9",
    # Heat: the glow the plate throws on the counter round it, and its shimmer (a scrolling texture).
    "HeatHalo": "#FF8A4C59", "HeatShimmerTint": "#FFFFFFEB",
    # A blob shadow: a warm dark brown, see-through, never black.
    "Shadow": "#5A3F2A38",
}
# The goal's sign, relative to the goal line: above the character's head (its top is 4 high,
# about 5.4 at the top of its happy jump), in front of its face; size in canvas pixels (100 to the unit).
GOAL_SIGN = {"position": (0, 6.5, 6.6), "size": (400, 170)}


def rgba(name, alpha=1.0):
    h = PALETTE[name].lstrip("#")
    return [round(int(h[i:i + 2], 16) / 255, 4) for i in (0, 2, 4)] + [alpha]


def material(name):
    return {"name": name, "color": PALETTE[name]}


def renderer(mesh, mat):
    return {"type": "MeshRenderer", "fields": {"mesh": mesh, "material": material(mat)}}


def obj(name, tag=None, pos=None, rot=None, scale=None, comps=None, children=None, active=None):
    o = {"name": name}
    if tag:
        o["tag"] = tag
    if active is not None:
        o["active"] = active
    t = {}
    if pos is not None:
        t["position"] = [round(v, 3) for v in pos]
    if rot is not None:
        t["rotation"] = rot
    if scale is not None:
        t["scale"] = [round(v, 3) for v in scale]
    if t:
        o["transform"] = t
    if comps:
        o["components"] = comps
    if children:
        o["children"] = children
    return o


def shape(name, mesh, mat, pos, scale, rot=None, comps=None):
    return obj(name, pos=pos, scale=scale, rot=rot, comps=[renderer(mesh, mat)] + (comps or []))


def blob_shadow(diameter, y=0.012):
    """A soft round shadow on the counter: two see-through discs, the inner one darker."""
    return obj("Shadow", children=[
        shape("Outer", "disc", "Shadow", (0, y, 0), (diameter, 1, diameter)),
        shape("Inner", "disc", "Shadow", (0, y + 0.004, 0), (diameter * 0.72, 1, diameter * 0.72))])


def box(size, center=(0, 0, 0), trigger=True):
    return {"type": "BoxCollider", "fields": {"isTrigger": trigger, "size": list(size), "center": list(center)}}


def ref(path, component=None):
    r = {"ref": path}
    if component:
        r["component"] = component
    return r


def asset(address):
    return {"asset": address}


def instance(address, name, pos, overrides=None, rot=None):
    o = {"instance": asset(address), "name": name, "transform": {"position": [round(v, 3) for v in pos]}}
    if rot is not None:
        o["transform"]["rotation"] = rot
    if overrides:
        o["overrides"] = overrides
    return o


def write(address, data):
    path = os.path.join(ROOT, address)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(data, f, ensure_ascii=False, indent=1)
        f.write("\n")


def write_png(address, width, height, pixel):
    """An RGBA PNG of pixel(x, y) -> (r, g, b, a), rows from the top."""
    rows = b"".join(b"\0" + bytes(c for x in range(width) for c in pixel(x, y)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)
    png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)) + \
        chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(ROOT, address)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(png)


# --- the counter ---------------------------------------------------------------------------

# One texture repeat is TILE_REPEAT units square and holds 2 x 2 tiles; the counter is 8 wide. The
# repeat is no divisor of the half second's run (4 units at 8 a second), so tiles seen half a second
# apart never line up.
TILE_REPEAT = 3.0
COUNTER_WIDTH = 8.0
COUNTER_TEXTURE = "Textures/CounterTiles.png"


def write_counter_texture():
    size, grout = 128, 3
    colors = {k: tuple(int(PALETTE[k][i:i + 2], 16) for i in (1, 3, 5)) + (255,) for k in ("Cream", "TileB", "Grout")}

    def pixel(x, y):
        if x % (size // 2) < grout or y % (size // 2) < grout:
            return colors["Grout"]
        return colors["Cream"] if (x < size // 2) == (y < size // 2) else colors["TileB"]
    write_png(COUNTER_TEXTURE, size, size, pixel)


HEAT_TEXTURE = "Textures/HeatShimmer.png"


def write_heat_texture():
    """Wavy bands of hot yellow over orange, see-through between them; it scrolls over the plate."""
    size = 64
    hot = tuple(int(PALETTE["Butter"][i:i + 2], 16) for i in (1, 3, 5))
    warm = tuple(int(PALETTE["HeatShimmer"][i:i + 2], 16) for i in (1, 3, 5))

    def pixel(x, y):
        wave = math.sin(2 * math.pi * (2 * y / size + 0.12 * math.sin(2 * math.pi * x / size)))
        t = 0.5 + 0.5 * wave
        rgb = tuple(round(w + (h - w) * t) for w, h in zip(warm, hot))
        return rgb + (round(255 * (0.2 + 0.6 * t * t)),)
    write_png(HEAT_TEXTURE, size, size, pixel)


def counter_material(index, length):
    """The counter's tiled top, one material per map as its length sets the repeats along it."""
    return {"name": "CounterTiles_%d" % index, "color": "#FFFFFF", "texture": COUNTER_TEXTURE,
            "scale": [COUNTER_WIDTH / TILE_REPEAT, round(length / TILE_REPEAT, 3)]}


# --- corn models ---------------------------------------------------------------------------

def spiral(count, y0, y1, r0, r1):
    """Points filling a cup from the bottom up: a golden-angle spiral."""
    pts = []
    for i in range(count):
        t = (i + 0.5) / count
        a = i * 2.39996
        r = r0 + (r1 - r0) * t
        pts.append((r * math.cos(a), y0 + (y1 - y0) * t, r * math.sin(a)))
    return pts


# Per state: kernels, puffs and the height the puffs reach.
# A puff is one "puff" cluster mesh (several lobes), so a few of them fill a cup.
CORN_STATES = [
    {"kernels": 8, "puffs": 0, "top": 0.3},
    {"kernels": 6, "puffs": 4, "top": 0.55},
    {"kernels": 3, "puffs": 6, "top": 0.75},
    {"kernels": 0, "puffs": 9, "top": 0.95},
    {"kernels": 0, "puffs": 12, "top": 1.25},
]


def corn_children(state, kernel_mat, puff_mat):
    spec = CORN_STATES[state]
    kids = []
    for i, p in enumerate(spiral(spec["kernels"], 0.2, 0.3, 0.05, 0.2)):
        kids.append(shape("Kernel%d" % i, "sphere_low", kernel_mat, p, (0.13, 0.11, 0.13)))
    for i, p in enumerate(spiral(spec["puffs"], 0.3, spec["top"], 0.08, 0.24 + 0.03 * state)):
        s = 0.36 + 0.03 * (i % 3)
        kids.append(shape("Puff%d" % i, "puff", puff_mat, p, (s, s, s), rot=[0, (i * 67) % 360, (i * 41) % 90 - 45]))
    return kids


def corn_model(name, state, kernel_mat, puff_mat, extra=None, smoke=False):
    kids = corn_children(state, kernel_mat, puff_mat) + (extra or [])
    comps = []
    if smoke:
        kids.append(obj("Smoke", pos=(0, CORN_STATES[state]["top"] + 0.1, 0), comps=[smoke_particles(12, 0.6)]))
    return obj(name, children=kids, comps=comps or None)


def smoke_particles(rate, size):
    return {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": [1.0, 1.6], "startSpeed": [0.4, 0.9],
                 "startSize": [size * 0.6, size], "startColor": ["#8A8A8ACC", "#5E5E5E99"],
                 "gravityModifier": -0.04, "simulationSpace": "World", "maxParticles": 40},
        "emission": {"rateOverTime": rate},
        "shape": {"type": "Cone", "angle": 12, "radius": 0.2, "rotation": [-90, 0, 0]}}}


def write_corn():
    for s in range(5):
        write("Prefabs/Corn/Plain_%d.prefab" % s, corn_model("Plain_%d" % s, s, "Kernel", "Puff"))
        write("Prefabs/Corn/Burnt_%d.prefab" % s,
              corn_model("Burnt_%d" % s, s, "BurntKernel", "Burnt", smoke=True))
    for flavor in ("Butter", "Strawberry"):
        for s in (3, 4):
            write("Prefabs/Corn/%s_%d.prefab" % (flavor, s), corn_model("%s_%d" % (flavor, s), s, "Kernel", flavor))
    for s in (3, 4):
        # Cup, content and lid in one model: the cup's own model is hidden when this is shown.
        cup = shape("Cup", "cup", "CupWhite", (0, -0.15, 0), (1, 1, 1))
        band = shape("Band", "ring", "CupStripe", (0, 0.3, 0), (0.76, 0.07, 0.76))
        lid = shape("Lid", "lid", "Lid", (0, 0.76, 0), (1, 1, 1))
        write("Prefabs/Corn/Capped_%d.prefab" % s,
              corn_model("Capped_%d" % s, min(s, 3), "Kernel", "Puff", extra=[cup, band, lid]))
    write("Prefabs/Corn/CornBit.prefab", obj("CornBit", children=[shape("Puff", "puff", "Puff", (0, 0, 0),
                                                                          (0.24, 0.24, 0.24))],
                                             comps=[{"type": "Rigidbody", "fields": {"mass": 1, "useGravity": True}}]))


def popcorn_component(scale_speed=0.03):
    plain = [asset("Prefabs/Corn/Plain_%d.prefab" % s) for s in range(5)]
    flavored = [asset("Prefabs/Corn/Plain_%d.prefab" % s) for s in range(3)] + \
               [asset("Prefabs/Corn/Butter_3.prefab"), asset("Prefabs/Corn/Butter_4.prefab")] + \
               [asset("Prefabs/Corn/Plain_%d.prefab" % s) for s in range(3)] + \
               [asset("Prefabs/Corn/Strawberry_3.prefab"), asset("Prefabs/Corn/Strawberry_4.prefab")]
    capped = [asset("Prefabs/Corn/Plain_%d.prefab" % s) for s in range(3)] + \
             [asset("Prefabs/Corn/Capped_3.prefab"), asset("Prefabs/Corn/Capped_4.prefab")]
    return {"type": "Popcorn", "fields": {
        "_PopcornObjectList": plain,
        "_FlavorObjectList": flavored,
        "_FirePopcornObjectList": [asset("Prefabs/Corn/Burnt_%d.prefab" % s) for s in range(5)],
        "_CapPopcornobjectList": capped,
        "_CornEffectObject": asset("Prefabs/Corn/CornBit.prefab"),
        "_CornEffectNum": 10,
        "_PopcornScale": [1.35, 1.35, 1.35],
        "_PopcornScaleSpeed": [scale_speed, scale_speed, scale_speed],
        "_PopcornEffectDelayRange": [0.06, 0.16],
        "_PopcornEffectHeightRange": [3.0, 5.5],
        "_PopcornEffectStateNum": [0, 4, 6, 8, 9]}}


def corn_piece(y, radius, center_y):
    return obj("Popcorn", pos=(0, y, 0), comps=[
        popcorn_component(),
        {"type": "DollyCart", "fields": {"speed": 0, "position": 0, "positionUnits": "Normalized",
                                         "turnWithPath": False}},
        {"type": "SphereCollider", "fields": {"isTrigger": True, "radius": radius, "center": [0, center_y, 0]}}])


# The piece's volume reaches past its cup's (and the pan's past the runner's), so a piece
# enters the goal no later than the cup that stops there. A cup's own box lies below its
# piece's sphere: the two never overlap, so a standing cup costs the physics nothing.

# --- cups, pan, hands ------------------------------------------------------------------------

def write_cup_and_pan():
    model = obj("Model", children=[
        shape("Paper", "cup", "CupWhite", (0, 0, 0), (1, 1, 1)),
        shape("Band", "ring", "CupStripe", (0, 0.45, 0), (0.76, 0.07, 0.76)),
        shape("Band2", "ring", "CupStripe", (0, 0.7, 0), (0.82, 0.07, 0.82))],
        comps=[{"type": "AddFloating", "fields": {"_FloatingHeight": 0.08, "_FloatingDuration": 1.6}},
               {"type": "AddRotation", "fields": {"_RotateAngleSpeed": [0, 45, 0]}}])
    write("Prefabs/Cup.prefab", obj("Cup", tag="Cap", comps=[
        {"type": "Cap", "fields": {"_Popcorn": ref("/Cup/Popcorn", "Popcorn"), "s_scaleSize": [1.45, 1.45, 1.45],
                                   "s_scaleSpeed": [0.045, 0.045, 0.045]}},
        box((0.9, 0.18, 0.7), (0, 0.09, 0))], children=[blob_shadow(1.0), model, corn_piece(0.15, 0.4, 0.45)]))

    pan_model = obj("Model", children=[
        shape("Pan", "pan", "Graphite", (0, 0, 0), (1, 1, 1)),
        shape("Rim", "pan_rim", "PanRim", (0, 0, 0), (1, 1, 1)),
        shape("Socket", "cube", "PanRim", (0, 0.12, -0.68), (0.14, 0.08, 0.16)),
        shape("Handle", "capsule", "Wood", (0, 0.12, -1.05), (0.15, 0.36, 0.13), rot=[90, 0, 0])])
    write("Prefabs/Flypan_001.prefab", obj("Flypan_001", tag="Cap", comps=[
        {"type": "Cap", "fields": {"_Popcorn": ref("/Flypan_001/Popcorn", "Popcorn"), "s_scaleSize": [1, 1, 1],
                                   "s_scaleSpeed": [0.05, 0.05, 0.05]}},
        box((1.2, 0.2, 1.0), (0, -0.2, 0))], children=[blob_shadow(1.4), pan_model, corn_piece(0.06, 0.55, 0.6)]))

    bands = [None, "BandGreen", "BandGold"]
    for i in range(3):
        kids = [shape("Palm", "sphere", "Skin", (0, 0.25, -1.45), (0.42, 0.3, 0.5)),
                shape("Thumb", "capsule", "Skin", (0.22, 0.36, -1.3), (0.12, 0.12, 0.12), rot=[0, 0, -40])]
        if bands[i]:
            kids.append(shape("Band", "cylinder", bands[i], (0, 0.25, -1.75), (0.36, 0.06, 0.36), rot=[90, 0, 0]))
        if i == 2:
            kids.append(shape("Star", "sphere", "BandGold", (0, 0.75, -1.45), (0.2, 0.2, 0.2)))
        write("Prefabs/Hand_%d.prefab" % i, obj("Hand_%d" % i, children=kids))


# --- zones -----------------------------------------------------------------------------------

def write_zones():
    # Every zone's scroller moves the one shared shimmer material, so its speed is kept low.
    shimmer = {"name": "HeatShimmer", "color": PALETTE["HeatShimmerTint"], "texture": HEAT_TEXTURE, "scale": [2, 1]}

    def heat(name, width):
        return obj(name, tag="Burn", comps=[box((width, 2.0, 0.8), (0, 0.8, 0))], children=[
            shape("Halo", "cube", "HeatHalo", (0, 0.006, 0), (width + 0.8, 0.012, 2.2)),
            shape("Plate", "cube", "Heat", (0, 0.03, 0), (width, 0.06, 1.4), comps=[
                {"type": "MaterialUVScroll", "fields": {"_TargetMaterial": shimmer,
                                                        "_ScrollSpeedU": 0.0, "_ScrollSpeedV": 0.25}}]),
            obj("Glow", pos=(0, 0.07, 0), scale=(width * 0.94, 0.02, 1.2),
                comps=[{"type": "MeshRenderer", "fields": {"mesh": "cube", "material": shimmer}}]),
            obj("BurnArea", tag="BurnArea", comps=[box((width + 1.0, 3.0, 5.0), (0, 1.0, 0))])])
    write("Prefabs/Zones/HeatZone.prefab", heat("HeatZone", 8.0))
    write("Prefabs/Zones/HeatPad.prefab", heat("HeatPad", 3.2))

    flames = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": [0.4, 0.8], "startSpeed": [2.0, 3.5],
                 "startSize": [0.5, 1.0], "startColor": ["#FF6B2C", "#FFB347"], "simulationSpace": "World",
                 "maxParticles": 80},
        "emission": {"rateOverTime": 60},
        "shape": {"type": "Box", "boxSize": [2.2, 1.6, 0.1], "rotation": [-90, 0, 0]}}}
    write("Prefabs/Zones/FireZone.prefab", obj("FireZone", tag="Fire", comps=[box((2.4, 2.5, 1.8), (0, 1.0, 0))],
                                               children=[shape("Grate", "cube", "Grate", (0, 0.04, 0), (2.6, 0.08, 2.0)),
                                                         obj("Flames", pos=(0, 0.1, 0), comps=[flames])]))

    # Flavour arches stand low and slim, so the run camera (at 5.5) passes well above them and
    # they never fill the screen; the cups (a little over 1 high) pass under.
    def arch(flavor):
        drip = {"type": "ParticleSystem", "fields": {
            "main": {"duration": 1, "looping": True, "startLifetime": 0.8, "startSpeed": 1.5,
                     "startSize": [0.15, 0.3], "startColor": PALETTE[flavor], "gravityModifier": 0.6,
                     "maxParticles": 40},
            "emission": {"rateOverTime": 24},
            "shape": {"type": "Box", "boxSize": [2.6, 0.6, 0.1], "rotation": [90, 0, 0]}}}
        return obj("Flavor" + flavor, tag="Flavor", comps=[
            {"type": "Flavor", "fields": {"flavorType": flavor}}, box((3.2, 3.0, 1.0), (0, 1.2, 0))], children=[
            shape("PostL", "cube", flavor, (-1.75, 1.0, 0), (0.25, 2.0, 0.4)),
            shape("PostR", "cube", flavor, (1.75, 1.0, 0), (0.25, 2.0, 0.4)),
            shape("Top", "cube", flavor, (0, 2.1, 0), (3.75, 0.3, 0.45)),
            obj("Drip", pos=(0, 1.9, 0), comps=[drip])])
    write("Prefabs/Zones/FlavorButter.prefab", arch("Butter"))
    write("Prefabs/Zones/FlavorStrawberry.prefab", arch("Strawberry"))

    # The cap machine is a low, slim gantry (its top at 2, the run camera rides at 5.5): as it
    # passes under the camera it spans the screen's width, so its beam and stamp are thin enough to
    # cover less than a tenth of the screen. The cups (a little over 1 high) pass under its stamp;
    # its volume, where they are capped, is wider and taller than it looks.
    write("Prefabs/Zones/CapMachine.prefab", obj("CapMachine", tag="CapMachine", comps=[
        box((3.0, 3.0, 1.0), (0, 1.2, 0))], children=[
        shape("LegL", "cube", "MachineDark", (-1.4, 0.82, 0), (0.16, 1.64, 0.2)),
        shape("LegR", "cube", "MachineDark", (1.4, 0.82, 0), (0.16, 1.64, 0.2)),
        shape("Body", "cube", "Machine", (0, 1.8, 0), (3.0, 0.14, 0.22)),
        shape("Stamp", "lid", "Lid", (0, 1.64, 0), (0.7, 1.0, 0.7)),
        obj("Wheel", pos=(0, 1.94, 0), rot=[90, 0, 0], comps=[
            renderer("cylinder", "MachineDark"),
            {"type": "AddRotation", "fields": {"_RotateAngleSpeed": [0, 180, 0]}}], scale=(0.24, 0.05, 0.24))]))

    # The showers' hoppers hang high over the lane, so the run camera rides under them with room to
    # spare (it rides at 5.5); the full-width one stands on posts beside the counter.
    hopper_y = HOPPER_HEIGHT
    rain = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": 1.6, "startSpeed": 2.5,
                 "startSize": [0.12, 0.2], "startColor": PALETTE["Kernel"], "gravityModifier": 0.5,
                 "maxParticles": 200},
        "emission": {"rateOverTime": 90},
        "shape": {"type": "Box", "boxSize": [6.5, 1.4, 0.1], "rotation": [90, 0, 0]}}}

    def shower(name, width, posts):
        kids = [shape("Hopper", "cube", "Shower", (0, hopper_y + 0.5, 0), (width, 0.8, 1.8)),
                shape("Spout", "cube", "Kernel", (0, hopper_y, 0), (width * 0.85, 0.2, 1.2)),
                obj("Rain", pos=(0, hopper_y - 0.1, 0), comps=[rain])]
        if posts:
            post_y = (hopper_y + 0.9) / 2
            kids += [shape("PostL", "cube", "Shower", (-width / 2 - 0.6, post_y, 0), (0.4, hopper_y + 0.9, 0.6)),
                     shape("PostR", "cube", "Shower", (width / 2 + 0.6, post_y, 0), (0.4, hopper_y + 0.9, 0.6))]
        return obj(name, tag="CornShower", comps=[{"type": "CornShower"}, box((width, 3.0, 2.0), (0, 1.2, 0))],
                   children=kids)
    write("Prefabs/Zones/CornShower.prefab", shower("CornShower", 8.0, True))
    write("Prefabs/Zones/CornShowerHalf.prefab", shower("CornShowerHalf", 3.6, False))

    # The goal: its path leads from inside its volume into the character's mouth (8 ahead; the corn
    # ends a little low, so the puffs that stand above the piece's origin fill the mouth).
    write("Prefabs/Zones/Goal.prefab", obj("Goal", tag="Goal", comps=[
        box((10.0, 4.0, 2.0), (0, 1.0, 0)),
        {"type": "SmoothPath", "fields": {"waypoints": [[0, 0.8, 0], [0, 3.4, 3.2], [0, 1.9, 6.25]]}}], children=[
        shape("Line", "cube", "Sign", (0, 0.01, 0), (8.0, 0.02, 0.5)),
        shape("PostL", "cylinder", "Goal", (-4.3, 1.6, 0), (0.25, 1.6, 0.25)),
        shape("PostR", "cylinder", "Goal", (4.3, 1.6, 0), (0.25, 1.6, 0.25)),
        goal_sign()]))


def goal_sign():
    """The goal's sign: a world-space canvas above the goal character's head (it stands 8 ahead),
    facing the track, 100 px to the unit."""
    def rect(size=None, pos=(0, 0), anchor=(0.5, 0.5)):
        if size is None:
            return {"type": "RectTransform"}
        return {"type": "RectTransform", "fields": {"anchorMin": list(anchor), "anchorMax": list(anchor),
                                                    "sizeDelta": list(size), "anchoredPosition": list(pos)}}

    def image(color, radius):
        return {"type": "Image", "fields": {"color": rgba(color), "cornerRadius": radius, "raycastTarget": False}}

    def label(name, text, size, color, pos):
        return obj(name, comps=[rect((380, size * 1.3), pos), {"type": "TextLabel", "fields": {
            "text": text, "fontSize": size, "color": rgba(color), "alignment": "MiddleCenter",
            "raycastTarget": False}}])
    return obj("Sign", pos=GOAL_SIGN["position"], scale=(0.01, 0.01, 0.01), comps=[
        rect(GOAL_SIGN["size"]), {"type": "Canvas", "fields": {"renderMode": "WorldSpace"}}], children=[
        obj("Board", comps=[rect(), image("Goal", 36)], children=[
            obj("Face", comps=[{"type": "RectTransform", "fields": {"sizeDelta": [-20, -20]}}, image("Sign", 28)]),
            label("Title", "GOAL", 84, "GoalText", (0, 22)),
            label("TitleJa", "ゴール", 44, "Pupil", (0, -52))])])


def write_goal_character():
    body = obj("Body", pos=(0, 2.2, 0), children=[
        shape("Mouth", "sphere", "MouthDark", (0, 0.1, -1.75), (1.6, 1.1, 0.4)),
        shape("Shape", "sphere", "Goal", (0, 0, 0), (4.0, 3.6, 3.6)),
        shape("EyeL", "sphere", "EyeWhite", (-0.75, 1.0, -1.45), (0.7, 0.8, 0.4)),
        shape("EyeR", "sphere", "EyeWhite", (0.75, 1.0, -1.45), (0.7, 0.8, 0.4)),
        shape("PupilL", "sphere", "Pupil", (-0.75, 1.0, -1.65), (0.3, 0.35, 0.15)),
        shape("PupilR", "sphere", "Pupil", (0.75, 1.0, -1.65), (0.3, 0.35, 0.15))])
    write("Prefabs/GoalCharacter.prefab", obj("GoalCharacter", comps=[
        {"type": "Animator", "fields": {"controller": "Anim/GoalCharacter.controller"}},
        {"type": "GoalAnimation"},
        box((10.0, 4.0, 5.0), (0, 1.0, -8.0))], children=[body]))

    def curve(path, prop, keys, interp="smooth"):
        return {"path": path, "property": prop, "interpolation": interp,
                "keys": [{"time": t, "value": v} for t, v in keys]}
    eye, pupil = [0.7, 0.8, 0.4], [0.3, 0.35, 0.15]

    def eyes(keys):
        """Both eyes and pupils squinting together: keys of (time, height factor)."""
        out = []
        for part, base in (("EyeL", eye), ("EyeR", eye), ("PupilL", pupil), ("PupilR", pupil)):
            out.append(curve("Body/" + part, "scale", [(t, [base[0], round(base[1] * f, 3), base[2]])
                                                       for t, f in keys]))
        return out

    def chews(t0, count, period, open_y, wide=1.6):
        """Mouth keys of `count` bites from t0, each `period` long."""
        keys = []
        for i in range(count):
            keys += [(round(t0 + i * period, 3), [wide, open_y, 0.4]), (round(t0 + (i + 0.5) * period, 3), [wide, 0.2, 0.4])]
        return keys
    clips = [
        {"name": "Idle", "length": 1.2, "curves": [
            curve("Body", "position", [(0, [0, 2.2, 0]), (0.6, [0, 2.35, 0]), (1.2, [0, 2.2, 0])]),
            curve("Body/Mouth", "scale", [(0, [1.6, 1.1, 0.4]), (0.6, [1.7, 1.25, 0.4]), (1.2, [1.6, 1.1, 0.4])])]},
        # Chewing while the cups fly in: the mouth snaps shut and the cheeks bulge.
        {"name": "Eat", "length": 0.5, "curves": [
            curve("Body/Mouth", "scale", [(0, [1.6, 1.1, 0.4]), (0.25, [1.5, 0.2, 0.4]), (0.5, [1.6, 1.1, 0.4])]),
            curve("Body", "scale", [(0, [1, 1, 1]), (0.25, [1.1, 0.92, 1.1]), (0.5, [1, 1, 1])])]},
        # Fed well: three more bites, then a jump with a wide smile and eyes shut with joy.
        {"name": "Happy", "length": 2.0, "curves": [
            curve("Body/Mouth", "scale", chews(0, 3, 0.3, 0.9) + [(0.9, [1.6, 0.9, 0.4]), (1.05, [2.0, 0.75, 0.4]),
                                                                 (1.85, [2.0, 0.75, 0.4]), (2.0, [1.6, 0.9, 0.4])]),
            curve("Body", "scale", [(0, [1, 1, 1]), (0.15, [1.08, 0.93, 1.08]), (0.3, [1, 1, 1]),
                                    (0.45, [1.08, 0.93, 1.08]), (0.6, [1, 1, 1]), (0.75, [1.08, 0.93, 1.08]),
                                    (0.9, [1.12, 0.86, 1.12]), (1.05, [0.92, 1.1, 0.92]), (1.6, [1, 1, 1]),
                                    (2.0, [1, 1, 1])]),
            curve("Body", "position", [(0, [0, 2.2, 0]), (0.9, [0, 2.2, 0]), (1.3, [0, 3.4, 0]),
                                       (1.7, [0, 2.2, 0]), (2.0, [0, 2.2, 0])]),
            curve("Body", "rotation", [(0, [0, 0, 0]), (0.9, [0, 0, 0]), (1.15, [0, 0, 8]), (1.45, [0, 0, -8]),
                                       (1.7, [0, 0, 0]), (2.0, [0, 0, 0])])] +
            eyes([(0, 1), (0.9, 1), (1.0, 0.25), (1.8, 0.25), (1.95, 1), (2.0, 1)])},
        # Burnt corn: a sour flat mouth and narrowed eyes, a head shake, then it rears back and
        # opens wide for the fire (the event at 3 s).
        {"name": "Disgust", "length": 4.0, "curves": [
            curve("Body", "rotation", [(0, [0, 0, 0]), (0.3, [0, 0, 10]), (0.6, [0, 0, -10]), (0.9, [0, 0, 8]),
                                       (1.2, [0, 0, -8]), (1.5, [0, 0, 0]), (2.8, [-12, 0, 0]), (3.0, [8, 0, 0]),
                                       (4.0, [0, 0, 0])]),
            curve("Body/Mouth", "scale", [(0, [1.6, 1.1, 0.4]), (0.2, [1.9, 0.22, 0.4]), (0.9, [1.5, 0.3, 0.4]),
                                          (1.5, [1.9, 0.22, 0.4]), (2.8, [1.9, 0.22, 0.4]), (3.0, [1.9, 1.4, 0.4]),
                                          (4.0, [1.9, 1.4, 0.4])])] +
            eyes([(0, 1), (0.2, 0.35), (2.8, 0.35), (3.0, 1.15), (4.0, 1.15)])},
    ]
    controller = {
        "parameters": [{"name": "reactionType", "type": "int", "default": 0},
                       {"name": "eatReactionType", "type": "int", "default": 0},
                       {"name": "isOpenMouth", "type": "bool", "default": True},
                       {"name": "isEating", "type": "bool", "default": False}],
        "clips": clips,
        "states": [{"name": "Idle", "clip": "Idle", "loop": True},
                   {"name": "Eat", "clip": "Eat", "loop": True},
                   {"name": "Happy", "clip": "Happy", "loop": True},
                   {"name": "Disgust", "clip": "Disgust", "loop": False}],
        "defaultState": "Idle",
        "transitions": [
            {"from": "Idle", "to": "Eat", "conditions": [{"parameter": "isEating", "mode": "true"}]},
            {"from": "*", "to": "Happy", "conditions": [{"parameter": "isOpenMouth", "mode": "false"},
                                                        {"parameter": "eatReactionType", "mode": "equals",
                                                         "threshold": 3}]},
            {"from": "*", "to": "Disgust", "conditions": [{"parameter": "isOpenMouth", "mode": "false"},
                                                          {"parameter": "eatReactionType", "mode": "equals",
                                                           "threshold": 2}]}]}
    write("Anim/GoalCharacter.controller", controller)


# --- effects (the persistent GameWorld scene holds one instance) -------------------------------

def write_effects():
    smoke = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": [1.2, 2.0], "startSpeed": [0.6, 1.2],
                 "startSize": [0.4, 0.8], "startColor": ["#9A9A9ACC", "#6E6E6E99"], "gravityModifier": -0.05,
                 "simulationSpace": "World", "maxParticles": 40},
        "emission": {"rateOverTime": 14},
        "shape": {"type": "Cone", "angle": 15, "radius": 0.3, "rotation": [-90, 0, 0]}}}
    fire = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": True, "startLifetime": [0.4, 0.8], "startSpeed": [4.0, 6.0],
                 "startSize": [0.8, 1.6], "startColor": ["#FF6B2C", "#FFB347"], "simulationSpace": "World",
                 "maxParticles": 120},
        "emission": {"rateOverTime": 70},
        "shape": {"type": "Cone", "angle": 12, "radius": 0.4, "rotation": [0, 180, 0]}}}
    confetti = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 1, "looping": False, "startLifetime": [2.5, 3.5], "startSpeed": [1.0, 3.0],
                 "startSize": [0.15, 0.3], "startColor": ["#FF7BAC", "#5DA9E9"], "gravityModifier": 0.25,
                 "simulationSpace": "World", "maxParticles": 120},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 90}]},
        "shape": {"type": "Box", "boxSize": [8, 1, 4], "rotation": [-90, 0, 0]}}}

    # A soft white burst when corn changes state; purely visual, so its particles draw from a
    # random stream of their own (the game's sequence stays the same with effects off).
    puff = {"type": "ParticleSystem", "fields": {
        "main": {"duration": 0.3, "looping": False, "startLifetime": [0.35, 0.6], "startSpeed": [1.2, 2.4],
                 "startSize": [0.35, 0.6], "startColor": ["#FFF6E0EE", "#FFFFFFCC"], "gravityModifier": -0.1,
                 "simulationSpace": "World", "maxParticles": 12, "useAutoRandomSeed": False, "randomSeed": 11},
        "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 8}]},
        "shape": {"type": "Cone", "angle": 60, "radius": 0.3, "rotation": [-90, 0, 0]}}}
    confetti["fields"]["main"].update({"useAutoRandomSeed": False, "randomSeed": 23})

    def template(name, life, system, pos=(0, 0, 0)):
        return obj(name, active=False, pos=pos,
                   comps=[{"type": "EffectResource", "fields": {"_LifeTime": life}}, system])
    root = "/EffectManager"
    write("Prefabs/EffectManager.prefab", obj("EffectManager", comps=[{"type": "EffectManager", "fields": {
        "_EffectResources": [ref(root + "/Smoke_FX", "EffectResource"),
                             ref(root + "/SoftFireBigRed03 1", "EffectResource"),
                             ref(root + "/Confetti2D", "EffectResource"),
                             ref(root + "/Puff_FX", "EffectResource")]}}], children=[
        template("Smoke_FX", -1, smoke), template("SoftFireBigRed03 1", -1, fire),
        template("Confetti2D", 4.0, confetti), template("Puff_FX", 0.8, puff)]))


# --- maps ------------------------------------------------------------------------------------

LANE = 3.0  # xLimit: the half width of the lane
CAP_DISTANCE = 1.2  # the chain stands ahead of the pan
# The run camera follows the pan sideways: a share of its x, eased, never trailing by more than
# maxLag; screens narrower than 9:16 widen the view to keep 9:16's horizontal field of view.
# The result camera faces the goal character level (no roll, a slight look down), far enough back
# that the character, its sign, the cups stopped on the goal line and the fire it breathes 6 in
# front of its mouth are all in view; it drifts 2 closer.
HOPPER_HEIGHT = 7.2  # the underside of a shower's spout; the run camera rides at 5.5
RESULT_CAMERA = {"height": 3.2, "pitch": 3, "from": -11, "to": -9, "speed": 0.6}
RUN_CAMERA = {"weight": 0.9, "lag": 0.1, "maxLag": 0.3, "minHorizontalFov": 30}


# The kitchen table under the counter: the props stand on it beside the track, well clear of
# the run camera (it follows the pan no further than the lane's 3 to either side).
TABLE_TOP = -0.9
TABLE_WIDTH = 40.0
PROP_KINDS = ("Jar", "Shaker", "Bowl")
PROP_SIDE = 4.75  # the counter's outer edge, with a little room
PROP_RADIUS = {"Jar": 0.55, "Shaker": 0.45, "Bowl": 1.15}


def prop(kind, i, pos):
    """A kitchen prop beside the track: a spice jar, a salt shaker or a bowl of popcorn."""
    if kind == "Jar":
        kids = [shape("Glass", "cylinder", "Jar", (0, 0.9, 0), (1.0, 0.9, 1.0)),
                shape("Cap", "cylinder", "JarLid", (0, 1.9, 0), (1.05, 0.12, 1.05))]
    elif kind == "Shaker":
        kids = [shape("Body", "capsule", "Shaker", (0, 1.1, 0), (0.8, 0.8, 0.8)),
                shape("Cap", "sphere", "ShakerCap", (0, 1.95, 0), (0.7, 0.5, 0.7))]
    else:
        kids = [shape("Dish", "pan", "Bowl", (0, 0, 0), (1.75, 3.0, 1.75))]
        for j, p in enumerate(spiral(7, 0.45, 0.7, 0.1, 0.65)):
            kids.append(shape("Puff%d" % j, "puff", "Puff", p, (0.5, 0.5, 0.5), rot=[0, j * 67 % 360, 0]))
    return obj("%s%d" % (kind, i), pos=pos, children=kids)


# The score of a run, counted as the goal character eats the chain (RunResult): points per piece by
# what it became, a bonus per cup, and the shares of the map's best score for one, two and three
# stars. The best of each map is found by playing it (scripts/find-routes.sh writes ROUTES).
SCORE = {"_PlainPoints": 10, "_PoppedPoints": 25, "_FlavorPoints": 20, "_LidPoints": 30, "_BurntPoints": -30,
         "_CupBonus": 10, "_StarShares": [0.3, 0.6, 0.9]}
ROUTES = os.path.join(ROOT, "Map", "Routes.json")


def best_scores():
    """mapId -> the best score the route search found (none before its first run)."""
    if not os.path.exists(ROUTES):
        return {}
    with open(ROUTES, encoding="utf-8") as f:
        return {r["mapId"]: r["score"] for r in json.load(f)["routes"]}


def make_map(index, goal_z, cups, zones, props):
    """props: (side, z) of each prop, side -1 left of the counter and 1 right; the kinds take turns."""
    root = "Map_%d" % index
    p = "/" + root
    cam_ctrl = ref(p + "/CameraControl", "CameraControl")
    player_ref = ref(p + "/Player", "Player")
    length = goal_z + 24
    track = obj("Track", children=[
        obj("Counter", pos=(0, -0.25, length / 2 - 12), scale=(COUNTER_WIDTH, 0.5, length), comps=[
            {"type": "MeshRenderer", "fields": {"mesh": "cube", "material": counter_material(index, length)}}]),
        shape("EdgeL", "cube", "CounterEdge", (-4.25, -0.1, length / 2 - 12), (0.5, 0.8, length)),
        shape("EdgeR", "cube", "CounterEdge", (4.25, -0.1, length / 2 - 12), (0.5, 0.8, length))])
    track["children"].append(shape("Table", "cube", "Table", (0, TABLE_TOP - 0.2, length / 2 - 12),
                                   (TABLE_WIDTH, 0.4, length + 40)))
    for i, (x, z) in enumerate(props):
        kind = PROP_KINDS[i % len(PROP_KINDS)]
        side = PROP_SIDE + PROP_RADIUS[kind]
        track["children"].append(prop(kind, i, (math.copysign(side, x), TABLE_TOP, z)))

    player = obj("Player", tag="Player", comps=[
        {"type": "Player", "fields": {
            "_Sensitivity": 1.0, "xLimit": LANE, "s_capDistance": CAP_DISTANCE, "_CameraControlScript": cam_ctrl,
            "_HandObjectList": [asset("Prefabs/Hand_%d.prefab" % i) for i in range(3)],
            "_FlypanObject": asset("Prefabs/Flypan_001.prefab")}},
        box((1.4, 1.2, 1.0), (0, 0.5, 0))], children=[instance("Prefabs/Hand_0.prefab", "Hand_0", (0, 0, 0))])

    cup_objs = []
    for i, (x, z) in enumerate(cups):
        cup_objs.append(instance("Prefabs/Cup.prefab", "Cup_%d" % i, (x, 0, z), overrides=[
            {"component": "Cap", "fields": {"_PlayerScript": player_ref, "_CameraControlScript": cam_ctrl}}]))

    zone_objs = []
    counts = {}
    for kind, x, z in zones:
        counts[kind] = counts.get(kind, 0) + 1
        zone_objs.append(instance("Prefabs/Zones/%s.prefab" % kind, "%s_%d" % (kind, counts[kind]), (x, 0, z)))
    zone_objs.append(instance("Prefabs/Zones/Goal.prefab", "Goal", (0, 0, goal_z)))
    zone_objs.append(instance("Prefabs/GoalCharacter.prefab", "GoalCharacter", (0, 0, goal_z + 8),
                              overrides=[{"component": "GoalAnimation", "fields": {"_Player": player_ref}}]))

    def rig(name, waypoints, speed, cam_rot, look_at=None, follow_x=None):
        vc = {"type": "VirtualCamera", "fields": {"fieldOfView": 50}}
        if follow_x:
            vc["fields"].update({"followX": ref(follow_x, "Transform"), "followXWeight": RUN_CAMERA["weight"],
                                 "followXLag": RUN_CAMERA["lag"], "followXMaxLag": RUN_CAMERA["maxLag"]})
        if look_at:
            vc["fields"]["lookAt"] = ref(look_at, "Transform")
            vc["fields"]["lookAtOffset"] = [0, 0.5, 0]
        rp = p + "/CameraControl/" + name
        return obj(name, comps=[{"type": "CameraObject", "fields": {
            "_path": ref(rp + "/Track", "SmoothPath"), "_cart": ref(rp + "/Cart", "DollyCart"),
            "_camera": ref(rp + "/Cart/Cam", "VirtualCamera")}}], children=[
            obj("Track", comps=[{"type": "SmoothPath", "fields": {"waypoints": waypoints}}]),
            obj("Cart", comps=[{"type": "DollyCart", "fields": {
                "path": ref(rp + "/Track", "SmoothPath"), "speed": speed, "positionUnits": "Distance",
                "turnWithPath": False}}], children=[obj("Cam", rot=cam_rot, comps=[vc])])])
    cameras = obj("CameraControl", comps=[{"type": "CameraControl", "fields": {
        "cameraIndex": 0, "_CameraObjectList": [ref(p + "/CameraControl/RunRig", "CameraObject"),
                                                ref(p + "/CameraControl/ResultRig", "CameraObject")]}}],
                  children=[rig("RunRig", [[0, 5.5, -7], [0, 5.5, goal_z - 7]], 0, [32, 0, 0], follow_x=p + "/Player"),
                            rig("ResultRig", [[0, RESULT_CAMERA["height"], goal_z + RESULT_CAMERA["from"]],
                                              [0, RESULT_CAMERA["height"], goal_z + RESULT_CAMERA["to"]]],
                                RESULT_CAMERA["speed"], [RESULT_CAMERA["pitch"], 0, 0])])
    main_camera = obj("Main Camera", tag="MainCamera", pos=(0, 5.5, -7), rot=[32, 0, 0], comps=[
        {"type": "Camera", "fields": {"fieldOfView": 50, "minHorizontalFieldOfView": RUN_CAMERA["minHorizontalFov"],
                                      "nearClipPlane": 0.3, "farClipPlane": 200,
                                      "backgroundColor": [0.749, 0.902, 1.0, 1.0]}},
        {"type": "CameraBrain", "fields": {"blendTime": 0.8}}])

    result = {"type": "RunResult", "fields": dict(SCORE, _Player=player_ref, _BestScore=best_scores().get(index, 0))}
    stage = obj(root, comps=[{"type": "Stage", "fields": {"_Player": player_ref}}, result],
                children=[track, player] + cup_objs + zone_objs + [cameras, main_camera])
    write("Map/%s.prefab" % root, stage)


# The stages in the order they are played (the stage table's rows), along a difficulty curve: more
# cups, more zones to steer between, fire and heat where a careless line burns the corn, flavour and
# lids that need a planned route. A zone is (kind, x, z); a cup (x, z). The lane is 3 to either side
# of the middle; the chain stands ahead of the pan, 1.2 a cup, and moves sideways with it.
# Three heat steps pop corn far enough (state 3) for a flavour arch or a cap machine; a fifth burns it.
MAPS = [
    # 0 teaches: three heat zones pop the corn far enough; the cups lead from the middle to the right,
    # where the butter arch stands, and the cap machine waits in the middle. A cup on the left, and
    # the fire at the left edge late, show what the edges hold.
    {"goal": 176,
     "cups": [(0, 12), (0, 17), (-2, 22), (0, 27), (2, 32), (2, 36)],
     "zones": [("CornShower", 0, 46), ("HeatZone", 0, 62), ("HeatZone", 0, 80), ("HeatZone", 0, 98),
               ("FireZone", -2.6, 112), ("FlavorButter", 2.2, 124), ("CapMachine", 0, 146)]},
    # 1: two heat zones; the third step only on a pad to the right, the flavour on the left behind a fire.
    {"goal": 184,
     "cups": [(0, 10), (-2, 15), (-2, 19), (0, 24), (2, 29), (2, 33), (0, 38)],
     "zones": [("CornShower", 0, 48), ("HeatZone", 0, 64), ("HeatZone", 0, 80), ("HeatPad", 2.4, 98),
               ("FireZone", -2.6, 112), ("FlavorStrawberry", -2.2, 130), ("CapMachine", 0, 152)]},
    # 2: a fire on the right where the cups were, the pad on the left, the cap machine on the right.
    {"goal": 200,
     "cups": [(0, 10), (2, 14), (0, 18), (-2, 22), (-2, 26), (0, 30), (2, 34), (2, 38)],
     "zones": [("CornShower", 0, 48), ("HeatZone", 0, 64), ("HeatZone", 0, 80), ("FireZone", 2.6, 96),
               ("HeatPad", -2.4, 110), ("FlavorButter", -2.2, 130), ("FireZone", -2.6, 150),
               ("CapMachine", 2.2, 172)]},
    # 3: the pad between the two heat zones; fires beside the flavour and after it.
    {"goal": 212,
     "cups": [(0, 10), (-2, 14), (2, 18), (0, 22), (-2, 26), (2, 30), (0, 34), (-2, 38), (2, 42)],
     "zones": [("CornShower", 0, 52), ("HeatZone", 0, 68), ("HeatPad", 2.4, 84), ("HeatZone", 0, 100),
               ("FireZone", -2.6, 114), ("FlavorStrawberry", 2.2, 132), ("FireZone", 2.6, 152),
               ("CapMachine", -2.2, 176)]},
    # 4: fire on each side in turn, the flavour and the lid on opposite sides.
    {"goal": 228,
     "cups": [(0, 8), (-2, 12), (2, 16), (0, 20), (-2, 24), (2, 28), (0, 32), (-2, 36), (2, 40), (-2, 44)],
     "zones": [("CornShower", 0, 56), ("HeatZone", 0, 72), ("HeatPad", -2.4, 88), ("HeatZone", 0, 104),
               ("FireZone", 2.6, 120), ("FlavorButter", -2.2, 138), ("FireZone", -2.6, 158),
               ("CapMachine", 2.2, 182)]},
    # 5: eleven cups; a fire waits on the right after the cap machine's side.
    {"goal": 240,
     "cups": [(0, 8), (2, 12), (-2, 16), (0, 20), (2, 24), (-2, 28), (0, 32), (2, 36), (-2, 40), (2, 44),
              (-2, 48)],
     "zones": [("CornShower", 0, 58), ("HeatZone", 0, 74), ("HeatZone", 0, 90), ("HeatPad", 2.4, 106),
               ("FireZone", -2.6, 122), ("FlavorStrawberry", 2.2, 140), ("FireZone", 2.6, 160),
               ("CapMachine", -2.2, 184), ("FireZone", 2.6, 206)]},
    # 6: the cups stand to the sides, two only on the middle line.
    {"goal": 256,
     "cups": [(0, 8), (-2, 12), (2, 16), (-2, 20), (2, 24), (0, 28), (-2, 32), (2, 36), (-2, 40), (2, 44),
              (-2, 48), (2, 52)],
     "zones": [("CornShower", 0, 62), ("HeatZone", 0, 78), ("HeatZone", 0, 94), ("HeatPad", -2.4, 112),
               ("FireZone", 2.6, 130), ("FlavorButter", -2.2, 148), ("FireZone", -2.6, 170),
               ("CapMachine", 2.2, 194), ("FireZone", -2.6, 218)]},
    # 7: one heat zone: the corn pops far enough only over both pads, on opposite sides.
    {"goal": 268,
     "cups": [(0, 8), (-2, 12), (2, 16), (-2, 20), (2, 24), (-2, 28), (0, 32), (2, 36), (-2, 40), (2, 44),
              (-2, 48), (2, 52), (-2, 56)],
     "zones": [("CornShower", 0, 66), ("HeatZone", 0, 82), ("HeatPad", 2.4, 100), ("HeatPad", -2.4, 124),
               ("FlavorStrawberry", 2.2, 152), ("FireZone", -2.6, 152), ("CapMachine", -2.2, 180),
               ("FireZone", 2.6, 206), ("FireZone", -2.6, 230)]},
    # 8: one cup on the middle line; the flavour beside a fire, the lid on the other side.
    {"goal": 280,
     "cups": [(-2, 8), (2, 12), (0, 16), (-2, 20), (2, 24), (-2, 28), (2, 32), (-2, 36), (2, 40), (-2, 44),
              (2, 48), (-2, 52), (2, 56)],
     "zones": [("CornShower", 0, 66), ("HeatZone", 0, 82), ("HeatPad", -2.4, 102), ("HeatPad", 2.4, 128),
               ("FlavorButter", -2.2, 156), ("FireZone", 2.6, 156), ("CapMachine", 2.2, 184),
               ("FireZone", -2.6, 210), ("FireZone", 2.6, 236)]},
    # 9: fire on the middle line: whatever holds it burns.
    {"goal": 292,
     "cups": [(-2, 8), (2, 12), (0, 16), (-2, 20), (2, 24), (-2, 28), (2, 32), (-2, 36), (2, 40), (-2, 44),
              (2, 48), (-2, 52), (2, 56), (-2, 60)],
     "zones": [("CornShower", 0, 70), ("HeatZone", 0, 86), ("FireZone", 0, 104), ("HeatPad", 2.4, 122),
               ("HeatPad", -2.4, 146), ("FlavorStrawberry", 2.2, 172), ("FireZone", -2.6, 172),
               ("CapMachine", -2.2, 200), ("FireZone", 0, 226), ("FireZone", 2.6, 250)]},
    # 10: fires on the middle and the right at once; the pads, the flavour and the lid far apart.
    {"goal": 304,
     "cups": [(0, 8), (-2, 12), (2, 16), (-2, 20), (2, 24), (0, 28), (-2, 32), (2, 36), (-2, 40), (2, 44),
              (-2, 48), (2, 52), (-2, 56), (2, 60)],
     "zones": [("CornShower", 0, 70), ("HeatZone", 0, 86), ("HeatPad", -2.4, 106), ("FireZone", 0, 126),
               ("FireZone", 2.6, 126), ("HeatPad", 2.4, 152), ("FlavorButter", 2.2, 178), ("CapMachine", -2.2, 206),
               ("FireZone", 2.6, 206), ("FireZone", 0, 232), ("FireZone", -2.6, 258)]},
    # 11: the longest: fifteen cups, fire wherever a careless line goes.
    {"goal": 316,
     "cups": [(0, 8), (-2, 12), (2, 16), (0, 20), (-2, 24), (2, 28), (-2, 32), (0, 36), (2, 40), (-2, 44),
              (2, 48), (-2, 52), (2, 56), (-2, 60), (2, 64)],
     "zones": [("CornShower", 0, 74), ("HeatZone", 0, 90), ("FireZone", 0, 108), ("HeatPad", 2.4, 126),
               ("FireZone", -2.6, 126), ("HeatPad", -2.4, 152), ("FireZone", 2.6, 152),
               ("FlavorStrawberry", 2.2, 180), ("CapMachine", -2.2, 208), ("FireZone", 2.6, 208),
               ("FireZone", 0, 236), ("FireZone", -2.6, 262)]},
]


def map_props(goal_z):
    """Kitchen props beside the track, every 24 units, on alternating sides."""
    return [(-1 if i % 2 == 0 else 1, 12 + 24 * i) for i in range(int(goal_z // 24))]


def write_maps():
    for index, m in enumerate(MAPS):
        make_map(index, m["goal"], cups=m["cups"], zones=m["zones"], props=map_props(m["goal"]))
    with open(os.path.join(ROOT, "Data", "GameData", "stage_data.json"), "w", encoding="utf-8") as f:
        json.dump({"_SerializeList": [{"stageId": i, "mapId": i} for i in range(len(MAPS))]}, f, indent=4)


if __name__ == "__main__":
    write_counter_texture()
    write_heat_texture()
    write_corn()
    write_cup_and_pan()
    write_zones()
    write_goal_character()
    write_effects()
    write_maps()
