"""What the airport holds beside its runway, apron and terminal (assets/prefabs/AirportFacilities.json,
a template of the Airport scene): the runway's side stripes, touchdown bars and aiming points, the
taxiway's edge lines and the holding point before the runway, the stand's lead-in line; two hangars
south of the runway, their doors slid open on a light aircraft and a workshop; the terminal's
window frames and a canopy over its entrance, a boarding bridge out to the parked aircraft; a
windsock, a fuel truck, a tug with its baggage carts and the stand's cones.

The runway lies along x from 820 to 1040 at z 275..305, the apron before the terminal at z 350..364.
Keep clear what the town's edge walks cross: x 895..905 south of the runway, x 1010.. at z 300 and
x 815..825 north of it.

    python3 scripts/scenery/airport.py
"""
import os

from emit import write
import parts
from parts import box, cyl, ball, solid, group

PREFABS = os.path.join(os.path.dirname(__file__), "..", "..", "assets", "prefabs")

GROUND = 20.0
MARK = GROUND + 0.05  # painted lines, level with the ones there
MARK_WHITE = [0.92, 0.92, 0.9]
MARK_YELLOW = [0.95, 0.78, 0.2]
RX0, RX1, RZ0, RZ1 = 820.0, 1040.0, 275.0, 305.0


def runway_marks():
    k = []
    for z in (RZ0 + 0.9, RZ1 - 0.9):
        k.append(box("RunwaySideStripe", [(RX0 + RX1) / 2, MARK, z], [RX1 - RX0 - 2, 0.02, 0.5], MARK_WHITE))
    for end, d in ((RX0, 1), (RX1, -1)):
        # Aiming points: a broad bar each side of the centre line, 30 in from the threshold.
        for z in (290 - 5.5, 290 + 5.5):
            k.append(box("AimingPoint", [end + d * 32, MARK, z], [12, 0.02, 2.4], MARK_WHITE))
        # Touchdown bars in pairs further on.
        for i, off in enumerate((16, 48)):
            for z in (290 - 9, 290 - 10.8, 290 + 9, 290 + 10.8):
                k.append(box("TouchdownBar", [end + d * off, MARK, z], [6, 0.02, 0.9], MARK_WHITE))
    return group("RunwayMarks", k)


def taxiway_marks():
    k = []
    # The taxiway runs north from the runway to the apron at x 893..907.
    for x in (893.4, 906.6):
        k.append(box("TaxiEdge", [x, MARK, 327.5], [0.25, 0.02, 44], MARK_YELLOW))
    # The holding point: two solid and two dashed lines across, before the runway.
    for z in (309.0, 309.5):
        k.append(box("HoldLine", [900, MARK, z], [13, 0.02, 0.18], MARK_YELLOW))
    for z in (310.2, 310.7):
        for i in range(6):
            k.append(box("HoldDash", [894.2 + i * 2.3, MARK, z], [1.2, 0.02, 0.18], MARK_YELLOW))
    k.append(box("HoldSign", [908.5, GROUND + 0.9, 309.2], [1.6, 0.7, 0.12], [0.7, 0.12, 0.1]))
    k.append(box("HoldSignPost", [908.5, GROUND + 0.3, 309.2], [0.1, 0.6, 0.1], parts.STEEL_DARK))
    # The stand: a lead-in line off the taxi line to the aircraft's nose, and its stop bar.
    k.append(box("StandLine", [893.0, MARK, 351.0], [14, 0.02, 0.3], MARK_YELLOW))
    k.append(box("StandStop", [900.5, MARK, 351.0], [0.3, 0.02, 3.0], MARK_YELLOW))
    for x in (868.0, 872.0, 876.0):
        k.append(cyl("StandCone", [x, GROUND + 0.35, 346.0 + (x - 868) * 0.0], [0.4, 0.7, 0.4], parts.PAINT_ORANGE))
    return group("TaxiwayMarks", k)


def hangar(name, x, z0, width, depth, inside):
    """A hangar on its apron, its door at its north end (z0 + depth) slid open to both sides."""
    wall_h, door_h, rise = 11.0, 7.5, 3.0
    z1 = z0 + depth
    cz = (z0 + z1) / 2
    t = 0.5
    top = GROUND + wall_h
    cladding = [0.72, 0.74, 0.74]
    k = [box("HangarFloor", [x, GROUND + 0.03, cz], [width, 0.06, depth], parts.CONCRETE),
         box("HangarApron", [x, GROUND + 0.025, z1 + 8], [width, 0.05, 16], parts.CONCRETE_DARK),
         box("HangarBack", [x, GROUND + wall_h / 2, z0 + t / 2], [width, wall_h, t], cladding, solid=True),
         box("HangarSide", [x - width / 2 + t / 2, GROUND + wall_h / 2, cz], [t, wall_h, depth], cladding, solid=True),
         box("HangarSide", [x + width / 2 - t / 2, GROUND + wall_h / 2, cz], [t, wall_h, depth], cladding, solid=True),
         box("HangarHeader", [x, top - (wall_h - door_h) / 2, z1 + t / 2], [width, wall_h - door_h, t], cladding),
         # An arched roof: a flattened cylinder lengthways, its lower half hidden inside the walls, behind
         # the header and under the ceiling.
         cyl("HangarRoof", [x, top, cz], [width + 0.4, depth + 0.4, rise * 2], parts.ROOF_METAL, rot=[90, 0, 0]),
         box("HangarCeiling", [x, top - rise - 0.1, cz], [width - 2 * t, 0.1, depth - t], [0.5, 0.52, 0.54],
             shadow=False),
         box("HangarSign", [x, top - 1.2, z1 + t + 0.03], [width * 0.5, 1.3, 0.06], parts.PAINT_BLUE)]
    # Ribs down the sides, and the door leaves slid open to either side, ribbed too.
    for i in range(1, 6):
        zz = z0 + depth * i / 6
        for d in (-1, 1):
            k.append(box("HangarRib", [x + d * (width / 2 + 0.05), GROUND + wall_h / 2, zz], [0.12, wall_h, 0.25],
                         [0.6, 0.62, 0.63]))
    leaf = width / 4
    for d in (-1, 1):
        lx = x + d * (width / 2 - leaf / 2 - 0.2)
        k.append(box("HangarDoor", [lx, GROUND + door_h / 2, z1 + 0.4], [leaf, door_h, 0.3], [0.62, 0.64, 0.66],
                     solid=True))
        for j in range(4):
            k.append(box("HangarDoorRib", [lx - leaf / 2 + leaf * (j + 0.5) / 4, GROUND + door_h / 2, z1 + 0.57],
                         [0.1, door_h, 0.05], [0.5, 0.52, 0.53]))
    k.append(box("HangarDoorTrack", [x, GROUND + door_h + 0.1, z1 + 0.4], [width, 0.2, 0.4], parts.STEEL_DARK))
    for i in range(3):
        k.append(ball("HangarLamp", [x - width / 3 + i * width / 3, top - rise - 0.3, cz], [0.9, 0.35, 0.9], parts.LAMP_WARM,
                      shadow=False))
    k += inside(x, z0, z1)
    return group(name, k)


def light_aircraft(x, z0, z1):
    """A high-winged four-seater facing the door, on the hangar's floor."""
    cz = (z0 + z1) / 2 + 2
    y = GROUND
    hull, trim = parts.WHITE, [0.75, 0.15, 0.12]
    return [group("LightAircraft", [
        cyl("PlaneFuselage", [x, y + 1.5, cz], [1.3, 7.0, 1.5], hull, rot=[90, 0, 0]),
        box("PlaneCabinGlass", [x, y + 1.95, cz + 1.4], [1.2, 0.7, 1.6], parts.GLASS),
        box("PlaneWing", [x, y + 2.45, cz + 1.0], [11.0, 0.15, 1.5], hull),
        box("PlaneWingTip", [x - 5.4, y + 2.45, cz + 1.0], [0.25, 0.17, 1.5], trim),
        box("PlaneWingTip", [x + 5.4, y + 2.45, cz + 1.0], [0.25, 0.17, 1.5], trim),
        box("PlaneStrut", [x - 1.6, y + 1.85, cz + 1.0], [0.08, 1.2, 0.2], hull, rot=[0, 0, 60]),
        box("PlaneStrut", [x + 1.6, y + 1.85, cz + 1.0], [0.08, 1.2, 0.2], hull, rot=[0, 0, -60]),
        box("PlaneTailplane", [x, y + 1.7, cz - 3.2], [3.4, 0.1, 0.9], hull),
        box("PlaneFin", [x, y + 2.4, cz - 3.3], [0.1, 1.5, 1.0], trim),
        box("PlaneStripe", [x, y + 1.45, cz], [1.32, 0.15, 6.0], trim),
        cyl("PlaneSpinner", [x, y + 1.5, cz + 3.6], [0.45, 0.4, 0.45], trim, rot=[90, 0, 0]),
        box("PlaneProp", [x, y + 1.5, cz + 3.8], [1.9, 0.15, 0.04], parts.BLACK),
        cyl("PlaneWheel", [x - 0.9, y + 0.3, cz + 0.9], [0.55, 0.2, 0.55], parts.RUBBER, rot=[0, 0, 90]),
        cyl("PlaneWheel", [x + 0.9, y + 0.3, cz + 0.9], [0.55, 0.2, 0.55], parts.RUBBER, rot=[0, 0, 90]),
        cyl("PlaneWheel", [x, y + 0.25, cz + 3.0], [0.45, 0.18, 0.45], parts.RUBBER, rot=[0, 0, 90]),
        solid("PlaneSolid", [x, y + 1.5, cz], [1.5, 3.0, 7.6]),
        solid("PlaneWingSolid", [x, y + 2.45, cz + 1.0], [11.0, 0.3, 1.5])])]


def workshop(x, z0, z1):
    """Benches, tool chests, drums and a part-built fuselage on trestles."""
    k = []
    for i in range(3):
        bx = x - 9 + i * 4.5
        k += [box("WorkBench", [bx, GROUND + 0.9, z0 + 1.2], [3.6, 0.1, 1.0], parts.WOOD, solid=True),
              box("WorkBenchLegs", [bx, GROUND + 0.43, z0 + 1.2], [3.4, 0.85, 0.9], parts.STEEL_DARK, shadow=False)]
    for i, c in enumerate((parts.RED, parts.PAINT_BLUE)):
        k.append(box("ToolChest", [x + 7 + i * 1.5, GROUND + 0.6, z0 + 1.0], [1.2, 1.2, 0.7], c, solid=True))
    for i in range(4):
        k.append(cyl("OilDrum", [x + 9.5, GROUND + 0.45, z0 + 4 + i * 0.75], [0.6, 0.9, 0.6],
                     [0.2, 0.35, 0.2] if i % 2 else [0.6, 0.15, 0.1], collider=[0.6, 0.9, 0.6]))
    cz = (z0 + z1) / 2
    k += [cyl("BareFuselage", [x - 2, GROUND + 1.6, cz], [1.4, 6.0, 1.6], [0.7, 0.72, 0.7], rot=[90, 0, 0]),
          box("Trestle", [x - 2, GROUND + 0.45, cz - 2], [1.8, 0.9, 0.3], parts.PAINT_YELLOW),
          box("Trestle", [x - 2, GROUND + 0.45, cz + 2], [1.8, 0.9, 0.3], parts.PAINT_YELLOW),
          solid("BareFuselageSolid", [x - 2, GROUND + 1.2, cz], [1.8, 2.4, 6.0]),
          box("LooseWing", [x + 4, GROUND + 0.9, cz], [0.25, 1.4, 8.0], [0.7, 0.72, 0.7], solid=True)]
    return k


def terminal_front():
    """Frames over the terminal's two bands of glass on its apron side (z 364.94, x 845..955), a
    canopy on posts over its entrance, and the bridge out to the parked aircraft."""
    k = []
    face = 364.86
    for x in range(845, 956, 5):
        k.append(box("TerminalMullion", [x, 25.0, face], [0.25, 6.0, 0.12], parts.WINDOW_FRAME))
        k.append(box("TerminalMullion", [x, 33.0, face], [0.25, 4.0, 0.12], parts.WINDOW_FRAME))
    for y in (22.0, 25.0, 28.0, 31.0, 35.0):
        k.append(box("TerminalTransom", [900, y, face], [110.25, 0.22, 0.14], parts.WINDOW_FRAME))
    k.append(box("TerminalCanopy", [900, 25.4, 361.5], [18, 0.35, 6], parts.WINDOW_FRAME))
    for x in (892.0, 908.0):
        k.append(cyl("CanopyPost", [x, 22.7, 359.0], [0.3, 5.4, 0.3], parts.STEEL_DARK, collider=[0.3, 5.4, 0.3]))
    k.append(box("TerminalSign", [900, 29.6, face - 0.05], [16, 1.8, 0.1], parts.PAINT_BLUE))
    k.append(box("TerminalSignText", [900, 29.6, face - 0.11], [13, 0.7, 0.02], parts.WHITE))
    # The boarding bridge from the terminal's upper floor to the aircraft's front door (at x 897).
    k += [box("BridgeTunnel", [897.0, 23.9, 358.6], [2.6, 2.6, 12.5], [0.78, 0.78, 0.76]),
          box("BridgeWindows", [895.68, 24.2, 358.6], [0.04, 0.7, 11.5], parts.GLASS),
          box("BridgeWindows", [898.32, 24.2, 358.6], [0.04, 0.7, 11.5], parts.GLASS),
          box("BridgeCab", [897.0, 23.9, 352.0], [3.2, 2.8, 1.2], [0.6, 0.6, 0.6]),
          cyl("BridgeLeg", [897.0, 21.3, 355.0], [0.45, 2.6, 0.45], parts.STEEL_DARK, collider=[0.5, 2.6, 0.5]),
          box("BridgeWheels", [897.0, 20.3, 355.0], [2.0, 0.6, 0.8], parts.BLACK, solid=True)]
    return group("TerminalFront", k)


def terminal_sides():
    """Glass in frames along the terminal's two ends (x 840 and 960) and its back (z 395), in two
    bands as on its front, and the plant on its roof."""
    k = []
    for x, out in ((840.0, -1), (960.0, 1)):
        gx = x + out * 0.06
        for y, h in ((25.0, 6.0), (33.0, 4.0)):
            k.append(box("TerminalGlassEnd", [gx, y, 380.0], [0.1, h, 26.0], parts.GLASS))
        for z in range(368, 393, 4):
            k.append(box("TerminalMullion", [gx + out * 0.06, 28.5, z], [0.12, 13.0, 0.25], parts.WINDOW_FRAME))
        for y in (22.0, 28.0, 31.0, 35.0):
            k.append(box("TerminalTransom", [gx + out * 0.07, y, 380.0], [0.14, 0.22, 26.25], parts.WINDOW_FRAME))
    gz = 395.06
    for y, h in ((25.0, 6.0), (33.0, 4.0)):
        k.append(box("TerminalGlassBack", [900.0, y, gz], [110.0, h, 0.1], parts.GLASS))
    for x in range(845, 956, 5):
        k.append(box("TerminalMullion", [x, 28.5, gz + 0.06], [0.25, 13.0, 0.12], parts.WINDOW_FRAME))
    for y in (22.0, 28.0, 31.0, 35.0):
        k.append(box("TerminalTransom", [900.0, y, gz + 0.07], [110.25, 0.22, 0.14], parts.WINDOW_FRAME))
    for i, x in enumerate((870.0, 885.0, 925.0)):
        k.append(box("RoofPlant", [x, 41.4, 385.0], [6.0, 1.6, 4.0], parts.PAINT_GREY))
        k.append(cyl("RoofFan", [x, 42.25, 385.0], [2.2, 0.1, 2.2], parts.STEEL_DARK))
    return group("TerminalSides", k)


def windsock(x, z):
    return group("Windsock", [
        cyl("WindsockPole", [x, GROUND + 3.0, z], [0.15, 6.0, 0.15], parts.WHITE, collider=[0.3, 6.0, 0.3]),
        cyl("WindsockRing", [x + 0.4, GROUND + 5.8, z], [0.8, 0.05, 0.8], parts.STEEL_DARK, rot=[0, 0, 90]),
        cyl("WindsockCone", [x + 1.1, GROUND + 5.75, z], [0.75, 1.2, 0.75], parts.PAINT_ORANGE, rot=[0, 0, 90]),
        cyl("WindsockBand", [x + 2.2, GROUND + 5.72, z], [0.62, 1.0, 0.62], parts.WHITE, rot=[0, 0, 90]),
        cyl("WindsockTip", [x + 3.1, GROUND + 5.7, z], [0.5, 0.8, 0.5], parts.PAINT_ORANGE, rot=[0, 0, 90]),
        box("WindsockBase", [x, GROUND + 0.1, z], [1.2, 0.2, 1.2], parts.CONCRETE)])


def ground_vehicles():
    """On the apron east of the aircraft: a fuel truck, a tug and its baggage carts."""
    k = []
    fx, fz = 930.0, 354.0
    k += [box("FuelTruckCab", [fx + 3.4, GROUND + 1.5, fz], [1.8, 2.0, 2.4], parts.WHITE),
          box("FuelTruckScreen", [fx + 4.32, GROUND + 1.9, fz], [0.05, 0.8, 2.0], parts.GLASS),
          box("FuelTruckChassis", [fx, GROUND + 0.6, fz], [8.6, 0.4, 2.2], parts.BLACK),
          cyl("FuelTruckTank", [fx - 1.0, GROUND + 1.75, fz], [2.2, 5.6, 2.2], parts.PAINT_YELLOW, rot=[0, 0, 90]),
          cyl("FuelTruckHoseReel", [fx + 2.0, GROUND + 1.2, fz + 1.15], [0.8, 0.3, 0.8], parts.STEEL_DARK,
              rot=[90, 0, 0]),
          solid("FuelTruckSolid", [fx + 0.1, GROUND + 1.4, fz], [8.8, 2.8, 2.4])]
    for i, wx in enumerate((fx - 3.0, fx - 0.6, fx + 3.2)):
        for d in (-1, 1):
            k.append(cyl("FuelTruckWheel", [wx, GROUND + 0.45, fz + d * 1.05], [0.9, 0.3, 0.9], parts.RUBBER,
                         rot=[90, 0, 0]))
    tx, tz = 915.0, 346.0
    k += [box("TugBody", [tx, GROUND + 0.65, tz], [2.4, 0.9, 1.5], parts.PAINT_ORANGE),
          box("TugSeat", [tx - 0.3, GROUND + 1.35, tz], [0.6, 0.5, 0.8], parts.BLACK),
          solid("TugSolid", [tx, GROUND + 0.8, tz], [2.4, 1.6, 1.5])]
    for i in range(3):
        cx = tx - 3.2 - i * 3.0
        k += [box("BaggageCartBed", [cx, GROUND + 0.55, tz], [2.4, 0.12, 1.4], parts.STEEL),
              box("BaggageCartRoof", [cx, GROUND + 1.9, tz], [2.5, 0.08, 1.5], parts.PAINT_BLUE),
              solid("BaggageCartSolid", [cx, GROUND + 1.0, tz], [2.5, 2.0, 1.5])]
        for d in (-1, 1):
            k.append(box("BaggageCartPost", [cx + d * 1.15, GROUND + 1.2, tz - 0.65], [0.08, 1.3, 0.08],
                         parts.STEEL_DARK))
        for j, (c, s) in enumerate(((parts.FABRIC_RED, 0.7), (parts.BLACK, 0.6), (parts.FABRIC_BLUE, 0.65))):
            k.append(box("Suitcase", [cx - 0.7 + j * 0.7, GROUND + 0.61 + s * 0.35, tz + 0.1], [0.5, s * 0.7, s],
                         c))
    return group("ApronVehicles", k)


def facilities():
    kids = [runway_marks(), taxiway_marks(),
            hangar("HangarWest", 850.0, 214.0, 30.0, 36.0, light_aircraft),
            hangar("HangarEast", 950.0, 214.0, 30.0, 36.0, workshop),
            terminal_front(), terminal_sides(), windsock(1000.0, 318.0), ground_vehicles()]
    return {"name": "AirportFacilities", "components": [{"type": "StaticGeometry"}], "children": kids}


if __name__ == "__main__":
    write(os.path.join(PREFABS, "AirportFacilities.json"), facilities())
