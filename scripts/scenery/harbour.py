"""The harbour on the town's south quay (assets/prefabs/HarbourDressing.json): quays round a basin of
170 x 52, its water and bed, two flights of steps and a slipway out of the water, bollards, and
walls round the outer edges over the sea. The boat itself is kept by hand in Ship.json: its water
area lies 2 inside the basin's sides and clear of the north quay by half its beam.

    python3 scripts/scenery/harbour.py
"""
import math
import os

from emit import write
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
dressing = {"name": "HarbourDressing", "components": [{"type": "StaticGeometry"}], "children": kids}

if __name__ == "__main__":
    write(os.path.join(PREFABS, "HarbourDressing.json"), dressing)
