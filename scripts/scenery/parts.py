"""Shapes for the scenery generators, and the colours of the materials they are made of.

A colour is named after its material (WOOD, STEEL, BRICK, ...), and the same material takes the same
name in every generator, so that a material can later be given its texture by name.
"""
import math

# Materials.
BALLAST = [0.44, 0.41, 0.37]
SLEEPER = [0.32, 0.24, 0.17]
RAIL_RUST = [0.43, 0.3, 0.22]
RAIL_HEAD = [0.7, 0.7, 0.72]
CONCRETE = [0.68, 0.66, 0.62]
CONCRETE_DARK = [0.5, 0.49, 0.46]
COPING = [0.84, 0.82, 0.76]
SAFETY_YELLOW = [0.95, 0.78, 0.12]
STEEL = [0.55, 0.56, 0.58]
STEEL_DARK = [0.22, 0.23, 0.25]
BLACK = [0.08, 0.08, 0.09]
WOOD = [0.62, 0.45, 0.28]
WOOD_DARK = [0.42, 0.29, 0.18]
WOOD_PALE = [0.78, 0.64, 0.44]
BRICK = [0.62, 0.3, 0.22]
PLASTER = [0.9, 0.86, 0.78]
ROOF_TILE = [0.58, 0.24, 0.18]
ROOF_METAL = [0.36, 0.4, 0.43]
GLASS = [0.3, 0.45, 0.55]
GLASS_LIT = [0.75, 0.85, 0.9]
WINDOW_FRAME = [0.92, 0.92, 0.9]
WHITE = [0.95, 0.95, 0.95]
RED = [0.8, 0.15, 0.1]
LAMP_RED = [1.0, 0.2, 0.12]
LAMP_GREEN = [0.15, 0.4, 0.2]
LAMP_WARM = [1.0, 0.92, 0.7]
PAINT_RED = [0.55, 0.22, 0.12]
PAINT_BLUE = [0.18, 0.3, 0.5]
PAINT_GREEN = [0.2, 0.42, 0.3]
PAINT_YELLOW = [0.9, 0.7, 0.12]
PAINT_ORANGE = [0.85, 0.45, 0.12]
PAINT_GREY = [0.6, 0.62, 0.64]
RUBBER = [0.1, 0.1, 0.1]
GRASS = [0.35, 0.55, 0.25]
SOIL = [0.36, 0.26, 0.18]
WATER = [0.12, 0.36, 0.55]
FABRIC_RED = [0.62, 0.2, 0.22]
FABRIC_BLUE = [0.22, 0.32, 0.55]
FABRIC_GREY = [0.45, 0.46, 0.5]
FABRIC_CREAM = [0.88, 0.84, 0.74]
LEAF = [0.22, 0.45, 0.2]
CHROME = [0.82, 0.84, 0.86]
MIRROR = [0.7, 0.78, 0.84]


def shape(name, kind, at, size, color, rot=None, solid=False, layer=None, collider=None, shadow=True):
    """One shape at `at` (its middle), `size` its extents. `solid` gives it a box collider of its own
    size; `collider` one of another size (a cylinder's box, a post's). `shadow` False: it casts no
    blob shadow (a ceiling, a wall)."""
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    o["position"] = at
    if rot is not None:
        o["rotation"] = rot
    comps = [{"type": "ShapeRenderer", "shape": kind, "size": size, "color": color}]
    if not shadow:
        comps[0]["castShadows"] = False
    if solid or collider is not None:
        comps.append({"type": "Collider", "shape": "box", "size": collider if collider is not None else size})
    o["components"] = comps
    return o


def box(name, at, size, color, **kw):
    return shape(name, "box", at, size, color, **kw)


def cyl(name, at, size, color, **kw):
    return shape(name, "cylinder", at, size, color, **kw)


def ball(name, at, size, color, **kw):
    return shape(name, "sphere", at, size, color, **kw)


def solid(name, at, size, layer=None):
    """A collider with nothing drawn: one box for a thing drawn in several shapes."""
    o = {"name": name}
    if layer is not None:
        o["layer"] = layer
    o["position"] = at
    o["components"] = [{"type": "Collider", "shape": "box", "size": size}]
    return o


def group(name, children, at=None, rot=None):
    o = {"name": name}
    if at is not None:
        o["position"] = at
    if rot is not None:
        o["rotation"] = rot
    o["children"] = children
    return o


def ramp(name, x0, x1, z, width, low, high, color, thick=0.4):
    """A slope along x from `low` at x0 to `high` at x1 (either way round), walkable: its top surface
    runs through both heights."""
    run = x1 - x0
    rise = high - low
    angle = math.degrees(math.atan(rise / run))
    length = math.hypot(run, rise)
    c = math.cos(math.radians(angle))
    cy = (low + high) / 2 - thick / 2 * c
    cx = (x0 + x1) / 2 + thick / 2 * math.sin(math.radians(angle))
    return shape(name, "box", [cx, cy, z], [length, thick, width], color, rot=[0, 0, angle], solid=True)
