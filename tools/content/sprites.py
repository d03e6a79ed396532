"""The front end's UI sprites, drawn as small 24-bit BMP pictures: switch and check box faces, level
button faces, the lock and the star, and the rewards' tick, pointing hand and prizes."""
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


def bmp_alpha(pixels, w, h):
    """A bottom-up 32-bit BMP with an alpha channel (a V4 header naming its masks) of `pixels` (rows
    top first, each (r, g, b) 0..255, or None where the picture is see-through)."""
    rows = b"".join(b"".join(struct.pack("BBBB", 0, 0, 0, 0) if p is None else struct.pack("BBBB", p[2], p[1], p[0], 255)
                             for p in row) for row in reversed(pixels))
    info = struct.pack("<IiiHHIIiiII", 108, w, h, 1, 32, 3, len(rows), 2835, 2835, 0, 0)
    info += struct.pack("<IIIII", 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0x73524742) + b"\0" * 48
    header = struct.pack("<2sIHHI", b"BM", 14 + len(info) + len(rows), 0, 0, 14 + len(info))
    return header + info + rows


def picture(w, h, colour_at):
    """A picture of `colour_at(x, y)`; where it gives None the picture is see-through."""
    pixels = [[colour_at(x, y) for x in range(w)] for y in range(h)]
    if any(p is None for row in pixels for p in row):
        return bmp_alpha(pixels, w, h)
    return bmp(pixels, w, h)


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
        return track if inside else None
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


def framed(colour, x, y, w, h):
    """A face's colour at (x, y) of a w by h picture: darker in a band along its edges."""
    edge = min(x, y, w - 1 - x, h - 1 - y)
    shade = 0.75 if edge < 4 else 1.0
    return tuple(int(c * shade) for c in colour)


def face(colour):
    return picture(SIZE, SIZE, lambda x, y: framed(colour, x, y, SIZE, SIZE))


LOCK_GOLD = (225, 190, 60)


def lock_part(x, y):
    """What of the padlock lies at (x, y) of a SIZE square: its key hole, its gold, or nothing."""
    if 29 <= x < 35 and 38 <= y < 48:
        return (30, 30, 36)
    body = 12 <= x < 52 and 28 <= y < 58
    shackle = 18 <= x < 46 and 6 <= y < 30 and not (26 <= x < 38 and 14 <= y < 30)
    return LOCK_GOLD if body or shackle else None


def lock():
    return picture(SIZE, SIZE, lock_part)


def locked_face(colour):
    # A level button's face with a padlock in its middle, at the button's own proportions (140 by
    # 120) so the lock is not drawn stretched.
    w, h, scale = 70, 60, 0.6

    def at(x, y):
        u = (x + 0.5 - w / 2) / scale + SIZE / 2
        v = (y + 0.5 - h / 2) / scale + SIZE / 2
        return lock_part(u, v) or framed(colour, x, y, w, h)
    return picture(w, h, at)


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


def tick():
    # A green disc with a white check mark: a day of the bonus already collected.
    def at(x, y):
        cx, cy = x + 0.5 - 32, y + 0.5 - 32
        if cx * cx + cy * cy > 30 * 30:
            return None
        # The mark's two strokes, as distances from the lines through (-14, 2)-(-4, 12) and (-4, 12)-(16, -10).
        short = abs((cx + 14) - (cy - 2)) / 1.414 < 4.5 and -16 <= cx <= -4
        long_ = abs((cx + 4) * 22 + (cy - 12) * 20) / 29.7 < 4.5 and -6 <= cx <= 18
        return (250, 250, 250) if short or long_ else (50, 175, 80)
    return picture(SIZE, SIZE, at)


def hand():
    # A pointing finger over a fist, pointing up at the lucky bonus.
    def at(x, y):
        finger = 26 <= x < 38 and 4 <= y < 34
        fist = 16 <= x < 50 and 30 <= y < 58
        nail = 28 <= x < 36 and 6 <= y < 12
        if nail:
            return (250, 225, 215)
        return (240, 190, 150) if finger or fist else (20, 24, 40)
    return picture(SIZE, SIZE, at)


def coin_stack(count):
    # Gold coins in a pile, one per hundred of the prize's cash.
    def at(x, y):
        for k in range(count):
            cx, cy = 32 + (k - (count - 1) / 2) * 14, 50 - 10 * k
            if ((x + 0.5 - cx) / 16) ** 2 + ((y + 0.5 - cy) / 8) ** 2 <= 1:
                edge = ((x + 0.5 - cx) / 16) ** 2 + ((y + 0.5 - cy) / 8) ** 2 > 0.6
                return (200, 150, 30) if edge else (255, 205, 40)
        return (20, 24, 40)
    return picture(SIZE, SIZE, at)


def gift_box():
    def at(x, y):
        ribbon = 28 <= x < 36 or 30 <= y < 36
        lid = 8 <= x < 56 and 22 <= y < 32
        body = 12 <= x < 52 and 32 <= y < 58
        bow = (x - 24) ** 2 + (y - 16) ** 2 <= 36 or (x - 40) ** 2 + (y - 16) ** 2 <= 36
        if (lid or body) and ribbon or bow:
            return (250, 210, 60)
        return (200, 50, 70) if lid or body else (20, 24, 40)
    return picture(SIZE, SIZE, at)


def outputs():
    files = {
        "toggle_on": switch(True), "toggle_off": switch(False),
        "checkbox_on": checkbox(True), "checkbox_off": checkbox(False),
        "level_face_0": face((40, 110, 190)), "level_face_1": face((40, 150, 170)),
        "level_face_2": face((70, 90, 190)), "level_locked": locked_face((70, 72, 84)),
        "lock": lock(), "star": star(), "tick": tick(), "hand": hand(),
        "prize_100": coin_stack(1), "prize_150": coin_stack(2), "prize_200": coin_stack(3), "prize_box": gift_box(),
    }
    return {"assets/ui/%s.bmp" % name: data for name, data in files.items()}
