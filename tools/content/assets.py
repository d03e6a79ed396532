"""Every file the generator writes under assets/, and the comparison `--check` makes with the files
on disk. tools/generate-content runs it:

    generate-content          write the files
    generate-content --quiet  write them without the summary of levels and rides
    generate-content --check  regenerate in memory; exit 1 naming every file that differs (the
                              passengers' spoken lines only by length and loudness, voices.py)
                              and every stale file: one in a folder the generator owns that it
                              no longer writes

Everything is deterministic: seeded random.Random generators, fixed iteration order, floats rounded
to 3 decimals, so the same files come out byte for byte on every run.
"""
import os

from . import carshapes, city, heightmap, menu, offroad, village, voices
from .looks import AUDIO, MATERIALS, SOUNDS, VOICES
from .scene import dump, obj

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
# The folders the generator owns, each with the kind of file it writes there. Any such file in them
# that it does not write is stale, left from content it no longer makes, but for the hand-written
# ones; files of other kinds, other folders and folders under these are left alone.
OWNED = (("assets/scenes", ".json"), ("assets/templates", ".json"), ("assets/audio", ".wav"),
         ("assets/ui", ".bmp"), ("assets/meshes", ".pgm"), ("assets/meshes", ".glb"))
HAND_WRITTEN = {"assets/scenes/Startup.json"}


def count_objects(objects):
    n = 0
    for o in objects:
        n += 1 + count_objects(o.get("children", []))
    return n


def used(objects, field, out):
    for o in objects:
        for c in o.get("components", []):
            v = c.get(field)
            if isinstance(v, str):
                out.add(v)
        used(o.get("children", []), field, out)
    return out


def check_complete(scene):
    """Every material and clip the scene names is defined in materials.json and audio.json."""
    materials = {m["name"] for m in MATERIALS}
    missing = sorted(used(scene["objects"], "material", set()) - materials)
    missing += sorted(n for n in ("SkySunny", "SkyNight", "SkyRainy") if n not in materials)
    clips = {a["name"] for a in AUDIO}
    for v in SOUNDS.values():
        missing += [c for c in (v if isinstance(v, list) else [v]) if c not in clips]
    if missing:
        raise SystemExit("content: not defined: " + ", ".join(missing))


def outputs():
    """({path under the checkout: text or bytes}, the city scene, the levels' and rides' summaries)."""
    scene, infos, traffic_templates = city.build()
    check_complete(scene)
    files = {
        "assets/scenes/GamePlay.json": dump(scene),
        "assets/materials.json": dump({"materials": MATERIALS}),
        "assets/audio.json": dump({"clips": AUDIO}),
        "assets/templates/StarBurst.json": dump(obj("StarBurst", comps=[
            {"type": "ParticleSystem", "startColour": [1, 0.85, 0.2, 1], "rate": 120, "lifetime": 0.8,
             "isPlaying": True, "startSize": 0.3, "startSpeed": 4, "gravity": 4, "shapeRadius": 0.3}])),
    }
    for map_scene, map_rides in (offroad.build(), village.build()):
        check_complete(map_scene)
        files["assets/scenes/%s.json" % map_scene["name"]] = dump(map_scene)
        infos += map_rides
    for name, template in traffic_templates.items():
        files["assets/templates/%s.json" % name] = dump(template)
    files.update(menu.outputs())
    files.update(voices.outputs(VOICES))
    files.update(heightmap.outputs())
    files.update(carshapes.outputs())
    return files, scene, infos


def differs(root, rel, made):
    """Whether the file at `rel` under `root` is missing or other than `made`."""
    try:
        with open(os.path.join(root, rel), "rb") as f:
            on_disk = f.read()
    except OSError:
        return True
    if isinstance(made, voices.Spoken):
        return not voices.matches(on_disk, made)
    if not isinstance(made, bytes):
        made = made.encode("utf-8")
    return on_disk != made


def stale(root, files):
    """The files in the owned folders under `root` that are not among `files` nor hand-written."""
    out = []
    for folder, suffix in OWNED:
        try:
            names = sorted(os.listdir(os.path.join(root, folder)))
        except FileNotFoundError:
            continue
        for name in names:
            rel = folder + "/" + name
            if (name.endswith(suffix) and rel not in files and rel not in HAND_WRITTEN and
                    os.path.isfile(os.path.join(root, rel))):
                out.append(rel)
    return out


def report_stale(root, files):
    left = stale(root, files)
    for rel in left:
        print("content: %s is no longer generated; delete it, or name it in HAND_WRITTEN "
              "(tools/content/assets.py) if it is written by hand" % rel)
    return left


def check(root, files):
    """Compares `files` with the files under `root`, printing a line for each that differs and for
    each stale file; 0 when there is none, else 1."""
    wrong = [rel for rel, made in files.items() if differs(root, rel, made)]
    for rel in wrong:
        print("content: %s differs from the generator's output; run tools/generate-content" % rel)
    left = report_stale(root, files)
    return 1 if wrong or left else 0


def write(root, files):
    for rel, made in files.items():
        path = os.path.join(root, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        if isinstance(made, bytes):
            with open(path, "wb") as f:
                f.write(made)
            continue
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(made)


def summary(scene, infos):
    print("objects: %d" % count_objects(scene["objects"]))
    for info in infos:
        if "group" in info:
            print("ride %d.%d: route %5d m time %4d s" % (info["group"], info["point"], info["route"], info["time"]))
            continue
        print("level %2d: route %5d m (plain %5d, approach %4d) time %4d s rings %d passengers %d" % (
            info["index"] + 1, info["route"], info["plain"], info["approach"], info["time"], info["rings"],
            info["passengers"]))


def main(argv):
    files, scene, infos = outputs()
    if "--check" in argv:
        return check(ROOT, files)
    write(ROOT, files)
    # Never deleted here: a file by hand may have been put in an owned folder by mistake.
    report_stale(ROOT, files)
    if "--quiet" not in argv:
        summary(scene, infos)
    return 0
