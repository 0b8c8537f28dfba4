"""The ranch's fence round its edges and the fields beyond (assets/prefabs/RanchBounds.json).

    python3 scripts/scenery/ranch_bounds.py
"""
import os

from emit import write
from town_bounds import PREFABS

POST = [0.42, 0.3, 0.18]
RAIL = [0.55, 0.4, 0.24]
FIELD = [0.37, 0.56, 0.23]
E = 97.8     # the fence's line, just inside the level's edge walls
STEP = 4.0   # between posts
RUN = 20.0   # length of one rail

kids = [{"name": "RanchFields", "position": [0, -0.03, 0], "components": [
    {"type": "ShapeRenderer", "shape": "plane", "size": [700, 1, 700], "color": FIELD}]}]
def side(name, fixed, along_x):
    out = []
    n = int(2 * E / STEP)
    for i in range(n + 1):
        t = -E + i * STEP
        pos = [t, 0.65, fixed] if along_x else [fixed, 0.65, t]
        out.append({"name": name + "Post", "position": pos, "components": [
            {"type": "ShapeRenderer", "shape": "box", "size": [0.18, 1.3, 0.18], "color": POST}]})
    m = int(2 * E / RUN)
    for i in range(m):
        c = -E + (i + 0.5) * (2 * E / m)
        l = 2 * E / m
        for y in (0.55, 1.05):
            pos = [c, y, fixed] if along_x else [fixed, y, c]
            size = [l, 0.12, 0.08] if along_x else [0.08, 0.12, l]
            out.append({"name": name + "Rail", "position": pos, "components": [
                {"type": "ShapeRenderer", "shape": "box", "size": size, "color": RAIL}]})
    return out
for name, fixed, along_x in (("FenceNorth", E, True), ("FenceSouth", -E, True), ("FenceEast", E, False), ("FenceWest", -E, False)):
    kids += side(name, fixed, along_x)
if __name__ == "__main__":
    write(os.path.join(PREFABS, "RanchBounds.json"), {"name": "RanchBounds", "components": [{"type": "StaticGeometry"}], "children": kids})
