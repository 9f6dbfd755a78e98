#!/usr/bin/env python3
"""Writes the creature poses, their death effects and the laser pictures.

Run from anywhere:  python3 tools/make_creatures.py
Input:  content/pictures/hazards/{shark,fish,croc}.svg (the idle drawings)
Output: content/pictures/hazards/<creature>_{swim,bite,die}.svg, fx_{burn,blast,splat}.svg,
        laser_{emitter,beam0,beam1,spark}.svg

Every pose starts from the idle drawing: swim adds a wake behind, bite lays an open jaw over
the mouth, die greys the colours and closes the eyes with crosses. The death effects are
cartoon: a sooty flame, a starburst, and a bright splat with stars rather than gore.
"""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "pictures", "hazards")

# Per creature: outline colour, mouth (x, y, width) where the jaw opens, eyes (cx, cy, r),
# and where the wake trails off (x, y).
CREATURES = {
    "shark": {"ink": "#1e2e4a", "mouth": (200, 100, 46), "eyes": [(198, 70, 17)], "tail": (10, 84)},
    "fish": {"ink": "#7a2a0a", "mouth": (128, 80, 24), "eyes": [(113, 53, 16)], "tail": (6, 64)},
    "croc": {"ink": "#14401a", "mouth": (250, 86, 44), "eyes": [(208, 48, 17), (235, 55, 15)],
             "tail": (8, 90)},
}


def _rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def grey(match):
    r, g, b = _rgb(match.group(0))
    y = 0.3 * r + 0.59 * g + 0.11 * b
    y = 90 + y * 0.55  # lighter and flatter: a dead creature reads as faded, not scary
    return "#%02x%02x%02x" % (int(y), int(y), int(y + 8))


def body(svg):
    start = svg.index(">", svg.index("<svg")) + 1
    end = svg.rindex("</svg>")
    return svg[:start], svg[start:end]


def wake(c):
    x, y = c["tail"]
    out = []
    for i, (dx, dy, r) in enumerate([(-2, -14, 6), (-4, 10, 5), (4, -30, 4), (2, 26, 3.5)]):
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#dff4ff" fill-opacity="0.8" '
                   'stroke="#7ab8e0" stroke-width="2.5"/>' % (x + 6 + dx + 8 * i, y + dy, r))
    out.append('<path d="M%g,%g q-10,-8 -20,0 q-10,8 -20,0" fill="none" stroke="#9ad2f4" '
               'stroke-width="4" stroke-linecap="round"/>' % (x + 24, y + 4))
    return "\n  ".join(out)


def jaw(c):
    x, y, w = c["mouth"]
    ink = c["ink"]
    h = w * 0.7
    teeth_top = " ".join("%g,%g" % (x - w / 2 + i * w / 6, y - h / 2 + (0 if i % 2 == 0 else 10))
                         for i in range(7))
    teeth_bot = " ".join("%g,%g" % (x - w / 2 + i * w / 6, y + h / 2 - (0 if i % 2 == 0 else 10))
                         for i in range(7))
    return ('<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#7a1e2e" stroke="%s" stroke-width="4.5"/>\n  '
            '<ellipse cx="%g" cy="%g" rx="%g" ry="%g" fill="#c23a4a"/>\n  '
            '<polygon points="%s" fill="#ffffff" stroke="%s" stroke-width="2" stroke-linejoin="round"/>\n  '
            '<polygon points="%s" fill="#ffffff" stroke="%s" stroke-width="2" stroke-linejoin="round"/>'
            % (x, y, w / 2, h / 2, ink, x, y + h / 5, w / 3.2, h / 5, teeth_top, ink, teeth_bot, ink))


def crosses(c, colour):
    out = []
    for cx, cy, r in c["eyes"]:
        out.append('<circle cx="%g" cy="%g" r="%g" fill="#e8e8ee" stroke="%s" stroke-width="4"/>'
                   % (cx, cy, r, colour))
        k = r * 0.55
        out.append('<path d="M%g,%g L%g,%g M%g,%g L%g,%g" stroke="%s" stroke-width="5" '
                   'stroke-linecap="round"/>' % (cx - k, cy - k, cx + k, cy + k, cx - k, cy + k,
                                                 cx + k, cy - k, colour))
    return "\n  ".join(out)


def write(name, text):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(text)


def creatures():
    for name, c in CREATURES.items():
        with open(os.path.join(OUT, name + ".svg")) as f:
            svg = f.read()
        head, inner = body(svg)
        write(name + "_swim", head + "\n  " + wake(c) + inner + "</svg>\n")
        write(name + "_bite", head + inner + "  " + jaw(c) + "\n</svg>\n")
        dead = re.sub(r"#[0-9a-fA-F]{6}", grey, inner)
        write(name + "_die", head + dead + "  " + crosses(c, "#4a4a58") + "\n</svg>\n")


def star(cx, cy, r_out, r_in, n=8, rot=0.0):
    import math
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


SVG = '<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'


def effects():
    # A sooty flame licking up: the burn of lava.
    write("fx_burn", SVG % (128, 160, 128, 160) + """  <!-- burn: a cartoon flame over soot puffs -->
  <circle cx="40" cy="128" r="22" fill="#5a5060" stroke="#2a2432" stroke-width="4"/>
  <circle cx="88" cy="130" r="20" fill="#6a6070" stroke="#2a2432" stroke-width="4"/>
  <path d="M64,150 Q18,128 34,84 Q42,104 52,98 Q44,60 70,26 Q74,62 90,70 Q96,54 92,42 Q120,84 98,130 Q86,150 64,150 Z" fill="#ff7a1a" stroke="#8a2a0a" stroke-width="4.5" stroke-linejoin="round"/>
  <path d="M64,142 Q40,126 50,102 Q58,114 64,108 Q62,84 74,66 Q80,94 90,100 Q100,126 64,142 Z" fill="#ffd23a"/>
  <path d="M64,136 Q54,126 60,114 Q66,120 70,116 Q78,128 64,136 Z" fill="#fff6c0"/>
</svg>
""")
    # The blast of a bomb: a starburst with a bright core.
    write("fx_blast", SVG % (160, 160, 160, 160) + """  <!-- blast: a starburst -->
  <polygon points="%s" fill="#ff8a1a" stroke="#7a2a0a" stroke-width="5" stroke-linejoin="round"/>
  <polygon points="%s" fill="#ffd84a"/>
  <circle cx="80" cy="80" r="20" fill="#fffbe0"/>
  <circle cx="26" cy="30" r="8" fill="#8a8090" stroke="#3a3440" stroke-width="3"/>
  <circle cx="136" cy="132" r="10" fill="#8a8090" stroke="#3a3440" stroke-width="3"/>
</svg>
""" % (star(80, 80, 76, 40, 10), star(80, 80, 54, 30, 10, 0.3)))
    # Struck by a blade, an arrow or a stone: a bright splat with stars, no gore.
    write("fx_splat", SVG % (160, 160, 160, 160) + """  <!-- splat: a cartoon hit, pink-red with little stars -->
  <path d="M80,30 Q96,44 112,30 Q114,54 136,58 Q118,74 132,96 Q106,96 100,122 Q84,104 64,124 Q60,100 34,100 Q48,80 28,62 Q52,58 52,34 Q66,48 80,30 Z" fill="#ff5a6a" stroke="#8a1a2a" stroke-width="5" stroke-linejoin="round"/>
  <path d="M80,50 Q90,60 100,52 Q100,68 114,72 Q100,82 106,96 Q90,90 80,104 Q72,90 56,96 Q62,82 48,72 Q62,68 62,54 Q72,60 80,50 Z" fill="#ff9aa4"/>
  <polygon points="%s" fill="#fff27a" stroke="#a07a10" stroke-width="3" stroke-linejoin="round"/>
  <polygon points="%s" fill="#fff27a" stroke="#a07a10" stroke-width="3" stroke-linejoin="round"/>
  <circle cx="140" cy="130" r="7" fill="#ff5a6a" stroke="#8a1a2a" stroke-width="3"/>
  <circle cx="20" cy="24" r="6" fill="#ff5a6a" stroke="#8a1a2a" stroke-width="3"/>
</svg>
""" % (star(30, 136, 16, 7, 5, -1.57), star(136, 22, 14, 6, 5, -1.57)))


def laser():
    write("laser_emitter", SVG % (160, 128, 160, 128) + """  <!-- a wall-mounted emitter, muzzle to the right -->
  <rect x="6" y="18" width="30" height="92" rx="8" fill="#5a6478" stroke="#1e2230" stroke-width="5"/>
  <rect x="30" y="30" width="92" height="68" rx="18" fill="#8a96ac" stroke="#1e2230" stroke-width="5"/>
  <path d="M40,42 L112,42" stroke="#d2dcec" stroke-width="7" stroke-linecap="round"/>
  <rect x="112" y="44" width="40" height="40" rx="8" fill="#3a4252" stroke="#1e2230" stroke-width="5"/>
  <circle cx="140" cy="64" r="13" fill="#ff3a4a" stroke="#7a0a1a" stroke-width="4"/>
  <circle cx="136" cy="60" r="4.5" fill="#ffd0d4"/>
  <circle cx="54" cy="82" r="6" fill="#ffd23a" stroke="#1e2230" stroke-width="3"/>
  <circle cx="76" cy="82" r="6" fill="#5ad26a" stroke="#1e2230" stroke-width="3"/>
</svg>
""")
    # Two beam frames, the second a little narrower and paler: alternating them flickers.
    for i, (glow, core) in enumerate([(1.0, 10), (0.75, 7)]):
        write("laser_beam%d" % i, SVG % (64, 32, 64, 32) + """  <!-- beam texture, repeats along x -->
  <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="32">
    <stop offset="0" stop-color="#ff2a3a" stop-opacity="0"/>
    <stop offset="0.3" stop-color="#ff2a3a" stop-opacity="%.2f"/>
    <stop offset="0.5" stop-color="#ff8a90" stop-opacity="1"/>
    <stop offset="0.7" stop-color="#ff2a3a" stop-opacity="%.2f"/>
    <stop offset="1" stop-color="#ff2a3a" stop-opacity="0"/>
  </linearGradient></defs>
  <rect x="0" y="0" width="64" height="32" fill="url(#g)"/>
  <rect x="0" y="%g" width="64" height="%g" fill="#fff4f4"/>
  <circle cx="18" cy="16" r="2" fill="#ffffff"/>
  <circle cx="46" cy="16" r="1.5" fill="#ffffff"/>
</svg>
""" % (0.6 * glow, 0.6 * glow, 16 - core / 2, core))
    write("laser_spark", SVG % (96, 96, 96, 96) + """  <!-- where the beam strikes -->
  <circle cx="48" cy="48" r="40" fill="#ff3a4a" fill-opacity="0.35"/>
  <polygon points="%s" fill="#ffb0b6" stroke="#c21a2a" stroke-width="3" stroke-linejoin="round"/>
  <circle cx="48" cy="48" r="12" fill="#ffffff"/>
</svg>
""" % star(48, 48, 40, 14, 8))


if __name__ == "__main__":
    creatures()
    effects()
    laser()
