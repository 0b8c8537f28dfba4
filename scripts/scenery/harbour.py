"""The harbour on the town's south quay (assets/prefabs/HarbourDressing.json): quays round a basin of
170 x 52, its water and bed, two flights of steps and a slipway out of the water, bollards, and
walls round the outer edges over the sea; a wooden jetty out from the breakwater with small boats
moored along it, fenders and ladders on the quay's face, a lighthouse at the breakwater's end, a
jib crane, lamps, a boat on its trailer and the fishermen's crates, barrels and pots. The ship
itself is kept by hand in Ship.json: its water area lies 2 inside the basin's sides, clear of the
north quay by half its beam and round the jetty and its boats (JETTY_CLEAR).

    python3 scripts/scenery/harbour.py
"""
import math
import os

from emit import write
import parts
from town_bounds import PIECE, PREFABS, box, parapet

QUAY = [0.62, 0.6, 0.56]
STEP = [0.7, 0.68, 0.63]
WATER = [0.12, 0.36, 0.55]
HULL = [0.12, 0.22, 0.4]
WHITE = [0.95, 0.95, 0.95]
WOOD = [0.62, 0.45, 0.28]
DARK = [0.1, 0.13, 0.17]
RED = [0.8, 0.15, 0.1]
BOLLARD = [0.22, 0.23, 0.25]

WATER_Y = 19.65
BED_Y = 18.95
# The basin: x 610..780, z 30..82.
BX0, BX1, BZ0, BZ1 = 610, 780, 30, 82

def quay(name, x0, x1, z0, z1):
    # Solid from the sea up to the street's height; its face inside the basin shows above the bed.
    # In pieces along its length, as the walls are (bounds.PIECE).
    along_x = x1 - x0 >= z1 - z0
    length = (x1 - x0) if along_x else (z1 - z0)
    n = max(1, int(-(-length // PIECE)))
    kids = []
    for i in range(n):
        if along_x:
            a, b = x0 + (x1 - x0) * i / n, x0 + (x1 - x0) * (i + 1) / n
            kids.append(box(name + "Piece", [(a + b) / 2, 10, (z0 + z1) / 2], [b - a, 20, z1 - z0], QUAY, solid=True))
        else:
            a, b = z0 + (z1 - z0) * i / n, z0 + (z1 - z0) * (i + 1) / n
            kids.append(box(name + "Piece", [(x0 + x1) / 2, 10, (a + b) / 2], [x1 - x0, 20, b - a], QUAY, solid=True))
    return {"name": name, "children": kids}

kids = []
kids.append(quay("QuayNorth", 595, 795, BZ1, 90))
kids.append(quay("QuayWest", 595, BX0, 20, BZ1))
kids.append(quay("QuayEast", BX1, 795, 20, BZ1))
kids.append(quay("Breakwater", BX0, BX1, 20, BZ0))
kids.append({"name": "HarbourWater", "position": [(BX0 + BX1) / 2, WATER_Y, (BZ0 + BZ1) / 2], "components": [
    {"type": "ShapeRenderer", "shape": "plane", "size": [BX1 - BX0, 1, BZ1 - BZ0], "color": WATER}]})
kids.append({"name": "HarbourBed", "position": [(BX0 + BX1) / 2, BED_Y - 0.5, (BZ0 + BZ1) / 2], "components": [
    {"type": "Collider", "shape": "box", "size": [BX1 - BX0, 1, BZ1 - BZ0]}]})
# Steps down from the north quay into the water, three of 0.3 and the last 0.15 onto the bed.
for i, x in enumerate((650, 750)):
    flight = {"name": "HarbourSteps%d" % (i + 1), "children": []}
    for s, top in enumerate((19.7, 19.4, 19.1)):
        z1 = BZ1 - s
        flight["children"].append(box("Step", [x, (top + BED_Y - 0.5) / 2, z1 - 0.5],
                                      [4, top - (BED_Y - 0.5), 1], STEP, solid=True))
    kids.append(flight)
# A slipway up the west quay: from the bed 16 units out to the quay's edge.
run = 16.0
rise = 20.0 - BED_Y
angle = math.degrees(math.atan2(rise, run))
length = math.hypot(run, rise)
thick = 0.5
cx = BX0 + run / 2
cy = (20.0 + BED_Y) / 2 - thick / 2 * math.cos(math.radians(angle))
kids.append({"name": "Slipway", "position": [cx, cy, 56], "rotation": [0, 0, -angle], "components": [
    {"type": "ShapeRenderer", "shape": "box", "size": [length, thick, 8], "color": STEP},
    {"type": "Collider", "shape": "box", "size": [length, thick, 8]}]})
# Bollards along the north quay, a wall round the outer edges over the sea.
for x in range(625, 781, 15):
    kids.append({"name": "Bollard", "position": [x, 20.4, BZ1 + 0.8], "components": [
        {"type": "ShapeRenderer", "shape": "cylinder", "size": [0.4, 0.8, 0.4], "color": BOLLARD}]})
kids.append(parapet("HarbourWallWest", (595.3, 20), (595.3, 90)))
kids.append(parapet("HarbourWallEast", (794.7, 20), (794.7, 90)))
kids.append(parapet("HarbourWallSouth", (595, 20.3), (795, 20.3)))

# The jetty: out from the breakwater at x 650 to 653, its deck level with the quays.
JX0, JX1, JZ1 = 650.0, 653.0, 47.0
DECK_TOP = 20.0
# What the ship keeps out of, round the jetty and the boats along it (ShipMotor.area in Ship.json).
JETTY_CLEAR = (641.0, 662.0, 51.0)


def jetty():
    cx, cz, length = (JX0 + JX1) / 2, (BZ0 + JZ1) / 2, JZ1 - BZ0
    k = [parts.box("JettyDeck", [cx, DECK_TOP - 0.1, cz], [JX1 - JX0, 0.2, length], parts.WOOD, solid=True)]
    for i in range(int(length / 0.6)):
        k.append(parts.box("JettyPlankGap", [cx, DECK_TOP + 0.002, BZ0 + 0.3 + i * 0.6], [JX1 - JX0 - 0.1, 0.004, 0.03],
                           parts.WOOD_DARK))
    for x in (JX0 + 0.1, JX1 - 0.1):
        k.append(parts.box("JettyStringer", [x, DECK_TOP - 0.3, cz], [0.2, 0.3, length], parts.WOOD_DARK))
        for i in range(int(length / 3) + 1):
            z = BZ0 + 1.0 + i * (length - 1.5) / int(length / 3)
            k.append(parts.cyl("JettyPile", [x, (BED_Y + DECK_TOP) / 2 - 0.1, z], [0.3, DECK_TOP - BED_Y + 0.5, 0.3],
                               parts.WOOD_DARK))
    for z in (36.0, 42.0, JZ1 - 0.6):
        for x in (JX0 + 0.25, JX1 - 0.25):
            k.append(parts.cyl("JettyCleat", [x, DECK_TOP + 0.12, z], [0.22, 0.24, 0.22], BOLLARD))
    k.append(parts.cyl("JettyLampPost", [JX1 - 0.3, DECK_TOP + 1.6, JZ1 - 0.3], [0.1, 3.2, 0.1], parts.STEEL_DARK,
                       collider=[0.25, 3.2, 0.25]))
    k.append(parts.ball("JettyLamp", [JX1 - 0.3, DECK_TOP + 3.3, JZ1 - 0.3], [0.35, 0.35, 0.35], parts.LAMP_WARM))
    k.append(parts.box("LifeRingPost", [JX0 + 0.2, DECK_TOP + 0.6, 40.0], [0.12, 1.2, 0.12], parts.WOOD_DARK))
    k.append(parts.cyl("LifeRing", [JX0 + 0.1, DECK_TOP + 0.9, 40.0], [0.6, 0.1, 0.6], [0.95, 0.35, 0.1],
                       rot=[0, 0, 90]))
    return {"name": "Jetty", "children": k}


def small_boat(name, x, z, length, beam, hull, kind, heading=0):
    """A boat lying along z in the water at (x, z): 'motor' (a cabin and a windscreen), 'row' (thwarts
    and oars) or 'sail' (a mast, its boom and a furled sail)."""
    y0 = WATER_Y - 0.3
    k = [parts.box("BoatHull", [0, y0 + 0.35, -0.4], [beam, 0.7, length - 0.8], hull),
         parts.box("BoatBow", [0, y0 + 0.35, length / 2 - 0.8], [beam * 0.7, 0.7, beam * 0.7], hull, rot=[0, 45, 0]),
         parts.box("BoatRail", [0, y0 + 0.72, -0.4], [beam + 0.04, 0.06, length - 0.8], parts.WHITE),
         parts.box("BoatFloor", [0, y0 + 0.62, -0.4], [beam - 0.2, 0.04, length - 1.0], parts.WOOD_PALE)]
    if kind == "motor":
        k += [parts.box("BoatCabin", [0, y0 + 1.05, 0.2], [beam - 0.4, 0.7, 1.6], parts.WHITE),
              parts.box("BoatWindscreen", [0, y0 + 1.15, 1.02], [beam - 0.5, 0.4, 0.04], parts.GLASS),
              parts.box("BoatEngine", [0, y0 + 0.75, -length / 2 + 0.05], [0.35, 0.6, 0.35], parts.BLACK)]
    elif kind == "row":
        k += [parts.box("BoatThwart", [0, y0 + 0.66, t], [beam - 0.1, 0.05, 0.25], parts.WOOD) for t in (-0.6, 0.5)]
        k += [parts.box("BoatOar", [d * 0.25, y0 + 0.7, -0.1], [0.06, 0.04, length * 0.8], parts.WOOD_PALE)
              for d in (-1, 1)]
    else:
        k += [parts.cyl("BoatMast", [0, y0 + 3.4, 0.6], [0.1, 5.6, 0.1], parts.WHITE),
              parts.cyl("BoatBoom", [0, y0 + 1.4, -0.5], [0.08, 2.4, 0.08], parts.STEEL, rot=[90, 0, 0]),
              parts.cyl("BoatSail", [0, y0 + 1.55, -0.5], [0.22, 2.2, 0.22], [0.9, 0.88, 0.8], rot=[90, 0, 0])]
    return {"name": name, "position": [x, 0, z], "rotation": [0, heading, 0], "children": k}


def lighthouse(x, z):
    k = [parts.cyl("LighthouseBase", [x, 20.4, z], [4.0, 0.8, 4.0], parts.CONCRETE, collider=[3.4, 0.8, 3.4])]
    for i in range(5):
        k.append(parts.cyl("LighthouseBand", [x, 21.3 + i * 1.4, z], [2.6 - i * 0.12, 1.4, 2.6 - i * 0.12],
                           parts.RED if i % 2 == 0 else parts.WHITE))
    k += [parts.solid("LighthouseSolid", [x, 23.8, z], [2.0, 7.6, 2.0]),
          parts.cyl("LighthouseGallery", [x, 27.7, z], [2.6, 0.12, 2.6], parts.STEEL_DARK),
          parts.cyl("LighthouseLantern", [x, 28.3, z], [1.4, 1.1, 1.4], parts.LAMP_WARM),
          parts.ball("LighthouseCap", [x, 29.0, z], [1.7, 0.9, 1.7], parts.RED)]
    return {"name": "Lighthouse", "children": k}


def crane(x, z):
    """A jib crane on the east quay, its arm over the water."""
    return {"name": "QuayCrane", "children": [
        parts.box("CraneFoot", [x, 20.2, z], [1.6, 0.4, 1.6], parts.CONCRETE_DARK),
        parts.cyl("CraneColumn", [x, 23.0, z], [0.5, 6.0, 0.5], parts.PAINT_YELLOW, collider=[0.6, 6.0, 0.6]),
        parts.box("CraneJib", [x - 3.0, 25.9, z], [6.8, 0.35, 0.35], parts.PAINT_YELLOW),
        parts.box("CraneTie", [x - 1.6, 26.7, z], [3.6, 0.08, 0.08], parts.STEEL_DARK, rot=[0, 0, -24]),
        parts.box("CraneCab", [x + 0.6, 24.4, z], [0.9, 1.0, 0.9], parts.PAINT_YELLOW),
        parts.cyl("CraneRope", [x - 5.8, 24.6, z], [0.03, 2.6, 0.03], parts.STEEL_DARK),
        parts.box("CraneHook", [x - 5.8, 23.2, z], [0.2, 0.3, 0.08], parts.STEEL_DARK)]}


def quay_face():
    """Tyres hung as fenders along the north quay's face, and ladders out of the water."""
    k = []
    for x in range(630, 776, 10):
        if 690 <= x <= 712:  # where the ship lies, its own fenders
            continue
        k.append(parts.cyl("Fender", [x + 2.5, 19.9, BZ1 - 0.18], [0.55, 0.25, 0.55], parts.RUBBER, rot=[90, 0, 0]))
    for x in (668.0, 730.0):
        for side in (-0.22, 0.22):
            k.append(parts.box("LadderStile", [x + side, 19.45, BZ1 - 0.08], [0.05, 1.3, 0.05], parts.STEEL))
        for i in range(4):
            k.append(parts.box("LadderRung", [x, 18.95 + i * 0.3, BZ1 - 0.08], [0.44, 0.04, 0.04], parts.STEEL))
    for x in range(690, 713, 11):
        k.append(parts.cyl("Fender", [x, 19.9, BZ1 - 0.18], [0.55, 0.25, 0.55], parts.RUBBER, rot=[90, 0, 0]))
    return {"name": "QuayFace", "children": k}


def quayside():
    """On the quays: lamps, bollards on the west and east quays and the breakwater, a boat on its
    trailer, crates, barrels and pots."""
    k = []
    for x, z in ((625, 88.5), (665, 88.5), (735, 88.5), (775, 88.5), (602.5, 40), (602.5, 70), (787.5, 40),
                 (787.5, 70)):
        k += [parts.cyl("HarbourLampPost", [x, 22.0, z], [0.14, 4.0, 0.14], parts.STEEL_DARK, collider=[0.3, 4.0, 0.3]),
              parts.box("HarbourLampArm", [x, 24.0, z], [0.6, 0.08, 0.08], parts.STEEL_DARK),
              parts.ball("HarbourLamp", [x + 0.3, 23.9, z], [0.35, 0.25, 0.35], parts.LAMP_WARM)]
    for z in range(38, 81, 14):
        k.append(parts.cyl("Bollard", [BX0 - 0.8, 20.4, z], [0.4, 0.8, 0.4], BOLLARD))
        k.append(parts.cyl("Bollard", [BX1 + 0.8, 20.4, z], [0.4, 0.8, 0.4], BOLLARD))
    for x in range(670, 771, 25):
        k.append(parts.cyl("Bollard", [x, 20.4, BZ0 - 0.8], [0.4, 0.8, 0.4], BOLLARD))
    # A dinghy on its trailer on the west quay, by the slipway.
    tx, tz = 602.0, 70.0
    k += [parts.box("TrailerFrame", [tx, 20.35, tz], [1.4, 0.12, 4.2], parts.STEEL),
          parts.box("TrailerDrawbar", [tx, 20.35, tz + 2.7], [0.12, 0.12, 1.4], parts.STEEL),
          parts.cyl("TrailerWheel", [tx - 0.8, 20.3, tz - 0.3], [0.6, 0.15, 0.6], parts.RUBBER, rot=[0, 0, 90]),
          parts.cyl("TrailerWheel", [tx + 0.8, 20.3, tz - 0.3], [0.6, 0.15, 0.6], parts.RUBBER, rot=[0, 0, 90]),
          parts.box("DinghyHull", [tx, 20.75, tz - 0.2], [1.5, 0.6, 3.4], [0.2, 0.5, 0.45]),
          parts.box("DinghyBow", [tx, 20.75, tz + 1.5], [1.05, 0.6, 1.05], [0.2, 0.5, 0.45], rot=[0, 45, 0]),
          parts.box("DinghyRail", [tx, 21.07, tz - 0.2], [1.54, 0.06, 3.4], parts.WHITE),
          parts.solid("DinghySolid", [tx, 20.55, tz + 0.3], [1.8, 1.1, 5.6])]
    # The fishermen's corner at the north quay's west end.
    for i, (x, z, sz) in enumerate(((614.0, 87.5, 1.0), (615.1, 87.6, 0.9), (614.5, 87.5, 0.8))):
        y = 20.0 + sz / 2 + (1.0 if i == 2 else 0)
        k.append(parts.box("Crate", [x, y, z], [sz, sz, sz], parts.WOOD_PALE, solid=True))
    for x, z in ((617.2, 88.2), (618.0, 87.4), (618.6, 88.4)):
        k.append(parts.cyl("Barrel", [x, 20.45, z], [0.6, 0.9, 0.6], [0.35, 0.4, 0.5], collider=[0.6, 0.9, 0.6]))
        k.append(parts.cyl("BarrelHoop", [x, 20.7, z], [0.63, 0.06, 0.63], parts.STEEL_DARK))
    for x in (620.5, 621.5, 621.0):
        k.append(parts.box("LobsterPot", [x, 20.25 if x != 621.0 else 20.75, 87.6], [0.8, 0.5, 0.6], [0.3, 0.45, 0.35]))
    k.append(parts.box("Nets", [623.0, 20.12, 88.0], [1.6, 0.24, 1.2], [0.75, 0.45, 0.2]))
    return {"name": "Quayside", "children": k}


kids += [jetty(),
         small_boat("Motorboat", JX0 - 2.2, 41.0, 5.5, 2.1, [0.85, 0.85, 0.82], "motor"),
         small_boat("Rowboat", JX0 - 1.9, 34.5, 3.6, 1.4, [0.15, 0.4, 0.55], "row"),
         small_boat("Sailboat", JX1 + 2.2, 39.0, 6.0, 2.0, [0.95, 0.95, 0.95], "sail"),
         small_boat("FishingBoat", JX1 + 2.4, 32.8, 4.6, 1.9, [0.65, 0.2, 0.15], "motor", heading=180),
         lighthouse(BX1 - 3.0, 25.0), crane(787.5, 55.0), quay_face(), quayside()]
dressing = {"name": "HarbourDressing", "components": [{"type": "StaticGeometry"}], "children": kids}

if __name__ == "__main__":
    write(os.path.join(PREFABS, "HarbourDressing.json"), dressing)
