"""The town's bounds (assets/prefabs/TownBounds.json): stone walls over the drops to the sea and the
beach and round the airport's apron, hedges along the land, kerbs and bollards where the streets
stop short of the edge, and the solid cliffs and sea round the beach below.

    python3 scripts/scenery/town_bounds.py
"""
import os

from emit import write

PREFABS = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'prefabs')

STONE = [0.72, 0.69, 0.62]
COPING = [0.84, 0.82, 0.76]
PILLAR = [0.66, 0.63, 0.57]
HEDGE = [0.2, 0.4, 0.19]
HEDGE_TOP = [0.26, 0.48, 0.23]
PAVE = [0.66, 0.64, 0.6]
KERB = [0.82, 0.8, 0.76]
BOLLARD = [0.25, 0.26, 0.28]

def box(name, c, s, color=None, solid=False, extra=None):
    comps = []
    if color is not None:
        comps.append({"type": "ShapeRenderer", "shape": "box", "size": s, "color": color})
    if solid:
        comps.append({"type": "Collider", "shape": "box", "size": s})
    o = {"name": name, "position": c, "components": comps}
    return o

# Solid walls go in pieces no longer than this: the physics' contacts with a box much longer than
# it is thick come out loose by tenths, and a walker would lean into the wall.
PIECE = 40.0

def pieces(a, b, height, thick):
    """(centre, size) of the pieces of a wall of `thick` from a to b (x, z)."""
    (x0, z0), (x1, z1) = a, b
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    n = max(1, int(-(-length // PIECE)))
    out = []
    for i in range(n):
        t = (i + 0.5) / n
        px, pz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        l = length / n
        out.append(((px, pz), [l, height, thick] if along_x else [thick, height, l]))
    return out

def parapet(name, a, b, ground=20.0, height=1.25, thick=0.6, every=24.0):
    """A stone wall from a to b (x, z), coping on top, pillars along it."""
    (x0, z0), (x1, z1) = a, b
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    kids = [box(name + "Wall", [px, ground + height / 2, pz], size, STONE, solid=True)
            for (px, pz), size in pieces(a, b, height, thick)]
    cop = [length + 0.2, 0.12, thick + 0.2] if along_x else [thick + 0.2, 0.12, length + 0.2]
    kids.append(box(name + "Coping", [cx, ground + height + 0.06, cz], cop, COPING))
    n = max(1, int(length // every))
    for i in range(n + 1):
        t = i / n
        px, pz = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        kids.append(box(name + "Pillar", [px, ground + (height + 0.2) / 2, pz], [thick + 0.3, height + 0.2, thick + 0.3], PILLAR))
    return {"name": name, "children": kids}

def hedge(name, a, b, ground=20.0, height=1.8, thick=1.2):
    (x0, z0), (x1, z1) = a, b
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    top = [length, 0.3, thick - 0.2] if along_x else [thick - 0.2, 0.3, length]
    kids = [box(name + "Body", [px, ground + height / 2, pz], size, HEDGE, solid=True)
            for (px, pz), size in pieces(a, b, height, thick)]
    kids.append(box(name + "Top", [cx, ground + height + 0.1, cz], top, HEDGE_TOP))
    return {"name": name, "children": kids}

SOIL = [0.35, 0.24, 0.15]
SHRUB = [0.22, 0.45, 0.2]
BLOOMS = ([0.9, 0.2, 0.3], [0.95, 0.8, 0.2], [0.95, 0.95, 0.95])
SIGN_BLUE = [0.15, 0.3, 0.65]
WHITE = [0.95, 0.95, 0.95]
BARK = [0.4, 0.25, 0.1]
CROWN = [0.2, 0.45, 0.2]
WOOD = [0.5, 0.34, 0.2]
IRON = [0.2, 0.21, 0.23]

def shape(name, kind, c, s, color):
    return {"name": name, "position": c, "components": [
        {"type": "ShapeRenderer", "shape": kind, "size": s, "color": color}]}

def planter(name, cx, cz, along_x, k):
    """A raised planter across the street's end, its long side across the street, with shrubs and
    flowers in it."""
    size = [1.2, 0.55, 1.9] if along_x else [1.9, 0.55, 1.2]
    k.append(box(name + "Planter", [cx, 20.3, cz], size, KERB, solid=True))
    k.append(box(name + "PlanterSoil", [cx, 20.58, cz], [size[0] - 0.2, 0.02, size[2] - 0.2], SOIL))
    for i, d in enumerate((-0.55, 0, 0.55)):
        at = [cx, 20.85, cz + d] if along_x else [cx + d, 20.85, cz]
        k.append(shape(name + "PlanterShrub", "sphere", at, [0.6, 0.55, 0.6], SHRUB))
        top = [at[0], 21.1, at[2]]
        k.append(shape(name + "PlanterFlowers", "sphere", top, [0.3, 0.16, 0.3], BLOOMS[i]))

def street_end(name, cx, cz, along_x, beyond):
    """Where a street (14 wide) ends short of the edge: a raised pavement across it, its kerb,
    bollards with planters between them and a no-through-road sign at its side. Along_x: the street
    runs along x and ends at cx (the strip spans z). `beyond`: what stands between the strip and the
    edge: "bench" (a bench each side facing out over the wall), "trees" (a tree each side before
    the hedge), "outside" (trees past the hedge, out of reach) or nothing."""
    kids = []
    out = -1 if (cx < 500 if along_x else cz < 300) else 1  # the way out of the town
    if along_x:
        kids.append(box(name + "Pavement", [cx, 20.075, cz], [3, 0.15, 14], PAVE))
        kerb_x = cx + (1.65 if cx < 500 else -1.65)
        kids.append(box(name + "Kerb", [kerb_x, 20.085, cz], [0.3, 0.17, 14], KERB))
        for dz in (-5, -2.5, 0, 2.5, 5):
            kids.append({"name": name + "Bollard", "position": [cx, 20.6, cz + dz], "components": [
                {"type": "ShapeRenderer", "shape": "cylinder", "size": [0.3, 0.9, 0.3], "color": BOLLARD}]})
    else:
        kids.append(box(name + "Pavement", [cx, 20.075, cz], [14, 0.15, 3], PAVE))
        kerb_z = cz + (1.65 if cz < 300 else -1.65)
        kids.append(box(name + "Kerb", [cx, 20.085, kerb_z], [14, 0.17, 0.3], KERB))
        for dx in (-5, -2.5, 0, 2.5, 5):
            kids.append({"name": name + "Bollard", "position": [cx + dx, 20.6, cz], "components": [
                {"type": "ShapeRenderer", "shape": "cylinder", "size": [0.3, 0.9, 0.3], "color": BOLLARD}]})
    for d in (-3.75, 3.75):
        planter(name, cx, cz + d, True, kids) if along_x else planter(name, cx + d, cz, False, kids)
    # The sign, on the strip at the street's side, its face turned back up the street.
    post = [cx, 21.2, cz + 6.4] if along_x else [cx + 6.4, 21.2, cz]
    kids.append(box(name + "SignPost", post, [0.08, 2.4, 0.08], IRON))
    plate = [post[0] - out * 0.06, 22.2, post[2]] if along_x else [post[0], 22.2, post[2] - out * 0.06]
    kids.append(box(name + "Sign", plate, [0.03, 0.6, 0.6] if along_x else [0.6, 0.6, 0.03], SIGN_BLUE))
    face = [plate[0] - out * 0.02, plate[1], plate[2]] if along_x else [plate[0], plate[1], plate[2] - out * 0.02]
    bar = [face[0], 22.32, face[2]]
    kids.append(box(name + "SignMark", face, [0.01, 0.36, 0.1] if along_x else [0.1, 0.36, 0.01], WHITE))
    kids.append(box(name + "SignMark", bar, [0.01, 0.1, 0.4] if along_x else [0.4, 0.1, 0.01], [0.8, 0.15, 0.1]))
    for d in (-4.0, 4.0):
        if beyond == "bench":  # the strip runs along x here: the sea to -z
            bx, bz = cx + d, cz - 4.5
            kids.append(box(name + "BenchSeat", [bx, 20.5, bz], [1.8, 0.08, 0.6], WOOD, solid=True))
            kids.append(box(name + "BenchBack", [bx, 20.85, bz + 0.28], [1.8, 0.5, 0.06], WOOD, solid=True))
            kids.append(box(name + "BenchLegs", [bx, 20.23, bz], [1.5, 0.46, 0.45], IRON, solid=True))
        elif beyond in ("trees", "outside"):
            if along_x:
                tx, tz = cx + out * (5.0 if beyond == "outside" else 4.0), cz + d
            else:
                tx, tz = cx + d, cz + out * 4.5
            trunk = box(name + "TreeTrunk", [tx, 21.6, tz], [0.4, 3.2, 0.4], None, solid=beyond == "trees")
            trunk["components"].insert(0, {"type": "ShapeRenderer", "shape": "cylinder", "size": [0.4, 3.2, 0.4],
                                           "color": BARK})
            kids.append(trunk)
            kids.append(shape(name + "TreeCrown", "sphere", [tx, 24.3, tz], [3.4, 3.6, 3.4], CROWN))
    return {"name": name, "children": kids}

def town():
    root = {"name": "TownBounds", "components": [{"type": "StaticGeometry"}], "children": []}
    K = root["children"]
    # Over the drop to the sea along the south, east of the harbour, and over the beach and the sea
    # to the east; hedges along the land to the north and west.
    K.append(parapet("SouthWallWest", (245, 90.3), (595, 90.3)))
    K.append(parapet("SouthWallEast", (795, 90.3), (805, 90.3), every=10))
    K.append(parapet("EastWallBeach", (804.7, 90.3), (804.7, 200)))
    K.append(parapet("EastWallNorth", (804.7, 400), (804.7, 569)))
    K.append(hedge("NorthHedge", (245, 569.4), (805, 569.4)))
    K.append(hedge("WestHedge", (245.6, 90.6), (245.6, 568.8)))
    # Round the airport's apron, over the cliffs down to the beach and the sea.
    K.append(parapet("AirportWallSouth", (805, 200.3), (1050, 200.3)))
    K.append(parapet("AirportWallEast", (1049.7, 200.3), (1049.7, 399.7)))
    K.append(parapet("AirportWallNorth", (805, 399.7), (1050, 399.7)))
    # Where each street stops short of the edge.
    ends = {"name": "StreetEnds", "children": []}
    for x in range(320, 741, 60):
        ends["children"].append(street_end("StreetEndS%d" % x, x, 98.5, False, "bench"))
        # The railway yard takes the end of the street at 500 (railway_yard.py).
        if x != 500:
            ends["children"].append(street_end("StreetEndN%d" % x, x, 561.5, False, "trees"))
    for z in range(180, 461, 70):
        ends["children"].append(street_end("StreetEndW%d" % z, 248.5, z, True, "outside"))
    for z in (180, 460):
        ends["children"].append(street_end("StreetEndE%d" % z, 801.5, z, True, None))
    K.append(ends)
    # The beach below the streets: the cliffs under the town and the airport are solid, and the sea
    # is waded a little way out.
    beach = {"name": "BeachBounds", "children": [
        box("BeachCliffWest", [804.6, 10, 143], [0.8, 20, 114], solid=True),
        box("BeachCliffNorth", [927.5, 10, 199.6], [245, 20, 0.8], solid=True),
        box("SeaBoundSouth", [858.5, 2, 86], [107, 4, 0.5], solid=True),
        box("SeaBoundEast", [912, 2, 143], [0.5, 4, 114], solid=True),
    ]}
    K.append(beach)
    return root


if __name__ == "__main__":
    write(os.path.join(PREFABS, "TownBounds.json"), town())
