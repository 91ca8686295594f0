#!/usr/bin/env python3
"""Writes the level scenes lvl2 to lvl5 from lvl1.

Level 1 is the source of everything the levels share: the camera, the controller, the field,
the Summoner, the HUD, the result screen, the pause menu, the sounds and the music. Whatever
the art and sound passes change there (sprites, clips, colours, layout) reaches every level
the next time this runs. What a level adds of its own is in LEVELS below: its title, its
width in lanes, its waves and its boss jump markers. The tutorial of level 1 is left out.

Run from anywhere:  python3 tools/level_gen/make_levels.py
It rewrites assets/Scenes/lvl2.json .. lvl5.json and puts them into assets/build.json after
lvl1. The output depends only on lvl1.json and this file, so running it twice gives the same
bytes; --check reports (exit 1) a level file that is not what this would write.
"""

import copy
import json
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
SCENES = os.path.join(ROOT, "assets", "Scenes")
BUILD = os.path.join(ROOT, "assets", "build.json")

TEMPLATES = {
    "Slime": "Prefabs/Enemies/SlimeEnemy",
    "Goblin": "Prefabs/Enemies/GoblinEnemy",
    "Grunt": "Prefabs/Enemies/EnragedGruntEnemy",
    "Mushroom": "Prefabs/Enemies/MushroomEnemy",
    "MamaBoss": "Prefabs/Enemies/MamaBoss",
}

# Where enemies enter: the last rows of the 20-row field (z -6 .. 14), out of every wizard's
# reach until they have walked a few cells.
FAR = 13.5
# Height of an enemy standing on the floor, and of the boss (whose box is two units tall).
ENEMY_Y = 0.5
BOSS_Y = 1


def lane_x(lanes, lane):
    """Centre x of lane `lane` (0 is the leftmost) on a field `lanes` cells wide."""
    return lane - lanes / 2 + 0.5


def wave(*groups):
    """A wave from groups of (first release second, gap in seconds, kind, lanes).

    Each group releases one enemy per listed lane, `gap` seconds apart, in the order given;
    every enemy enters on the far row of its lane.
    """
    out = []
    for start, gap, kind, lanes in groups:
        for i, lane in enumerate(lanes):
            out.append((start + i * gap, kind, lane))
    # The spawner releases in child order: keep the children sorted by release time (stable,
    # so equal times keep the order the table lists them in).
    out.sort(key=lambda e: e[0])
    return out


# The boss's landing marks on a field six lanes wide: on every line between two lanes, the
# middle ones a row further back, so that its shots, minions and cracks may come down any lane.
WIDE_JUMPS = [(-2, 11), (-1, 12), (0, 11), (1, 12), (2, 11)]

# The levels. Lanes are numbered from the left, 0 .. lanes-1. Wave entries come from wave();
# "boss" lists the bosses of the boss wave as (release second, x, z) and "escorts" the plain
# enemies released with them. "jumps" are the boss's landing marks (x, z), between two lanes.
LEVELS = {
    2: {
        "title": "Level 2\nThe goblins come",
        "lanes": 4,
        "first": wave((0, 4, "Slime", [1, 2, 0, 3]), (16, 3, "Goblin", [1, 2])),
        "middle": wave((0, 3, "Goblin", [0, 3, 1]), (9, 3, "Slime", [2, 0, 3, 1])),
        "last": wave((0, 2.5, "Slime", [0, 1, 2, 3]), (10, 2.5, "Goblin", [3, 2, 1, 0])),
        "boss": [(2, 0, 12)],
        "escorts": wave((4, 5, "Slime", [0, 3])),
        "jumps": [(-1, 11), (0, 12), (1, 11)],
    },
    3: {
        "title": "Level 3\nThe enraged",
        "lanes": 4,
        "first": wave((0, 3, "Goblin", [0, 2, 1, 3]), (12, 4, "Grunt", [1, 2])),
        "middle": wave((0, 2.5, "Slime", [0, 1, 2, 3]), (6, 3, "Grunt", [3, 0]), (12, 2, "Goblin", [1, 2, 0])),
        "last": wave((0, 2, "Goblin", [3, 2, 1, 0]), (8, 3, "Grunt", [0, 1, 2, 3]), (20, 2, "Slime", [1, 2])),
        "boss": [(2, 0, 12)],
        "escorts": wave((3, 4, "Grunt", [0, 3]), (12, 4, "Goblin", [1, 2]), (24, 3, "Grunt", [1, 2]),
                        (32, 2, "Goblin", [0, 3])),
        "jumps": [(-1, 11), (0, 12), (1, 11)],
    },
    4: {
        "title": "Level 4\nSpores on the wind",
        "lanes": 6,
        "first": wave((0, 3, "Mushroom", [2, 3]), (8, 3, "Goblin", [0, 5]), (16, 3, "Grunt", [1, 4]),
                      (24, 2, "Mushroom", [0, 5])),
        "middle": wave((0, 2, "Goblin", [0, 2, 4, 1, 3, 5]), (14, 2, "Mushroom", [5, 3, 1, 0]),
                       (24, 3, "Grunt", [0, 5, 2])),
        "last": wave((0, 2, "Grunt", [2, 3, 0, 5]), (10, 1.5, "Mushroom", [0, 1, 2, 3, 4, 5]),
                     (22, 2, "Goblin", [5, 4, 3, 2, 1, 0]), (36, 3, "Grunt", [1, 4]),
                     (44, 1, "Goblin", [0, 2, 3, 5]), (49, 1, "Mushroom", [5, 3, 2, 0])),
        "boss": [(2, -1, 12), (110, 1, 12)],
        "escorts": wave((3, 3, "Grunt", [0, 5]), (10, 2, "Mushroom", [1, 4, 2, 3, 0, 5]),
                        (24, 2, "Grunt", [5, 0, 3, 2])),
        "jumps": WIDE_JUMPS,
    },
    5: {
        "title": "Level 5\nThe brood mother",
        "lanes": 6,
        "first": wave((0, 3, "Goblin", [2, 3]), (8, 3, "Mushroom", [0, 5]), (15, 3, "Grunt", [1, 4]),
                      (24, 2, "Goblin", [0, 5, 2])),
        "middle": wave((0, 2, "Mushroom", [0, 5, 1, 4, 2, 3]), (14, 2, "Grunt", [2, 3, 0, 5]),
                       (26, 1.5, "Goblin", [5, 4, 1, 0])),
        "last": wave((0, 2, "Grunt", [0, 5, 2, 3]), (10, 1.5, "Mushroom", [5, 4, 3, 2, 1, 0]),
                     (21, 1.5, "Goblin", [0, 1, 2, 3, 4, 5]), (33, 2, "Grunt", [2, 3, 1, 4]),
                     (43, 1, "Mushroom", [0, 2, 3, 5]), (48, 1, "Grunt", [4, 1, 5, 0])),
        "boss": [(2, -1, 12), (110, 1, 12)],
        "escorts": wave((4, 3, "Grunt", [0, 5]), (10, 2, "Mushroom", [1, 4, 2, 3, 0, 5])),
        "jumps": WIDE_JUMPS,
    },
}


# --------------------------------------------------------------------------- the scene


def find(objects, name):
    for o in objects:
        if o.get("name") == name:
            return o
    raise SystemExit("lvl1.json has no top-level object named " + repr(name))


def child(obj, name):
    for c in obj.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit(repr(obj.get("name")) + " in lvl1.json has no child named " + repr(name))


def component(obj, type_name):
    for c in obj.get("components", []):
        if c.get("type") == type_name:
            return c
    raise SystemExit(repr(obj.get("name")) + " in lvl1.json has no " + type_name)


def num(v):
    """Whole numbers as integers, so 1.0 is written 1 as in the hand-written scenes."""
    return int(v) if float(v).is_integer() else v


def enemy(wave_name, kind, count, x, z, y, spawn):
    return {
        "template": TEMPLATES[kind],
        "name": "%s %s %d" % (wave_name, kind, count),
        "active": False,
        "position": [num(x), num(y), num(z)],
        "set": {"Enemy": {"spawnTime": num(spawn)}},
    }


def fill_wave(container, wave_name, entries, lanes):
    counts = {}
    children = []
    for spawn, kind, lane in entries:
        if not 0 <= lane < lanes:
            raise SystemExit("%s: lane %d is off a field %d lanes wide" % (wave_name, lane, lanes))
        counts[kind] = counts.get(kind, 0) + 1
        children.append(enemy(wave_name, kind, counts[kind], lane_x(lanes, lane), FAR, ENEMY_Y, spawn))
    container["children"] = children


def fill_boss_wave(container, design, lanes):
    bosses = []
    for i, (spawn, x, z) in enumerate(design["boss"]):
        boss = enemy("BossWave", "MamaBoss", 0, x, z, BOSS_Y, spawn)
        boss["name"] = "MamaBoss" if len(design["boss"]) == 1 else "MamaBoss %d" % (i + 1)
        bosses.append(boss)
    escorts = {}
    fill_wave(escorts, "BossWave", design["escorts"], lanes)
    # Release order is child order: bosses and escorts merged by release time, a boss first
    # on a tie so that it leads its escort in.
    tagged = [(b["set"]["Enemy"]["spawnTime"], 0, i, b) for i, b in enumerate(bosses)]
    tagged += [(e["set"]["Enemy"]["spawnTime"], 1, i, e) for i, e in enumerate(escorts["children"])]
    tagged.sort(key=lambda t: t[:3])
    container["children"] = [t[3] for t in tagged]


def widen(scene_objects, lanes):
    """Sizes the field to the level's lanes: its floor, push-back zone and Summoner, and its art.

    The floor, the push-back zone and the Summoner's box span the whole width, so that taps,
    cracks and push-backs find floor in every lane and an enemy in any lane meets the Summoner
    at the near edge. The floor art of lvl1 is a row of 2x2 flagstone blocks (and the home row's
    2x1 pieces) every two cells; each row is laid again across the level's width, its pieces
    repeated in lvl1's order, so the checker of the two block kinds goes on across the lanes.
    """
    if lanes % 2:
        raise SystemExit("a field %d lanes wide: the floor art is laid in blocks two cells wide" % lanes)
    for name in ("Floor", "PushBackZone", "Summoner"):
        box = component(find(scene_objects, name), "BoxCollider")
        box["size"] = [lanes] + box["size"][1:]

    tiles = find(scene_objects, "FloorTiles")
    rows = {}
    for tile in tiles.get("children", []):
        rows.setdefault(tile["position"][2], []).append(tile)
    laid = []
    for z, row in rows.items():
        row.sort(key=lambda t: t["position"][0])
        for i in range(lanes // 2):
            tile = copy.deepcopy(row[i % len(row)])
            tile["position"][0] = num(-lanes / 2 + 1 + 2 * i)
            laid.append(tile)
    tiles["children"] = laid


def make_level(source, n, design):
    scene = copy.deepcopy(source)
    scene["name"] = "lvl%d" % n
    objects = scene["objects"]

    # No tutorial outside level 1: its script, and the tag by which it finds the first enemy.
    level_main = find(objects, "LevelMain")
    level_main["components"] = [c for c in level_main["components"] if c.get("type") != "Tutorial"]
    spawners = find(objects, "WaveSpawner")
    spawners.pop("tag", None)

    lanes = design["lanes"]
    widen(objects, lanes)

    for key, wave_name in (("first", "FirstWave"), ("middle", "MiddleWave"), ("last", "LastWave")):
        fill_wave(child(spawners, wave_name), wave_name, design[key], lanes)
    fill_boss_wave(child(spawners, "BossWave"), design, lanes)

    jumps = find(objects, "BossJumps")
    jumps["children"] = [
        {"name": "Jump %d" % (i + 1), "position": [num(x), BOSS_Y, num(z)]} for i, (x, z) in enumerate(design["jumps"])
    ]

    title = child(child(find(objects, "HUD"), "StartingWindow"), "Title")
    component(title, "Label")["text"] = design["title"]
    return scene


# ------------------------------------------------------------------------------ output


def compact(v):
    return json.dumps(v, ensure_ascii=False, separators=(", ", ": "))


def is_scene_object(v):
    return isinstance(v, dict) and ("children" in v or "template" in v)


def write_value(v, indent, out):
    """Our own layout: short values on one line, scene objects always opened up."""
    pad = "  " * indent
    one_line = compact(v)
    if not isinstance(v, (dict, list)) or (not is_scene_object(v) and len(pad) + len(one_line) <= 120):
        out.append(one_line)
        return
    if isinstance(v, list):
        if not v:
            out.append("[]")
            return
        out.append("[\n")
        for i, item in enumerate(v):
            out.append(pad + "  ")
            write_value(item, indent + 1, out)
            out.append(",\n" if i + 1 < len(v) else "\n")
        out.append(pad + "]")
        return
    out.append("{\n")
    items = list(v.items())
    for i, (k, item) in enumerate(items):
        out.append(pad + "  " + json.dumps(k) + ": ")
        write_value(item, indent + 1, out)
        out.append(",\n" if i + 1 < len(items) else "\n")
    out.append(pad + "}")


def dump(scene):
    out = []
    write_value(scene, 0, out)
    return "".join(out) + "\n"


def build_list(existing):
    scenes = [s for s in existing if s not in ["lvl%d" % n for n in LEVELS]]
    at = scenes.index("lvl1") + 1 if "lvl1" in scenes else len(scenes)
    return scenes[:at] + ["lvl%d" % n for n in sorted(LEVELS)] + scenes[at:]


def main(argv):
    check = "--check" in argv
    with open(os.path.join(SCENES, "lvl1.json"), encoding="utf-8") as f:
        source = json.load(f)
    outputs = {os.path.join(SCENES, "lvl%d.json" % n): dump(make_level(source, n, d)) for n, d in sorted(LEVELS.items())}
    with open(BUILD, encoding="utf-8") as f:
        build = json.load(f)
    build_text = json.dumps({"scenes": build_list(build["scenes"])}) + "\n"
    outputs[BUILD] = build_text

    stale = []
    for path, text in outputs.items():
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        if path == BUILD and old is not None and json.loads(old) == json.loads(text):
            continue  # same list, someone else's layout: leave it
        stale.append(path)
        if not check:
            with open(path, "w", encoding="utf-8", newline="\n") as f:
                f.write(text)
    for path in stale:
        print(("stale: " if check else "wrote ") + os.path.relpath(path, ROOT))
    return 1 if check and stale else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
