"""The pens that hold the vehicles for sale behind their counters (assets/prefabs/CarPen.json,
BikePen.json, BoatPen.json): a rail fence on the three sides the counter's barrier leaves open, each
a child of its counter, so that buying (which removes the counter) frees the vehicle. A pen lies
wholly outside the vehicle's boarding volume: a player at the fence is never at the vehicle. Rails
and posts are solid as drawn; the gaps between rails are narrower than a person and the top rail
higher than a jump.

    python3 scripts/scenery/counter_pens.py

Coordinates are in the counter's frame: its barrier stands at z = 4 (the boat's at 2.65) across
the front, the vehicle behind it.
"""
import os

from emit import write
from town_bounds import PREFABS

RAIL = [0.85, 0.2, 0.15]  # the barrier's red
POST = [0.92, 0.92, 0.9]
RAIL_H = 0.12
RAIL_T = 0.1
POST_W = 0.14
SPACING = 2.0  # at most between posts


def solid(name, c, s, color):
    return {"name": name, "position": [round(v, 3) for v in c], "components": [
        {"type": "ShapeRenderer", "shape": "box", "size": [round(v, 3) for v in s], "color": color},
        {"type": "Collider", "shape": "box", "size": [round(v, 3) for v in s]}]}


def run(prefix, a, b, rails, post_bottom, post_top, low_from=None):
    """A straight fence from a to b (x, z) with rails at the heights `rails`; rails below 0 (under
    the quay's top) run only from `low_from` (a z) on, over the water."""
    (x0, z0), (x1, z1) = a, b
    along_x = abs(x1 - x0) >= abs(z1 - z0)
    out = []
    for y in rails:
        lo, hi = (x0, x1) if along_x else (z0, z1)
        if y < 0 and low_from is not None and not along_x:
            lo = max(lo, low_from)
        length = hi - lo
        c = [(lo + hi) / 2, y, z0] if along_x else [x0, y, (lo + hi) / 2]
        s = [length, RAIL_H, RAIL_T] if along_x else [RAIL_T, RAIL_H, length]
        out.append(solid(prefix + "Rail", c, s, RAIL))
    length = abs(x1 - x0) if along_x else abs(z1 - z0)
    n = max(1, int(-(-length // SPACING)))
    for i in range(n + 1):
        t = i / n
        x, z = x0 + (x1 - x0) * t, z0 + (z1 - z0) * t
        out.append(solid(prefix + "Post", [x, (post_bottom + post_top) / 2, z],
                         [POST_W, post_top - post_bottom, POST_W], POST))
    return out


def pen(name, half_width, front, back, rails, post_bottom, post_top, low_from=None):
    kids = []
    kids += run(name + "Left", (-half_width, front), (-half_width, back), rails, post_bottom, post_top, low_from)
    kids += run(name + "Right", (half_width, front), (half_width, back), rails, post_bottom, post_top, low_from)
    kids += run(name + "Back", (-half_width, back), (half_width, back), rails, post_bottom, post_top, low_from)
    # Not static scenery: the pen goes when its counter does.
    return {"name": name, "children": kids}


# On the street: three rails up to 1.41, the lowest 0.29 above the ground.
STREET_RAILS = [0.35, 0.85, 1.35]
# A car's boarding volume is 4 x 6 about its middle, 3 behind the barrier (z 4 to 10).
CAR = pen("CarPen", 2.2, 4.0, 10.25, STREET_RAILS, 0, 1.5)
# The motorbike's is 2.7 x 4 (z 5 to 9); it comes back where it stood, give or take.
BIKE = pen("BikePen", 1.65, 4.0, 9.5, STREET_RAILS, 0, 1.5)
# The boat's is 13 x 9 about its middle, moored 7.4 behind the counter (z 2.9 to 11.9); the quay's
# edge is at z 4.4 and the basin's bed 1.05 below the street. Rails from the bed up to the street
# rails' heights, so that a wader can neither pass under nor climb over, nor a jump from the quay.
BOAT_RAILS = [-0.7, -0.2, 0.3, 0.8, 1.3]
BOAT = pen("BoatPen", 6.7, 2.65, 12.1, BOAT_RAILS, -1.05, 1.45, low_from=4.4)

if __name__ == "__main__":
    for root in (CAR, BIKE, BOAT):
        write(os.path.join(PREFABS, root["name"] + ".json"), root)
