"""The game's two themes and its jingles as scores the game plays (AudioSynth makes them at start):
a chord a bar, a lead line of eighth notes (-1 holds the note before on) and a drum pattern of
sixteenths a bar, at a tempo. Each theme runs through its sections with a lead written afresh every
time round, so it plays for minutes before it repeats. Seeded, so the same scores come out on every
run. A jingle is two bars played once, its last chord ringing on a moment.
"""
import random

MAJOR = [0, 2, 4, 5, 7, 9, 11]
MINOR = [0, 2, 3, 5, 7, 8, 10]


def chord_tones(root, quality):
    return [root, root + (3 if quality == "min" else 4), root + 7]


def lead_bar(rng, root, quality, key, scale, last):
    """Eight eighth notes near the last one: chord tones on the beats, steps of the scale between,
    a rest now and then (0)."""
    tones = [t + 12 * o for t in chord_tones(root, quality) for o in (0, 1, 2)]
    steps = [key + s + 12 * o for s in scale for o in (0, 1, 2)]
    out = []
    for i in range(8):
        if rng.random() < (0.1 if i % 2 == 0 else 0.22):
            out.append(0)
            continue
        pool = [n for n in (tones if i % 2 == 0 else steps) if 67 <= n <= 86]
        near = sorted(pool, key=lambda n: (abs(n - last), n))[:4]
        last = rng.choice(near)
        out.append(last)
    return out, last


def drum_bar(rng, fill, busy):
    if fill:
        return "k.h.s.h.k.s.sss" + "s"
    base = "k.h.s.h.k.khs.h." if busy else "k...s...k.k.s..."
    if busy and rng.random() < 0.3:
        base = base[:14] + "hh"
    return base


def theme(name, bpm, key, scale, sections, order, seed, volume, busy):
    rng = random.Random(seed)
    chords, lead, drums = [], [], []
    last = key + 19
    bar = 0
    for s in order:
        for root, quality in sections[s]:
            notes, last = lead_bar(rng, root, quality, key, scale, last)
            chords.append([root, quality])
            lead += notes
            bar += 1
            drums.append(drum_bar(rng, bar % 8 == 0, busy))
    return {"name": name, "kind": "score", "bpm": bpm, "volume": volume, "loop": True,
            "chords": chords, "lead": lead, "drums": drums}


def themes():
    # The city: A minor, driving on. 64 bars at 120 a minute, a little over two minutes.
    city = theme("music_city", 120, 57, MINOR, {
        "A": [(57, "min"), (53, "maj"), (48, "maj"), (55, "maj")],
        "B": [(53, "maj"), (55, "maj"), (52, "min"), (57, "min")],
        "C": [(50, "min"), (57, "min"), (53, "maj"), (52, "maj")],
    }, "AABACBACAABCBACA", 41, 0.32, True)
    # The menus: C major, easy going. 40 bars at 96 a minute, a minute and forty seconds.
    menu = theme("music_menu", 96, 60, MAJOR, {
        "A": [(60, "maj"), (57, "min"), (53, "maj"), (55, "maj")],
        "B": [(53, "maj"), (55, "maj"), (60, "maj"), (57, "min")],
    }, "AABABABAAB", 42, 0.3, False)
    return menu, city


HOLD = -1


def jingle(name, bpm, bars, volume=0.4):
    """A score played once: `bars` of (chord root, quality, eight lead notes, sixteen drums)."""
    return {"name": name, "kind": "score", "bpm": bpm, "volume": volume, "loop": False,
            "chords": [[root, quality] for root, quality, _, _ in bars],
            "lead": [n for _, _, lead, _ in bars for n in lead],
            "drums": [d for _, _, _, d in bars]}


def jingles():
    # A level won: up through G major to a high C held over the C major chord.
    won = jingle("jingle_level_complete", 220, [
        (55, "maj", [67, 71, 74, 79, 74, 79, 83, HOLD], "k.h.s.h.k.k.s.ss"),
        (60, "maj", [84] + [HOLD] * 7, "k..............."),
    ])
    # A level lost: down through A flat major, coming to rest on C minor.
    lost = jingle("jingle_game_over", 200, [
        (56, "maj", [75, HOLD, 72, HOLD, 68, HOLD, 63, HOLD], "k.......s......."),
        (60, "min", [67] + [HOLD] * 7, "k..............."),
    ])
    return won, lost
