#!/usr/bin/env python3
"""Derives the readable tables of the body-data file (Gebod.dat) from public raw data.

    python3 derive-body-data.py --ansur <folder> --cdc <folder> --nhanes <folder> [--out <folder>]

--ansur:  a folder holding ANSUR_II_MALE_Public.csv and ANSUR_II_FEMALE_Public.csv, the public
          raw data of the 2012 US Army anthropometric survey (found in the public repositories
          KhadijehValipour/ANSUR and coleharlow12/ANSURDataAnalysis).
--cdc:    a folder holding statage.csv and wtage.csv, the CDC 2000 growth chart data files
          (stature and weight for age, 2 to 20 years).
--nhanes: a folder holding nhanes_p_demo_bmx_2020.csv, the body measures and ages of the
          NHANES 2017-March 2020 survey (as gagolews/teaching-data, folder marek, holds them).
--out:    where the CSV tables are written (default: this script's folder).

The children's dimensions come from sources/snyder-1977-children.csv (checked in). Besides the
tables, the script writes ../../editors/human/ChildGrowthRanges.cpp (the typical weight and
stature of children by age, from the CDC charts) and prints the ranges of the language file's
body-data entries (NHANES extremes) and the joint table of the shipped humans.

Python 3 with its standard library only. The tables are checked in; the program's build turns
them into Gebod.dat with its own writer (editors/human/tools/GebodFileWriter.cpp). The sources,
the dimension mapping and the fits are described in resources-src/reference-data.md
("Body-data generator"). This script is run by hand, never by the build or CI.
"""
import argparse
import csv
import hashlib
import math
import os

MM_PER_IN = 25.4
LB_PER_KG = 1.0 / 0.45359237
G = 32.17405            # ft/s^2: weight in pounds / G = mass in slugs
UNIT_MASS = 0.00112287  # slugs in one cubic inch at 1 g/cm^3
INERTIA_MIN_UNIT = 1.0716e-5  # the data file's inertia minimums times this give slug-in^2
THETA1 = 0.2094         # the rotations the model applies to some joints (radians)
THETA2 = 5.7596
# The head's joint offsets the model subtracts for women and men (inches).
HEAD_Q_OFFSET = {"F": (0.42519686 + 0.77165353, 2.527559 - 2.066929),
                 "M": (0.33464566 + 0.77165353, 2.4133859 - 2.066929)}
# The neck's share of the head-and-neck mass, as the shipped humans split it
# (model/DatabaseDescription.cpp: the volumes of the figure's neck and head ellipsoids).
NECK_SHARE = (0.035 * 0.035 * 0.03) / (0.035 * 0.035 * 0.03 + 0.06 * 0.05 * 0.07)

# de Leva, P. (1996). Adjustments to Zatsiorsky-Seluyanov's segment inertia parameters.
# J. Biomechanics 29(9), 1223-1230, table 4: mass share, centre of gravity share from the
# proximal end, length (mm), radii of gyration (sagittal, transverse, longitudinal) as shares
# of the length. Reference statures: men 1741 mm, women 1735 mm.
DE_LEVA = {
    "M": {"stature": 1741.0,
          "head": (0.0694, 0.5976, 203.3, 0.362, 0.376, 0.312),
          "uptrunk": (0.1596, 0.2999, 170.7, 0.716, 0.454, 0.659),
          "midtrunk": (0.1633, 0.4502, 215.5, 0.482, 0.383, 0.468),
          "lowtrunk": (0.1117, 0.6115, 145.7, 0.615, 0.551, 0.587),
          "upperarm": (0.0271, 0.5772, 281.7, 0.285, 0.269, 0.158),
          "forearm": (0.0162, 0.4574, 268.9, 0.276, 0.265, 0.121),
          "hand": (0.0061, 0.7900, 86.2, 0.628, 0.513, 0.401),
          "thigh": (0.1416, 0.4095, 422.2, 0.329, 0.329, 0.149),
          "shank": (0.0433, 0.4459, 434.0, 0.255, 0.249, 0.103),
          "foot": (0.0137, 0.4415, 258.1, 0.257, 0.245, 0.124)},
    "F": {"stature": 1735.0,
          "head": (0.0668, 0.5894, 200.2, 0.330, 0.359, 0.318),
          "uptrunk": (0.1545, 0.2077, 142.5, 0.746, 0.502, 0.718),
          "midtrunk": (0.1465, 0.4512, 205.3, 0.433, 0.354, 0.415),
          "lowtrunk": (0.1247, 0.4920, 181.5, 0.433, 0.402, 0.444),
          "upperarm": (0.0255, 0.5754, 275.1, 0.278, 0.260, 0.148),
          "forearm": (0.0138, 0.4559, 264.3, 0.261, 0.257, 0.094),
          "hand": (0.0056, 0.7474, 78.0, 0.531, 0.454, 0.335),
          "thigh": (0.1478, 0.3612, 368.5, 0.369, 0.364, 0.162),
          "shank": (0.0481, 0.4416, 432.3, 0.271, 0.267, 0.093),
          "foot": (0.0129, 0.4014, 228.3, 0.299, 0.279, 0.139)},
}

# The 32 body dimensions of the model and the survey columns they are taken from (mm).
# Three have no column of their own in the survey and are composites (estimates).
DIMENSION_NAMES = [
    None, "weight", "standing height", "shoulder height", "armpit height", "waist height",
    "seated height", "head length", "head breadth", "head-to-chin height",
    "neck circumference", "shoulder breadth", "chest depth", "chest breadth", "waist depth",
    "waist breadth", "buttock depth", "hip breadth standing", "shoulder-to-elbow length",
    "forearm-hand length", "biceps circumference", "elbow circumference",
    "forearm circumference", "wrist circumference", "knee height seated",
    "thigh circumference", "upper leg circumference", "knee circumference",
    "calf circumference", "ankle circumference", "ankle height outside", "foot breadth",
    "foot length"]
SURVEY_COLUMN = {
    2: "stature", 3: "acromialheight", 4: "axillaheight", 5: "waistheightomphalion",
    6: "sittingheight", 7: "headlength", 8: "headbreadth", 10: "neckcircumference",
    11: "bideltoidbreadth", 12: "chestdepth", 13: "chestbreadth", 14: "waistdepth",
    15: "waistbreadth", 16: "buttockdepth", 17: "hipbreadth", 18: "shoulderelbowlength",
    19: "forearmhandlength", 20: "bicepscircumferenceflexed", 22: "forearmcircumferenceflexed",
    23: "wristcircumference", 24: "kneeheightsitting", 25: "thighcircumference",
    26: "lowerthighcircumference", 28: "calfcircumference", 29: "anklecircumference",
    30: "lateralmalleolusheight", 31: "footbreadthhorizontal", 32: "footlength"}
OTHER_COLUMNS = ["weightkg", "eyeheightsitting", "mentonsellionlength", "trochanterionheight",
                 "lateralfemoralepicondyleheight", "suprasternaleheight", "chestcircumference",
                 "waistcircumference", "buttockcircumference", "tibialheight"]


def sha256(path):
    with open(path, "rb") as f:
        return hashlib.sha256(f.read()).hexdigest()


def read_survey(path):
    """The survey's subjects as dicts of the needed columns (mm; weightkg in tenths of kg)."""
    wanted = set(SURVEY_COLUMN.values()) | set(OTHER_COLUMNS)
    subjects = []
    with open(path, newline="", encoding="latin-1") as f:
        reader = csv.reader(f)
        header = [h.strip().lstrip("\ufeff").lower() for h in next(reader)]
        index = {name: header.index(name) for name in wanted}
        for row in reader:
            if not row:
                continue
            subjects.append({name: float(row[i]) for name, i in index.items()})
    return subjects


def dimensions(s):
    """D0..D35 of one subject in inches and pounds."""
    d = [0.0] * 36
    for c, column in SURVEY_COLUMN.items():
        d[c] = s[column] / MM_PER_IN
    d[1] = s["weightkg"] / 10.0 * LB_PER_KG
    # Head-to-chin height: vertex to eye (seated height less eye height seated) plus sellion to
    # chin; the eye lies a little below the sellion, so this is about 1 cm long.
    d[9] = (s["sittingheight"] - s["eyeheightsitting"] + s["mentonsellionlength"]) / MM_PER_IN
    # Elbow and knee circumferences are not measured: the means of their neighbours.
    d[21] = (s["bicepscircumferenceflexed"] + s["wristcircumference"]) / 2 / MM_PER_IN
    d[27] = (s["lowerthighcircumference"] + s["calfcircumference"]) / 2 / MM_PER_IN
    return d


def inverse_rotation(theta, x, z):
    """(u, w) with rot(theta; u, w) = (x, z), rot(u, w) = (u cos + w sin, -u sin + w cos)."""
    c, s = math.cos(theta), math.sin(theta)
    return x * c - z * s, x * s + z * c


def body(s, sex):
    """Joint places (P, Q), inertias W0..W35 and volumes V0..V11 of one subject standing.

    World frame: X forward, Y right, Z up from the floor. A segment's frame has its origin at
    the segment's centre of gravity, x forward, y right, z down; the feet have x up, y right,
    z forward along the foot."""
    d = dimensions(s)
    t = DE_LEVA[sex]
    H, W = d[2], d[1]
    scale = H / (t["stature"] / MM_PER_IN)
    length = {k: v[2] / MM_PER_IN * scale for k, v in t.items() if k != "stature"}
    mass = {k: v[0] * W / G for k, v in t.items() if k != "stature"}   # slugs
    R = lambda n: d[n] / (2 * math.pi)

    # Joint centres (heights from the survey's landmarks).
    omphalion = d[5]
    suprasternale = s["suprasternaleheight"] / MM_PER_IN
    up, mid = t["uptrunk"][2], t["midtrunk"][2]
    xiphion = omphalion + (suprasternale - omphalion) * mid / (mid + up)
    hip_z = s["trochanterionheight"] / MM_PER_IN
    knee_z = s["lateralfemoralepicondyleheight"] / MM_PER_IN
    ankle_z = d[30]
    head_joint_z = H - length["head"]
    shoulder_z = d[3] - R(20)
    elbow_z = d[3] - d[18] + R(21)
    hip_y = (d[17] - d[25] / math.pi) / 2
    shoulder_y = (d[11] - d[20] / math.pi) / 2
    J = {0: (0, 0, omphalion), 1: (0, 0, xiphion), 2: (0, 0, suprasternale),
         3: (0, 0, head_joint_z), 4: (0, hip_y, hip_z), 5: (0, hip_y, knee_z),
         6: (0, hip_y, ankle_z), 10: (0, shoulder_y, shoulder_z), 11: (0, shoulder_y, elbow_z)}

    # Centres of gravity (de Leva's shares along the segments).
    cg = {}
    cg[0] = (0, 0, omphalion - t["lowtrunk"][1] * (omphalion - hip_z))
    cg[1] = (0, 0, xiphion - t["midtrunk"][1] * (xiphion - omphalion))
    cg[2] = (0, 0, suprasternale - t["uptrunk"][1] * (suprasternale - xiphion))
    cg[3] = (0, 0, (suprasternale + head_joint_z) / 2)
    head_neck_z = H - t["head"][1] * length["head"]
    cg[4] = (0, 0, (head_neck_z - NECK_SHARE * cg[3][2]) / (1 - NECK_SHARE))
    cg[5] = (0, hip_y, hip_z - t["thigh"][1] * (hip_z - knee_z))
    cg[6] = (0, hip_y, knee_z - t["shank"][1] * (knee_z - ankle_z))
    # The ankle lies one ankle radius in front of the heel, as the model's child path has it;
    # the foot's centre of gravity half the ankle height above the floor.
    heel_x = -R(29)
    cg[7] = (heel_x + t["foot"][1] * d[32], hip_y, ankle_z / 2)
    cg[11] = (0, shoulder_y, shoulder_z - t["upperarm"][1] * (shoulder_z - elbow_z))
    mf, mh = mass["forearm"], mass["hand"]
    lf, lh = length["forearm"], length["hand"]
    forearm_cg = t["forearm"][1] * lf
    hand_cg = lf + t["hand"][1] * lh
    lower_arm_cg = (mf * forearm_cg + mh * hand_cg) / (mf + mh)
    cg[12] = (0, shoulder_y, elbow_z - lower_arm_cg)

    def local(joint, segment):
        j, c = J[joint], cg[segment]
        if segment == 7:
            return (j[2] - c[2], j[1] - c[1], j[0] - c[0])
        return (j[0] - c[0], j[1] - c[1], -(j[2] - c[2]))

    P = {0: local(0, 0), 1: local(1, 1), 2: local(2, 2), 3: local(3, 3), 4: local(4, 0),
         5: local(5, 5), 6: local(6, 6), 10: local(10, 2), 11: local(11, 11)}
    Q = {0: local(0, 1), 1: local(1, 2), 2: local(2, 3), 3: local(3, 4), 4: local(4, 5),
         5: local(5, 6), 6: local(6, 7), 10: local(10, 11), 11: local(11, 12)}

    g = [0.0] * 55
    g[0], g[1] = inverse_rotation(THETA1, P[0][0], P[0][2])
    g[2], g[3] = P[1][0], P[1][2]
    g[4], g[5] = P[2][0], P[2][2]
    g[6], g[7] = inverse_rotation(THETA2, P[3][0], P[3][2])
    g[8], g[10] = inverse_rotation(THETA1, P[4][0], P[4][2])
    g[9] = -P[4][1]
    g[11], g[12], g[13] = P[5][0], -P[5][1], P[5][2]
    g[14], g[15], g[16] = P[6][0], -P[6][1], P[6][2]
    g[17], g[18], g[19] = P[10][0], -P[10][1], P[10][2]
    g[20], g[21], g[22] = P[11][0], -P[11][1], P[11][2]
    g[26], g[27] = Q[0][0], Q[0][2]
    g[28], g[29] = Q[1][0], Q[1][2]
    g[30], g[31] = inverse_rotation(THETA2, Q[2][0], Q[2][2])
    g[32], g[33] = Q[3][0] + HEAD_Q_OFFSET[sex][0], Q[3][2] + HEAD_Q_OFFSET[sex][1]
    g[34], g[35], g[36] = Q[4][0], -Q[4][1], Q[4][2]
    g[37], g[38], g[39] = Q[5][0], -Q[5][1], Q[5][2]
    g[40], g[41], g[42] = Q[6][0], -Q[6][1], Q[6][2]
    g[43], g[44], g[45] = Q[10][0], -Q[10][1], Q[10][2]
    g[52], g[53], g[54] = Q[11][0], -Q[11][1], Q[11][2]

    # Principal inertias (slug-in^2): m (r L)^2 with x the sagittal, y the transverse and z the
    # longitudinal radius; the foot's z lies along it, its x is the vertical axis.
    def radii(name, m):
        v, L = t[name], length[name]
        return [m * (v[3] * L) ** 2, m * (v[4] * L) ** 2, m * (v[5] * L) ** 2]

    neck_mass = NECK_SHARE * mass["head"]
    head_mass = mass["head"] - neck_mass
    # The neck as the solid ellipsoid the model gives it: semi-axes R10, R10 and half of its
    # joint distance plus the neck's diameter.
    a = b = R(10)
    c = (Q[2][2] - P[3][2] + d[10] / math.pi) / 2
    neck = [neck_mass / 5 * (b * b + c * c), neck_mass / 5 * (a * a + c * c), neck_mass / 5 * (a * a + b * b)]
    forearm = radii("forearm", mf)
    hand = radii("hand", mh)
    df, dh = forearm_cg - lower_arm_cg, hand_cg - lower_arm_cg
    lower_arm = [forearm[0] + mf * df * df + hand[0] + mh * dh * dh,
                 forearm[1] + mf * df * df + hand[1] + mh * dh * dh,
                 forearm[2] + hand[2]]
    w = (radii("lowtrunk", mass["lowtrunk"]) + radii("midtrunk", mass["midtrunk"])
         + radii("uptrunk", mass["uptrunk"]) + neck + radii("head", head_mass)
         + radii("thigh", mass["thigh"]) + radii("shank", mass["shank"]) + radii("foot", mass["foot"])
         + radii("upperarm", mass["upperarm"]) + forearm + hand + lower_arm)

    # Volumes at the density of water (cubic inches) whose masses are the segments' masses.
    parts = [mass["lowtrunk"], mass["midtrunk"], mass["uptrunk"], neck_mass, head_mass,
             mass["thigh"], mass["shank"], mass["foot"], mass["upperarm"], mf, mh, mf + mh]
    v = [m / UNIT_MASS for m in parts]
    # What each joint carries (standing): the weight of the segments beyond it (lb), the distance
    # of their centre of gravity from it and their moment of inertia about its side-to-side axis
    # (lb-s^2-in), in the x-z plane.
    seg_mass = {0: mass["lowtrunk"], 1: mass["midtrunk"], 2: mass["uptrunk"], 3: neck_mass, 4: head_mass,
                5: mass["thigh"], 6: mass["shank"], 7: mass["foot"], 11: mass["upperarm"], 12: mf + mh}
    group = {0: 0, 1: 1, 2: 2, 3: 3, 4: 4, 5: 5, 6: 6, 7: 7, 11: 8, 12: 11}
    seg_iy = {k: w[3 * n + 1] for k, n in group.items()}
    carried = {}
    for joint, chain in JOINT_CHAINS.items():
        jx, _, jz = J[joint]
        m = sum(seg_mass[k] for k in chain)
        cx = sum(seg_mass[k] * cg[k][0] for k in chain) / m
        cz = sum(seg_mass[k] * cg[k][2] for k in chain) / m
        inertia = sum(seg_iy[k] + seg_mass[k] * ((cg[k][0] - jx) ** 2 + (cg[k][2] - jz) ** 2) for k in chain)
        carried[joint] = (m * G, math.hypot(cx - jx, cz - jz), inertia / 12)
    return d, g, w, v, carried


def solve(a, b):
    """Gaussian elimination with partial pivoting."""
    n = len(b)
    m = [row[:] + [b[i]] for i, row in enumerate(a)]
    for col in range(n):
        pivot = max(range(col, n), key=lambda r: abs(m[r][col]))
        m[col], m[pivot] = m[pivot], m[col]
        for r in range(col + 1, n):
            f = m[r][col] / m[col][col]
            for k in range(col, n + 1):
                m[r][k] -= f * m[col][k]
    x = [0.0] * n
    for r in range(n - 1, -1, -1):
        x[r] = (m[r][n] - sum(m[r][k] * x[k] for k in range(r + 1, n))) / m[r][r]
    return x


def fit(predictors, y):
    """Least squares of y on the predictors with an intercept: coefficients, then intercept.
    The predictors are centred first, which keeps the normal equations well conditioned."""
    n = len(y)
    means = [sum(p) / n for p in predictors]
    ymean = sum(y) / n
    centred = [[v - m for v in p] for p, m in zip(predictors, means)]
    yc = [v - ymean for v in y]
    a = [[sum(pi * pj for pi, pj in zip(ci, cj)) for cj in centred] for ci in centred]
    b = [sum(pi * v for pi, v in zip(ci, yc)) for ci in centred]
    coef = solve(a, b)
    return coef + [ymean - sum(c * m for c, m in zip(coef, means))]


def adult_rows(subjects, sex, values_of, width, exact=None):
    """The seven rows of one sex: weight (coefficient, intercept), height (coefficient,
    intercept), weight and height (two coefficients, intercept)."""
    rows = [[0.0] * width for _ in range(7)]
    W = [s["dims"][1] for s in subjects]
    H = [s["dims"][2] for s in subjects]
    for col in range(width):
        y = [values_of(s)[col] for s in subjects]
        if exact and col in exact:
            fw, fh, fb = exact[col]
        elif all(v == 0 for v in y):
            fw, fh, fb = [0, 0], [0, 0], [0, 0, 0]
        else:
            fw, fh, fb = fit([W], y), fit([H], y), fit([W, H], y)
        rows[0][col], rows[1][col] = fw
        rows[2][col], rows[3][col] = fh
        rows[4][col], rows[5][col], rows[6][col] = fb
    return rows


def cdc_medians(path, first, last):
    """The median (M) of boys and of girls, averaged, per age in months within [first, last]."""
    by_age = {}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if row["Sex"] not in ("1", "2"):
                continue
            age = float(row["Agemos"])
            if first <= age <= last:
                by_age.setdefault(age, []).append(float(row["M"]))
    return {age: sum(v) / len(v) for age, v in sorted(by_age.items()) if len(v) == 2}



def cdc_lms(path):
    """Per sex (1 boys, 2 girls) the rows (months, L, M, S) of a CDC growth chart data file."""
    table = {"1": [], "2": []}
    with open(path, newline="") as f:
        for row in csv.DictReader(f):
            if row["Sex"] in table:
                table[row["Sex"]].append((float(row["Agemos"]), float(row["L"]), float(row["M"]), float(row["S"])))
    return table


def lms_at(rows, months):
    """L, M and S at an age in months, linear between the table's ages."""
    for (a0, *v0), (a1, *v1) in zip(rows, rows[1:]):
        if a0 <= months <= a1:
            t = (months - a0) / (a1 - a0)
            return [p + (q - p) * t for p, q in zip(v0, v1)]
    raise ValueError("age %g months outside the table" % months)


def lms_value(lms, z):
    """The chart's value at the standard normal deviate z (Kuczmarski 2002, the LMS method)."""
    L, M, S = lms
    return M * (1 + L * S * z) ** (1 / L) if L != 0 else M * math.exp(S * z)


# z of the 1st and the 99th percentile.
Z99 = 2.3263479


def read_snyder(path):
    """The age groups of Snyder et al. (1977): dicts of the group's means (cm), age in years."""
    groups = []
    with open(path, newline="") as f:
        for row in csv.DictReader(line for line in f if not line.startswith("#")):
            groups.append({k: float(v) for k, v in row.items()})
    return groups


# The dimensions whose child value is the adults' mean times the ratio of a related measure of
# the children to the adults' mean of it (estimates: Snyder et al. did not measure them, or their
# compilation does not hold them): D -> (ANSUR column of D, Snyder measure, ANSUR column of it).
CHILD_BY_RATIO = {
    3: ("acromialheight", "suprasternale_height", "suprasternaleheight"),
    4: ("axillaheight", "suprasternale_height", "suprasternaleheight"),
    12: ("chestdepth", "chest_circ", "chestcircumference"),
    14: ("waistdepth", "waist_circ", "waistcircumference"),
    15: ("waistbreadth", "waist_circ", "waistcircumference"),
    16: ("buttockdepth", "hip_circ", "buttockcircumference"),
    20: ("bicepscircumferenceflexed", "calf_circ", "calfcircumference"),
    22: ("forearmcircumferenceflexed", "calf_circ", "calfcircumference"),
    23: ("wristcircumference", "calf_circ", "calfcircumference"),
    24: ("kneeheightsitting", "tibiale_height", "tibialheight"),
    26: ("lowerthighcircumference", "upper_thigh_circ", "thighcircumference"),
    29: ("anklecircumference", "calf_circ", "calfcircumference"),
    30: ("lateralmalleolusheight", "foot_length", "footlength"),
    31: ("footbreadthhorizontal", "foot_length", "footlength"),
}
# The dimensions Snyder et al. measured as the model defines them.
CHILD_MEASURED = {2: "stature", 5: "waist_height", 6: "sitting_height", 7: "head_length", 8: "head_breadth",
                  9: "head_height", 10: "neck_circ", 11: "shoulder_breadth", 13: "chest_breadth",
                  17: "hip_breadth", 18: "shoulder_elbow", 19: "elbow_hand", 25: "upper_thigh_circ",
                  28: "calf_circ", 32: "foot_length"}
# Given weight and stature (basis all), lengths follow the stature, the head the age (it grows
# with the brain, nearly grown by six) and girths, breadths and depths the weight.
CHILD_LENGTHS = (3, 4, 5, 6, 18, 19, 24, 30, 31, 32)
CHILD_HEAD = (7, 8, 9)


def child_dimensions(group, weight_lb, adult_mean):
    """D0..D35 of a Snyder age group (in, lb)."""
    d = [0.0] * 36
    d[1] = weight_lb
    for c, measure in CHILD_MEASURED.items():
        d[c] = group[measure] / 2.54
    for c, (column, measure, related) in CHILD_BY_RATIO.items():
        d[c] = adult_mean[column] / MM_PER_IN * (group[measure] * 10 / adult_mean[related])
    # The composites the adults have.
    d[21] = (d[20] + d[23]) / 2
    d[27] = (d[26] + d[28]) / 2
    return d



# The segments beyond each joint of the right side and the spine (the arms counted twice), in
# the program's segment numbers; the left side's joints carry the same.
JOINT_CHAINS = {0: [1, 2, 3, 4, 11, 12, 11, 12], 1: [2, 3, 4, 11, 12, 11, 12], 2: [3, 4], 3: [4],
                4: [5, 6, 7], 5: [6, 7], 6: [7], 10: [11, 12], 11: [12]}
# The joint each left-side joint copies.
MIRRORED_JOINT = {7: 4, 8: 5, 9: 6, 12: 10, 13: 11}
JOINT_NAMES = ["lumbar (pelvis - abdomen)", "thoracic (abdomen - chest)", "lower neck (chest - neck)",
               "upper neck (neck - head)", "right hip", "right knee", "right ankle", "left hip", "left knee",
               "left ankle", "right shoulder", "right elbow", "left shoulder", "left elbow"]
JOINT_TYPES = [0, 0, 0, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 1]
PROXIMAL = [0, 1, 2, 3, 0, 5, 6, 0, 8, 9, 2, 11, 2, 13]
# Ranges of motion of adults (degrees): about the side-to-side axis the motion whose rotation is
# positive (the distal segment's lower end forward; the foot's toes up) and the one that is
# negative, and the half range of the twist about the segment's axis. Sources in
# resources-src/reference-data.md ("Joints"): hips, knees, ankles, shoulder flexion and elbows
# Soucie et al. (2011) ages 20 to 44, women and men averaged; the spine and the neck a
# compilation of in-vivo studies (the neck's range shared equally by its two joints, an
# estimate); twists and the shoulder's extension chart values (estimates).
ADULT_MOTION = {0: (31, 65, 15.3), 1: (22, 26, 47), 2: (31.5, 32, 42.5), 3: (31.5, 32, 42.5),
                4: (132.1, 17.75, 35), 5: (1.3, 139.8, 22.5), 6: (13.25, 58.35, 25),
                10: (170.4, 50, 85), 11: (147.3, 2.75, 83.6)}
# Every joint's stop dissipates half of the energy of its contact (estimate).
STOP_DISSIPATION = 0.5
# The damping ratio of a relaxed joint swinging what it carries (estimate: a dropped relaxed
# leg swings several times before it comes to rest).
DAMPING_RATIO = 0.1


def joint_table(carried, motion):
    """The 14 joints' rows of the body-data file (its units: degrees, in-lb per degree...).

    carried: per joint of the right side and spine (weight lb, distance in, inertia lb-s^2-in).
    Stiffness: the carried weight's moment per radian; a cubic term that doubles it at the stop;
    damping: DAMPING_RATIO of the critical damping of what the joint carries; the full-damping
    velocity: the one at which the damping's moment equals the carried weight's moment (the
    limb joints of the crash test dummies are set to hold their limb's weight, 49 CFR 572)."""
    rows = []
    for j in range(14):
        source = MIRRORED_JOINT.get(j, j)
        weight, distance, inertia = carried[source]
        positive, negative, twist = motion[source]
        k1 = weight * distance                      # in-lb/rad
        damping = 2 * DAMPING_RATIO * math.sqrt(k1 * inertia)
        full = k1 / damping                          # rad/s
        centre = (positive - negative) / 2
        flex = (positive + negative) / 2
        deg = math.pi / 180
        cubic_x = k1 / (flex * deg) ** 2
        cubic_z = k1 / (twist * deg) ** 2
        rows.append({"name": JOINT_NAMES[j], "type": JOINT_TYPES[j], "proximal": PROXIMAL[j],
                     "T": [0, 0, centre, 0, 0, 0],
                     "x": [k1 * deg, 0, cubic_x * deg ** 3, STOP_DISSIPATION, flex],
                     "z": [k1 * deg, 0, cubic_z * deg ** 3, STOP_DISSIPATION, twist],
                     "damping": damping * deg, "full": full / deg,
                     "si": (k1, cubic_x, cubic_z, damping, full)})
    return rows


def write_joints(path, rows):
    with open(path, "w", newline="") as f:
        for line in [
                "Joint types: hinge for the knees and elbows, ball and socket elsewhere (this program's choice).",
                "Proximal segments: the body tree of the program's humans (joint j joins that segment to j + 1).",
                "T0..T5: the middle of each axis's range (degrees; T2 - T3 about the side-to-side axis). x: the",
                "bending properties (both axes across the segment), z: the twist: linear (in-lb/deg), quadratic",
                "(in-lb/deg^2), cubic (in-lb/deg^3), stop energy dissipation, half range (degrees); damping",
                "(in-lb-s/deg) and full-damping velocity (deg/s). Ranges of motion: Soucie et al. (2011) and",
                "others; stiffness, damping and friction from what each joint carries in the survey's average",
                "man (estimates; resources-src/reference-data.md, Joints)."]:
            f.write("# " + line + "\n")
        f.write("joint,type,proximal segment,T0,T1,T2,T3,T4,T5,x linear,x quadratic,x cubic,x dissipation,"
                "x offset,z linear,z quadratic,z cubic,z dissipation,z offset,damping,full damping velocity\n")
        for r in rows:
            values = r["T"] + r["x"] + r["z"] + [r["damping"], r["full"]]
            f.write(",".join([r["name"], str(r["type"]), str(r["proximal"])] + [format_number(v) for v in values]) + "\n")


def child_growth_ranges(weight_lms, stature_lms):
    """Per half year of 2 to 18 years: the 1st and 99th percentile of weight (lb) and stature (in),
    the lower of boys and girls and the higher."""
    rows = []
    for months in range(24, 217, 6):
        w = [lms_value(lms_at(weight_lms[sex], months), z) * LB_PER_KG for sex in ("1", "2") for z in (-Z99, Z99)]
        h = [lms_value(lms_at(stature_lms[sex], months), z) / 2.54 for sex in ("1", "2") for z in (-Z99, Z99)]
        rows.append((months, min(w), max(w), min(h), max(h)))
    return rows


def write_child_ranges(path, rows):
    with open(path, "w") as f:
        f.write("// Written by resources-src/body-data/derive-body-data.py from the CDC 2000 growth chart data files\n"
                "// (wtage.csv, statage.csv; Kuczmarski et al. 2002): per half year of 2 to 18 years the 1st\n"
                "// and the 99th percentile of weight and stature, the lower of boys and girls and the higher.\n"
                "// Run the script to change it.\n"
                "#include \"editors/human/ChildGrowthRanges.h\"\n\n"
                "const ChildGrowthRow kChildGrowthRows[kChildGrowthRowCount] = {\n")
        for months, wl, wh, hl, hh in rows:
            f.write("    {%d, %.1f, %.1f, %.1f, %.1f},\n" % (months, wl, wh, hl, hh))
        f.write("};\n")


def nhanes_extremes(path):
    """The lightest and heaviest (lb), the shortest and tallest (in) of the NHANES 2017-March 2020
    subjects: adults (18 years and over) and children of 2 to 17 years."""
    out = {}
    with open(path, newline="") as f:
        rows = csv.DictReader(line for line in f if not line.startswith("#"))
        seen = {"adult": ([], []), "child": ([], [])}
        for row in rows:
            if row["RIDAGEYR"] in ("", "NA"):
                continue
            age = int(row["RIDAGEYR"])
            who = "adult" if age >= 18 else "child" if age >= 2 else None
            if not who:
                continue
            if row["BMXWT"] not in ("", "NA"):
                seen[who][0].append(float(row["BMXWT"]) * LB_PER_KG)
            if row["BMXHT"] not in ("", "NA"):
                seen[who][1].append(float(row["BMXHT"]) / 2.54)
    for who, (w, h) in seen.items():
        out[who] = (min(w), max(w), min(h), max(h), len(w))
    return out


def write_table(path, notes, header, rows):
    with open(path, "w", newline="") as f:
        for line in notes:
            f.write("# " + line + "\n")
        f.write(",".join(header) + "\n")
        for label, values in rows:
            f.write(",".join([label] + [format_number(v) for v in values]) + "\n")


def format_number(v):
    if isinstance(v, int):
        return str(v)
    text = "%.9g" % v
    return "0" if text == "-0" else text


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--ansur", required=True)
    parser.add_argument("--cdc", required=True)
    parser.add_argument("--nhanes", required=True)
    parser.add_argument("--out", default=here)
    args = parser.parse_args()

    files = {"M": os.path.join(args.ansur, "ANSUR_II_MALE_Public.csv"),
             "F": os.path.join(args.ansur, "ANSUR_II_FEMALE_Public.csv")}
    survey = {}
    for sex, path in files.items():
        subjects = read_survey(path)
        for s in subjects:
            s["dims"], s["geometry"], s["inertia"], s["volume"], s["carried"] = body(s, sex)
        survey[sex] = subjects
        print("%s: %d subjects, sha256 %s" % (os.path.basename(path), len(subjects), sha256(path)))
    stat = os.path.join(args.cdc, "statage.csv")
    wt = os.path.join(args.cdc, "wtage.csv")
    for path in (stat, wt):
        print("%s: sha256 %s" % (os.path.basename(path), sha256(path)))

    # Dimension regressions: 24 rows x 36 columns.
    dim = [[0.0] * 36 for _ in range(24)]
    identity = {1: ([1, 0], [0, 0], [1, 0, 0]), 2: ([0, 0], [1, 0], [0, 1, 0])}
    for sex, first in (("F", 10), ("M", 17)):
        subjects = survey[sex]
        rows = adult_rows(subjects, sex, lambda s: s["dims"], 36)
        W = [s["dims"][1] for s in subjects]
        H = [s["dims"][2] for s in subjects]
        # Weight and height given: they are the dimensions themselves.
        for c, (fw, fh, fb) in identity.items():
            rows[0][c], rows[1][c] = (1, 0) if c == 1 else fit([W], H)
            rows[2][c], rows[3][c] = fit([H], W) if c == 1 else (1, 0)
            rows[4][c], rows[5][c], rows[6][c] = fb
        for col in (0, 33, 34, 35):
            for r in rows:
                r[col] = 0.0
        for i, r in enumerate(rows):
            dim[first + i] = r

    # Children: the age groups of Snyder et al. (1977), boys and girls together, each group's
    # weight the CDC median at its age (boys and girls averaged); the dimensions they did not
    # measure from the adults' means by a related measure (CHILD_BY_RATIO). Straight lines on
    # age, on weight and on stature through the groups of 2 to 13 years (weight grows faster
    # than stature in the teens: a line through all would make the small children too light);
    # given all three, through all 16 groups (2 to 18 years), lengths on stature, the head on age
    # and girths on weight.
    everyone = survey["M"] + survey["F"]
    columns = set(c for v in CHILD_BY_RATIO.values() for c in (v[0], v[2]))
    adult_mean = {c: sum(s[c] for s in everyone) / len(everyone) for c in columns}
    weight_lms = cdc_lms(wt)
    stature_lms = cdc_lms(stat)
    snyder = read_snyder(os.path.join(os.path.dirname(os.path.abspath(__file__)), "sources",
                                      "snyder-1977-children.csv"))
    months = [g["age"] * 12 for g in snyder]
    weights = [sum(lms_at(weight_lms[sex], m)[1] for sex in ("1", "2")) / 2 * LB_PER_KG for m in months]
    kids = [child_dimensions(g, w, adult_mean) for g, w in zip(snyder, weights)]
    Wk = [d[1] for d in kids]
    Hk = [d[2] for d in kids]
    young = [i for i, g in enumerate(snyder) if g["age"] <= 13]
    Ay, Wy, Hy = [months[i] for i in young], [Wk[i] for i in young], [Hk[i] for i in young]
    for c in range(1, 33):
        y = [d[c] for d in kids]
        yy = [y[i] for i in young]
        (dim[0][c], dim[1][c]) = fit([Ay], yy)
        (dim[2][c], dim[3][c]) = (1, 0) if c == 1 else fit([Wy], yy)
        (dim[4][c], dim[5][c]) = (1, 0) if c == 2 else fit([Hy], yy)
        if c == 1:
            col = (0, 1, 0, 0)
        elif c == 2:
            col = (0, 0, 1, 0)
        elif c in CHILD_LENGTHS:
            slope, intercept = fit([Hk], y)
            col = (0, 0, slope, intercept)
        elif c in CHILD_HEAD:
            slope, intercept = fit([months], y)
            col = (slope, 0, 0, intercept)
        else:
            slope, intercept = fit([Wk], y)
            col = (0, slope, 0, intercept)
        dim[6][c], dim[7][c], dim[8][c], dim[9][c] = col
    worst = max(abs(dim[1][2] + dim[0][2] * months[i] - Hk[i]) for i in young)
    print("children: %d age groups; stature %.4f + %.5f age (worst %.2f in off the means of 2 to 13 years);"
          " weight %.4f + %.5f stature (0 at %.1f in)"
          % (len(kids), dim[1][2], dim[0][2], worst, dim[5][1], dim[4][1], -dim[5][1] / dim[4][1]))

    row_names = (["child age: age", "child age: intercept", "child weight: weight",
                  "child weight: intercept", "child height: height", "child height: intercept",
                  "child all: age", "child all: weight", "child all: height", "child all: intercept"]
                 + ["%s %s" % (who, what) for who in ("women", "men") for what in (
                     "weight: weight", "weight: intercept", "height: height", "height: intercept",
                     "weight and height: weight", "weight and height: height",
                     "weight and height: intercept")])
    write_table(os.path.join(args.out, "dimension-regression.csv"), [
        "Body dimensions D0..D35 (in; D1 in lb) by regression on the inputs (age in months, weight in lb,",
        "height in in). Adults: least-squares fits to ANSUR II (2012), 4082 men and 1986 women;",
        "D9, D21 and D27 are composites of survey measures (estimates). Children: straight lines through",
        "the age-group means of Snyder et al. (1977), 2 to 18 years, weights the CDC 2000 growth chart",
        "medians; D3, D4, D12, D14-D16, D20-D24, D26, D27 and D29-D31 from the adults' means by a related",
        "measure of the children (estimates). D0 and D33..D35 are not used."],
        ["row"] + ["D%d" % c for c in range(36)], list(zip(row_names, dim)))

    adult_row_names = ["%s %s" % (who, what) for who in ("women", "men") for what in (
        "weight: weight", "weight: intercept", "height: height", "height: intercept",
        "weight and height: weight", "weight and height: height", "weight and height: intercept")]

    def adult_table(key, width):
        return adult_rows(survey["F"], "F", lambda s: s[key], width) + \
            adult_rows(survey["M"], "M", lambda s: s[key], width)

    write_table(os.path.join(args.out, "geometry-regression.csv"), [
        "Joint places G0..G54 (in) in the segments' frames (origin at the centre of gravity, x forward,",
        "y right, z down; feet x up, z along the foot), fitted to the ANSUR II subjects standing: joint",
        "heights from survey landmarks, centres of gravity at de Leva's (1996) shares. G23..G25 and",
        "G46..G51 are not used."],
        ["row"] + ["G%d" % c for c in range(55)], list(zip(adult_row_names, adult_table("geometry", 55))))
    inertia_rows = adult_table("inertia", 36)
    write_table(os.path.join(args.out, "inertia-regression.csv"), [
        "Principal moments of inertia W0..W35 (slug-in^2): de Leva's (1996) radii of gyration at each",
        "ANSUR II subject's segment masses and stature-scaled lengths, fitted; the neck a solid",
        "ellipsoid. W27..W29 forearm and W30..W32 hand alone (not used; W33..W35 the two together)."],
        ["row"] + ["W%d" % c for c in range(36)], list(zip(adult_row_names, inertia_rows)))
    write_table(os.path.join(args.out, "volume-regression.csv"), [
        "Segment volumes V0..V11 (cubic inches at 1 g/cm^3): de Leva's (1996) mass shares of each",
        "ANSUR II subject's weight, fitted. V9 forearm and V10 hand alone (not used; V11 the two)."],
        ["row"] + ["V%d" % c for c in range(12)], list(zip(adult_row_names, adult_table("volume", 12))))

    # Joints: what each joint carries in the survey's average man, and the adults' ranges.
    carried = {j: tuple(sum(s["carried"][j][k] for s in survey["M"]) / len(survey["M"]) for k in range(3))
               for j in JOINT_CHAINS}
    joints = joint_table(carried, ADULT_MOTION)
    write_joints(os.path.join(args.out, "joints.csv"), joints)
    print("joints of the average man (in-lb/rad, in-lb/rad^3, in-lb-s/rad, rad/s):")
    for j in JOINT_CHAINS:
        print("  %-26s carries %6.1f lb at %5.2f in, %7.3f lb-s^2-in: k %8.1f, cubic %8.1f / %8.1f, c %6.2f, w %5.1f"
              % ((JOINT_NAMES[j],) + carried[j] + joints[j]["si"]))

    # The typical weight and stature of children by age, for the body-data dialog.
    ranges = child_growth_ranges(weight_lms, stature_lms)
    write_child_ranges(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "editors", "human",
                                    "ChildGrowthRanges.cpp"), ranges)
    print("children's 1st to 99th percentiles: weight %.1f to %.1f lb, stature %.1f to %.1f in"
          % (min(r[1] for r in ranges), max(r[2] for r in ranges), min(r[3] for r in ranges),
             max(r[4] for r in ranges)))
    nhanes = os.path.join(args.nhanes, "nhanes_p_demo_bmx_2020.csv")
    print("%s: sha256 %s" % (os.path.basename(nhanes), sha256(nhanes)))
    for who, (wl, wh, hl, hh, n) in nhanes_extremes(nhanes).items():
        print("NHANES %s (%d weighed): weight %.1f to %.1f lb, stature %.1f to %.1f in" % (who, n, wl, wh, hl, hh))

    write_table(os.path.join(args.out, "geometry-correction.csv"), [
        "Correction vectors of the joint-place regressions: none, the fits are made directly."],
        ["row"] + ["c%d" % c for c in range(40)],
        [(name, [0.0] * 40) for name in ("women A", "women B", "men A", "men B")])
    write_table(os.path.join(args.out, "geometry-correction-weights.csv"), [
        "Weights of the correction vectors per regression row: none."],
        ["row", "first", "second", "limb"], [(name, [0.0] * 3) for name in adult_row_names])

    minimums = []
    for sex in ("F", "M"):
        minimums.append([min(s["inertia"][c] for s in survey[sex]) / INERTIA_MIN_UNIT for c in range(36)])
    write_table(os.path.join(args.out, "inertia-minimums.csv"), [
        "Least principal inertias (units of 1.0716e-5 slug-in^2): the smallest value among the",
        "ANSUR II subjects of the sex."],
        ["row"] + ["W%d" % c for c in range(36)], [("women", minimums[0]), ("men", minimums[1])])

    stats = []
    for sex in ("F", "M"):
        for k in (1, 2):
            values = [s["dims"][k] for s in survey[sex]]
            mean = sum(values) / len(values)
            sd = math.sqrt(sum((v - mean) ** 2 for v in values) / (len(values) - 1))
            stats.append((mean, sd))
    write_table(os.path.join(args.out, "percentiles.csv"), [
        "Means and standard deviations of weight (lb) and stature (in) of the ANSUR II subjects."],
        ["row", "women weight", "women height", "men weight", "men height"],
        [("mean", [m for m, _ in stats]), ("standard deviation", [sd for _, sd in stats])])


if __name__ == "__main__":
    main()
