#!/usr/bin/env python3
"""Writes the terrains' height maps: 16-bit greyscale PGM pictures under assets/meshes/.

    generate.py          write every map
    generate.py --check  regenerate in memory; exit 1 naming the first map that differs

A map is the land seen from above, west on the left and north (+Z) at the top; each sample is a
fraction of the terrain's full height, which (like its width and length) comes from the scale of
the object that carries it. The formulas below work in metres over the size the map is meant for,
so features keep their slopes when read back.
"""
import argparse
import math
import pathlib
import random
import sys

ROOT = pathlib.Path(__file__).resolve().parents[2]
MESHES = ROOT / "assets" / "meshes"
MAX = 65535


def smoothstep(t):
    t = min(1.0, max(0.0, t))
    return t * t * (3 - 2 * t)


def hills(x, z):
    """Rolling land 400 m square, 24 m high, with a test track up the middle (x = 0, south to north):
    gentle swells, a ramp up to a plateau and down again, and a dip to drive through."""
    rng = random.Random(18)
    waves = [(rng.uniform(90, 150), rng.uniform(0, 2 * math.pi), rng.uniform(0, 2 * math.pi), rng.uniform(1.2, 2.0))
             for _ in range(3)]
    h = 10.0
    for length, angle, phase, amplitude in waves:
        along = x * math.cos(angle) + z * math.sin(angle)
        h += amplitude * math.sin(2 * math.pi * along / length + phase)
    # The track's own profile, blended into the land over 30 m either side of its 12 m width.
    track = smoothstep(1 - (abs(x) - 6) / 30)
    profile = 10.0
    profile += 5.0 * smoothstep((z + 130) / 40) - 5.0 * smoothstep((z + 70) / 50)  # ramp, plateau, descent
    profile -= 3.0 * 0.5 * (1 - math.cos(2 * math.pi * min(1.0, max(0.0, (z - 10) / 60))))  # the dip
    profile += 2.0 * math.sin(2 * math.pi * (z - 80) / 120) * smoothstep((z - 80) / 20)  # swells to the north
    return (h * (1 - track) + profile * track) / 24.0


MAPS = {
    # name: (samples a side, metres a side, formula)
    "hills": (257, 400.0, hills),
}


def pgm(side, metres, formula):
    rows = []
    for r in range(side):
        z = (0.5 - r / (side - 1)) * metres  # the top row is the north edge
        row = bytearray()
        for c in range(side):
            x = (c / (side - 1) - 0.5) * metres
            v = round(min(1.0, max(0.0, formula(x, z))) * MAX)
            row += v.to_bytes(2, "big")
        rows.append(bytes(row))
    return f"P5\n{side} {side}\n{MAX}\n".encode() + b"".join(rows)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--check", action="store_true", help="compare with the committed maps instead of writing")
    args = parser.parse_args()
    for name, (side, metres, formula) in MAPS.items():
        path = MESHES / f"{name}.pgm"
        data = pgm(side, metres, formula)
        if args.check:
            if not path.exists() or path.read_bytes() != data:
                print(f"{path.relative_to(ROOT)} differs from what tools/heightmap/generate.py makes")
                return 1
            continue
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_bytes(data)
    return 0


if __name__ == "__main__":
    sys.exit(main())
