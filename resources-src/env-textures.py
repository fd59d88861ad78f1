#!/usr/bin/env python3
"""Writes the texture images the 3-D editor's texture editor lists
(resources/SupportFiles/Images/Environments/EnvTextures/): asphalt, grass, brick and concrete,
128 x 128 pixels, drawn here from seeded noise (no photographs, nothing downloaded). The pictures
only suggest the surfaces; their colours are estimates.

    python3 resources-src/env-textures.py            (from the source root)
"""
import os
import random
import struct
import zlib

SIZE = 128
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources", "SupportFiles", "Images",
                   "Environments", "EnvTextures")


def png(path, pixels):
    """pixels: rows top to bottom of (r, g, b) tuples."""
    raw = b"".join(b"\x00" + bytes(c for p in row for c in p) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", len(pixels[0]), len(pixels), 8, 2, 0, 0, 0)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) +
                  chunk(b"IEND", b""))


def clamp(v):
    return max(0, min(255, int(round(v))))


def smooth_noise(rng, cells):
    """Value noise that tiles: a grid of cells x cells random values, bilinearly blended."""
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]
    step = SIZE / cells
    out = []
    for y in range(SIZE):
        row = []
        gy, fy = divmod(y / step, 1)
        for x in range(SIZE):
            gx, fx = divmod(x / step, 1)
            x0, y0 = int(gx) % cells, int(gy) % cells
            x1, y1 = (x0 + 1) % cells, (y0 + 1) % cells
            top = grid[y0][x0] * (1 - fx) + grid[y0][x1] * fx
            bottom = grid[y1][x0] * (1 - fx) + grid[y1][x1] * fx
            row.append(top * (1 - fy) + bottom * fy)
        out.append(row)
    return out


def asphalt(rng):
    broad = smooth_noise(rng, 8)
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            grain = rng.random()
            v = 58 + 22 * broad[y][x] + 30 * grain
            if grain > 0.985:
                v += 60  # a light stone in the mix
            row.append((clamp(v), clamp(v), clamp(v + 3)))
        pixels.append(row)
    return pixels


def grass(rng):
    broad = smooth_noise(rng, 4)
    fine = smooth_noise(rng, 32)
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            blade = rng.random()
            g = 95 + 55 * broad[y][x] + 40 * fine[y][x] + 25 * blade
            row.append((clamp(g * 0.45), clamp(g), clamp(g * 0.25)))
        pixels.append(row)
    return pixels


def brick(rng):
    # Bricks of 32 x 16 pixels (four courses to a tile), mortar 2 pixels wide, every other course
    # offset by half a brick.
    shades = {}
    pixels = []
    for y in range(SIZE):
        row = []
        course = y // 16
        for x in range(SIZE):
            offset = 16 if course % 2 else 0
            bx = (x + offset) % SIZE
            mortar = y % 16 < 2 or bx % 32 < 2
            if mortar:
                v = 175 + 25 * rng.random()
                row.append((clamp(v), clamp(v - 5), clamp(v - 15)))
                continue
            key = (course, bx // 32)
            if key not in shades:
                shades[key] = 0.8 + 0.35 * rng.random()
            s = shades[key] * (0.9 + 0.2 * rng.random())
            row.append((clamp(150 * s), clamp(62 * s), clamp(45 * s)))
        pixels.append(row)
    return pixels


def concrete(rng):
    broad = smooth_noise(rng, 8)
    pixels = []
    for y in range(SIZE):
        row = []
        for x in range(SIZE):
            v = 150 + 30 * broad[y][x] + 20 * rng.random()
            if x % 64 == 0 or y % 64 == 0:
                v -= 45  # the joints of the slabs
            row.append((clamp(v), clamp(v - 2), clamp(v - 6)))
        pixels.append(row)
    return pixels


def main():
    os.makedirs(OUT, exist_ok=True)
    for seed, (name, draw) in enumerate([("asphalt", asphalt), ("grass", grass), ("brick", brick),
                                         ("concrete", concrete)]):
        png(os.path.join(OUT, name + ".png"), draw(random.Random(1000 + seed)))


if __name__ == "__main__":
    main()
