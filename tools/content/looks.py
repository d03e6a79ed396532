"""Looks and sounds of the gameplay scene: shared materials, car colours and the clip list."""
from . import music
from .freeroam import MATERIALS as FREE_ROAM_MATERIALS
from .traffic import MATERIALS as TRAFFIC_MATERIALS


def m(name, colour, texture="", emissive=False, horizon=None):
    out = {"name": name, "colour": [float(c) for c in colour]}
    if horizon is not None:
        out["horizonColour"] = [float(c) for c in horizon]
    if texture:
        out["texture"] = texture
    out["emissive"] = emissive
    return out


BUILDING_MATERIALS = ["FacadeConcrete", "FacadeBrick", "FacadeGlass", "FacadeSandstone", "FacadeWhite",
                      "FacadeSlate"]

# Body colours the player can pick, by colour index.
CAR_COLOURS = [(0.8, 0.1, 0.1, 1.0), (0.1, 0.2, 0.7, 1.0), (0.95, 0.95, 0.95, 1.0), (0.08, 0.08, 0.08, 1.0),
               (0.95, 0.75, 0.1, 1.0), (0.15, 0.55, 0.25, 1.0), (0.55, 0.55, 0.6, 1.0), (0.9, 0.4, 0.05, 1.0)]

MATERIALS = [
    m("Grass", (0.3, 0.55, 0.25, 1), "grass"),
    m("Asphalt", (0.18, 0.18, 0.2, 1), "asphalt"),
    m("LaneWhite", (0.95, 0.95, 0.9, 1)),
    m("Pavement", (0.62, 0.6, 0.57, 1), "paving"),
    m("FacadeConcrete", (0.6, 0.6, 0.6, 1), "facade_concrete"),
    m("FacadeBrick", (0.6, 0.3, 0.22, 1), "facade_brick"),
    m("FacadeGlass", (0.45, 0.6, 0.72, 1), "facade_glass"),
    m("FacadeSandstone", (0.8, 0.7, 0.5, 1), "facade_sandstone"),
    m("FacadeWhite", (0.9, 0.9, 0.88, 1), "facade_white"),
    m("FacadeSlate", (0.3, 0.33, 0.38, 1), "facade_slate"),
    m("Bark", (0.35, 0.22, 0.12, 1)),
    m("Leaves", (0.2, 0.5, 0.2, 1)),
    m("LampPost", (0.25, 0.25, 0.28, 1)),
    m("LampGlow", (1, 0.92, 0.7, 1), emissive=True),
    m("ConeOrange", (1, 0.45, 0.05, 1)),
    m("BarrierStripe", (0.95, 0.9, 0.9, 1), "barrier_stripes"),
    m("PostSteel", (0.7, 0.72, 0.75, 1)),
    m("ParkedRed", (0.6, 0.1, 0.1, 1)),
    m("ParkedBlue", (0.15, 0.25, 0.55, 1)),
    m("ParkedGrey", (0.45, 0.45, 0.48, 1)),
    m("ParkedWhite", (0.88, 0.88, 0.88, 1)),
    m("CarGlass", (0.1, 0.15, 0.2, 1)),
    m("Tyre", (0.05, 0.05, 0.05, 1)),
    m("HeadLight", (1, 1, 0.9, 1), emissive=True),
    m("TailLight", (0.9, 0.05, 0.05, 1), emissive=True),
    m("ClothRed", (0.7, 0.15, 0.15, 1)),
    m("ClothBlue", (0.2, 0.3, 0.65, 1)),
    m("ClothGreen", (0.2, 0.5, 0.3, 1)),
    m("ClothYellow", (0.85, 0.75, 0.2, 1)),
    m("ClothDark", (0.15, 0.15, 0.18, 1)),
    m("YellowPaint", (1, 0.85, 0.1, 1), emissive=True),
    m("DestinationGlow", (0.2, 0.6, 1, 0.5), emissive=True),
    m("DestinationPaint", (0.2, 0.6, 1, 1), emissive=True),
    m("RingGreen", (0.1, 0.95, 0.3, 1), emissive=True),
    m("StarGold", (1, 0.8, 0.1, 1), emissive=True),
    # Route guidance: the points on the road and the arrow over the car, in a colour nothing else wears.
    m("RouteMarker", (1, 0.45, 0.05, 1), emissive=True),
    m("RouteArrow", (1, 0.3, 0.85, 1), emissive=True),
    # The Cruiser's police light bar: a dark bar, and its red and blue lamps that take turns.
    m("LightBar", (0.12, 0.12, 0.14, 1)),
    m("PoliceRed", (1, 0.08, 0.08, 1), emissive=True),
    m("PoliceBlue", (0.1, 0.35, 1, 1), emissive=True),
    # The cars' models: their rims, dark trim (bumpers, grilles, shut lines), bright work, the taxi's
    # roof sign, and the light bar's lenses while their lamps are out.
    m("Rim", (0.72, 0.74, 0.78, 1)),
    m("Trim", (0.1, 0.1, 0.11, 1)),
    m("Chrome", (0.86, 0.88, 0.92, 1)),
    m("TaxiSign", (1, 0.86, 0.25, 1), emissive=True),
    m("LensRed", (0.45, 0.06, 0.06, 1)),
    m("LensBlue", (0.06, 0.12, 0.45, 1)),
    m("SkySunny", (0.3, 0.55, 0.95, 1), horizon=(0.8, 0.88, 0.97, 1)),
    m("SkyNight", (0.02, 0.03, 0.1, 1), horizon=(0.1, 0.12, 0.25, 1)),
    m("SkyRainy", (0.35, 0.38, 0.42, 1), horizon=(0.6, 0.62, 0.65, 1)),
] + [m(name, colour) for name, colour in TRAFFIC_MATERIALS] + [
    m(name, colour, emissive=True) for name, colour in FREE_ROAM_MATERIALS] + [m("CarBody_%d" % k, (0.8, 0.1, 0.1, 1), "car_paint") for k in range(6)] + [
    # The off-road map and the village.
    m("Dirt", (0.5, 0.38, 0.24, 1)),
    m("Meadow", (0.42, 0.55, 0.27, 1), "grass"),
    m("SkyDusty", (0.45, 0.62, 0.9, 1), horizon=(0.88, 0.8, 0.66, 1)),
    m("Cobble", (0.45, 0.42, 0.4, 1)),
    m("Garden", (0.35, 0.6, 0.3, 1), "grass"),
    m("FieldWheat", (0.85, 0.72, 0.35, 1)),
    m("FieldGreen", (0.4, 0.62, 0.25, 1)),
    m("SkyVillage", (0.35, 0.6, 0.95, 1), horizon=(0.82, 0.88, 0.92, 1)),
    # The maps' boundaries.
    m("BoundaryConcrete", (0.58, 0.57, 0.55, 1), "facade_concrete"),
    m("FenceTimber", (0.42, 0.29, 0.17, 1)),
    m("StoneWall", (0.6, 0.55, 0.47, 1), "paving"),
]

# The sound controller's clips (clip names; assets/audio.json says how each is made).
SOUNDS = {
    "menu_music_clip": "music_menu",
    "ingame_music_clip": "music_city",
    "btn_sound_clip": "ui_click",
    "level_complete": "jingle_level_complete",
    "game_over": "jingle_game_over",
    "greenRing": "fx_ring",
    "carCrash": "fx_crash",
    "starsCollect": "fx_star",
    # Element 4 greets at the destination; random greetings come from the others.
    "GreetingSoundsList": ["voice_hello", "voice_thanks", "voice_lets_go", "voice_hurry", "voice_arrived"],
    "CrashSoundsList": ["fx_crash_metal", "fx_crash_glass", "fx_crash_thud"],
    "TrafficSoundsList": ["fx_horn_short", "fx_horn_long", "fx_horn_double"],
}


def tone(name, freq, seconds, wave="sine", volume=0.6):
    return {"name": name, "kind": "tone", "wave": wave, "frequency": freq, "seconds": seconds, "volume": volume}


def jingle(name, notes, step, wave="square", volume=0.5, loop=False):
    return {"name": name, "kind": "jingle", "wave": wave, "notes": notes, "noteSeconds": step,
            "volume": volume, "loop": loop}


def spoken(name, words, speaker, speed=160, pitch=50, volume=0.9):
    """A passenger's line: the words, said by espeak-ng's `speaker` into assets/audio/<name>.wav
    (voices.py); the engines duck under it."""
    VOICES.append({"file": "audio/%s.wav" % name, "words": words, "speaker": speaker, "speed": speed,
                   "pitch": pitch})
    return {"name": name, "kind": "wav", "file": "audio/%s.wav" % name, "words": words, "volume": volume,
            "voice": True}


# The spoken lines spoken() adds, for voices.py to make.
VOICES = []


def noise(name, seconds, colour="white", lowpass=4000, volume=0.7):
    return {"name": name, "kind": "noise", "colour": colour, "seconds": seconds, "lowpassHz": lowpass,
            "volume": volume}


def steady(name, seconds, colour, lowpass, volume, band=0, q=1):
    """A bed of noise that loops without a seam (the road, the wind, a squeal when `band` rings),
    under the effects volume though a source plays it."""
    out = dict(noise(name, seconds, colour, lowpass, volume), sustain=True, loop=True, effect=True)
    if band:
        out.update(bandHz=band, bandQ=q)
    return out


AUDIO = [
    # Scores of bass, chords, a lead and drums (music.py): the themes here, the jingles below.
    *music.themes(),
    tone("ui_click", 1200, 0.05, "square", 0.4),
    *music.jingles(),
    jingle("fx_ring", [84, 88], 0.06, "sine", 0.5),
    noise("fx_crash", 0.6, "brown", 1500, 0.9),
    jingle("fx_star", [79, 84, 88, 91], 0.07, "sine", 0.5),
    # The menu's cash reward: coins dropping into the purse.
    jingle("coins", [88, 91, 96, 100], 0.05, "sine", 0.45),
    # Several passengers, each in a voice of their own.
    spoken("voice_hello", "Hello!", "en-us+f3", 150, 60),
    spoken("voice_thanks", "Thank you!", "en-gb+m3", 155, 45),
    spoken("voice_lets_go", "Let's go!", "en-us+m1", 165, 40),
    spoken("voice_hurry", "Hurry up, please!", "en-gb-scotland+f2", 170, 65),
    spoken("voice_arrived", "We're here. Thank you, driver!", "en-us+f4", 150, 55),
    noise("fx_crash_metal", 0.5, "white", 6000, 0.8),
    noise("fx_crash_glass", 0.4, "white", 9000, 0.6),
    noise("fx_crash_thud", 0.3, "brown", 600, 0.9),
    # The player's car on the road (RoadSound) and hitting things (ImpactSound).
    steady("fx_tyre_squeal", 1.6, "white", 0, 0.55, 1150, 14),
    steady("fx_skid", 1.4, "pink", 5000, 0.6, 520, 2.5),
    steady("fx_surface_dirt", 2.0, "brown", 2500, 0.7),
    steady("fx_surface_grass", 2.0, "pink", 1400, 0.5),
    steady("fx_wind", 3.0, "pink", 700, 0.6),
    noise("fx_impact_tap", 0.12, "brown", 900, 0.6),
    noise("fx_impact_bang", 0.45, "brown", 2400, 0.95),
    noise("fx_impact_glass", 0.7, "white", 0, 0.7),
    tone("fx_horn_short", 420, 0.25, "square", 0.5),
    tone("fx_horn_long", 400, 0.8, "square", 0.5),
    jingle("fx_horn_double", [68, 68], 0.15, "square", 0.5),
]
