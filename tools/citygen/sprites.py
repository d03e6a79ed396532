"""The front end's UI sprites, drawn as small 24-bit BMP pictures: switch and check box faces, level
button faces, the lock and the star."""
import math
import struct

SIZE = 64


def bmp(pixels, w, h):
    """A bottom-up 24-bit BMP of `pixels` (rows top first, each (r, g, b) 0..255)."""
    pad = (4 - (w * 3) % 4) % 4
    rows = b"".join(b"".join(struct.pack("BBB", b, g, r) for (r, g, b) in row) + b"\0" * pad
                    for row in reversed(pixels))
    header = struct.pack("<2sIHHI", b"BM", 54 + len(rows), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, w, h, 1, 24, 0, len(rows), 2835, 2835, 0, 0)
    return header + info + rows


def picture(w, h, colour_at):
    return bmp([[colour_at(x, y) for x in range(w)] for y in range(h)], w, h)


def switch(on):
    # A rounded track with its knob at the right (on, green) or the left (off, grey).
    w, h = 96, 64
    track = (60, 190, 90) if on else (110, 110, 118)
    knob_x = w - h / 2 if on else h / 2

    def at(x, y):
        cx, cy = x + 0.5, y + 0.5
        if (cx - knob_x) ** 2 + (cy - h / 2) ** 2 <= (h / 2 - 8) ** 2:
            return (245, 245, 245)
        inside = h / 2 <= cx <= w - h / 2 or (cx - h / 2) ** 2 + (cy - h / 2) ** 2 <= (h / 2) ** 2 or \
            (cx - (w - h / 2)) ** 2 + (cy - h / 2) ** 2 <= (h / 2) ** 2
        return track if inside else (20, 24, 40)
    return picture(w, h, at)


def checkbox(on):
    def at(x, y):
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        if edge < 6:
            return (235, 235, 235)
        if on and 16 <= x < SIZE - 16 and 16 <= y < SIZE - 16:
            return (60, 190, 90)
        return (30, 34, 52)
    return picture(SIZE, SIZE, at)


def face(colour):
    def at(x, y):
        edge = min(x, y, SIZE - 1 - x, SIZE - 1 - y)
        shade = 0.75 if edge < 4 else 1.0
        return tuple(int(c * shade) for c in colour)
    return picture(SIZE, SIZE, at)


def lock():
    def at(x, y):
        body = 12 <= x < 52 and 28 <= y < 58
        shackle = 18 <= x < 46 and 6 <= y < 30 and not (26 <= x < 38 and 14 <= y < 30)
        hole = 29 <= x < 35 and 38 <= y < 48
        if hole:
            return (30, 30, 36)
        return (225, 190, 60) if body or shackle else (40, 44, 60)
    return picture(SIZE, SIZE, at)


def star():
    # Ten points, outer and inner in turn.
    pts = [(32 + (30 if k % 2 == 0 else 12) * math.sin(k * math.pi / 5),
            34 - (30 if k % 2 == 0 else 12) * math.cos(k * math.pi / 5)) for k in range(10)]

    def inside(px, py):
        hit = False
        for i in range(len(pts)):
            (x1, y1), (x2, y2) = pts[i], pts[i - 1]
            if (y1 > py) != (y2 > py) and px < (x2 - x1) * (py - y1) / (y2 - y1) + x1:
                hit = not hit
        return hit
    return picture(SIZE, SIZE, lambda x, y: (255, 205, 40) if inside(x + 0.5, y + 0.5) else (20, 24, 40))


def outputs():
    files = {
        "toggle_on": switch(True), "toggle_off": switch(False),
        "checkbox_on": checkbox(True), "checkbox_off": checkbox(False),
        "level_face_0": face((40, 110, 190)), "level_face_1": face((40, 150, 170)),
        "level_face_2": face((70, 90, 190)), "level_locked": face((70, 72, 84)),
        "lock": lock(), "star": star(),
    }
    return {"assets/ui/%s.bmp" % name: data for name, data in files.items()}
