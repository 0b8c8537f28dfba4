"""The garden (assets/prefabs/GardenDressing.json): its paths and the ring round the fountain, the
fountain's pool, pedestal and bowls (the basin and its jet are the scene's Fountain), hedges round
it and across it, raised beds edged in timber and planted in rows, the scene's own FlowerBed planted
over, trees, benches, the shed with its water butt, a vegetable patch and a wheelbarrow, a rose arch
where the path goes through the north hedge, shrubs along the hedges, lamps along the paths, and
the hills beyond.

    python3 scripts/scenery/garden.py
"""
import os

from emit import write
import parts
from parts import box, cyl, ball, solid, group

PREFABS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs")

GRAVEL = [0.78, 0.72, 0.6]
STONE = [0.7, 0.72, 0.78]
STONE_PALE = [0.8, 0.8, 0.82]
POOL = [0.3, 0.55, 0.85]
HEDGE = [0.16, 0.4, 0.18]
SHRUB = [0.2, 0.45, 0.2]
SOIL = [0.35, 0.24, 0.15]
TIMBER = [0.45, 0.32, 0.2]
BARK = [0.4, 0.25, 0.1]
CROWN = [0.2, 0.5, 0.2]
HILL = [0.3, 0.52, 0.26]
BLOOMS = ([0.9, 0.2, 0.3], [0.95, 0.8, 0.2], [0.6, 0.3, 0.8], [0.95, 0.95, 0.95], [0.95, 0.5, 0.2],
          [0.95, 0.55, 0.7])
FOUNTAIN = (-8.0, 0.0)


def paths():
    return [box("PathNS", [0, 0.01, 4], [2.5, 0.02, 60], GRAVEL),
            box("PathEW", [0, 0.012, 0], [60, 0.02, 2.5], GRAVEL),
            cyl("PathRing", [FOUNTAIN[0], 0.012, FOUNTAIN[1]], [9.5, 0.02, 9.5], GRAVEL)]


def fountain():
    """Over the scene's basin (4 across, 0.8 high): its water, a kerb of paving round its foot, the
    pedestal and a bowl with water in it, and a small top bowl."""
    x, z = FOUNTAIN
    return [cyl("FountainPaving", [x, 0.03, z], [5.2, 0.04, 5.2], STONE_PALE),
            cyl("FountainPool", [x, 0.805, z], [3.5, 0.02, 3.5], POOL),
            cyl("FountainPedestal", [x, 1.3, z], [0.7, 1.0, 0.7], STONE),
            cyl("FountainBowl", [x, 2.0, z], [1.6, 0.3, 1.6], STONE),
            cyl("FountainBowlWater", [x, 2.16, z], [1.3, 0.02, 1.3], POOL),
            cyl("FountainTopBowl", [x, 2.75, z], [0.8, 0.18, 0.8], STONE),
            ball("FountainFinial", [x, 3.0, z], [0.3, 0.3, 0.3], STONE_PALE)]


def hedges():
    k = []
    for at, size in (([0, 0.7, 39], [79, 1.4, 1.2]), ([0, 0.7, -39], [79, 1.4, 1.2]), ([39, 0.7, 0], [1.2, 1.4, 79]),
                     ([-39, 0.7, 0], [1.2, 1.4, 79]), ([14, 0.7, 20], [12, 1.4, 1]), ([-16, 0.7, 20], [10, 1.4, 1]),
                     ([20, 0.7, -20], [1, 1.4, 10])):
        k.append(box("Hedge", at, size, HEDGE, solid=True))
    # Shrubs of two sizes before the outer hedges, every few paces.
    for i, x in enumerate(range(-34, 35, 6)):
        s = 1.3 if i % 2 else 1.0
        if abs(x) > 3:
            k.append(ball("Shrub", [x, s * 0.4, 37.6], [s * 1.4, s, s * 1.2], SHRUB))
            k.append(ball("Shrub", [x + 3, s * 0.4, -37.6], [s * 1.4, s, s * 1.2], SHRUB))
    for i, z in enumerate(range(-33, 34, 6)):
        s = 1.0 if i % 2 else 1.3
        k.append(ball("Shrub", [37.6, s * 0.4, z], [s * 1.2, s, s * 1.4], SHRUB))
        k.append(ball("Shrub", [-37.6, s * 0.4, z + 3], [s * 1.2, s, s * 1.4], SHRUB))
    return k


def bed(x, z, n, top=0.0, edged=True):
    """A bed of 5 x 2.4 at (x, z): a timber edge round its soil and two rows of plants, each a
    clump of leaves under its flowers. `top`: the height it stands on."""
    k = []
    if edged:
        k += [box("BedEdge", [x, top + 0.18, z - 1.25], [5.2, 0.36, 0.12], TIMBER),
              box("BedEdge", [x, top + 0.18, z + 1.25], [5.2, 0.36, 0.12], TIMBER),
              box("BedEdge", [x - 2.55, top + 0.18, z], [0.12, 0.36, 2.4], TIMBER),
              box("BedEdge", [x + 2.55, top + 0.18, z], [0.12, 0.36, 2.4], TIMBER),
              box("BedSoil", [x, top + 0.15, z], [5, 0.3, 2.4], SOIL),
              solid("BedSolid", [x, top + 0.2, z], [5.2, 0.4, 2.6])]
    soil = top + (0.3 if edged else 0.0)
    for row, dz in enumerate((-0.55, 0.55)):
        for i in range(5):
            px = x - 2.0 + i * 1.0 + (0.25 if row else 0)
            if px > x + 2.2:
                continue
            bloom = BLOOMS[(n + i + row * 2) % len(BLOOMS)]
            tall = (i + row) % 3 == 0
            k.append(ball("Plant", [px, soil + 0.15, z + dz], [0.75, 0.4, 0.7], parts.LEAF, shadow=False))
            if tall:
                k.append(cyl("Stem", [px, soil + 0.45, z + dz], [0.05, 0.6, 0.05], parts.LEAF, shadow=False))
                k.append(ball("Flowers", [px, soil + 0.78, z + dz], [0.35, 0.3, 0.35], bloom, shadow=False))
            else:
                k.append(ball("Flowers", [px, soil + 0.38, z + dz], [0.55, 0.22, 0.5], bloom, shadow=False))
    return k


def beds():
    k = []
    for n, (x, z) in enumerate(((8, 14), (-14, 8), (14, -6), (-16, -10), (22, 8), (-24, 14), (6, -22))):
        k.append(group("FlowerBedPlants", bed(x, z, n)))
    # The scene's FlowerBed (6 x 3, 0.4 high, at 8, 8): planted over its top.
    fb = []
    for dx in (-0.5, 0.5):
        fb += bed(8 + dx, 8, 3 + int(dx * 2), top=0.4, edged=False)
    fb += [box("FlowerBedKerb", [8, 0.21, 6.45], [6.2, 0.42, 0.12], STONE_PALE),
           box("FlowerBedKerb", [8, 0.21, 9.55], [6.2, 0.42, 0.12], STONE_PALE),
           box("FlowerBedKerb", [4.95, 0.21, 8], [0.12, 0.42, 3.0], STONE_PALE),
           box("FlowerBedKerb", [11.05, 0.21, 8], [0.12, 0.42, 3.0], STONE_PALE)]
    k.append(group("FlowerBedPlanting", fb))
    return k


def trees():
    k = []
    for x, z in ((-22, -4), (18, 28), (-28, 28), (28, -28), (-30, -26), (24, 14)):
        k.append(cyl("GardenTreeTrunk", [x, 2, z], [0.5, 4, 0.5], BARK))
        k[-1]["components"].append({"type": "Collider", "shape": "capsule", "radius": 0.25, "height": 4.5})
        k.append(ball("GardenTreeCrown", [x, 5, z], [4, 4, 4], CROWN))
        k.append(ball("GardenTreeCrown", [x + 0.9, 4.2, z - 0.6], [2.6, 2.4, 2.6], parts.LEAF))
    return k


def benches():
    k = []
    for at, rot in (([-3, 0, 6], [0, 90, 0]), ([3, 0, 12], [0, 90, 0]), ([-12, 0, -5], [0, 0, 0])):
        k.append({"name": "GardenBench", "position": at, "rotation": rot, "children": [
            box("Seat", [0, 0.5, 0], [1.8, 0.08, 0.6], [0.5, 0.34, 0.2], solid=True),
            box("Back", [0, 0.85, 0.28], [1.8, 0.5, 0.06], [0.5, 0.34, 0.2], solid=True),
            box("Legs", [0, 0.23, 0], [1.5, 0.46, 0.45], [0.32, 0.22, 0.14], solid=True)]})
    return k


def shed_corner():
    """The shed and what stands round it: a water butt, a vegetable patch in rows, a wheelbarrow."""
    k = [box("Shed", [28, 1.5, 30], [5, 3, 4], [0.5, 0.38, 0.25], solid=True),
         box("ShedRoof", [28, 3.15, 30], [5.6, 0.3, 4.6], [0.3, 0.3, 0.32]),
         box("ShedDoor", [28, 1.1, 27.95], [1.2, 2.2, 0.1], [0.32, 0.22, 0.14]),
         box("ShedWindow", [29.8, 1.8, 27.96], [0.9, 0.7, 0.06], parts.GLASS),
         box("ShedWindowFrame", [29.8, 1.8, 27.98], [1.0, 0.8, 0.02], parts.WINDOW_FRAME),
         cyl("WaterButt", [31.0, 0.55, 28.6], [0.9, 1.1, 0.9], [0.2, 0.35, 0.22], collider=[0.9, 1.1, 0.9]),
         box("VegetablePatch", [31, 0.04, 22], [5, 0.08, 5], SOIL)]
    for r in range(4):
        for i in range(6):
            k.append(ball("Cabbage" if r % 2 else "Lettuce", [28.9 + i * 0.85, 0.22, 20.2 + r * 1.2],
                          [0.45, 0.32, 0.45], [0.35, 0.6, 0.25] if r % 2 else [0.5, 0.72, 0.3], shadow=False))
    wx, wz = 26.5, 24.0
    k += [box("BarrowTray", [wx, 0.6, wz], [0.7, 0.35, 1.1], [0.25, 0.4, 0.6]),
          cyl("BarrowWheel", [wx, 0.22, wz + 0.7], [0.44, 0.08, 0.44], parts.RUBBER, rot=[0, 0, 90]),
          box("BarrowHandle", [wx - 0.25, 0.55, wz - 0.8], [0.05, 0.05, 0.9], TIMBER),
          box("BarrowHandle", [wx + 0.25, 0.55, wz - 0.8], [0.05, 0.05, 0.9], TIMBER),
          solid("BarrowSolid", [wx, 0.4, wz], [0.8, 0.8, 2.0])]
    return k


def rose_arch():
    """Over the path where it goes through the north hedge (z 20)."""
    k = []
    for x in (-1.6, 1.6):
        k.append(box("ArchPost", [x, 1.25, 20], [0.14, 2.5, 0.14], parts.WHITE, collider=[0.2, 2.5, 0.2]))
        k.append(box("ArchVine", [x, 1.3, 20], [0.3, 2.2, 0.5], parts.LEAF, shadow=False))
    k.append(box("ArchTop", [0, 2.55, 20], [3.5, 0.14, 0.6], parts.WHITE))
    k.append(box("ArchVine", [0, 2.7, 20], [3.2, 0.25, 0.7], parts.LEAF, shadow=False))
    for i, x in enumerate((-1.5, -0.6, 0.4, 1.3, -1.7, 1.7)):
        y = 2.8 if i < 4 else 1.6 + i * 0.1
        k.append(ball("Rose", [x, y, 20.3 - (i % 2) * 0.6], [0.22, 0.2, 0.22], BLOOMS[i % 2 * 5], shadow=False))
    return [group("RoseArch", k)]


def lamps():
    k = []
    for x, z in ((2.2, 28), (-2.2, -20), (18, 2.2), (-26, -2.2), (-3, -3.5)):
        k += [cyl("GardenLampPost", [x, 1.4, z], [0.1, 2.8, 0.1], parts.BLACK, collider=[0.2, 2.8, 0.2]),
              ball("GardenLamp", [x, 2.9, z], [0.35, 0.4, 0.35], parts.LAMP_WARM, shadow=False)]
    return k


def hills():
    return [ball("GardenHill", at, size, HILL) for at, size in (
        ([0, 0, 80], [120, 25, 60]), ([-80, 0, 0], [60, 25, 120]), ([80, 0, 0], [60, 25, 120]),
        ([0, 0, -80], [120, 25, 60]))]


def garden():
    kids = (paths() + fountain() + hedges() + beds() + trees() + benches() + shed_corner() + rose_arch() +
            lamps() + hills())
    return {"name": "GardenDressing", "components": [{"type": "StaticGeometry"}], "children": kids}


if __name__ == "__main__":
    write(os.path.join(PREFABS, "GardenDressing.json"), garden())
