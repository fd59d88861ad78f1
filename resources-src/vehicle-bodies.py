#!/usr/bin/env python3
"""Writes the body geometry files of the generic database's vehicles
(resources/SupportFiles/Images/Vehicles/*.q3d), each from its own vehicle's dimensions in
generic-db.txt: length, width, height, ground clearance, overhangs, wheelbase, tandem spacing,
track and tire size. A vehicle names its file with "body"; vehicles that share a file must share
their dimensions.

The files are scenes in the program's native format, in the vehicle's own coordinates (inches;
x forward, y to the right, z down, the origin at the centre of gravity), so that they lie within
the vehicle's extents. The shapes are simple: a body lofted through cross-sections along the
vehicle, with wheel openings over the axles, its glass, bumpers and trim, and the lamps as light
switches ("QEL_LIGHT_" type "_" place, the switch's first child the lit lamp's material, the lamp
the shape that follows the switch). The proportions of each class (hood, windshield, pillars,
cab, bed, sleeper) are this program's estimates; the lamps' places and colours follow the
lighting rules named in reference-data.md ("Body geometry and lamps").

    python3 resources-src/vehicle-bodies.py            (from the source root)
"""
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "generic-db.txt")
OUT = os.path.join(HERE, "..", "resources", "SupportFiles", "Images", "Vehicles")


# ---- the description ----------------------------------------------------------------------------

def read_blocks(path):
    """The description's blocks as (kind, {key: value}) in file order."""
    blocks, kind, values = [], None, None
    with open(path, encoding="utf-8") as f:
        for raw in f:
            line = raw.split("#", 1)[0].strip()
            if not line:
                continue
            if kind is None:
                kind, values = line, {}
            elif line == "end":
                blocks.append((kind, values))
                kind = None
            else:
                key, _, value = line.partition("=")
                values[key.strip()] = value.strip()
    return blocks


def tire_radius_and_width(size):
    """Unloaded radius and section width (in) of a size designation, as the program's tire size
    reader gives them for the forms the database uses: metric "P195/65R15", "LT245/75R16" and the
    inch form without aspect ratio "11R22.5" (the 88 series)."""
    text = size.upper()
    for prefix in ("LT", "P"):
        if text.startswith(prefix):
            text = text[len(prefix):]
            break
    width_text, _, rim_text = text.partition("R")
    rim = float(rim_text)
    if "/" in width_text:
        width_mm, aspect = (float(t) for t in width_text.split("/"))
        width = width_mm / 25.4
        return aspect / 100 * width + rim / 2, width
    width = float(width_text)
    return 0.88 * width + rim / 2, width


class Vehicle:
    def __init__(self, values, tires):
        n = lambda key, default=None: float(values[key]) if key in values else default
        self.values = values
        self.type = int(values["type"])
        self.style = values["style"]
        self.length = n("length")
        self.width = n("width")
        self.height = n("height")
        self.cg_height = n("cg_height")
        self.clearance = n("ground_clearance", 0.25 * self.cg_height)
        self.wheelbase = n("wheelbase")
        self.a = n("cg_to_front_axle")
        self.front_overhang = n("front_overhang")
        self.tandem = n("tandem_spacing", 0)
        self.axles = int(values.get("axles", "2"))
        self.track = n("track")
        self.dual = values.get("dual_rear", "0") == "1"
        self.radius, self.tire_width = tire_radius_and_width(tires[values["tire"]])
        self.trailer = self.type in (5, 6)
        # Distances from the front of the body (s) to the axles; a trailer's wheelbase runs from
        # its king pin (or a dolly's eye) to its first axle.
        fo = self.front_overhang
        if self.trailer:
            self.axle_s = [fo + self.wheelbase + k * self.tandem for k in range(self.axles)]
        else:
            self.axle_s = [fo] + [fo + self.wheelbase + k * self.tandem for k in range(self.axles - 1)]
        self.front_x = self.a + fo

    def point(self, s, y, h):
        """A place given by its distance s behind the front of the body, y to the right and its
        height h above the ground, in the vehicle's coordinates."""
        return (self.front_x - s, y, self.cg_height - h)

    def dimensions(self):
        return tuple(self.values.get(k) for k in ("type", "length", "width", "height", "ground_clearance",
                                                  "wheelbase", "tandem_spacing", "cg_to_front_axle",
                                                  "front_overhang", "cg_height", "track", "axles", "tire",
                                                  "dual_rear"))


# ---- meshes -------------------------------------------------------------------------------------

class Mesh:
    """Triangles over one list of points, in parts by material; equal points are one point."""

    def __init__(self, vehicle):
        self.v = vehicle
        self.points = []
        self.index = {}
        self.parts = {}
        self.order = []
        # The triangles of each shell (the body below the glass, the glass house, the parts),
        # for the checks of their orientation.
        self.shell = "parts"
        self.shells = {}

    def at(self, s, y, h):
        p = self.v.point(s, y, h)
        key = tuple(round(c, 2) + 0.0 for c in p)
        if key not in self.index:
            self.index[key] = len(self.points)
            self.points.append(key)
        return self.index[key]

    def tri(self, material, a, b, c):
        if a == b or b == c or a == c:
            return
        pa, pb, pc = self.points[a], self.points[b], self.points[c]
        u = [pb[k] - pa[k] for k in range(3)]
        w = [pc[k] - pa[k] for k in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        if math.sqrt(sum(c * c for c in n)) < 1e-4:
            return
        if material not in self.parts:
            self.parts[material] = []
            self.order.append(material)
        self.parts[material].append((a, b, c))
        self.shells.setdefault(self.shell, []).append((a, b, c))

    def quad(self, material, a, b, c, d):
        self.tri(material, a, b, c)
        self.tri(material, a, c, d)

    def hexahedron(self, material, corners):
        """A convex solid of eight corners (s, y, h), each face turned away from its middle."""
        ids = [self.at(*c) for c in corners]
        middle = [sum(self.points[i][k] for i in ids) / 8 for k in range(3)]
        # Corners: 0-3 the front face (s0) going round, 4-7 the back face in the same order.
        faces = [(0, 1, 2, 3), (7, 6, 5, 4), (0, 4, 5, 1), (1, 5, 6, 2), (2, 6, 7, 3), (3, 7, 4, 0)]
        for f in faces:
            q = [ids[i] for i in f]
            if self.facing_in(q, middle):
                q.reverse()
            self.quad(material, *q)

    def facing_in(self, q, middle):
        p = [self.points[i] for i in q]
        u = [p[1][k] - p[0][k] for k in range(3)]
        w = [p[2][k] - p[0][k] for k in range(3)]
        if math.sqrt(sum(c * c for c in u)) < 1e-6 or math.sqrt(sum(c * c for c in w)) < 1e-6:
            u = [p[2][k] - p[0][k] for k in range(3)]
            w = [p[3][k] - p[0][k] for k in range(3)]
        n = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
        centre = [sum(pt[k] for pt in p) / 4 for k in range(3)]
        out = [centre[k] - middle[k] for k in range(3)]
        return sum(n[k] * out[k] for k in range(3)) < 0

    def box(self, material, s0, s1, y0, y1, h0, h1):
        self.hexahedron(material, [(s0, y0, h0), (s0, y1, h0), (s0, y1, h1), (s0, y0, h1),
                                   (s1, y0, h0), (s1, y1, h0), (s1, y1, h1), (s1, y0, h1)])

    def mirrored_boxes(self, material, s0, s1, y0, y1, h0, h1):
        """The box on the right (y0 < y1, both at least 0) and its mirror image on the left."""
        self.box(material, s0, s1, y0, y1, h0, h1)
        self.box(material, s0, s1, -y1, -y0, h0, h1)

    def beam(self, material, a, b, half):
        """A square beam from a to b (s, y, h), its sides 2 half wide, upright."""
        dy = b[1] - a[1]
        ds = b[0] - a[0]
        length = math.hypot(ds, dy) or 1.0
        ns, ny = -dy / length * half, ds / length * half  # across the beam, level
        corners = []
        for (s, y, h) in (a, b):
            corners.append([(s + ns, y + ny, h - half), (s - ns, y - ny, h - half),
                            (s - ns, y - ny, h + half), (s + ns, y + ny, h + half)])
        self.hexahedron(material, corners[0] + corners[1])

    def cylinder_x(self, material, s0, s1, y, h, r, sides=8):
        """A prism along the vehicle (a fuel tank)."""
        ring0 = [self.at(s0, y + r * math.cos(2 * math.pi * k / sides), h + r * math.sin(2 * math.pi * k / sides))
                 for k in range(sides)]
        ring1 = [self.at(s1, y + r * math.cos(2 * math.pi * k / sides), h + r * math.sin(2 * math.pi * k / sides))
                 for k in range(sides)]
        self.closed_prism(material, ring0, ring1)

    def cylinder_h(self, material, s, y, h0, h1, r, sides=8):
        """An upright prism (an exhaust stack)."""
        ring0 = [self.at(s + r * math.cos(2 * math.pi * k / sides), y + r * math.sin(2 * math.pi * k / sides), h0)
                 for k in range(sides)]
        ring1 = [self.at(s + r * math.cos(2 * math.pi * k / sides), y + r * math.sin(2 * math.pi * k / sides), h1)
                 for k in range(sides)]
        self.closed_prism(material, ring0, ring1)

    def closed_prism(self, material, ring0, ring1):
        n = len(ring0)
        pts = [self.points[i] for i in ring0 + ring1]
        middle = [sum(p[k] for p in pts) / len(pts) for k in range(3)]
        for k in range(n):
            q = [ring0[k], ring0[(k + 1) % n], ring1[(k + 1) % n], ring1[k]]
            if self.facing_in(q, middle):
                q.reverse()
            self.quad(material, *q)
        for ring, far in ((ring0, ring1), (ring1, ring0)):
            c = [sum(self.points[i][k] for i in ring) / n for k in range(3)]
            away = [c[k] - sum(self.points[i][k] for i in far) / n for k in range(3)]
            for k in range(1, n - 1):
                t = [ring[0], ring[k], ring[k + 1]]
                p = [self.points[i] for i in t]
                u = [p[1][j] - p[0][j] for j in range(3)]
                w = [p[2][j] - p[0][j] for j in range(3)]
                nn = (u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2], u[0] * w[1] - u[1] * w[0])
                if sum(nn[j] * away[j] for j in range(3)) < 0:
                    t.reverse()
                self.tri(material, *t)


def ring_of(half):
    """A closed cross-section from its right half (bottom middle to top middle, y >= 0)."""
    return half + [(-y, h) for (y, h) in reversed(half[1:-1])]


def loft(mesh, stations, materials, caps=True):
    """Skins cross-sections: stations are (s, right half) from front to back, every half with the
    same number of points; materials(j, s0, s1) names the material of the ring's segment j (of
    the right half, the left taking the same) between two stations. With caps the first and last
    sections are closed (fanned from their middle) and the ring closes; without, the half runs
    open at its ends (a greenhouse standing on the body)."""
    count = len(stations[0][1])
    rings = []
    for s, half in stations:
        assert len(half) == count
        pts = ring_of(half) if caps else half + [(-y, h) for (y, h) in reversed(half[:-1])]
        rings.append([mesh.at(s, y, h) for (y, h) in pts])
    n = len(rings[0])
    segments = n if caps else n - 1
    for i in range(len(stations) - 1):
        s0, s1 = stations[i][0], stations[i + 1][0]
        for j in range(segments):
            k = j + 1
            # The segment's index in the right half (the left half mirrors it).
            half_index = j if j < count - 1 else (n - 1 - j if caps else n - 2 - j)
            m = materials(half_index, s0, s1)
            mesh.quad(m, rings[i][j], rings[i][k % n], rings[i + 1][k % n], rings[i + 1][j])
    if caps:
        for ring, first in ((rings[0], True), (rings[-1], False)):
            s = stations[0][0] if first else stations[-1][0]
            half = stations[0][1] if first else stations[-1][1]
            middle_h = (half[0][1] + half[-1][1]) / 2
            c = mesh.at(s, 0, middle_h)
            m = materials(-1, s, s)
            for j in range(n):
                a, b = ring[j], ring[(j + 1) % n]
                if first:
                    mesh.tri(m, c, b, a)
                else:
                    mesh.tri(m, c, a, b)


def edges_and_volume(mesh, triangles):
    edges = {}
    volume = 0.0
    for (a, b, c) in triangles:
        for e in ((a, b), (b, c), (c, a)):
            edges[e] = edges.get(e, 0) + 1
        pa, pb, pc = mesh.points[a], mesh.points[b], mesh.points[c]
        volume += (pa[0] * (pb[1] * pc[2] - pb[2] * pc[1]) - pa[1] * (pb[0] * pc[2] - pb[2] * pc[0]) +
                   pa[2] * (pb[0] * pc[1] - pb[1] * pc[0])) / 6
    return edges, volume


def check_shells(name, mesh):
    """The body below the glass is closed and turned outwards (every edge used once each way, a
    positive volume); the glass house is turned the same way throughout (no edge used twice the
    same way) and outwards (closed by its base, a positive volume)."""
    lower = mesh.shells.get("lower", [])
    edges, volume = edges_and_volume(mesh, lower)
    open_edges = [e for e, k in edges.items() if k != 1 or edges.get((e[1], e[0]), 0) != 1]
    if lower and (open_edges or volume <= 0):
        sys.exit("%s: the body is not closed (%d edges) or turned inwards (%.0f)" % (name, len(open_edges), volume))
    glass = mesh.shells.get("glass", [])
    if glass:
        edges, volume = edges_and_volume(mesh, glass)
        twice = [e for e, k in edges.items() if k > 1]
        # The volume of an open shell standing on a plane counts from that plane: closed by its
        # base the glass house encloses the space above the deck.
        if twice or volume <= 0:
            sys.exit("%s: the glass house is turned both ways (%d edges) or inwards (%.0f)" %
                     (name, len(twice), volume))


# ---- piecewise profiles -------------------------------------------------------------------------

def profile(points):
    """A function of s through the (s, value) points, straight between them, level beyond."""
    points = sorted(points)

    def f(s):
        if s <= points[0][0]:
            return points[0][1]
        for (s0, v0), (s1, v1) in zip(points, points[1:]):
            if s <= s1:
                return v0 if s1 == s0 else v0 + (v1 - v0) * (s - s0) / (s1 - s0)
        return points[-1][1]

    return f


class Arches:
    """The wheel openings: over each axle an arch a little larger than the tire, from the sill
    line up and down again (sampled at `steps` points)."""

    def __init__(self, v, sill, gap=1.5, steps=6, axles=None):
        self.items = []
        r = v.radius + gap
        for s_axle in (v.axle_s if axles is None else axles):
            rise = max(-0.95, min(0.95, (sill - v.radius) / r))
            start = math.asin(rise)
            pts = []
            for k in range(steps + 1):
                phi = start + (math.pi - 2 * start) * k / steps
                pts.append((s_axle - r * math.cos(phi), v.radius + r * math.sin(phi)))
            self.items.append(pts)

    def stations(self):
        return [s for pts in self.items for (s, _) in pts]

    def height(self, s):
        """The arch's height at s, or None outside the openings."""
        for pts in self.items:
            if pts[0][0] - 1e-6 <= s <= pts[-1][0] + 1e-6:
                for (s0, h0), (s1, h1) in zip(pts, pts[1:]):
                    if s0 - 1e-6 <= s <= s1 + 1e-6:
                        return h0 if s1 == s0 else h0 + (h1 - h0) * (s - s0) / (s1 - s0)
        return None


# ---- lamps --------------------------------------------------------------------------------------

# Lit colour, and the colour of the lens while the lamp is off.
WHITE = ((1.0, 1.0, 0.94), (0.5, 0.52, 0.55))
RED = ((1.0, 0.05, 0.03), (0.42, 0.03, 0.03))
AMBER = ((1.0, 0.5, 0.0), (0.55, 0.3, 0.05))
REVERSE = ((1.0, 1.0, 1.0), (0.48, 0.48, 0.5))
LAMP_COLOURS = {"HEADLIGHT": WHITE, "TAILLIGHT": RED, "BRAKELIGHT": RED, "SIGNALLIGHT": AMBER,
                "BACKUPLIGHT": REVERSE}


class Lamp:
    def __init__(self, name, s, y, h, ds, dy, dh):
        self.name, self.s, self.y, self.h, self.ds, self.dy, self.dh = name, s, y, h, ds, dy, dh


def pair(lamps, name, s, y, h, ds, dy, dh):
    """A lamp on each side: name_LEFT at -y, name_RIGHT at +y."""
    lamps.append(Lamp(name + "_LEFT", s, -y, h, ds, dy, dh))
    lamps.append(Lamp(name + "_RIGHT", s, y, h, ds, dy, dh))


def front_lamps(lamps, s, low_y, high_y, turn_y, h, lamp_w, lamp_h, turn_w, turn_h=None):
    pair(lamps, "HEADLIGHT_LO", s, low_y, h, 1.6, lamp_w, lamp_h)
    pair(lamps, "HEADLIGHT_HI", s, high_y, h, 1.6, lamp_w, lamp_h)
    pair(lamps, "SIGNALLIGHT_FRONT", s, turn_y, h, 1.6, turn_w, turn_h or lamp_h)


# ---- the classes --------------------------------------------------------------------------------

BODY, GLASS, DARK, METAL, LINER, WOOD = "BODY", "glass", "dark", "metal", "liner", "wood"
MATERIALS = {
    GLASS: "diffuseColor 0.1 0.13 0.17 specularColor 0.25 0.25 0.25 shininess 0.5",
    DARK: "diffuseColor 0.07 0.07 0.08 specularColor 0.1 0.1 0.1 shininess 0.1",
    METAL: "diffuseColor 0.55 0.56 0.58 specularColor 0.3 0.3 0.3 shininess 0.5",
    LINER: "diffuseColor 0.12 0.12 0.13 specularColor 0.05 0.05 0.05 shininess 0.05",
    WOOD: "diffuseColor 0.52 0.38 0.22 specularColor 0.05 0.05 0.05 shininess 0.05",
}


def lower_body(mesh, v, st, arches, bot, sill, side_w, shoulder, deck, deck_w, inner, inner_w, well_y,
               materials):
    """The body below the glass: a closed loft whose cross-section (right half) runs from the
    middle of the underside out to the wheel well's inner wall, across the well's roof (in an
    arch, else along the underside) to the side, up the side to the shoulder, over the deck edge
    to the deck (or down into a bed) and to the middle."""
    stations = []
    for s in st:
        well = arches.height(s)
        b = bot(s)
        si = sill(s)
        if well is None:
            p2, p3 = (well_y, b), (side_w(s), si)
        else:
            p2, p3 = (well_y, max(well, b)), (side_w(s), max(well, si))
        half = [(0.0, b), (well_y, b), p2, p3, (side_w(s), shoulder(s)), (deck_w(s), deck(s)),
                (inner_w(s), inner(s)), (0.0, inner(s))]
        stations.append((s, half))
    loft(mesh, stations, materials)


def greenhouse(mesh, st, belt, belt_w, roof, roof_w, pillar, materials):
    """The glass house on the deck: its right half from the belt line up to the roof edge, across
    the pillar strip along the roof edge and over the roof to the middle; open at the bottom."""
    stations = []
    for s in st:
        r = roof(s)
        b = belt(s)
        rw = roof_w(s) if r > b + 1e-6 else belt_w(s)
        stations.append((s, [(belt_w(s), b), (rw, r), (max(rw - pillar, 0.5), r), (0.0, r)]))
    loft(mesh, stations, materials, caps=False)


def under_dark(j):
    return j in (0, 1, 2)


def passenger_body(v, kind):
    """Sedan, sport-utility, passenger van and crew cab pickup: one lofted body with the glass
    house of the class."""
    L, W, H, gc = v.length, v.width, v.height, v.clearance
    half = W / 2
    mesh = Mesh(v)
    lamps = []
    sill_h = gc + 2.5
    front_axle, rear_axle = v.axle_s[0], v.axle_s[-1]
    arches = Arches(v, sill_h)
    well_y = v.track / 2 - v.tire_width / 2 - 1.5

    if kind == "sedan":
        nose, tail = 0.5 * H, 0.67 * H           # front face top, rear face top
        hood_front, cowl = 0.53 * H, 0.62 * H
        ws0, ws1 = 0.37 * L, 0.51 * L            # windshield base and top
        b0, b1, c0, bl1, bl0 = 0.635 * L, 0.655 * L, 0.71 * L, 0.745 * L, 0.84 * L
        belt_rear, deck_rear = 0.675 * H, 0.69 * H
        roof_in = 8.5
        approach, departure = 4.0, 6.0
    elif kind == "suv":
        nose, tail = 0.49 * H, 0.6 * H
        hood_front, cowl = 0.54 * H, 0.6 * H
        ws0, ws1 = 0.30 * L, 0.43 * L
        b0, b1, c0, bl1, bl0 = 0.555 * L, 0.575 * L, 0.745 * L, L - 5.0, L - 2.0
        belt_rear, deck_rear = 0.62 * H, 0.61 * H
        roof_in = 6.0
        approach, departure = 5.0, 6.0
    elif kind == "van":
        nose, tail = 0.41 * H, 0.55 * H
        hood_front, cowl = 0.47 * H, 0.53 * H
        ws0, ws1 = 0.175 * L, 0.30 * L
        b0, b1, c0, bl1, bl0 = 0.42 * L, 0.44 * L, 0.64 * L, L - 2.5, L - 1.6
        belt_rear, deck_rear = 0.55 * H, 0.55 * H
        roof_in = 3.5
        approach, departure = 4.0, 5.0
    else:  # crew cab pickup
        nose, tail = 0.53 * H, 0.66 * H
        hood_front, cowl = 0.57 * H, 0.61 * H
        ws0, ws1 = 0.30 * L, 0.40 * L
        b0, b1, c0, bl1, bl0 = 0.51 * L, 0.525 * L, 0.625 * L, 0.635 * L, 0.645 * L
        belt_rear, deck_rear = 0.64 * H, 0.66 * H
        roof_in = 4.5
        approach, departure = 4.0, 8.0
    cab_back = bl0 + 1.0
    bed_front = cab_back + 1.0

    bot = profile([(1, gc + approach), (8, gc + 0.6), (front_axle, gc), (rear_axle, gc),
                   (L - 8, gc + 1.0), (L - 1, gc + departure)])
    sill = profile([(1, gc + approach + 1), (8, sill_h), (L - 8, sill_h), (L - 1, gc + departure + 1)])
    side_w = profile([(1, half - 4.0), (5, half - 1.5), (12, half - 0.3), (L - 12, half - 0.3),
                      (L - 5, half - 1.2), (L - 1, half - 3.0)])
    # The deck: hood, belt line along the glass house, trunk or the bed's rails.
    deck_pts = [(1, nose), (6, hood_front), (ws0 - 2, cowl), (ws0, cowl + 0.3)]
    if kind == "sedan":
        deck_pts += [(bl0, belt_rear), (bl0 + 6, deck_rear), (L - 4, deck_rear), (L - 1, tail)]
    elif kind == "pickup":
        deck_pts += [(cab_back, belt_rear), (bed_front, deck_rear), (L - 1, deck_rear)]
    else:
        deck_pts += [(bl0, belt_rear), (L - 1, tail)]
    deck = profile(deck_pts)
    shoulder = lambda s: deck(s) - (2.5 if s > 8 else 1.5)
    deck_w = lambda s: side_w(s) - 1.2
    # The deck's inner points meet the glass house's pillar strip.
    inner_w = lambda s: deck_w(s) - 2.5
    if kind == "pickup":
        floor = 0.5 * H - 2.0
        bed = profile([(cab_back, deck(cab_back)), (bed_front, floor), (L - 3.5, floor), (L - 2.5, deck_rear)])
        inner = lambda s: deck(s) if s <= cab_back else bed(s)
    else:
        inner = deck

    green = [ws0, ws1, b0, b1, c0, bl1, bl0]
    if kind == "suv":
        green = [ws0, ws1, b0, b1, c0, c0 + 0.03 * L, L - 14.0, bl1, bl0]
    elif kind == "van":
        green = [ws0, ws1, b0, b1, c0, c0 + 0.025 * L, L - 20.0, bl1, bl0]
    st = sorted(set([1.0, 3.0, 6.0, 12.0, L - 12.0, L - 6.0, L - 3.0, L - 1.0] + arches.stations() + green +
                    ([cab_back, bed_front, L - 3.5, L - 2.5] if kind == "pickup" else [bl0 + 6.0])))
    st = [s for s in st if 1.0 <= s <= L - 1.0]

    def lower_materials(j, s0, s1):
        if j < 0:
            return BODY
        if under_dark(j):
            return DARK
        if kind == "pickup" and j in (5, 6) and s0 >= cab_back - 1e-6 and s1 <= L - 2.5 + 1e-6:
            return LINER
        return BODY

    mesh.shell = "lower"
    lower_body(mesh, v, st, arches, bot, sill, side_w, shoulder, deck, deck_w, inner, inner_w, well_y,
               lower_materials)

    # The glass house: the roof a little lower at its ends.
    roof_mid = (ws1 + bl1) / 2
    roof = lambda s: (deck(s) if s <= ws0 + 1e-6 or s >= bl0 - 1e-6 else
                      deck(ws0) + (H - 1.2 - deck(ws0)) * (s - ws0) / (ws1 - ws0) if s < ws1 else
                      H - 1.2 * ((s - roof_mid) / (bl1 - roof_mid)) ** 2 if s <= bl1 else
                      (H - 1.2) + (deck(bl0) - (H - 1.2)) * (s - bl1) / (bl0 - bl1))
    roof_w = lambda s: side_w(s) - roof_in
    windows = [(ws0, b0), (b1, c0)]
    if kind in ("suv", "van"):
        windows.append((green[5], green[6]))

    def glass_materials(j, s0, s1):
        mid = (s0 + s1) / 2
        if j == 0:  # the side, between belt line and roof edge
            return GLASS if any(a <= mid <= b for (a, b) in windows) else BODY
        if j == 2:  # over the roof: windshield, roof, back glass
            if mid <= ws1 or mid >= bl1:
                return GLASS
            return BODY
        return BODY  # the pillars along the roof edge

    g_st = [s for s in st if ws0 - 1e-6 <= s <= bl0 + 1e-6]
    mesh.shell = "glass"
    greenhouse(mesh, g_st, deck, deck_w, roof, roof_w, 2.5, glass_materials)
    mesh.shell = "parts"

    # Bumpers, grille and the lamps on the front and rear faces.
    f_top, f_bot = deck(1), bot(1)
    r_top, r_bot = deck(L - 1) if kind != "pickup" else deck_rear, bot(L - 1)
    fw, rw = side_w(1), side_w(L - 1)
    bumper = METAL if kind == "pickup" else DARK
    mesh.box(bumper, 0.0, 4.0, -(fw - 1.5), fw - 1.5, f_bot, f_bot + 0.3 * (f_top - f_bot))
    mesh.box(bumper, L - 4.0, L, -(rw - 1.0), rw - 1.0, r_bot, r_bot + 0.28 * (r_top - r_bot))
    lamp_h = f_bot + 0.78 * (f_top - f_bot)
    mesh.box(DARK if kind != "pickup" else METAL, 0.4, 1.4, -0.2 * W, 0.2 * W,
             f_bot + 0.42 * (f_top - f_bot), f_bot + 0.66 * (f_top - f_bot))
    lamp_w, turn_w = 0.085 * W, 0.035 * W
    front_lamps(lamps, 0.9, fw - turn_w - 0.6 - lamp_w / 2 - 0.3, fw - turn_w - 0.6 - 1.5 * lamp_w - 0.8,
                fw - 0.5 - turn_w / 2, lamp_h, lamp_w, 0.07 * H, turn_w)
    rear_s = L - 0.9
    span = r_top - (r_bot + 0.28 * (r_top - r_bot))
    base = r_bot + 0.28 * (r_top - r_bot)
    cluster_y = rw - 0.5 - 0.055 * W
    if kind in ("van", "pickup"):
        # Tall lamps at the rear corners, one above the other.
        cw = 0.045 * W
        cluster_y = rw - 0.6 - cw / 2
        ch = min(0.2 * span, 4.0)
        pair(lamps, "TAILLIGHT", rear_s, cluster_y, base + 0.85 * span, 1.6, cw, ch)
        pair(lamps, "BRAKELIGHT", rear_s, cluster_y, base + 0.62 * span, 1.6, cw, ch)
        pair(lamps, "SIGNALLIGHT_REAR", rear_s, cluster_y, base + 0.39 * span, 1.6, cw, ch)
        pair(lamps, "BACKUPLIGHT", rear_s, cluster_y, base + 0.16 * span, 1.6, cw, ch)
    else:
        cw = 0.11 * W
        ch = min(0.16 * span, 3.2)
        pair(lamps, "TAILLIGHT", rear_s, cluster_y, base + 0.84 * span, 1.6, cw, ch)
        pair(lamps, "BRAKELIGHT", rear_s, cluster_y, base + 0.62 * span, 1.6, cw, ch)
        pair(lamps, "SIGNALLIGHT_REAR", rear_s, cluster_y, base + 0.40 * span, 1.6, cw, ch)
        pair(lamps, "BACKUPLIGHT", rear_s, cluster_y - cw / 2 - 0.035 * W, base + 0.62 * span, 1.6, 0.05 * W, ch)
    # The centre high-mounted stop lamp at the top of the back glass (of a van's rear doors, of a
    # pickup's cab), half out of the glass.
    high = H - 2.6
    at = bl1 + (bl0 - bl1) * (roof(bl1) - high) / (roof(bl1) - deck(bl0))
    lamps.append(Lamp("BRAKELIGHT_HIGH_CENTER", at, 0.0, high, 1.6, 0.14 * W, 1.4))
    return mesh, lamps


def rear_lamps_in_a_row(lamps, s, h, outer_y, width, height, backup=True):
    """Turn indicator outermost, then tail and stop lamps (and reversing lamps) inwards, in a row
    on a rear face."""
    step = width + 0.6
    pair(lamps, "SIGNALLIGHT_REAR", s, outer_y - width / 2, h, 1.6, width, height)
    pair(lamps, "TAILLIGHT", s, outer_y - width / 2 - step, h, 1.6, width, height)
    pair(lamps, "BRAKELIGHT", s, outer_y - width / 2 - 2 * step, h, 1.6, width, height)
    if backup:
        pair(lamps, "BACKUPLIGHT", s, outer_y - width / 2 - 3 * step, h, 1.6, width, height)


def tractor_body(v):
    """A conventional sleeper tractor: hood with front fenders, cab, sleeper under a roof fairing,
    frame with fifth wheel and tandem fenders, fuel tanks, exhaust stacks, lamps front and rear."""
    L, W, H = v.length, v.width, v.height
    half = W / 2
    mesh = Mesh(v)
    lamps = []
    steer = v.axle_s[0]
    face = 8.0                      # the grille's face, behind the bumper
    ws0, ws1, b0 = 0.35 * L, 0.395 * L, 0.47 * L
    fair0, fair1, back = 0.5 * L, 0.555 * L, 0.625 * L
    belt = 0.525 * H
    bot_h, sill_h = 30.0, 32.0
    arches = Arches(v, sill_h, axles=[steer])
    well_y = v.track / 2 - v.tire_width / 2 - 1.5
    side_w = profile([(face, half - 7), (face + 8, half - 3.5), (back, half - 2.5)])
    bot = profile([(face, bot_h)])
    sill = profile([(face, sill_h)])
    deck = profile([(face, 0.45 * H), (face + 12, 0.475 * H), (ws0 - 12, 0.5 * H), (ws0, belt),
                    (back, belt + 2)])
    shoulder = profile([(face, 0.31 * H), (face + 12, 0.375 * H), (ws0 - 12, 0.4 * H), (ws0 - 2, belt - 3),
                        (back, belt - 1)])
    deck_w = profile([(face, 26), (face + 12, 30), (ws0 - 12, 32), (ws0 - 2, half - 4), (back, half - 4)])
    inner_w = lambda s: deck_w(s) - 2.5
    green = [ws0, ws1, b0, fair0, fair1, back - 1, back]
    st = sorted(set([face, face + 4, face + 12, ws0 - 12, ws0 - 2] + arches.stations() + green))

    mesh.shell = "lower"
    lower_body(mesh, v, st, arches, bot, sill, side_w, shoulder, deck, deck_w, deck, inner_w, well_y,
               lambda j, s0, s1: DARK if j >= 0 and under_dark(j) else BODY)
    cab_roof = 0.74 * H
    roof = profile([(ws0, belt), (ws1, cab_roof), (b0, cab_roof + 3), (fair0, cab_roof + 8), (fair1, H - 0.8),
                    (back - 1, H - 0.8), (back, belt + 2)])
    roof_w = profile([(ws0, half - 4), (ws1, half - 9), (b0, half - 8), (fair1, half - 5), (back, half - 4)])

    def glass(j, s0, s1):
        mid = (s0 + s1) / 2
        if j == 0:
            return GLASS if mid < b0 - 2 else BODY
        if j == 2:
            return GLASS if mid < ws1 else BODY
        return BODY

    mesh.shell = "glass"
    greenhouse(mesh, st[st.index(ws0):st.index(back) + 1], deck, deck_w, roof, roof_w, 2.5, glass)
    mesh.shell = "parts"

    f_bot, f_top = bot(face), deck(face)
    mesh.box(METAL, 0.0, face, -(half - 3), half - 3, 14.0, bot_h)                  # bumper
    mesh.box(METAL, face - 1.2, face + 0.4, -0.2 * W, 0.2 * W, f_bot + 4, f_top - 3)  # grille
    lamp_h = 44.0
    front_lamps(lamps, face - 0.6, 0.35 * W, 0.28 * W, side_w(face) - 0.8 - 1.75, lamp_h, 6.0, 5.0, 3.5)
    # Frame, fifth wheel over the drive axles, fenders over them, the light bar behind them.
    drive = v.axle_s[1:]
    fifth = sum(drive) / len(drive) - 12
    mesh.mirrored_boxes(DARK, face, L - 2.4, 15.0, 19.0, 28.0, 40.0)
    mesh.box(DARK, fifth - 22, fifth + 22, -22.0, 22.0, 42.0, 46.0)
    mesh.box(DARK, fifth - 18, fifth + 18, -18.0, 18.0, 40.0, 42.0)
    top = v.radius * 2 + 2
    mesh.mirrored_boxes(DARK, drive[0] - v.radius - 4, drive[-1] + v.radius - 1, well_y - 4, half - 0.5, top, top + 1)
    mesh.box(DARK, L - 2.4, L - 0.8, -(half - 4), half - 4, 29.0, 39.0)
    mesh.mirrored_boxes(DARK, L - 2.4, L - 1.8, well_y - 4, half - 3, 14.0, 29.0)
    rear_lamps_in_a_row(lamps, L - 0.9, 34.0, half - 5, 4.0, 4.0)
    # Fuel tanks under the cab doors, exhaust stacks behind the cab.
    for side in (1, -1):
        mesh.cylinder_x(METAL, ws0 + 6, b0 + 14, side * (half - 14), 26.0, 11.0)
        mesh.cylinder_h(METAL, back + 3, side * (half - 5), 0.45 * H, 0.94 * H, 3.0)
    return mesh, lamps


def van_trailer_body(v):
    """A dry van semitrailer: the box with its corner rails, the rear doors with their frame and
    locking bars, the rear sill carrying the lamps."""
    L, W, H, gc = v.length, v.width, v.height, v.clearance
    half = W / 2
    mesh = Mesh(v)
    lamps = []
    top = H - 0.05
    side_w = profile([(1, half - 2.5), (3, half - 0.5), (L - 3, half - 0.5), (L - 1, half - 0.8)])
    arches = Arches(v, gc, axles=[])
    st = [1.0, 3.0, L / 4, L / 2, 3 * L / 4, L - 3.0, L - 1.0]
    mesh.shell = "lower"
    lower_body(mesh, v, st, arches, profile([(0, gc)]), profile([(0, gc)]), side_w, profile([(0, top - 2)]),
               profile([(0, top)]), lambda s: side_w(s) - 1.5, profile([(0, top)]), lambda s: side_w(s) - 4.0,
               half - 12, lambda j, s0, s1: DARK if j >= 0 and under_dark(j) else BODY)
    mesh.shell = "parts"
    # Rails along the bottom and the top of the sides, the front's corner posts.
    for h0, h1 in ((gc, gc + 4), (top - 3.5, top)):
        mesh.mirrored_boxes(METAL, 3.0, L - 3.0, half - 0.5, half - 0.05, h0, h1)
    # The rear frame, doors' seam and locking bars, and the sill under the doors.
    rear = L - 1.0
    mesh.mirrored_boxes(METAL, rear, rear + 0.5, half - 4, half - 0.8, gc + 5, top - 1)
    mesh.box(METAL, rear, rear + 0.5, -(half - 0.8), half - 0.8, top - 4, top - 1)
    mesh.box(DARK, rear, rear + 0.3, -0.4, 0.4, gc + 6, top - 4)
    for y in (0.12 * W, 0.36 * W):
        mesh.mirrored_boxes(METAL, rear, rear + 0.8, y - 0.5, y + 0.5, gc + 7, top - 6)
    mesh.box(METAL, rear - 0.6, L - 0.3, -(half - 0.5), half - 0.5, gc, gc + 5)
    rear_lamps_in_a_row(lamps, L - 0.9, gc + 2.8, half - 2.5, 5.0, 3.6, backup=False)
    return mesh, lamps


def utility_trailer_body(v):
    """A flat-bed utility trailer: coupler and A-frame tongue, the bed between the wheels with its
    side rails, fenders over the wheels, the ramp gate at the rear and the lamps under it."""
    L, W, H, gc = v.length, v.width, v.height, v.clearance
    half = W / 2
    mesh = Mesh(v)
    lamps = []
    hitch = v.front_overhang
    axle = v.axle_s[0]
    bed_y = v.track / 2 - v.tire_width / 2 - 0.6
    bed0 = 0.3 * L
    frame0, frame1 = gc + 4, gc + 7.5
    mesh.box(METAL, 0.0, hitch + 3, -2.2, 2.2, gc, gc + 5)                        # coupler
    for side in (1, -1):
        mesh.beam(BODY, (hitch, side * 1.5, gc + 3), (bed0 + 2, side * (bed_y - 1.5), frame0 + 1.5), 1.5)
    mesh.cylinder_h(METAL, hitch + 8, 6.0, gc + 1, gc + 20, 1.2)                  # jack
    mesh.box(BODY, bed0, L - 1.4, -bed_y, bed_y, frame0, frame1)                  # frame
    mesh.box(WOOD, bed0 + 1, L - 2.0, -(bed_y - 1), bed_y - 1, frame1, frame1 + 1)  # deck
    rail0, rail1 = frame1 + 12, frame1 + 14
    mesh.mirrored_boxes(BODY, bed0, L - 3.0, bed_y - 2, bed_y, rail0, rail1)
    mesh.box(BODY, bed0, bed0 + 2, -bed_y, bed_y, rail0, rail1)
    for k in range(5):
        s = bed0 + k * (L - 3.0 - bed0 - 2) / 4
        mesh.mirrored_boxes(BODY, s, s + 2, bed_y - 1.5, bed_y, frame1, rail0)
    # Fenders: a top over each wheel and its skirts at the front and the back.
    reach = v.radius + 2
    f_top = 2 * v.radius + 1
    mesh.mirrored_boxes(METAL, axle - reach, axle + reach, bed_y, half - 0.5, f_top, f_top + 1)
    mesh.mirrored_boxes(METAL, axle - reach, axle - reach + 1, bed_y, half - 0.5, frame0, f_top)
    mesh.mirrored_boxes(METAL, axle + reach - 1, axle + reach, bed_y, half - 0.5, frame0, f_top)
    # The ramp gate, standing up at the rear.
    g0, g1 = L - 3.0, L - 1.4
    mesh.mirrored_boxes(METAL, g0, g1, bed_y - 2.5, bed_y, frame1, H - 0.5)
    mesh.box(METAL, g0, g1, -bed_y, bed_y, H - 2.5, H - 0.5)
    for h in (frame1 + 10, frame1 + 20, frame1 + 30):
        mesh.box(METAL, g0 + 0.4, g1 - 0.4, -(bed_y - 2.5), bed_y - 2.5, h, h + 1.2)
    rear_lamps_in_a_row(lamps, L - 0.9, (frame0 + frame1) / 2, bed_y - 0.5, 3.0, 3.0, backup=False)
    return mesh, lamps


def dolly_body(v):
    """A converter dolly: the drawbar eye and A-frame, the frame carrying the fifth wheel over the
    axle, fenders over the dual wheels, the rear bar carrying the lamps and the mud flaps."""
    L, W, H, gc = v.length, v.width, v.height, v.clearance
    half = W / 2
    mesh = Mesh(v)
    lamps = []
    eye = v.front_overhang
    axle = v.axle_s[0]
    inner = v.track / 2 - 6.5 - v.tire_width / 2 - 1   # inside the inner tires
    frame0, frame1 = gc + 9, gc + 16
    front = 0.4 * L
    mesh.box(METAL, 0.0, eye + 2, -2.5, 2.5, gc, gc + 4)                           # eye
    for side in (1, -1):
        mesh.beam(BODY, (eye, side * 2.0, gc + 2), (front + 2, side * (inner - 6), frame0 + 2), 2.0)
    mesh.mirrored_boxes(BODY, front, L - 10.0, inner - 6, inner - 1, frame0, frame1)
    mesh.box(BODY, front, front + 4, -(inner - 1), inner - 1, frame0, frame1)
    fifth_top = 46.0
    mesh.box(BODY, axle - 12, axle + 12, -(inner - 8), inner - 8, frame1, fifth_top - 4)
    mesh.box(DARK, axle - 20, axle + 20, -(inner - 2), inner - 2, fifth_top - 4, fifth_top)
    reach = v.radius + 2
    f_top = min(2 * v.radius + 1.5, H - 1.5)
    mesh.mirrored_boxes(DARK, axle - reach, axle + reach, inner, half - 0.5, f_top, f_top + 1)
    mesh.mirrored_boxes(DARK, axle + reach - 0.6, axle + reach, inner, half - 1, gc, f_top)
    mesh.box(BODY, L - 12.0, L - 2.0, -(half - 4), half - 4, frame0, frame1)          # rear bar
    rear_lamps_in_a_row(lamps, L - 1.2, (frame0 + frame1) / 2, half - 6, 4.0, 4.0, backup=False)
    return mesh, lamps


def trailer_body(v):
    return utility_trailer_body(v) if "Utility" in v.style else van_trailer_body(v)


def write_file(path, v, mesh, lamps, colour, source_name):
    def num(x):
        text = ("%.2f" % x).rstrip("0").rstrip(".")
        return "0" if text in ("-0", "") else text

    out = ["#Inventor V2.1 ascii", "",
           "# %s, %s %s: written by resources-src/vehicle-bodies.py from generic-db.txt." %
           (source_name, v.values["make"], v.values["style"]),
           "# Vehicle coordinates in inches: x forward, y to the right, z down, from the centre of",
           "# gravity. Light switches: QEL_LIGHT_<type>_<place>, the lit lamp's material first.",
           "Separator {",
           "  ShapeHints { vertexOrdering COUNTERCLOCKWISE shapeType SOLID creaseAngle 0.6 }",
           "  Coordinate3 { point ["]
    for i, p in enumerate(mesh.points):
        out.append("    %s %s %s%s" % (num(p[0]), num(p[1]), num(p[2]), "," if i + 1 < len(mesh.points) else ""))
    out.append("  ] }")
    for m in [BODY] + [k for k in mesh.order if k != BODY]:
        tris = mesh.parts.get(m)
        if not tris:
            continue
        if m == BODY:
            out.append("  DEF BODY Material { diffuseColor %s %s %s specularColor 0.35 0.35 0.35 shininess 0.4 }" %
                       tuple(num(c) for c in colour))
        else:
            out.append("  Material { %s }" % MATERIALS[m])
        out.append("  IndexedFaceSet { coordIndex [")
        for k in range(0, len(tris), 4):
            chunk = tris[k:k + 4]
            out.append("    " + ", ".join("%d, %d, %d, -1" % t for t in chunk) +
                       ("," if k + 4 < len(tris) else ""))
        out.append("  ] }")
    for lamp in lamps:
        kind = lamp.name.split("_", 1)[0]
        lit, off = LAMP_COLOURS[kind]
        x, y, z = v.point(lamp.s, lamp.y, lamp.h)
        out.append("  Separator {")
        out.append("    Translation { translation %s %s %s }" % (num(x), num(y), num(z)))
        out.append("    Material { diffuseColor %s %s %s specularColor 0.5 0.5 0.5 shininess 0.7 }" %
                   tuple(num(c) for c in off))
        out.append("    DEF QEL_LIGHT_%s Switch { whichChild -1" % lamp.name)
        out.append("      Material { diffuseColor %s %s %s emissiveColor %s %s %s } }" %
                   tuple(num(c) for c in lit + lit))
        out.append("    Cube { width %s height %s depth %s }" % (num(lamp.ds), num(lamp.dy), num(lamp.dh)))
        out.append("  }")
    out.append("}")
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write("\n".join(out) + "\n")


BUILDERS = {
    0: lambda v: passenger_body(v, "sedan"),
    1: lambda v: passenger_body(v, "pickup"),
    2: lambda v: passenger_body(v, "suv"),
    3: lambda v: passenger_body(v, "van"),
    4: tractor_body,
    5: trailer_body,
    6: dolly_body,
}


def main():
    blocks = read_blocks(SOURCE)
    tires = {values["name"]: values["size"] for kind, values in blocks if kind == "tire"}
    bodies = {}
    for kind, values in blocks:
        if kind != "vehicle" or "body" not in values:
            continue
        v = Vehicle(values, tires)
        name = values["body"]
        if name in bodies:
            if bodies[name][0].dimensions() != v.dimensions():
                sys.exit("%s: named by vehicles of different dimensions" % name)
            continue
        bodies[name] = (v, values)
    os.makedirs(OUT, exist_ok=True)
    for name, (v, values) in sorted(bodies.items()):
        built = BUILDERS[v.type](v)
        mesh, lamps = built[0], built[1]
        colour = tuple(float(c) for c in values.get("colour", "0.8 0.15 0.15").split())
        check_shells(name, mesh)
        write_file(os.path.join(OUT, name), v, mesh, lamps, colour, name)
        count = sum(len(t) for t in mesh.parts.values())
        print("%s: %d points, %d triangles, %d lamps" % (name, len(mesh.points), count, len(lamps)))


if __name__ == "__main__":
    main()
