"""The furnished insides of the home and the gym, and their ceilings:
assets/prefabs/HomeDressing.json and GymDressing.json (baked), HomeCeiling.json and GymCeiling.json
(tiles with their lamps, cut away over the player by RoofCutaway, so not baked).

The home: a hall from the front door, a living room with a sofa, an armchair, shelves of books and
the television, a kitchen along two walls with a dining table, a bedroom and a bathroom behind
walls of their own. The gym: treadmills at the running and walking spots (their consoles before the
runner, who faces south), exercise bikes, free weights with a power rack, benches and dumbbell
racks before a mirror, a roped boxing corner round the bag, mats and wall bars at the somersault
spot, lockers by the door. The exercise spots and the money stay where the scenes have them.

    python3 scripts/scenery/interiors.py
"""
import os

from emit import write
from parts import (BLACK, CHROME, FABRIC_BLUE, FABRIC_CREAM, FABRIC_GREY, FABRIC_RED, GLASS, LAMP_WARM, LEAF,
                   MIRROR, PAINT_BLUE, PAINT_RED, RUBBER, SOIL, STEEL, STEEL_DARK, WHITE, WINDOW_FRAME, WOOD,
                   WOOD_DARK, WOOD_PALE, ball, box, cyl, group, solid)
from town_bounds import PREFABS

WALL = [0.85, 0.8, 0.7]          # as the scenes' outer walls
CEILING = [0.94, 0.93, 0.89]
TILE_WHITE = [0.9, 0.92, 0.93]
TILE_BLUE = [0.55, 0.7, 0.8]
CARPET = [0.55, 0.5, 0.58]
KITCHEN_FLOOR = [0.78, 0.74, 0.66]
CABINET = [0.93, 0.92, 0.88]
WORKTOP = [0.3, 0.3, 0.32]
BOOK = [[0.7, 0.25, 0.2], [0.2, 0.35, 0.6], [0.85, 0.75, 0.3], [0.25, 0.5, 0.35], [0.5, 0.3, 0.55],
        [0.9, 0.9, 0.85], [0.3, 0.3, 0.32], [0.85, 0.45, 0.2]]
SOFA = [0.5, 0.18, 0.22]
HEIGHT = 4.0                     # of the rooms, to the ceiling's underside
INNER = 14.75                    # the outer walls' inner faces, at +-15 with half a thickness of 0.25
ROOM_LAYER = 8                   # walls the camera looks past, as the scenes' own


def partition(name, a, b, gaps=(), thick=0.2):
    """A wall from a to b (x, z) along x or z, full height, solid, with doorways `gaps` (from, to
    along the wall) under lintels."""
    (x0, z0), (x1, z1) = a, b
    along_x = abs(x1 - x0) > abs(z1 - z0)
    lo, hi = (min(x0, x1), max(x0, x1)) if along_x else (min(z0, z1), max(z0, z1))
    fixed = z0 if along_x else x0
    spans, at = [], lo
    for g0, g1 in sorted(gaps):
        spans.append((at, g0))
        at = g1
    spans.append((at, hi))

    def piece(p0, p1, y0, y1, extra=None):
        c, l = (p0 + p1) / 2, p1 - p0
        pos = [c, (y0 + y1) / 2, fixed] if along_x else [fixed, (y0 + y1) / 2, c]
        size = [l, y1 - y0, thick] if along_x else [thick, y1 - y0, l]
        return box(name + "Piece", pos, size, WALL, solid=True, layer=ROOM_LAYER, shadow=False)

    kids = [piece(p0, p1, 0, HEIGHT) for p0, p1 in spans if p1 - p0 > 0.01]
    for g0, g1 in gaps:
        kids.append(piece(g0, g1, 2.2, HEIGHT))
        c = (g0 + g1) / 2
        for e in (g0, g1):
            pos = [e, 1.1, fixed] if along_x else [fixed, 1.1, e]
            size = [0.08, 2.2, thick + 0.06] if along_x else [thick + 0.06, 2.2, 0.08]
            kids.append(box(name + "DoorFrame", pos, size, WOOD_DARK))
        pos = [c, 2.24, fixed] if along_x else [fixed, 2.24, c]
        size = [g1 - g0 + 0.16, 0.08, thick + 0.06] if along_x else [thick + 0.06, 0.08, g1 - g0 + 0.16]
        kids.append(box(name + "DoorFrame", pos, size, WOOD_DARK))
    kids.append(box(name + "Skirting", [(lo + hi) / 2, 0.07, fixed] if along_x else [fixed, 0.07, (lo + hi) / 2],
                    [hi - lo, 0.14, thick + 0.04] if along_x else [thick + 0.04, 0.14, hi - lo], WHITE))
    return group(name, kids)


def window_dressing(name, at, along_x, width=3.0, curtains=FABRIC_CREAM):
    """A frame, a sill and curtains round one of the scene's windows (glass 1.5 high at y 2.1)."""
    x, z = at
    inward = -1 if (z > 0 if along_x else x > 0) else 1
    kids = []
    for dy, h in ((2.1 + 0.8, 0.1), (2.1 - 0.8, 0.1)):
        kids.append(box("WindowFrame", [x, dy, z] if along_x else [x, dy, z], [width + 0.2, h, 0.14] if along_x
                        else [0.14, h, width + 0.2], WINDOW_FRAME))
    for d in (-1, 1):
        p = [x + d * (width / 2 + 0.05), 2.1, z] if along_x else [x, 2.1, z + d * (width / 2 + 0.05)]
        kids.append(box("WindowFrame", p, [0.1, 1.7, 0.14] if along_x else [0.14, 1.7, 0.1], WINDOW_FRAME))
    kids.append(box("WindowMullion", [x, 2.1, z], [0.06, 1.5, 0.12] if along_x else [0.12, 1.5, 0.06], WINDOW_FRAME))
    sill = [x, 1.27, z + inward * 0.12] if along_x else [x + inward * 0.12, 1.27, z]
    kids.append(box("WindowSill", sill, [width + 0.4, 0.05, 0.25] if along_x else [0.25, 0.05, width + 0.4], WHITE))
    for d in (-1, 1):
        off = width / 2 + 0.35
        p = [x + d * off, 1.75, z + inward * 0.15] if along_x else [x + inward * 0.15, 1.75, z + d * off]
        kids.append(box("Curtain", p, [0.55, 3.0, 0.08] if along_x else [0.08, 3.0, 0.55], curtains))
    rail = [x, 3.3, z + inward * 0.15] if along_x else [x + inward * 0.15, 3.3, z]
    kids.append(cyl("CurtainRail", rail, [0.05, width + 1.6, 0.05], STEEL, rot=[0, 0, 90] if along_x else [90, 0, 0]))
    return group(name, kids)


def table(name, at, size, top_color, leg_color, height=0.76, solid_box=True):
    x, z = at
    w, d = size
    kids = [box("TableTop", [x, height - 0.03, z], [w, 0.06, d], top_color)]
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(box("TableLeg", [x + sx * (w / 2 - 0.08), (height - 0.06) / 2, z + sz * (d / 2 - 0.08)],
                            [0.07, height - 0.06, 0.07], leg_color))
    if solid_box:
        kids.append(solid("TableSolid", [x, height / 2, z], [w, height, d]))
    return group(name, kids)


def chair(name, at, facing, color=WOOD, seat=0.46):
    """A chair at (x, z); `facing` the direction its sitter looks: '+x', '-x', '+z' or '-z'."""
    x, z = at
    back_off = {"+x": (-0.22, 0), "-x": (0.22, 0), "+z": (0, -0.22), "-z": (0, 0.22)}[facing]
    kids = [box("ChairSeat", [x, seat, z], [0.46, 0.05, 0.46], color)]
    bx, bz = back_off
    kids.append(box("ChairBack", [x + bx, seat + 0.4, z + bz], [0.05 if bx else 0.44, 0.5, 0.44 if bx else 0.05],
                    color))
    for sx in (-1, 1):
        for sz in (-1, 1):
            kids.append(box("ChairLeg", [x + sx * 0.19, seat / 2, z + sz * 0.19], [0.04, seat, 0.04], WOOD_DARK))
    kids.append(solid("ChairSolid", [x, seat / 2 + 0.2, z], [0.48, seat + 0.4, 0.48]))
    return group(name, kids)


def bookshelf(name, x, z0, z1, depth=0.4, height=2.2, shelves=5, seed=0):
    """Against a wall facing +x (x is the wall side), from z0 to z1, full of books."""
    cx, cz, w = x + depth / 2, (z0 + z1) / 2, z1 - z0
    kids = [box("ShelfBack", [x + 0.02, height / 2, cz], [0.04, height, w], WOOD_DARK)]
    for e in (z0, z1):
        kids.append(box("ShelfSide", [cx, height / 2, e], [depth, height, 0.04], WOOD))
    for i in range(shelves + 1):
        kids.append(box("Shelf", [cx, 0.05 + i * (height - 0.1) / shelves, cz], [depth, 0.04, w], WOOD))
    k = seed
    for i in range(shelves):
        base = 0.07 + i * (height - 0.1) / shelves
        at = z0 + 0.05
        while True:
            k += 1
            bw = 0.35 + (k * 37 % 5) * 0.09
            bh = 0.22 + (k * 11 % 4) * 0.03
            if at + bw > z1 - 0.05:
                break
            kids.append(box("Books", [cx - 0.02, base + bh / 2, at + bw / 2], [depth - 0.1, bh, bw - 0.02],
                            BOOK[k % len(BOOK)]))
            at += bw + (0.12 if k % 3 == 0 else 0.0)
    kids.append(solid("ShelfSolid", [cx, height / 2, cz], [depth, height, w]))
    return group(name, kids)


def pendant(name, at, y_top=HEIGHT, drop=0.9, shade=FABRIC_CREAM):
    x, z = at
    return group(name, [
        cyl("LampCord", [x, y_top - drop / 2, z], [0.02, drop, 0.02], BLACK),
        cyl("LampShade", [x, y_top - drop - 0.1, z], [0.45, 0.25, 0.45], shade),
        ball("LampBulb", [x, y_top - drop - 0.22, z], [0.16, 0.16, 0.16], LAMP_WARM)])


def plant(name, at, size=1.0):
    x, z = at
    return group(name, [
        cyl("PlantPot", [x, 0.25 * size, z], [0.5 * size, 0.5 * size, 0.5 * size], [0.6, 0.35, 0.25],
            collider=[0.5 * size, 0.5 * size, 0.5 * size]),
        cyl("PlantSoil", [x, 0.5 * size, z], [0.44 * size, 0.02, 0.44 * size], SOIL),
        ball("PlantLeaves", [x, 0.95 * size, z], [0.9 * size, 0.9 * size, 0.9 * size], LEAF),
        ball("PlantLeaves", [x + 0.15 * size, 1.3 * size, z - 0.1 * size], [0.6 * size, 0.6 * size, 0.6 * size],
             [0.26, 0.52, 0.24])])


def picture(name, at, along_x, w, h, color, y=2.0):
    x, z = at
    return group(name, [
        box("PictureFrame", [x, y, z], [w + 0.1, h + 0.1, 0.04] if along_x else [0.04, h + 0.1, w + 0.1], WOOD_DARK),
        box("Picture", [x, y, z + (0.01 if z < 0 else -0.01)] if along_x else [x + (0.01 if x < 0 else -0.01), y, z],
            [w, h, 0.04] if along_x else [0.04, h, w], color)])


# Of a piece of furniture made of several shapes only one darkens the floor under it, so that its
# parts' blob shadows do not pile up into a black pool: these, by name. The rest cast none.
CASTERS = {"TvCabinet", "ArmchairBase", "ShelfBack", "TableTop", "ChairSeat", "FloorLampBase", "PlantPot",
           "KitchenCabinets", "KitchenCabinetsEast", "Fridge", "BedFrame", "Nightstand", "Wardrobe", "Dresser",
           "Bath", "Toilet", "BasinStand", "ShoeCabinet", "TreadHood", "TreadDeck", "BikeFoot", "RackUpright",
           "BenchFrame", "DumbbellRackFrame", "PlateTreePole", "BoxingPost", "BagPost", "Locker",
           "WaterCooler"}


def quiet(node):
    """Leaves the blob shadows to CASTERS."""
    for c in node.get("components", []):
        if c["type"] == "ShapeRenderer" and node["name"] not in CASTERS:
            c["castShadows"] = False
    for child in node.get("children", []):
        quiet(child)
    return node


# --- the home: the scene's floor and outer walls span x, z from -15 to 15 ---------------------

def living_room():
    k = []
    # The sofa's seat is the scene's own (Sofa, with its cushion): a back, arms and seat cushions.
    sx, sz = -8.0, 6.0
    k.append(box("SofaBack", [sx, 0.62, sz + 0.6], [4.0, 0.75, 0.3], SOFA))
    for d in (-1, 1):
        k.append(box("SofaArm", [sx + d * 2.12, 0.32, sz], [0.25, 0.65, 1.5], SOFA))
    for i in (-1, 0, 1):
        k.append(box("SofaSeat", [sx + i * 1.3, 0.5, sz - 0.1], [1.26, 0.12, 1.2], [0.58, 0.22, 0.26]))
    for d in (-1, 1):
        k.append(box("SofaPillow", [sx + d * 1.6, 0.78, sz + 0.4], [0.45, 0.4, 0.14], FABRIC_CREAM, rot=[-12, 0, 0]))
    k.append(solid("SofaSolid", [sx, 0.45, sz + 0.05], [4.5, 0.9, 1.55]))
    k.append(box("Rug", [sx, 0.01, 3.0], [5.0, 0.02, 3.6], [0.55, 0.25, 0.2]))
    k.append(box("RugBorder", [sx, 0.008, 3.0], [5.3, 0.016, 3.9], [0.85, 0.75, 0.55]))
    k.append(table("CoffeeTable", (sx, 3.2), (1.8, 0.9), WOOD, WOOD_DARK, height=0.42))
    k.append(box("Magazine", [sx - 0.4, 0.43, 3.1], [0.3, 0.01, 0.22], PAINT_RED, rot=[0, 45, 0]))
    k.append(cyl("Mug", [sx + 0.5, 0.47, 3.3], [0.09, 0.1, 0.09], WHITE))
    # The television on its cabinet, looking at the sofa.
    k.append(box("TvCabinet", [sx, 0.25, -0.6], [3.2, 0.5, 0.5], WOOD_DARK, solid=True))
    for i in (-1, 0, 1):
        k.append(box("TvCabinetDoor", [sx + i * 1.05, 0.25, -0.34], [1.0, 0.4, 0.02], WOOD))
    k.append(box("TvStand", [sx, 0.55, -0.65], [0.4, 0.1, 0.25], BLACK))
    k.append(box("Tv", [sx, 1.25, -0.65], [2.3, 1.3, 0.08], BLACK))
    k.append(box("TvScreen", [sx, 1.25, -0.6], [2.2, 1.2, 0.01], [0.16, 0.22, 0.3]))
    for d in (-1, 1):
        k.append(box("Speaker", [sx + d * 1.9, 0.75, -0.6], [0.25, 0.5, 0.25], BLACK))
    # Shelves along the west wall, an armchair and a lamp in the corner.
    k.append(bookshelf("BookshelfLiving", -INNER, -1.5, 0.4, seed=1))
    k.append(bookshelf("BookshelfLiving2", -INNER, 0.5, 2.4, seed=7))
    k.append(bookshelf("BookshelfLiving3", -INNER, 8.8, 10.7, seed=13))
    ax, az = -12.3, 4.2
    k.append(group("Armchair", [
        box("ArmchairBase", [ax, 0.22, az], [1.0, 0.44, 1.0], FABRIC_BLUE),
        box("ArmchairSeat", [ax, 0.5, az + 0.05], [0.85, 0.12, 0.8], [0.26, 0.38, 0.62]),
        box("ArmchairBack", [ax - 0.42, 0.75, az], [0.18, 0.9, 1.0], FABRIC_BLUE),
        box("ArmchairArm", [ax, 0.6, az - 0.45], [1.0, 0.35, 0.14], FABRIC_BLUE),
        box("ArmchairArm", [ax, 0.6, az + 0.45], [1.0, 0.35, 0.14], FABRIC_BLUE),
        solid("ArmchairSolid", [ax, 0.45, az], [1.05, 0.9, 1.05])]))
    k.append(group("FloorLamp", [
        cyl("FloorLampBase", [-13.6, 0.03, 6.8], [0.4, 0.06, 0.4], STEEL_DARK),
        cyl("FloorLampPole", [-13.6, 0.85, 6.8], [0.05, 1.6, 0.05], STEEL),
        cyl("FloorLampShade", [-13.6, 1.75, 6.8], [0.55, 0.45, 0.55], FABRIC_CREAM),
        solid("FloorLampSolid", [-13.6, 0.9, 6.8], [0.35, 1.8, 0.35])]))
    k.append(table("SideTable", (-5.3, 6.0), (0.55, 0.55), WOOD, WOOD_DARK, height=0.55))
    k.append(cyl("SideLampBase", [-5.3, 0.6, 6.0], [0.16, 0.1, 0.16], STEEL_DARK))
    k.append(cyl("SideLampShade", [-5.3, 0.85, 6.0], [0.3, 0.3, 0.3], FABRIC_CREAM))
    k.append(plant("PlantLiving", (-13.8, 13.8), 1.2))
    k.append(plant("PlantWindow", (-3.2, 13.9), 0.9))
    k.append(picture("PictureSofa", (-8.0, 14.72), True, 2.2, 1.0, [0.35, 0.55, 0.7], y=2.2))
    k.append(picture("PictureWest", (-14.72, 13.0), False, 1.0, 1.3, [0.8, 0.6, 0.35]))
    return k


def kitchen():
    k = []
    z_back = INNER
    # The run along the north wall: cabinets under a worktop, a sink and a hob in it, an oven under
    # the hob, wall cupboards and a hood; a fridge at its west end, and a shorter run along the east
    # wall with the kettle.
    x0, x1 = 5.0, INNER
    cz = z_back - 0.3
    k.append(box("KitchenCabinets", [(x0 + x1) / 2, 0.45, cz], [x1 - x0, 0.9, 0.6], CABINET,
                 collider=[x1 - x0, 0.95, 0.6]))
    k.append(box("KitchenPlinth", [(x0 + x1) / 2, 0.05, cz - 0.25], [x1 - x0, 0.1, 0.05], WORKTOP))
    n = int((x1 - x0) / 0.6)
    for i in range(n):
        fx = x0 + 0.3 + i * (x1 - x0 - 0.6) / (n - 1)
        k.append(box("CabinetFront", [fx, 0.5, cz - 0.31], [0.56, 0.76, 0.02], [0.97, 0.96, 0.93]))
        k.append(box("CabinetHandle", [fx, 0.8, cz - 0.33], [0.3, 0.03, 0.03], CHROME))
    k.append(box("Worktop", [(x0 + x1) / 2, 0.92, cz + 0.01], [x1 - x0, 0.05, 0.64], WORKTOP))
    k.append(box("Sink", [8.0, 0.935, cz], [0.8, 0.02, 0.45], CHROME))
    k.append(box("SinkBowl", [8.0, 0.94, cz], [0.66, 0.02, 0.34], STEEL_DARK))
    k.append(cyl("Tap", [8.0, 1.1, cz + 0.24], [0.05, 0.3, 0.05], CHROME))
    k.append(box("TapSpout", [8.0, 1.24, cz + 0.14], [0.04, 0.04, 0.22], CHROME))
    k.append(box("Hob", [11.5, 0.95, cz], [0.62, 0.02, 0.52], BLACK))
    for dx in (-0.15, 0.15):
        for dz in (-0.12, 0.12):
            k.append(cyl("HobRing", [11.5 + dx, 0.962, cz + dz], [0.18, 0.005, 0.18], [0.3, 0.3, 0.32]))
    k.append(box("OvenDoor", [11.5, 0.48, cz - 0.32], [0.58, 0.55, 0.02], [0.12, 0.12, 0.14]))
    k.append(box("OvenHandle", [11.5, 0.8, cz - 0.35], [0.45, 0.03, 0.03], CHROME))
    k.append(box("Hood", [11.5, 2.0, z_back - 0.25], [0.8, 0.2, 0.5], CHROME))
    k.append(box("HoodChimney", [11.5, 2.9, z_back - 0.15], [0.3, 1.6, 0.3], CHROME))
    for wx0, wx1 in ((x0 + 0.8, 10.9), (12.1, x1)):
        k.append(box("WallCupboards", [(wx0 + wx1) / 2, 2.3, z_back - 0.18], [wx1 - wx0, 0.75, 0.36], CABINET))
        m = max(1, int((wx1 - wx0) / 0.6))
        for i in range(m):
            fx = wx0 + (i + 0.5) * (wx1 - wx0) / m
            k.append(box("CupboardFront", [fx, 2.3, z_back - 0.37], [(wx1 - wx0) / m - 0.04, 0.7, 0.02],
                         [0.97, 0.96, 0.93]))
    k.append(box("Splashback", [(x0 + x1) / 2, 1.4, z_back - 0.01], [x1 - x0, 0.9, 0.02], TILE_WHITE))
    k.append(box("Fridge", [4.45, 1.0, z_back - 0.35], [0.9, 2.0, 0.7], [0.88, 0.9, 0.92], solid=True))
    k.append(box("FridgeDoorLine", [4.45, 1.35, z_back - 0.71], [0.9, 0.02, 0.02], STEEL_DARK))
    k.append(box("FridgeHandle", [4.85, 1.1, z_back - 0.73], [0.03, 0.6, 0.03], CHROME))
    ex = INNER - 0.3
    ez0, ez1 = 9.0, z_back - 0.6
    k.append(box("KitchenCabinetsEast", [ex, 0.45, (ez0 + ez1) / 2], [0.6, 0.9, ez1 - ez0], CABINET,
                 collider=[0.6, 0.95, ez1 - ez0]))
    k.append(box("WorktopEast", [ex + 0.01, 0.92, (ez0 + ez1) / 2], [0.64, 0.05, ez1 - ez0], WORKTOP))
    for i in range(int((ez1 - ez0) / 0.6)):
        k.append(box("CabinetFront", [ex - 0.31, 0.5, ez0 + 0.3 + i * 0.6], [0.02, 0.76, 0.56], [0.97, 0.96, 0.93]))
    k.append(cyl("Kettle", [ex, 1.06, 10.0], [0.2, 0.24, 0.2], CHROME))
    k.append(ball("FruitBowl", [ex, 0.99, 11.3], [0.4, 0.12, 0.4], WOOD_PALE))
    for i, c in enumerate(([0.9, 0.4, 0.1], [0.8, 0.15, 0.1], [0.95, 0.85, 0.2])):
        k.append(ball("Fruit", [ex - 0.08 + i * 0.08, 1.07, 11.3 + (i - 1) * 0.06], [0.1, 0.1, 0.1], c))
    k.append(box("KitchenFloor", [(3.5 + INNER) / 2, 0.006, (9.0 + INNER) / 2], [INNER - 3.5, 0.012, INNER - 9.0],
                 KITCHEN_FLOOR))
    # The dining table between the kitchen and the living room.
    tx, tz = 7.5, 0.0
    k.append(table("DiningTable", (tx, tz), (2.4, 1.2), WOOD, WOOD_DARK))
    for cx in (tx - 0.6, tx + 0.6):
        k.append(chair("DiningChair", (cx, tz - 0.95), "+z"))
        k.append(chair("DiningChair", (cx, tz + 0.95), "-z"))
    k.append(cyl("Vase", [tx, 0.86, tz], [0.16, 0.22, 0.16], [0.35, 0.5, 0.7]))
    k.append(ball("Flowers", [tx, 1.05, tz], [0.3, 0.2, 0.3], [0.9, 0.5, 0.6]))
    return k


def bedroom():
    # Behind the walls at z = -4 and x = 4; its door in the wall at x = 4.
    k = [partition("BedroomWallNorth", (4.0, -4.0), (INNER, -4.0)),
         partition("BedroomWallWest", (4.0, -INNER), (4.0, -4.1), gaps=[(-7.6, -6.2)])]
    k.append(box("Carpet", [(4.1 + INNER) / 2, 0.006, (-INNER - 4.1) / 2], [INNER - 4.1, 0.012, INNER - 4.1], CARPET))
    bx = 10.0
    k.append(box("BedFrame", [bx, 0.2, -12.5], [3.1, 0.4, 4.4], WOOD_DARK))
    k.append(box("Headboard", [bx, 0.65, -14.65], [3.2, 1.3, 0.1], WOOD_DARK))
    k.append(box("Mattress", [bx, 0.5, -12.45], [3.0, 0.22, 4.2], WHITE))
    k.append(box("Duvet", [bx, 0.64, -11.8], [3.04, 0.1, 2.9], FABRIC_BLUE))
    k.append(box("DuvetFold", [bx, 0.7, -13.0], [3.04, 0.06, 0.4], [0.85, 0.88, 0.95]))
    for d in (-0.7, 0.7):
        k.append(box("Pillow", [bx + d, 0.7, -14.0], [1.2, 0.16, 0.55], WHITE))
    k.append(solid("BedSolid", [bx, 0.4, -12.5], [3.1, 0.8, 4.4]))
    for d in (-1, 1):
        nx = bx + d * 2.0
        k.append(box("Nightstand", [nx, 0.28, -14.4], [0.55, 0.56, 0.5], WOOD, solid=True))
        k.append(box("NightstandDrawer", [nx, 0.38, -14.14], [0.45, 0.16, 0.02], WOOD_PALE))
        k.append(cyl("BedsideLamp", [nx, 0.7, -14.4], [0.08, 0.25, 0.08], STEEL_DARK))
        k.append(cyl("BedsideShade", [nx, 0.9, -14.4], [0.28, 0.22, 0.28], FABRIC_CREAM))
    k.append(box("BedRug", [bx, 0.015, -9.6], [2.6, 0.02, 1.2], [0.85, 0.8, 0.7]))
    # The wardrobe on the wall to the living room, a dresser with its mirror by the door.
    wx, wz = 11.8, -4.45
    k.append(box("Wardrobe", [wx, 1.15, wz], [3.0, 2.3, 0.6], WOOD_PALE, solid=True))
    for d in (-0.75, 0.75):
        k.append(box("WardrobeDoor", [wx + d, 1.15, wz - 0.31], [1.44, 2.2, 0.02], [0.83, 0.7, 0.5]))
        k.append(box("WardrobeHandle", [wx + d * 0.12, 1.2, wz - 0.33], [0.03, 0.4, 0.03], CHROME))
    k.append(box("Dresser", [4.4, 0.45, -11.5], [0.55, 0.9, 1.6], WOOD_PALE, solid=True))
    for y in (0.25, 0.55, 0.8):
        k.append(box("DresserDrawer", [4.69, y, -11.5], [0.02, 0.2, 1.45], [0.83, 0.7, 0.5]))
    k.append(box("DresserMirror", [4.13, 1.6, -11.5], [0.04, 1.0, 0.8], MIRROR))
    k.append(box("DresserMirrorFrame", [4.12, 1.6, -11.5], [0.03, 1.08, 0.88], WOOD_DARK))
    k.append(plant("PlantBedroom", (14.0, -5.8), 0.9))
    k.append(picture("PictureBed", (10.0, -14.72), True, 1.6, 0.8, [0.55, 0.7, 0.5], y=2.1))
    return k


def bathroom():
    # In the south-west corner behind the walls at x = -9 and z = -9; its door in the wall at z = -9.
    k = [partition("BathroomWallNorth", (-INNER, -9.0), (-9.0, -9.0), gaps=[(-12.5, -11.1)]),
         partition("BathroomWallEast", (-9.0, -INNER), (-9.0, -9.1))]
    k.append(box("BathroomFloor", [(-INNER - 9.1) / 2, 0.006, (-INNER - 9.1) / 2], [INNER - 9.1, 0.012, INNER - 9.1],
                 TILE_BLUE))
    k.append(box("BathroomTiles", [-12.0, 0.75, -INNER + 0.01], [5.6, 1.5, 0.02], TILE_WHITE))
    k.append(box("BathroomTilesWest", [-INNER + 0.01, 0.75, -12.0], [0.02, 1.5, 5.6], TILE_WHITE))
    k.append(box("Bath", [-13.0, 0.3, -13.95], [3.4, 0.6, 1.5], WHITE, solid=True))
    k.append(box("BathWater", [-13.0, 0.56, -13.95], [3.1, 0.04, 1.2], [0.6, 0.8, 0.88]))
    k.append(cyl("BathTap", [-14.45, 0.75, -13.95], [0.06, 0.3, 0.06], CHROME))
    k.append(box("Toilet", [-9.6, 0.2, -12.5], [0.55, 0.4, 0.4], WHITE, solid=True))
    k.append(box("ToiletSeat", [-9.65, 0.42, -12.5], [0.48, 0.04, 0.38], WHITE))
    k.append(box("ToiletCistern", [-9.22, 0.65, -12.5], [0.2, 0.5, 0.45], WHITE))
    k.append(box("Basin", [-14.5, 0.85, -10.6], [0.5, 0.15, 0.6], WHITE))
    k.append(box("BasinStand", [-14.55, 0.4, -10.6], [0.2, 0.8, 0.2], WHITE))
    k.append(solid("BasinSolid", [-14.5, 0.45, -10.6], [0.5, 0.9, 0.6]))
    k.append(cyl("BasinTap", [-14.65, 1.0, -10.6], [0.04, 0.15, 0.04], CHROME))
    k.append(box("BathroomMirror", [-INNER + 0.02, 1.7, -10.6], [0.03, 0.8, 0.6], MIRROR))
    k.append(box("TowelRail", [-10.5, 1.2, -9.12], [0.8, 0.03, 0.05], CHROME))
    k.append(box("Towel", [-10.5, 0.95, -9.14], [0.6, 0.5, 0.04], [0.95, 0.6, 0.55]))
    return k


def hall():
    k = [box("HallRunner", [0.0, 0.012, -10.0], [1.4, 0.02, 6.0], [0.5, 0.3, 0.25]),
         box("ShoeCabinet", [2.6, 0.45, -14.5], [1.4, 0.9, 0.4], WOOD_PALE, solid=True),
         box("ShoeCabinetTop", [2.6, 0.92, -14.5], [1.45, 0.04, 0.45], WOOD_DARK),
         cyl("KeyBowl", [2.3, 0.97, -14.5], [0.25, 0.06, 0.25], [0.35, 0.5, 0.7]),
         box("CoatRack", [-2.6, 1.7, -14.68], [1.4, 0.12, 0.08], WOOD_DARK)]
    for i, c in enumerate((FABRIC_RED, FABRIC_GREY, FABRIC_BLUE)):
        k.append(box("Coat", [-3.1 + i * 0.5, 1.25, -14.55], [0.42, 0.8, 0.18], c))
    k.append(picture("PictureHall", (-6.0, -14.72), True, 1.4, 0.9, [0.85, 0.55, 0.3]))
    return k


def home():
    k = living_room() + kitchen() + bedroom() + bathroom() + hall()
    for name, at, along_x in (("WindowNorth1", (-7.0, 14.7), True), ("WindowNorth2", (-1.0, 14.7), True),
                              ("WindowEast1", (14.7, 5.0), False), ("WindowWest1", (-14.7, 4.0), False),
                              ("WindowEast2", (14.7, -9.0), False), ("WindowWest2", (-14.7, -10.0), False)):
        k.append(box("Window", [at[0], 2.1, at[1]], [3, 1.5, 0.1] if along_x else [0.1, 1.5, 3], [0.55, 0.75, 0.9]))
        k.append(window_dressing(name + "Dressing", at, along_x))
    # The front door in the south wall.
    k += [box("DoorFrameL", [-1.5, 1.3, -14.7], [0.3, 2.6, 0.2], WOOD_DARK),
          box("DoorFrameR", [1.5, 1.3, -14.7], [0.3, 2.6, 0.2], WOOD_DARK),
          box("DoorFrameTop", [0, 2.7, -14.7], [3.3, 0.3, 0.2], WOOD_DARK),
          box("Door", [0, 1.25, -14.72], [2.7, 2.5, 0.1], [0.45, 0.28, 0.16]),
          ball("DoorKnob", [1.0, 1.15, -14.64], [0.1, 0.1, 0.1], [0.9, 0.75, 0.3]),
          box("DoorMat", [0, 0.012, -13.6], [2, 0.025, 1], [0.35, 0.3, 0.2])]
    for z in (INNER - 0.05, -INNER + 0.05):
        k.append(box("Skirting", [0, 0.08, z], [29.5, 0.16, 0.1], WHITE))
    for x in (INNER - 0.05, -INNER + 0.05):
        k.append(box("Skirting", [x, 0.08, 0], [0.1, 0.16, 29.5], WHITE))
    k.append(box("Cornice", [0, HEIGHT - 0.06, INNER - 0.06], [29.5, 0.12, 0.12], WHITE))
    k.append(box("Cornice", [0, HEIGHT - 0.06, -INNER + 0.06], [29.5, 0.12, 0.12], WHITE))
    k.append(box("Cornice", [INNER - 0.06, HEIGHT - 0.06, 0], [0.12, 0.12, 29.5], WHITE))
    k.append(box("Cornice", [-INNER + 0.06, HEIGHT - 0.06, 0], [0.12, 0.12, 29.5], WHITE))
    return quiet({"name": "HomeDressing", "components": [{"type": "StaticGeometry"}], "children": k})


def ceiling(name, x0, x1, z0, z1, nx, nz, lamps, color=CEILING, fixture=None):
    """Tiles of a ceiling from x0 to x1 and z0 to z1, `lamps` (x, z, kind) hung from the tile above
    them; `fixture` a light on every tile. Neither darkens the floor."""
    tiles = []
    tw, td = (x1 - x0) / nx, (z1 - z0) / nz
    for i in range(nx):
        for j in range(nz):
            cx, cz = x0 + (i + 0.5) * tw, z0 + (j + 0.5) * td
            # Named by column (along x) and row (along z), from the west and the south.
            tile = box("CeilingTile%d_%d" % (i, j), [cx, HEIGHT + 0.06, cz], [tw, 0.12, td], color, shadow=False)
            kids = []
            if fixture:
                kids += fixture(cx, cz, tw, td)
            for lx, lz, make in lamps:
                if x0 + i * tw <= lx < x0 + (i + 1) * tw and z0 + j * td <= lz < z0 + (j + 1) * td:
                    kids += make(lx - cx, lz - cz)
            if kids:
                tile["children"] = kids
            tiles.append(tile)
    return {"name": name, "components": [{"type": "RoofCutaway", "target": "Player"}], "children": tiles}


def hanging(x, z):
    """A pendant lamp in a tile's frame: its cord from the tile's underside."""
    drop = 0.9
    return [cyl("LampCord", [x, -0.06 - drop / 2, z], [0.02, drop, 0.02], BLACK, shadow=False),
            cyl("LampShade", [x, -0.06 - drop - 0.1, z], [0.5, 0.25, 0.5], FABRIC_CREAM, shadow=False),
            ball("LampBulb", [x, -0.06 - drop - 0.22, z], [0.16, 0.16, 0.16], LAMP_WARM, shadow=False)]


def spot(x, z):
    return [cyl("CeilingLight", [x, -0.08, z], [0.5, 0.04, 0.5], LAMP_WARM, shadow=False)]


def home_ceiling():
    lamps = [(-8.0, 3.2, hanging), (7.5, 0.0, hanging), (10.0, 12.0, spot), (10.0, -10.0, hanging),
             (-12.0, -12.0, spot), (0.0, -9.0, spot), (-8.0, 11.0, spot), (0.0, 5.0, spot)]
    return ceiling("HomeCeiling", -15, 15, -15, 15, 6, 6, lamps)


# --- the gym: floor and outer walls over x -15 to 15, z -5 to 45 -------------------------------

GX0, GX1, GZ0, GZ1 = -INNER, INNER, -4.75, 44.75


def treadmill_dressing(name, x, z=35.0):
    """Round a treadmill deck of the scene (1 x 0.26 x 2 at x, z): its console before the runner,
    who faces -z, on posts, and the side rails."""
    front = z - 0.95
    kids = [box("TreadBelt", [x, 0.27, z], [0.8, 0.02, 1.9], RUBBER),
            box("TreadHood", [x, 0.2, front - 0.12], [1.0, 0.4, 0.3], STEEL_DARK)]
    for d in (-1, 1):
        kids.append(box("TreadPost", [x + d * 0.48, 0.8, front], [0.08, 1.3, 0.08], STEEL))
        kids.append(box("TreadRail", [x + d * 0.48, 1.1, front + 0.45], [0.06, 0.06, 0.9], STEEL))
        kids.append(box("TreadSide", [x + d * 0.47, 0.15, z], [0.06, 0.3, 2.0], STEEL))
    kids.append(box("TreadConsole", [x, 1.4, front], [1.0, 0.35, 0.25], [0.2, 0.25, 0.3], rot=[30, 0, 0]))
    kids.append(box("TreadScreen", [x, 1.43, front + 0.13], [0.6, 0.2, 0.02], [0.3, 0.8, 0.5], rot=[30, 0, 0]))
    kids.append(solid("TreadConsoleSolid", [x, 0.8, front], [1.1, 1.6, 0.3]))
    return group(name, kids)


def spare_treadmill(name, x, z=35.0):
    return group(name, [box("TreadDeck", [x, 0.13, z], [1, 0.26, 2], [0.2, 0.2, 0.22], solid=True),
                        treadmill_dressing(name + "Parts", x, z)])


def bike(name, x, z, facing_x=-1):
    """An exercise bike facing along x (-1: west)."""
    f = facing_x
    kids = [box("BikeFoot", [x, 0.05, z], [1.1, 0.1, 0.5], STEEL_DARK),
            box("BikeFrame", [x, 0.45, z], [0.9, 0.12, 0.12], [0.75, 0.1, 0.1], rot=[0, 0, f * 25]),
            cyl("BikeFlywheel", [x + f * 0.4, 0.4, z], [0.5, 0.08, 0.5], STEEL, rot=[90, 0, 0]),
            box("BikeSeatPost", [x - f * 0.3, 0.65, z], [0.06, 0.5, 0.06], STEEL),
            box("BikeSeat", [x - f * 0.3, 0.92, z], [0.28, 0.07, 0.2], BLACK),
            box("BikeBarPost", [x + f * 0.35, 0.85, z], [0.06, 0.9, 0.06], STEEL),
            box("BikeBar", [x + f * 0.28, 1.3, z], [0.1, 0.04, 0.55], BLACK),
            box("BikeScreen", [x + f * 0.4, 1.25, z], [0.05, 0.15, 0.25], [0.3, 0.8, 0.5]),
            solid("BikeSolid", [x, 0.6, z], [1.1, 1.2, 0.55])]
    return group(name, kids)


def power_rack(name, x, z):
    kids = []
    for dx in (-0.6, 0.6):
        for dz in (-0.6, 0.6):
            kids.append(box("RackUpright", [x + dx, 1.15, z + dz], [0.08, 2.3, 0.08], [0.15, 0.15, 0.17]))
    for dz in (-0.6, 0.6):
        kids.append(box("RackTop", [x, 2.28, z + dz], [1.28, 0.06, 0.08], [0.15, 0.15, 0.17]))
    for dx in (-0.6, 0.6):
        kids.append(box("RackTop", [x + dx, 2.28, z], [0.08, 0.06, 1.28], [0.15, 0.15, 0.17]))
    kids.append(cyl("RackBar", [x, 1.45, z - 0.6], [0.04, 2.2, 0.04], CHROME, rot=[0, 0, 90]))
    for d in (-1, 1):
        kids.append(cyl("RackPlate", [x + d * 0.85, 1.45, z - 0.6], [0.45, 0.05, 0.45], BLACK, rot=[0, 0, 90]))
    kids.append(box("RackPlatform", [x, 0.02, z], [2.2, 0.04, 2.2], [0.45, 0.35, 0.25]))
    for dx in (-0.6, 0.6):
        kids.append(solid("RackSolid", [x + dx, 1.15, z], [0.15, 2.3, 1.35]))
    return group(name, kids)


def bench(name, x, z, along_z=True, color=[0.15, 0.15, 0.4]):
    size = [0.32, 0.1, 1.3] if along_z else [1.3, 0.1, 0.32]
    return group(name, [box("BenchPad", [x, 0.45, z], size, color),
                        box("BenchFrame", [x, 0.2, z], [0.2, 0.4, 1.1] if along_z else [1.1, 0.4, 0.2], STEEL),
                        box("BenchFoot", [x, 0.03, z], [0.5, 0.06, 1.2] if along_z else [1.2, 0.06, 0.5],
                            STEEL_DARK),
                        solid("BenchSolid", [x, 0.25, z], [0.5, 0.5, 1.3] if along_z else [1.3, 0.5, 0.5])])


def dumbbell_rack(name, x, z0, z1):
    """Two tiers along the west wall, a pair of dumbbells a place."""
    kids = [box("DumbbellRackFrame", [x, 0.45, (z0 + z1) / 2], [0.7, 0.9, z1 - z0], [0.15, 0.15, 0.17],
                collider=[0.8, 0.95, z1 - z0])]
    places = int((z1 - z0) / 0.45)
    for tier, (y, dx) in enumerate(((0.62, 0.15), (0.95, -0.15))):
        kids.append(box("DumbbellShelf", [x + dx, y - 0.08, (z0 + z1) / 2], [0.32, 0.04, z1 - z0], STEEL))
        for i in range(places):
            bz = z0 + 0.22 + i * (z1 - z0 - 0.44) / (places - 1)
            size = 0.13 + 0.015 * (i % 6) + 0.02 * tier
            kids.append(cyl("DumbbellHandle", [x + dx, y, bz], [0.035, 0.34, 0.035], CHROME, rot=[0, 0, 90]))
            for e in (-0.15, 0.15):
                kids.append(cyl("DumbbellHead", [x + dx + e, y, bz], [size, 0.08, size], BLACK, rot=[0, 0, 90]))
    return group(name, kids)


def plate_tree(name, x, z):
    kids = [cyl("PlateTreePole", [x, 0.65, z], [0.08, 1.3, 0.08], STEEL),
            box("PlateTreeFoot", [x, 0.03, z], [0.7, 0.06, 0.7], STEEL_DARK),
            solid("PlateTreeSolid", [x, 0.65, z], [0.6, 1.3, 0.6])]
    for y, s in ((0.35, 0.45), (0.75, 0.35), (1.1, 0.26)):
        for d in (-1, 1):
            kids.append(cyl("Plate", [x + d * 0.12, y, z], [s, 0.05, s], [0.13, 0.13, 0.15], rot=[0, 0, 90]))
    return group(name, kids)


def boxing_corner(x, z):
    """Round the bag's station: a mat with posts at its corners and ropes on three sides, open to
    the north, where a boxer comes in."""
    half = 2.6
    kids = [box("BoxingFloor", [x, 0.008, z + 0.4], [2 * half, 0.016, 2 * half], PAINT_BLUE)]
    posts = [(-half, -half), (half, -half), (-half, half), (half, half)]
    for i, (dx, dz) in enumerate(posts):
        c = PAINT_RED if i % 3 == 0 else PAINT_BLUE
        kids.append(cyl("BoxingPost", [x + dx, 0.75, z + 0.4 + dz], [0.14, 1.5, 0.14], c,
                        collider=[0.2, 1.5, 0.2]))
        kids.append(box("BoxingPad", [x + dx, 1.15, z + 0.4 + dz], [0.22, 0.7, 0.22], c))
    for y in (0.55, 0.9, 1.25):
        for (ax, az), (bx, bz) in (((-half, -half), (half, -half)), ((-half, -half), (-half, half)),
                                   ((half, -half), (half, half))):
            along_x = az == bz
            cx, cz = x + (ax + bx) / 2, z + 0.4 + (az + bz) / 2
            kids.append(box("BoxingRope", [cx, y, cz], [2 * half, 0.04, 0.04] if along_x else [0.04, 0.04, 2 * half],
                            WHITE))
    return group("BoxingCorner", kids)


def wall_bars(name, x, z0, z1):
    kids = []
    n = int((z1 - z0) / 0.9)
    for i in range(n + 1):
        kids.append(box("WallBarsStile", [x, 1.35, z0 + i * (z1 - z0) / n], [0.08, 2.7, 0.08], WOOD))
    for j in range(9):
        kids.append(cyl("WallBarsRung", [x, 0.2 + j * 0.3, (z0 + z1) / 2], [0.035, z1 - z0, 0.035], WOOD_PALE,
                        rot=[90, 0, 0]))
    kids.append(solid("WallBarsSolid", [x, 1.35, (z0 + z1) / 2], [0.2, 2.7, z1 - z0]))
    return group(name, kids)


def gym():
    k = []
    # Cardio: the two stations' treadmills and two more, bikes along the east wall.
    k.append(box("RubberFloor", [0, 0.006, 35.0], [27.0, 0.012, 5.0], [0.18, 0.18, 0.2]))
    k.append(treadmill_dressing("TreadmillRun", 2.427))
    k.append(treadmill_dressing("TreadmillWalk", -5.43))
    k.append(spare_treadmill("TreadmillSpare1", -12.5))
    k.append(spare_treadmill("TreadmillSpare2", 9.5))
    for i, z in enumerate((8.5, 11.0, 13.5, 16.0)):
        k.append(bike("Bike%d" % (i + 1), 12.8, z, facing_x=-1))
    k.append(box("RubberFloor2", [12.8, 0.006, 12.25], [2.6, 0.012, 10.0], [0.18, 0.18, 0.2]))
    # Free weights before the mirror on the west wall.
    k.append(box("WeightsFloor", [-11.5, 0.006, 14.0], [6.4, 0.012, 13.0], [0.16, 0.16, 0.17]))
    k.append(dumbbell_rack("DumbbellRack", -14.25, 8.5, 13.5))
    k.append(box("MirrorWest", [-INNER + 0.03, 1.9, 14.0], [0.04, 2.6, 12.0], MIRROR))
    k.append(box("MirrorWestFrame", [-INNER + 0.015, 1.9, 14.0], [0.03, 2.7, 12.1], STEEL_DARK))
    k.append(power_rack("PowerRack", -10.3, 11.0))
    k.append(bench("BenchFlat1", -10.3, 15.8))
    k.append(bench("BenchFlat2", -12.2, 18.4))
    k.append(plate_tree("PlateTree", -8.6, 19.0))
    k.append(dumbbell_rack("DumbbellRack2", -14.25, 15.0, 19.0))
    # The mirror along the north wall, before the cardio row.
    k.append(box("MirrorNorth", [0, 1.9, GZ1 - 0.03], [22.0, 2.6, 0.04], MIRROR))
    k.append(box("MirrorNorthFrame", [0, 1.9, GZ1 - 0.015], [22.1, 2.7, 0.03], STEEL_DARK))
    # The bag's frame and the ropes round its station.
    bx, bz = -2.81, 6.8
    k.append(box("BagBeam", [bx, 2.9, bz - 0.35], [0.15, 0.15, 1.6], STEEL))
    k.append(box("BagPost", [bx, 1.45, bz - 1.05], [0.15, 2.9, 0.15], STEEL, solid=True))
    k.append(box("BagFoot", [bx, 0.05, bz - 1.05], [1.2, 0.1, 1.0], STEEL))
    # The bag itself is the scene's (PunchBag): its chain, cap and band.
    k.append(cyl("BagChain", [bx, 2.55, bz], [0.04, 0.65, 0.04], STEEL))
    k.append(cyl("BagTop", [bx, 2.22, bz], [0.5, 0.05, 0.5], [0.12, 0.12, 0.14]))
    k.append(cyl("BagBand", [bx, 1.7, bz], [0.62, 0.12, 0.62], [0.12, 0.12, 0.14]))
    k.append(boxing_corner(bx, bz))
    # Mats and wall bars at the somersault spot.
    # Under the scene's own mat (SaltoMat, its top at 0.02): its yellow edge, and blue mats round both.
    k.append(box("GymMats", [9.5, 0.005, 24.0], [6.5, 0.01, 5.0], [0.2, 0.4, 0.7]))
    k.append(box("SaltoMatEdge", [8, 0.0125, 24], [2.9, 0.005, 2.9], [0.9, 0.8, 0.2]))
    k.append(wall_bars("WallBars", INNER - 0.15, 21.5, 26.5))
    # Lockers, a bench and towels by the door; water; the clock and posters.
    for i in range(6):
        lz = -1.2 + i * 0.75
        k.append(box("Locker", [-14.45, 1.0, lz], [0.6, 2.0, 0.72], [0.3, 0.45, 0.6]))
        k.append(box("LockerDoorLine", [-14.14, 1.0, lz + 0.36], [0.02, 1.9, 0.02], STEEL_DARK))
        k.append(box("LockerVent", [-14.14, 1.7, lz], [0.02, 0.15, 0.4], [0.2, 0.3, 0.4]))
    k.append(solid("LockersSolid", [-14.45, 1.0, 0.68], [0.6, 2.0, 4.5]))
    k.append(bench("LockerBench", -12.8, 0.7, color=WOOD))
    k.append(box("TowelShelf", [-14.5, 1.1, 4.2], [0.45, 0.04, 1.2], WOOD))
    for i in range(3):
        k.append(box("Towel", [-14.5, 1.2, 3.8 + i * 0.4], [0.35, 0.16, 0.32], [0.95, 0.95, 0.95]))
    k.append(box("WaterCooler", [13.9, 0.7, 2.0], [0.5, 1.4, 0.5], [0.85, 0.87, 0.9], solid=True))
    k.append(cyl("WaterBottle", [13.9, 1.6, 2.0], [0.4, 0.5, 0.4], [0.4, 0.65, 0.95]))
    k.append(cyl("Clock", [0.0, 3.1, GZ0 + 0.05], [0.7, 0.05, 0.7], WHITE, rot=[90, 0, 0]))
    k.append(cyl("ClockRim", [0.0, 3.1, GZ0 + 0.04], [0.78, 0.04, 0.78], BLACK, rot=[90, 0, 0]))
    for i, (z, c) in enumerate(((20.0, [0.9, 0.45, 0.1]), (31.0, [0.2, 0.5, 0.8]))):
        k.append(box("Poster", [INNER - 0.02, 2.0, z], [0.02, 1.4, 1.0], c))
        k.append(box("PosterBand", [INNER - 0.03, 2.3, z], [0.02, 0.2, 0.8], WHITE))
    k.append(box("Screen", [-INNER + 0.05, 2.4, 30.0], [0.06, 1.2, 2.0], BLACK))
    k.append(box("ScreenPicture", [-INNER + 0.09, 2.4, 30.0], [0.02, 1.1, 1.9], [0.25, 0.45, 0.35]))
    for z in (-2.0, 40.0):
        k.append(plant("PlantGym", (13.9, z), 1.1))
    # High windows along both long walls, the stripe under them, skirting.
    for x in (INNER - 0.03, -INNER + 0.03):
        for z in range(0, 45, 8):
            k.append(box("HighWindow", [x, 3.35, z + 1.0], [0.04, 0.5, 5.0], [0.6, 0.78, 0.9]))
        k.append(box("WallStripe", [x, 2.9, 20], [0.05, 0.3, 49.5], [0.9, 0.45, 0.1]))
        k.append(box("Skirting", [x, 0.08, 20], [0.06, 0.16, 49.5], [0.3, 0.3, 0.32]))
    for z in (GZ0 + 0.03, GZ1 - 0.03):
        k.append(box("WallStripe", [0, 2.9 if z < 0 else 3.45, z], [29.5, 0.3, 0.05], [0.9, 0.45, 0.1]))
    return quiet({"name": "GymDressing", "components": [{"type": "StaticGeometry"}], "children": k})


def strip_light(x, z, tw, td):
    return [box("StripLight", [x, -0.08, z], [0.3, 0.04, td * 0.6], LAMP_WARM, shadow=False)]


def gym_ceiling():
    return ceiling("GymCeiling", -15, 15, -5, 45, 6, 10, [], color=[0.86, 0.87, 0.88], fixture=strip_light)


if __name__ == "__main__":
    write(os.path.join(PREFABS, "HomeDressing.json"), home())
    write(os.path.join(PREFABS, "HomeCeiling.json"), home_ceiling())
    write(os.path.join(PREFABS, "GymDressing.json"), gym())
    write(os.path.join(PREFABS, "GymCeiling.json"), gym_ceiling())
