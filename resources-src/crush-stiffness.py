#!/usr/bin/env python3
"""Typical ranges of the crush stiffness coefficients of language.rsc ("Vehicle3DStiff..." and the
event zones' A and B), from Campbell's linear model of residual crush (Campbell, K. L. (1974).
Energy Basis for Collision Severity. SAE 740565) applied to full-width frontal barrier tests of
the kind the NHTSA Vehicle Crash Test Database holds (35 mph New Car Assessment Program tests).

Campbell: the speed change grows linearly with the average residual crush C above a speed b0 that
leaves no crush, V = b0 + b1 C. For a test of weight W over a crush width L:
    A = W b0 b1 / (g L)       (lb/in)
    B = W b1^2 / (g L)        (lb/in^2)
The test parameters below are representative ranges, not records of the database: the ranges are
therefore estimates, and language.rsc says so in its comment. Run: python3 crush-stiffness.py
"""

G = 386.4           # in/s^2
MPH = 17.6          # in/s per mph
B0 = 5 * MPH        # the usual no-damage speed of 5 mph

# Representative test parameters: test weight (lb), crush width (in), average residual crush (in),
# all at 35 mph (estimates spanning small cars to full-size light trucks).
CLASSES = {
    "small car": ((2200, 2900), (55, 63), (16, 30)),
    "mid-size car": ((2900, 3700), (60, 68), (16, 28)),
    "full-size car": ((3600, 4400), (63, 72), (16, 26)),
    "light truck / sport-utility / van": ((3800, 6000), (64, 78), (14, 26)),
}
SPEED = 35 * MPH


def coefficients(weight, width, crush):
    b1 = (SPEED - B0) / crush
    return weight * B0 * b1 / (G * width), weight * b1 * b1 / (G * width)


def main():
    a_all, b_all = [], []
    for name, (weights, widths, crushes) in CLASSES.items():
        values = [coefficients(w, l, c) for w in weights for l in widths for c in crushes]
        a = [v[0] for v in values]
        b = [v[1] for v in values]
        a_all += a
        b_all += b
        print(f"{name:36s} A {min(a):6.0f} .. {max(a):6.0f} lb/in   B {min(b):6.1f} .. {max(b):6.1f} lb/in^2")
    print(f"{'all':36s} A {min(a_all):6.0f} .. {max(a_all):6.0f} lb/in   B {min(b_all):6.1f} .. {max(b_all):6.1f} lb/in^2")
    # The three-dimensional set is per unit of height: the 2-D range over conversion heights of
    # 20 to 40 in (the height of a bumper-to-hood structure; an estimate).
    print(f"{'per unit height (20 .. 40 in)':36s} A {min(a_all) / 40:6.2f} .. {max(a_all) / 20:6.2f} lb/in^2"
          f"   B {min(b_all) / 40:6.3f} .. {max(b_all) / 20:6.3f} lb/in^3")


if __name__ == "__main__":
    main()
