"""What the market sells and what stands round its stalls (assets/prefabs/MarketWares.json, a template
of the Market scene): on each stall's counter its wares in crates, buckets or on boards, a price
board on its front and a cloth hung between its back posts; sacks and baskets before some; strings
of flags over the square on four poles, benches, bins and a flower cart.

The stalls stand in the scene's MarketDressing, their counters' tops at y 21.23, their fronts to +z.
Kept clear: the walks that test the counter of the stall at (460, 404) from the south and the
parasol's table at (452, 428) from the west.

    python3 scripts/scenery/market.py
"""
import os

from emit import write
import parts
from parts import box, cyl, ball, solid, group

PREFABS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs")

FLOOR = 20.03
TOP = 21.23  # the top of a stall's goods board
CRATE = [0.72, 0.56, 0.36]
WICKER = [0.7, 0.55, 0.3]
SACKING = [0.72, 0.64, 0.48]
CLOTHS = ([0.85, 0.2, 0.2], [0.2, 0.45, 0.8], [0.2, 0.55, 0.3], [0.95, 0.8, 0.2])
FLAGS = ([0.85, 0.2, 0.2], [0.95, 0.8, 0.2], [0.2, 0.45, 0.8], [0.95, 0.95, 0.95], [0.2, 0.55, 0.3])

# Each stall's place and what it sells.
STALLS = [((460, 404), "fruit"), ((473, 404), "vegetables"), ((460, 417), "flowers"), ((473, 417), "bread"),
          ((460, 440), "fish"), ((473, 440), "cheese"), ((426, 404), "cloth"), ((426, 440), "fruit")]


def crates_of(x, z, colours, size=0.22):
    """Three low crates along the board, each heaped with round things of one colour."""
    k = []
    for i, c in enumerate(colours[:3]):
        cx = x - 1.15 + i * 1.15
        k.append(box("WareCrate", [cx, TOP + 0.12, z], [1.05, 0.24, 1.0], CRATE))
        for r in range(3):
            for j in range(3):
                k.append(ball("Ware", [cx - 0.33 + j * 0.33, TOP + 0.26 + (0.06 if (r + j) % 2 else 0),
                                       z - 0.3 + r * 0.3], [size, size, size], c, shadow=False))
    return k


def wares(x, z, kind):
    if kind == "fruit":
        return crates_of(x, z, ([0.85, 0.15, 0.12], [0.95, 0.55, 0.1], [0.95, 0.85, 0.2]))
    if kind == "vegetables":
        return crates_of(x, z, ([0.35, 0.6, 0.25], [0.9, 0.45, 0.1], [0.55, 0.2, 0.45]), size=0.26)
    if kind == "flowers":
        k = []
        for i in range(5):
            bx = x - 1.4 + i * 0.7
            k.append(cyl("Bucket", [bx, TOP + 0.2, z], [0.45, 0.4, 0.45], parts.STEEL))
            k.append(ball("Bunch", [bx, TOP + 0.55, z], [0.55, 0.35, 0.55], parts.LEAF, shadow=False))
            for j in range(3):
                k.append(ball("Bloom", [bx - 0.15 + j * 0.15, TOP + 0.72, z + (j - 1) * 0.1], [0.2, 0.18, 0.2],
                              FLAGS[(i + j) % len(FLAGS)], shadow=False))
        return k
    if kind == "bread":
        k = [box("BreadBoard", [x, TOP + 0.02, z], [3.4, 0.04, 1.1], parts.WOOD_PALE)]
        for i in range(6):
            k.append(ball("Loaf", [x - 1.4 + i * 0.56, TOP + 0.14, z - 0.2], [0.45, 0.22, 0.28], [0.78, 0.55, 0.3],
                          shadow=False))
            k.append(ball("Roll", [x - 1.4 + i * 0.56, TOP + 0.1, z + 0.3], [0.2, 0.15, 0.2], [0.85, 0.65, 0.38],
                          shadow=False))
        return k
    if kind == "fish":
        k = [box("Ice", [x, TOP + 0.06, z], [3.4, 0.12, 1.1], [0.88, 0.92, 0.95])]
        for i in range(7):
            for j in range(2):
                k.append(ball("Fish", [x - 1.4 + i * 0.46, TOP + 0.15, z - 0.25 + j * 0.5], [0.14, 0.1, 0.42],
                              [0.55, 0.6, 0.65] if (i + j) % 2 else [0.75, 0.45, 0.4], shadow=False))
        return k
    if kind == "cheese":
        k = []
        for i in range(4):
            cx = x - 1.3 + i * 0.85
            k.append(cyl("Cheese", [cx, TOP + 0.12, z], [0.62, 0.24, 0.62], [0.95, 0.8, 0.35]))
            k.append(cyl("Cheese", [cx + 0.1, TOP + 0.34, z + 0.05], [0.42, 0.2, 0.42], [0.9, 0.65, 0.2]))
        return k
    # cloth: rolls laid along the board
    return [cyl("ClothRoll", [x, TOP + 0.12 + (i // 4) * 0.22, z - 0.45 + (i % 4) * 0.3], [0.24, 3.2, 0.24],
                CLOTHS[i % len(CLOTHS)], rot=[0, 0, 90]) for i in range(6)]


def stall(n, x, z, kind):
    k = wares(x, z, kind)
    k += [box("PriceBoard", [x + 1.2, FLOOR + 0.7, z + 0.82], [0.7, 0.45, 0.04], parts.BLACK),
          box("PriceChalk", [x + 1.2, FLOOR + 0.72, z + 0.845], [0.5, 0.06, 0.01], parts.WHITE),
          box("BackCloth", [x, FLOOR + 1.75, z - 0.93], [3.7, 1.1, 0.04], CLOTHS[n % len(CLOTHS)], shadow=False),
          ball("StallLamp", [x, FLOOR + 2.05, z], [0.22, 0.22, 0.22], parts.LAMP_WARM, shadow=False)]
    # Sacks and a basket at the front of the stalls not walked past in the tests.
    if (x, z) != (460, 404):
        k += [cyl("Sack", [x - 2.5, FLOOR + 0.35, z + 0.4], [0.55, 0.7, 0.55], SACKING,
                  collider=[0.55, 0.7, 0.55]),
              cyl("Basket", [x + 2.5, FLOOR + 0.2, z + 0.5], [0.6, 0.4, 0.6], WICKER, collider=[0.6, 0.4, 0.6])]
    return group("StallWares", k)


def bunting():
    """Two strings of flags across the square along x, each between two poles."""
    k = []
    for z in (411.0, 433.0):
        for x in (424.0, 478.0):
            k.append(cyl("BuntingPole", [x, FLOOR + 2.6, z], [0.15, 5.2, 0.15], parts.WHITE,
                         collider=[0.25, 5.2, 0.25]))
        k.append(box("BuntingLine", [451.0, FLOOR + 5.0, z], [54, 0.03, 0.03], parts.STEEL_DARK))
        for i in range(53):
            k.append(box("Flag", [425.0 + i, FLOOR + 4.8, z], [0.4, 0.4, 0.02], FLAGS[i % len(FLAGS)],
                         rot=[0, 0, 45], shadow=False))
    return group("Bunting", k)


def square():
    k = []
    for x, z in ((440.0, 395.0), (466.5, 428.0)):
        k += [box("BenchSeat", [x, FLOOR + 0.5, z], [1.8, 0.08, 0.6], parts.WOOD, solid=True),
              box("BenchLegs", [x, FLOOR + 0.23, z], [1.5, 0.46, 0.45], parts.STEEL_DARK, solid=True)]
    for x, z in ((438.0, 397.0), (464.5, 428.0), (445.0, 446.0)):
        k.append(cyl("Bin", [x, FLOOR + 0.45, z], [0.55, 0.9, 0.55], parts.PAINT_GREEN, collider=[0.55, 0.9, 0.55]))
    fx, fz = 440.0, 428.0
    k += [box("FlowerCartBed", [fx, FLOOR + 0.85, fz], [2.2, 0.15, 1.2], parts.WOOD),
          cyl("FlowerCartWheel", [fx - 0.3, FLOOR + 0.45, fz - 0.7], [0.9, 0.08, 0.9], parts.WOOD_DARK,
              rot=[90, 0, 0]),
          cyl("FlowerCartWheel", [fx - 0.3, FLOOR + 0.45, fz + 0.7], [0.9, 0.08, 0.9], parts.WOOD_DARK,
              rot=[90, 0, 0]),
          box("FlowerCartHandle", [fx + 1.5, FLOOR + 0.75, fz], [1.0, 0.06, 0.9], parts.WOOD_DARK),
          solid("FlowerCartSolid", [fx, FLOOR + 0.7, fz], [2.4, 1.4, 1.5])]
    for i in range(4):
        for j in range(2):
            bx, bz = fx - 0.75 + i * 0.5, fz - 0.3 + j * 0.6
            k.append(cyl("Bucket", [bx, FLOOR + 1.1, bz], [0.4, 0.35, 0.4], parts.STEEL))
            k.append(ball("Bloom", [bx, FLOOR + 1.4, bz], [0.42, 0.3, 0.42], FLAGS[(i + j * 2) % len(FLAGS)],
                          shadow=False))
    return group("Square", k)


def market():
    kids = [stall(n, x, z, kind) for n, ((x, z), kind) in enumerate(STALLS)] + [bunting(), square()]
    return {"name": "MarketWares", "components": [{"type": "StaticGeometry"}], "children": kids}


if __name__ == "__main__":
    write(os.path.join(PREFABS, "MarketWares.json"), market())
