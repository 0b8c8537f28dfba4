"""The sales kiosk of a purchase counter (assets/prefabs/Kiosk.json): a paved island over the
counter's bay, a booth with its window and shelf turned to where the buyer stands, a sign on a
pylon and a potted plant. Each counter of the town carries one as a child, with its own name and a
world label that says what it sells and for how much; it goes with the counter once the vehicle
is bought, so it is not baked.

In the counter's frame: the buyer stands at the origin, the barrier and the vehicle lie ahead (+z).

    python3 scripts/scenery/kiosk.py
"""
import os

from emit import write
from parts import (CONCRETE, COPING, GLASS, LEAF, SOIL, STEEL_DARK, WHITE, WINDOW_FRAME, WOOD, box, cyl,
                   ball, solid)
from town_bounds import PREFABS

DEALER_RED = [0.85, 0.2, 0.15]   # the dealership's own colours, as its showroom's band
DEALER_WHITE = [0.94, 0.93, 0.9]
PAVING = [0.74, 0.72, 0.68]


def kiosk():
    bx, bz = -1.6, -0.3        # the booth's middle, beside the buyer
    w, d, h = 1.2, 2.3, 2.4    # across x, along z, height
    face = bx + w / 2          # its window's side, turned to the buyer
    kids = [
        box("KioskIsland", [0, 0.12, 0], [4.3, 0.04, 4.3], PAVING),
        box("KioskIslandEdge", [0, 0.11, -2.05], [4.3, 0.05, 0.2], COPING),
        box("KioskBase", [bx, 0.55, bz], [w, 0.9, d], DEALER_RED),
        box("KioskWalls", [bx, 1.0 + (h - 1.0) / 2, bz], [w - 0.04, h - 1.0, d - 0.04], DEALER_WHITE),
        box("KioskWindowFrame", [face + 0.01, 1.62, bz], [0.04, 0.95, 1.7], WINDOW_FRAME),
        box("KioskWindow", [face + 0.03, 1.62, bz], [0.02, 0.8, 1.55], GLASS),
        box("KioskShelf", [face + 0.15, 1.05, bz], [0.34, 0.06, 1.8], WOOD),
        box("KioskRoof", [bx + 0.2, h + 0.08, bz], [w + 0.7, 0.16, d + 0.4], DEALER_RED),
        box("KioskRoofTrim", [bx + 0.2, h - 0.02, bz], [w + 0.72, 0.05, d + 0.42], DEALER_WHITE),
        solid("KioskSolid", [bx, h / 2, bz], [w, h, d]),
        # The sign, seen from down the street.
        cyl("KioskPylon", [1.85, 1.7, -1.85], [0.14, 3.4, 0.14], STEEL_DARK, collider=[0.3, 3.4, 0.3]),
        box("KioskSignBoard", [1.85, 3.25, -1.85], [1.5, 0.9, 0.1], DEALER_RED),
        box("KioskSignBand", [1.85, 3.1, -1.91], [1.3, 0.22, 0.02], DEALER_WHITE),
        box("KioskSignBand", [1.85, 3.1, -1.79], [1.3, 0.22, 0.02], DEALER_WHITE),
        # A plant by the booth.
        cyl("KioskPlanter", [-1.6, 0.42, 1.45], [0.7, 0.6, 0.7], CONCRETE, collider=[0.7, 0.6, 0.7]),
        cyl("KioskSoil", [-1.6, 0.73, 1.45], [0.6, 0.03, 0.6], SOIL),
        ball("KioskShrub", [-1.6, 1.05, 1.45], [0.8, 0.75, 0.8], LEAF),
    ]
    return {"name": "Kiosk", "components": [
        {"type": "WorldLabel", "text": "", "height": 4.4, "maxDistance": 40}], "children": kids}


if __name__ == "__main__":
    write(os.path.join(PREFABS, "Kiosk.json"), kiosk())
