#!/usr/bin/env python3
"""Writes the fifteen hero templates content/prefabs/heroes/Hero1.json ... Hero15.json.

Every hero shares one rig and one animator controller (content/animations/Hero.json); only the
pictures differ. The rig:

  HeroN (tag "Player", layer "Hero"; origin at the feet)  kinematic body, trigger box, animator, controller
    Body                                    what the clips move: bob, hop, shake, fall
      Idle, Scare, Happy, Finish, Die       one picture per pose; the clips show one at a time
    TouchArea (tag "Player",                the 3D area that trigger zones and laser rays see;
               layer "Ignore Raycast")      they know the hero by the tag of what they meet, so
                                            it carries the hero's tag. Kept off the pickable
                                            layers so it never takes a press meant for a pin
                                            drawn over the hero

Run from anywhere: python3 tools/make_hero_prefabs.py
"""

import json
import pathlib

ROOT = pathlib.Path(__file__).resolve().parent.parent
OUT = ROOT / "content" / "prefabs" / "heroes"
PICTURES = ROOT / "content" / "pictures" / "hero"

HERO_COUNT = 15
POSES = ["Idle", "Scare", "Happy", "Finish", "Die"]
HEIGHT = 1.5  # world units
# The feet stand 0.62 units above the bottom of the picture; its centre sits this high over the
# hero's origin so the origin is on the ground.
PICTURE_CENTRE_Y = 0.65
HERO_LAYER = 10  # "Hero" in content/physics/layers.json
IGNORE_RAYCAST_LAYER = 2
SORTING_ORDER = 20  # in front of walls, exits and liquid


def pose(hero: int, name: str) -> dict:
    picture = f"hero/hero{hero}_{name.lower()}"
    if not (PICTURES / f"hero{hero}_{name.lower()}.svg").exists():
        raise SystemExit(f"make_hero_prefabs: missing picture content/pictures/{picture}.svg")
    return {
        "name": name,
        "layer": HERO_LAYER,
        "active": name == "Idle",
        "position": [0, PICTURE_CENTRE_Y, 0],
        "components": [
            {"type": "SpriteRenderer", "sprite": picture, "size": [0, HEIGHT],
             "sortingOrder": SORTING_ORDER}
        ],
    }


def hero(n: int) -> dict:
    return {
        "name": f"Hero{n}",
        "tag": "Player",
        "layer": HERO_LAYER,
        "components": [
            {"type": "Rigidbody2D", "bodyType": 1, "gravityScale": 0, "freezeRotation": True},
            # Above the feet, so standing on a floor is no contact.
            {"type": "BoxCollider2D", "isTrigger": True, "size": [0.7, 1.2], "offset": [0, 0.75]},
            {"type": "Animator", "controller": "Hero"},
            {"type": "Playercontroller", "Playeranim": {"ref": "."}},
        ],
        "children": [
            {"name": "Body", "layer": HERO_LAYER, "children": [pose(n, p) for p in POSES]},
            {
                "name": "TouchArea",
                "tag": "Player",
                "layer": IGNORE_RAYCAST_LAYER,
                "components": [
                    {"type": "BoxCollider3D", "size": [0.8, 1.4, 1], "center": [0, 0.7, 0]}
                ],
            },
        ],
    }


def dumps(value, indent: int = 0) -> str:
    """JSON with one line per object entry, short lists and small objects kept on one line."""
    pad = "  " * indent
    flat = json.dumps(value)
    if not isinstance(value, (dict, list)) or len(flat) + len(pad) <= 96:
        return flat
    if isinstance(value, list):
        items = [pad + "  " + dumps(v, indent + 1) for v in value]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    items = [pad + "  " + json.dumps(k) + ": " + dumps(v, indent + 1) for k, v in value.items()]
    return "{\n" + ",\n".join(items) + "\n" + pad + "}"


def main() -> None:
    OUT.mkdir(parents=True, exist_ok=True)
    for n in range(1, HERO_COUNT + 1):
        path = OUT / f"Hero{n}.json"
        path.write_text(dumps(hero(n)) + "\n")
    print(f"make_hero_prefabs: wrote {HERO_COUNT} heroes to {OUT.relative_to(ROOT)}")


if __name__ == "__main__":
    main()
