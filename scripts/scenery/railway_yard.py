"""The railway yard at the town's north edge (assets/prefabs/YardDressing.json): three tracks of
sleepers and rails on ballast between buffer stops, a crossover, wagons standing on them (box vans,
a flat wagon with containers, a hopper, a tank wagon) and a shunting engine, a goods platform with
its canopy, office and crates, signals, a floodlight mast and fences along its sides. The yard's
ground, its loss zone and its sound are objects of the town's scene.

    python3 scripts/scenery/railway_yard.py
"""
import math
import os

from emit import write
from parts import (BALLAST, BLACK, BRICK, CONCRETE, CONCRETE_DARK, COPING, GLASS, LAMP_GREEN, LAMP_RED,
                   LAMP_WARM, PAINT_BLUE, PAINT_GREEN, PAINT_GREY, PAINT_ORANGE, PAINT_RED, PAINT_YELLOW,
                   PLASTER, RAIL_HEAD, RED, RAIL_RUST, ROOF_METAL, SAFETY_YELLOW, SLEEPER, STEEL, STEEL_DARK, WHITE,
                   WINDOW_FRAME, WOOD, WOOD_DARK, WOOD_PALE, ball, box, cyl, group, ramp, solid)
from town_bounds import PIECE, PREFABS

G = 20.0                  # the yard's ground
T1, T2, T3 = 536.6, 545.0, 553.4  # the tracks' middles (z); they run along x
X0, X1 = 457.0, 523.0     # between the buffer stops
GAUGE = 1.5               # between the rails' middles
SLEEPER_STEP = 0.75
BED_TOP = G + 0.1
SLEEPER_TOP = BED_TOP + 0.1
RAIL_TOP = SLEEPER_TOP + 0.13
WHEEL = 0.9               # a wagon's wheels across
AXLE_Y = RAIL_TOP + WHEEL / 2
DECK = G + 1.3            # the wagons' floor
WAGON_LAYER = 8           # what the camera looks past to see the player, as the town's buildings


def track(name, z, x0=X0, x1=X1):
    length = x1 - x0
    cx = (x0 + x1) / 2
    kids = [box("Ballast", [cx, G + 0.05, z], [length + 0.6, 0.1, 3.4], BALLAST)]
    n = int(length / SLEEPER_STEP)
    for i in range(n + 1):
        kids.append(box("Sleeper", [x0 + i * length / n, BED_TOP + 0.05, z], [0.24, 0.1, 2.5], SLEEPER))
    for side in (-1, 1):
        rz = z + side * GAUGE / 2
        kids.append(box("Rail", [cx, SLEEPER_TOP + 0.05, rz], [length, 0.1, 0.08], RAIL_RUST))
        kids.append(box("RailHead", [cx, RAIL_TOP - 0.015, rz], [length, 0.03, 0.1], RAIL_HEAD))
    return group(name, kids)


def crossover(name, xa, za, xb, zb):
    """A diagonal track from (xa, za) to (xb, zb), its rails meeting both tracks' rails."""
    dx, dz = xb - xa, zb - za
    length = math.hypot(dx, dz)
    yaw = -math.degrees(math.atan2(dz, dx))
    ux, uz = dx / length, dz / length   # along
    px, pz = -uz, ux                    # across
    cx, cz = (xa + xb) / 2, (za + zb) / 2
    kids = [box("Ballast", [cx, G + 0.05, cz], [length, 0.1, 3.4], BALLAST, rot=[0, yaw, 0])]
    n = int(length / SLEEPER_STEP)
    for i in range(1, n):
        t = i / n
        kids.append(box("Sleeper", [xa + dx * t, BED_TOP + 0.05, za + dz * t], [0.24, 0.1, 2.5], SLEEPER,
                        rot=[0, yaw, 0]))
    for side in (-1, 1):
        o = side * GAUGE / 2
        kids.append(box("Rail", [cx + px * o, SLEEPER_TOP + 0.05, cz + pz * o], [length, 0.1, 0.08], RAIL_RUST,
                        rot=[0, yaw, 0]))
        kids.append(box("RailHead", [cx + px * o, RAIL_TOP - 0.015, cz + pz * o], [length, 0.03, 0.1], RAIL_HEAD,
                        rot=[0, yaw, 0]))
    return group(name, kids)


def buffer_stop(name, x, z, facing):
    """At a track's end; `facing` +1 when the track lies to its +x."""
    kids = [box("BufferBeam", [x, G + 1.05, z], [0.35, 0.45, 2.6], RED),
            box("BufferBeamStripe", [x + facing * 0.18, G + 1.05, z], [0.02, 0.15, 2.4], WHITE)]
    for side in (-1, 1):
        kids.append(box("BufferPost", [x - facing * 0.1, G + 0.6, z + side * 0.9], [0.25, 1.2, 0.25], STEEL_DARK))
        kids.append(box("BufferStrut", [x - facing * 0.75, G + 0.55, z + side * 0.9], [1.5, 0.18, 0.2],
                        STEEL_DARK, rot=[0, 0, facing * 35]))
        kids.append(cyl("Buffer", [x + facing * 0.35, G + 1.05, z + side * 0.85], [0.32, 0.35, 0.32], BLACK,
                        rot=[0, 0, 90]))
    kids.append(solid("BufferStopSolid", [x - facing * 0.5, G + 0.7, z], [1.6, 1.4, 2.8]))
    return group(name, kids)


def running_gear(length, z, wheelbase=1.8):
    """Two bogies of two axles under a wagon of `length` standing over x = 0."""
    kids = []
    for end in (-1, 1):
        bx = end * (length / 2 - 2.2)
        kids.append(box("Bogie", [bx, AXLE_Y, 0], [2.8, 0.35, 2.1], STEEL_DARK))
        for ax in (-wheelbase / 2, wheelbase / 2):
            for side in (-1, 1):
                kids.append(cyl("Wheel", [bx + ax, AXLE_Y, side * GAUGE / 2], [WHEEL, 0.12, WHEEL], BLACK,
                                rot=[90, 0, 0]))
    for end in (-1, 1):
        for side in (-1, 1):
            kids.append(cyl("Buffer", [end * (length / 2 + 0.2), DECK - 0.15, side * 0.9], [0.34, 0.4, 0.34],
                            BLACK, rot=[0, 0, 90]))
    kids.append(box("Underframe", [0, DECK - 0.2, 0], [length, 0.35, 2.7], STEEL_DARK))
    return kids


def wagon_solid(name, length, top):
    """One collider for a whole wagon, from the ground (nobody crawls under it) to its top."""
    return solid(name, [0, (G + top) / 2, 0], [length + 0.8, top - G, 3.0], layer=WAGON_LAYER)


def box_van(name, x, z, paint, length=14.0):
    h = 2.7
    kids = running_gear(length, z)
    kids.append(box("VanBody", [0, DECK + h / 2, 0], [length, h, 2.9], paint))
    kids.append(cyl("VanRoof", [0, DECK + h, 0], [0.5, length + 0.1, 3.0], PAINT_GREY, rot=[0, 0, 90]))
    ribs = 8
    for i in range(ribs + 1):
        rx = -length / 2 + 0.1 + i * (length - 0.2) / ribs
        kids.append(box("VanRib", [rx, DECK + h / 2, 0], [0.12, h, 2.98], paint))
    for side in (-1, 1):
        kids.append(box("VanDoor", [0, DECK + 1.25, side * 1.47], [3.2, 2.4, 0.06], [c * 0.8 for c in paint]))
        kids.append(box("VanDoorRail", [0, DECK + 2.5, side * 1.5], [7.0, 0.1, 0.06], STEEL_DARK))
    kids.append(wagon_solid("VanSolid", length, DECK + h + 0.3))
    return group(name, kids, at=[x, 0, z])


def flat_wagon(name, x, z, loads, length=14.0):
    kids = running_gear(length, z)
    kids.append(box("FlatDeck", [0, DECK + 0.1, 0], [length, 0.2, 2.8], WOOD_DARK))
    top = DECK + 0.2
    for i, (paint, cx) in enumerate(loads):
        kids.append(box("Container", [cx, top + 1.3, 0], [6.0, 2.6, 2.44], paint))
        for rx in (-2.4, -0.8, 0.8, 2.4):
            kids.append(box("ContainerRib", [cx + rx, top + 1.3, 0], [0.1, 2.5, 2.5], [c * 0.85 for c in paint]))
        kids.append(box("ContainerDoors", [cx + 3.0, top + 1.3, 0], [0.06, 2.5, 2.3], [c * 0.75 for c in paint]))
    kids.append(wagon_solid("FlatSolid", length, top + 2.6))
    return group(name, kids, at=[x, 0, z])


def hopper(name, x, z, paint, length=11.0):
    kids = running_gear(length, z, wheelbase=1.7)
    h = 2.3
    kids.append(box("HopperSide", [0, DECK + h / 2, 1.35], [length, h, 0.12], paint))
    kids.append(box("HopperSide", [0, DECK + h / 2, -1.35], [length, h, 0.12], paint))
    for end in (-1, 1):
        kids.append(box("HopperEnd", [end * (length / 2 - 0.06), DECK + h / 2, 0], [0.12, h, 2.7], paint))
    kids.append(box("HopperLoad", [0, DECK + h - 0.35, 0], [length - 0.2, 0.2, 2.6], [0.25, 0.23, 0.22]))
    for i in range(4):
        kids.append(box("HopperChute", [-length / 2 + 1.8 + i * (length - 3.6) / 3, DECK - 0.45, 0],
                        [1.2, 0.5, 1.6], [c * 0.8 for c in paint]))
    kids.append(wagon_solid("HopperSolid", length, DECK + h))
    return group(name, kids, at=[x, 0, z])


def tank_wagon(name, x, z, length=12.0):
    kids = running_gear(length, z)
    kids.append(cyl("Tank", [0, DECK + 1.35, 0], [2.6, length - 1.0, 2.6], BLACK, rot=[0, 0, 90]))
    for end in (-1, 1):
        kids.append(ball("TankEnd", [end * (length / 2 - 0.5), DECK + 1.35, 0], [0.6, 2.6, 2.6], BLACK))
    kids.append(cyl("TankDome", [0, DECK + 2.75, 0], [0.9, 0.35, 0.9], STEEL_DARK))
    kids.append(box("TankWalkway", [0, DECK + 2.7, 0.9], [length - 3, 0.06, 0.5], STEEL))
    for end in (-1, 1):
        kids.append(box("TankBand", [end * (length / 4), DECK + 1.35, 0], [0.12, 2.7, 2.7], SAFETY_YELLOW))
    kids.append(wagon_solid("TankSolid", length, DECK + 2.7))
    return group(name, kids, at=[x, 0, z])


def shunter(name, x, z, length=11.0):
    """A diesel shunting engine: a long hood, the cab at one end, handrails round the walkway."""
    kids = running_gear(length, z, wheelbase=2.0)
    kids.append(box("EngineFrame", [0, DECK + 0.05, 0], [length, 0.3, 2.9], STEEL_DARK))
    kids.append(box("EngineHood", [-1.2, DECK + 1.25, 0], [6.6, 2.1, 2.1], PAINT_YELLOW))
    kids.append(box("EngineGrille", [-4.52, DECK + 1.35, 0], [0.04, 1.4, 1.5], STEEL_DARK))
    kids.append(cyl("EngineExhaust", [-2.5, DECK + 2.5, 0], [0.25, 0.4, 0.25], BLACK))
    kids.append(box("EngineCab", [3.5, DECK + 1.6, 0], [2.8, 2.8, 2.8], PAINT_YELLOW))
    kids.append(box("EngineCabRoof", [3.5, DECK + 3.07, 0], [3.0, 0.14, 3.0], STEEL_DARK))
    for side in (-1, 1):
        kids.append(box("EngineCabWindow", [3.5, DECK + 2.3, side * 1.41], [1.8, 0.9, 0.04], GLASS))
        kids.append(box("EngineStripe", [0, DECK + 0.35, side * 1.46], [length, 0.12, 0.02], BLACK))
        kids.append(box("EngineRail", [-1.2, DECK + 1.1, side * 1.35], [6.8, 0.05, 0.05], WHITE))
    for end in (-1, 1):
        kids.append(box("EngineCabFront", [3.5 + end * 1.41, DECK + 2.3, 0], [0.04, 0.9, 2.0], GLASS))
    kids.append(ball("EngineLamp", [-4.55, DECK + 2.1, 0], [0.25, 0.25, 0.1], LAMP_WARM))
    kids.append(ball("EngineLamp", [5.0, DECK + 2.9, 0], [0.25, 0.25, 0.1], LAMP_WARM))
    kids.append(box("EngineStripeEnd", [-length / 2, DECK - 0.1, 0], [0.05, 0.4, 2.7], SAFETY_YELLOW))
    kids.append(wagon_solid("EngineSolid", length, DECK + 3.2))
    return group(name, kids, at=[x, 0, z])


def signal(name, x, z, lit_red=True):
    kids = [box("SignalBase", [x, G + 0.15, z], [0.6, 0.3, 0.6], CONCRETE_DARK),
            cyl("SignalMast", [x, G + 2.3, z], [0.16, 4.3, 0.16], STEEL),
            box("SignalHead", [x, G + 4.3, z], [0.5, 1.3, 0.35], BLACK),
            box("SignalHood", [x, G + 4.98, z], [0.6, 0.06, 0.45], BLACK),
            ball("SignalLampRed", [x, G + 4.65, z + 0.18], [0.26, 0.26, 0.08], LAMP_RED if lit_red else [0.3, 0.06, 0.05]),
            ball("SignalLampGreen", [x, G + 4.05, z + 0.18], [0.26, 0.26, 0.08], LAMP_GREEN if lit_red else [0.3, 1.0, 0.45]),
            box("SignalPlate", [x, G + 3.2, z + 0.1], [0.3, 0.3, 0.02], WHITE),
            solid("SignalSolid", [x, G + 1.5, z], [0.5, 3.0, 0.5])]
    return group(name, kids)


def floodlight(name, x, z, height=12.0):
    kids = [box("FloodlightBase", [x, G + 0.25, z], [1.0, 0.5, 1.0], CONCRETE_DARK),
            cyl("FloodlightMast", [x, G + height / 2, z], [0.35, height, 0.35], STEEL),
            box("FloodlightFrame", [x, G + height, z], [2.4, 0.15, 0.5], STEEL_DARK)]
    for dx in (-0.8, 0, 0.8):
        kids.append(box("FloodlightLamp", [x + dx, G + height + 0.3, z - 0.2], [0.6, 0.45, 0.2], LAMP_WARM,
                        rot=[-25, 0, 0]))
    kids.append(solid("FloodlightSolid", [x, G + 1.5, z], [0.6, 3.0, 0.6]))
    return group(name, kids)


def fence(name, x, z0, z1, gap=None):
    """A railing along z at x, solid, with posts every 2.5."""
    kids = []
    spans = [(z0, z1)] if gap is None else [(z0, gap[0]), (gap[1], z1)]
    for a, b in spans:
        n = max(1, int((b - a) / 2.5))
        for i in range(n + 1):
            kids.append(box("FencePost", [x, G + 0.9, a + i * (b - a) / n], [0.12, 1.8, 0.12], STEEL_DARK))
        for y in (G + 0.3, G + 0.95, G + 1.6):
            kids.append(box("FenceRail", [x, y, (a + b) / 2], [0.06, 0.08, b - a], PAINT_GREEN))
        # In pieces, as the town's walls (town_bounds.PIECE).
        m = max(1, int(-(-(b - a) // PIECE)))
        for i in range(m):
            pa, pb = a + (b - a) * i / m, a + (b - a) * (i + 1) / m
            kids.append(solid("FenceSolid", [x, G + 0.9, (pa + pb) / 2], [0.3, 1.8, pb - pa]))
    return group(name, kids)


# The goods platform along the first track: x 459 to 487, from the yard's south edge to 1.3 from
# the track's middle, at a wagon's floor.
PX0, PX1, PZ0, PZ1 = 459.0, 487.0, 528.8, T1 - 1.75
PTOP = G + 0.95


def platform():
    w = PZ1 - PZ0
    cz = (PZ0 + PZ1) / 2
    cx = (PX0 + PX1) / 2
    kids = [box("PlatformBody", [cx, G + (PTOP - G - 0.12) / 2, cz], [PX1 - PX0, PTOP - G - 0.12, w], CONCRETE_DARK,
                collider=[PX1 - PX0, PTOP - G, w]),
            box("PlatformTop", [cx, PTOP - 0.06, cz - 0.3], [PX1 - PX0, 0.12, w - 0.6], CONCRETE),
            box("PlatformCoping", [cx, PTOP - 0.06, PZ1 - 0.3], [PX1 - PX0, 0.12, 0.6], COPING),
            box("PlatformLine", [cx, PTOP + 0.005, PZ1 - 0.85], [PX1 - PX0, 0.01, 0.12], SAFETY_YELLOW)]
    # Down to the yard's floor at the east end, towards the street that comes in.
    kids.append(ramp("PlatformRamp", PX1, PX1 + 7.0, cz, w, G, PTOP, CONCRETE))
    # Canopy on posts over the middle.
    for px in (465.0, 473.0, 481.0):
        kids.append(box("CanopyPost", [px, PTOP + 1.7, PZ0 + 1.0], [0.18, 3.4, 0.18], STEEL_DARK, solid=True))
    kids.append(box("CanopyRoof", [473.0, PTOP + 3.5, cz + 0.3], [18.0, 0.16, w + 0.6], ROOF_METAL,
                    rot=[-4, 0, 0]))
    kids.append(box("CanopyFascia", [473.0, PTOP + 3.35, PZ1 + 0.55], [18.0, 0.35, 0.06], PAINT_GREEN))
    for px in (465.0, 473.0, 481.0):
        kids.append(box("CanopyBeam", [px, PTOP + 3.35, cz + 0.3], [0.15, 0.2, w + 0.4], STEEL_DARK))
    # The yard office at the west end.
    ox0, ox1 = PX0 + 0.3, PX0 + 4.8
    ocx, ocz = (ox0 + ox1) / 2, PZ0 + 2.2
    kids.append(box("OfficeWalls", [ocx, PTOP + 1.4, ocz], [ox1 - ox0, 2.8, 3.6], BRICK, solid=True, layer=WAGON_LAYER))
    kids.append(box("OfficeRoof", [ocx, PTOP + 2.9, ocz], [ox1 - ox0 + 0.5, 0.2, 4.1], ROOF_METAL))
    kids.append(box("OfficeDoor", [ox1 + 0.02, PTOP + 1.0, ocz - 0.6], [0.04, 2.0, 0.95], WOOD_DARK))
    kids.append(box("OfficeWindowFrame", [ocx, PTOP + 1.6, ocz + 1.82], [2.1, 1.2, 0.05], WINDOW_FRAME))
    kids.append(box("OfficeWindow", [ocx, PTOP + 1.6, ocz + 1.85], [1.9, 1.0, 0.02], GLASS))
    kids.append(box("OfficeSill", [ocx, PTOP + 0.97, ocz + 1.9], [2.2, 0.06, 0.14], PLASTER))
    kids.append(box("OfficeSign", [ocx, PTOP + 2.55, ocz + 1.83], [2.6, 0.4, 0.04], PAINT_BLUE))
    kids.append(box("OfficeSignText", [ocx, PTOP + 2.55, ocz + 1.86], [2.0, 0.12, 0.01], WHITE))
    # Goods waiting for a wagon.
    crates = [(468.5, 530.6, 1.2), (469.9, 530.4, 1.0), (469.1, 530.5, 0.8, 1.2), (476.0, 530.3, 1.2), (477.4, 530.5, 1.2)]
    for c in crates:
        x, z, s = c[0], c[1], c[2]
        y = PTOP + s / 2 + (c[3] if len(c) > 3 else 0)
        kids.append(box("Crate", [x, y, z], [s, s, s], WOOD_PALE, solid=True))
        kids.append(box("CrateBand", [x, y, z], [s + 0.02, 0.12, s + 0.02], WOOD))
    for px in (471.5, 472.7):
        kids.append(box("Pallet", [px + 9, PTOP + 0.07, 530.0], [1.2, 0.14, 1.0], WOOD))
    kids.append(box("SackStack", [481.6, PTOP + 0.35, 530.1], [1.4, 0.5, 0.9], [0.72, 0.66, 0.52], solid=True))
    kids.append(box("Bench", [466.5, PTOP + 0.45, PZ0 + 0.45], [1.8, 0.08, 0.45], WOOD))
    kids.append(box("BenchBack", [466.5, PTOP + 0.7, PZ0 + 0.22], [1.8, 0.4, 0.06], WOOD))
    kids.append(box("BenchLegs", [466.5, PTOP + 0.21, PZ0 + 0.45], [1.6, 0.42, 0.35], STEEL_DARK))
    return group("GoodsPlatform", kids)


def yard():
    kids = [track("Track1", T1), track("Track2", T2), track("Track3", T3),
            crossover("Crossover", 493.0, T2, 505.0, T3)]
    for i, z in enumerate((T1, T2, T3)):
        kids.append(buffer_stop("BufferStopWest%d" % (i + 1), X0 + 0.6, z, 1))
        kids.append(buffer_stop("BufferStopEast%d" % (i + 1), X1 - 0.6, z, -1))
    kids += [box_van("FreightWagon", 471.0, T3, PAINT_RED),
             box_van("FreightWagon2", 485.8, T3, PAINT_BLUE),
             flat_wagon("ContainerWagon", 466.0, T2, [(PAINT_ORANGE, -3.2), (PAINT_GREEN, 3.2)]),
             shunter("ShuntingEngine", 513.0, T2),
             hopper("HopperWagon", 475.0, T1, PAINT_GREY),
             tank_wagon("TankWagon", 507.0, T1)]
    kids += [signal("SignalEast1", 519.5, T1 - 2.1), signal("SignalEast3", 519.5, T3 - 2.1, lit_red=False),
             signal("SignalWest2", 460.5, T2 + 2.1), floodlight("Floodlight", 490.0, 559.6)]
    kids += [platform(),
             fence("FenceWest", 454.8, 528.6, 566.0),
             fence("FenceEast", 525.2, 528.6, 566.0)]
    return {"name": "YardDressing", "components": [{"type": "StaticGeometry"}], "children": kids}


if __name__ == "__main__":
    write(os.path.join(PREFABS, "YardDressing.json"), yard())
