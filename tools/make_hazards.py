#!/usr/bin/env python3
"""Writes the pictures of the bombs, stones, blades, fans, the acid plant and the wood.

Run from anywhere:  python3 tools/make_hazards.py
Output: content/pictures/hazards/
  bomb_lit0, bomb_lit1    the bomb with its fuse burning (two spark frames that flicker)
  fx_flash, fx_debris     the white-hot flash of a blast and the chunks it throws
  stone_cracked           a stone split by its fall
  blade_blur, fan, fan_blur, blade_molten
                          a cutter's motion blur, a fan and its blur, a cutter melted by lava
  plant, plant_wilt       the acid plant, upright and wilted
  wood, wood_splinters    a wooden plank and the splinters it breaks into

Same flat style as the rest: one highlight, one shadow, a dark outline of 4-5 px at 128 px.
"""

import math
import os

HERE = os.path.dirname(os.path.abspath(__file__))
OUT = os.path.join(HERE, "..", "content", "pictures", "hazards")

SVG = ('<?xml version="1.0" encoding="UTF-8"?>\n<svg xmlns="http://www.w3.org/2000/svg" '
       'width="%d" height="%d" viewBox="0 0 %d %d">\n')


def write(name, w, h, body):
    with open(os.path.join(OUT, name + ".svg"), "w") as f:
        f.write(SVG % (w, h, w, h) + body + "</svg>\n")


def star(cx, cy, r_out, r_in, n=8, rot=0.0):
    pts = []
    for i in range(2 * n):
        r = r_out if i % 2 == 0 else r_in
        a = rot + math.pi * i / n
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


def bomb(spark_scale, spark_rot):
    # The shipped bomb's body, with the spark drawn bigger or smaller per frame.
    return """  <path d="M74,34 Q82,12 100,16 Q110,18 112,10" fill="none" stroke="#3a2a1a" stroke-width="9" stroke-linecap="round"/>
  <path d="M74,34 Q82,12 100,16 Q108,17 110,13" fill="none" stroke="#c89a5a" stroke-width="4" stroke-linecap="round"/>
  <circle cx="58" cy="76" r="46" fill="#2e3142"/>
  <path d="M94,48 Q110,84 86,110 Q62,126 36,114 Q86,108 94,48 Z" fill="#1a1c28"/>
  <ellipse cx="40" cy="56" rx="14" ry="9" fill="#6a7088" transform="rotate(-35 40 56)"/>
  <circle cx="30" cy="72" r="4" fill="#6a7088"/>
  <circle cx="58" cy="76" r="46" fill="none" stroke="#0c0d14" stroke-width="5"/>
  <rect x="58" y="26" width="28" height="18" rx="4" fill="#5a6078" stroke="#0c0d14" stroke-width="4" transform="rotate(30 72 35)"/>
  <circle cx="113" cy="11" r="%.1f" fill="#ffb02a" fill-opacity="0.35"/>
  <polygon points="%s" fill="#ff8a1e" stroke="#a8400a" stroke-width="2.5" stroke-linejoin="round"/>
  <polygon points="%s" fill="#fff27a"/>
""" % (15 * spark_scale, star(113, 11, 13 * spark_scale, 5.5 * spark_scale, 7, spark_rot),
       star(113, 11, 6 * spark_scale, 3 * spark_scale, 5, spark_rot + 0.4))


def bombs():
    write("bomb_lit0", 128, 128, bomb(1.0, 0.0))
    write("bomb_lit1", 128, 128, bomb(0.72, 0.45))


def blast():
    write("fx_flash", 256, 256, """  <defs><radialGradient id="f" cx="128" cy="128" r="128" gradientUnits="userSpaceOnUse">
    <stop offset="0" stop-color="#ffffff"/>
    <stop offset="0.35" stop-color="#fff6c0"/>
    <stop offset="0.7" stop-color="#ffb03a" stop-opacity="0.55"/>
    <stop offset="1" stop-color="#ff6a1a" stop-opacity="0"/>
  </radialGradient></defs>
  <circle cx="128" cy="128" r="128" fill="url(#f)"/>
  <polygon points="%s" fill="#ffffff" fill-opacity="0.8"/>
""" % star(128, 128, 120, 30, 6, 0.2))
    chunks = []
    for i, (x, y, r, rot) in enumerate([(24, 30, 11, 10), (92, 20, 8, 40), (70, 70, 13, 70),
                                         (22, 96, 9, 15), (104, 100, 10, 55)]):
        pts = " ".join("%.1f,%.1f" % (x + r * math.cos(math.radians(rot + a)) * (1 if k % 2 else 0.7),
                                      y + r * math.sin(math.radians(rot + a)) * (1 if k % 2 else 0.7))
                       for k, a in enumerate(range(0, 360, 72)))
        fill = "#3a3e52" if i % 2 else "#6a5a4a"
        chunks.append('<polygon points="%s" fill="%s" stroke="#14151e" stroke-width="3.5" '
                      'stroke-linejoin="round"/>' % (pts, fill))
    write("fx_debris", 128, 128, "  " + "\n  ".join(chunks) + "\n")


def stones():
    write("stone_cracked", 128, 128, """  <path d="M30,18 L78,8 L112,30 L122,74 L102,114 L52,122 L14,100 L6,56 Z" fill="#9aa0ae"/>
  <path d="M112,30 L122,74 L102,114 L52,122 L36,112 Q90,104 104,62 Z" fill="#6e7486"/>
  <path d="M20,52 L32,26 L72,16" fill="none" stroke="#d2d6e0" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M64,10 L58,34 L70,50 L60,70 L74,88 L66,120" fill="none" stroke="#2a2e3e" stroke-width="6" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M70,50 L96,44 L118,56 M60,70 L34,74 L10,66 M74,88 L98,96" fill="none" stroke="#3a3e50" stroke-width="4" stroke-linecap="round" stroke-linejoin="round"/>
  <path d="M30,18 L78,8 L112,30 L122,74 L102,114 L52,122 L14,100 L6,56 Z" fill="none" stroke="#33374a" stroke-width="5" stroke-linejoin="round"/>
""")


def blades():
    # Behind a spinning cutter: a pale disc of blur with streaks following the turn.
    arcs = []
    for r, a0, span, op in [(74, 0, 100, 0.8), (74, 180, 100, 0.8), (62, 60, 80, 0.6),
                            (62, 240, 80, 0.6), (50, 120, 70, 0.5), (50, 300, 70, 0.5)]:
        x0, y0 = 80 + r * math.cos(math.radians(a0)), 80 + r * math.sin(math.radians(a0))
        x1, y1 = 80 + r * math.cos(math.radians(a0 + span)), 80 + r * math.sin(math.radians(a0 + span))
        arcs.append('<path d="M%.1f,%.1f A%d,%d 0 0 1 %.1f,%.1f" fill="none" stroke="#eef3fa" '
                    'stroke-width="6" stroke-linecap="round" opacity="%.2f"/>' % (x0, y0, r, r, x1, y1, op))
    write("blade_blur", 160, 160, """  <circle cx="80" cy="80" r="76" fill="#c8d2e2" fill-opacity="0.35"/>
  <circle cx="80" cy="80" r="58" fill="#dfe6f2" fill-opacity="0.3"/>
  %s
""" % "\n  ".join(arcs))
    # A cutter after lava: drooping, glowing edges cooling to soot.
    write("blade_molten", 160, 160, """  <path d="M20,92 Q18,40 70,22 Q128,18 142,70 Q150,108 124,122 Q118,146 100,132 Q86,152 72,130 Q50,150 44,124 Q16,128 20,92 Z" fill="#5a5060" stroke="#231e2a" stroke-width="5" stroke-linejoin="round"/>
  <path d="M34,88 Q36,50 72,38 Q116,36 126,72" fill="none" stroke="#ff7a1a" stroke-width="7" stroke-linecap="round"/>
  <path d="M44,96 Q60,108 78,100" fill="none" stroke="#ffb03a" stroke-width="5" stroke-linecap="round"/>
  <circle cx="80" cy="78" r="18" fill="#3a3442" stroke="#231e2a" stroke-width="4"/>
  <circle cx="100" cy="134" r="5" fill="#ff7a1a"/>
  <circle cx="46" cy="126" r="4" fill="#ff7a1a"/>
""")
    # A fan: four broad rounded vanes round a hub.
    vanes = []
    for k in range(4):
        vanes.append('<path d="M80,80 Q96,30 80,10 Q52,22 70,72 Z" fill="#5ab0d2" stroke="#1e3a52" '
                     'stroke-width="4.5" stroke-linejoin="round" transform="rotate(%d 80 80)"/>' % (90 * k))
        vanes.append('<path d="M78,66 Q72,36 80,18" fill="none" stroke="#bfe8f6" stroke-width="4" '
                     'stroke-linecap="round" transform="rotate(%d 80 80)"/>' % (90 * k))
    write("fan", 160, 160, "  " + "\n  ".join(vanes) + """
  <circle cx="80" cy="80" r="16" fill="#f2c23a" stroke="#6a4a0a" stroke-width="4.5"/>
  <circle cx="75" cy="75" r="5" fill="#fff2b0"/>
""")
    write("fan_blur", 160, 160, """  <circle cx="80" cy="80" r="72" fill="#9ad2ea" fill-opacity="0.3"/>
  %s
""" % "\n  ".join(a.replace("#eef3fa", "#e4f6fc") for a in arcs))


def plants():
    def plant(wilt):
        # Upright: a bulb on a stalk with two leaves, dripping acid. Wilted: drooping, greyed.
        stem = "M64,124 Q60,90 66,60" if not wilt else "M64,124 Q64,96 84,84 Q102,76 100,96"
        green, dark, light = ("#5ad23a", "#1e5a14", "#b8f27a") if not wilt else ("#8a9a6a", "#3a4230", "#b4bc9a")
        head = (84, 50) if not wilt else (100, 100)
        drip = "#9aff3a" if not wilt else "#8a9a6a"
        leaf_l = "M62,104 Q30,96 22,72 Q50,74 62,96 Z" if not wilt else "M62,108 Q36,112 24,128 Q48,122 62,112 Z"
        leaf_r = "M66,92 Q96,90 106,68 Q80,66 66,86 Z" if not wilt else "M68,104 Q92,112 104,126 Q80,120 68,108 Z"
        hx, hy = head
        eyes = ("" if wilt else
                '<circle cx="%d" cy="%d" r="5" fill="#fff"/><circle cx="%d" cy="%d" r="2.5" fill="#14200e"/>'
                % (hx - 8, hy - 4, hx - 7, hy - 4))
        return """  <path d="%s" fill="none" stroke="%s" stroke-width="12" stroke-linecap="round"/>
  <path d="%s" fill="none" stroke="%s" stroke-width="6" stroke-linecap="round"/>
  <path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>
  <path d="%s" fill="%s" stroke="%s" stroke-width="4" stroke-linejoin="round"/>
  <ellipse cx="%d" cy="%d" rx="26" ry="%d" fill="%s" stroke="%s" stroke-width="4.5"/>
  <path d="M%d,%d q14,-6 22,4" fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"/>
  <path d="M%d,%d q-4,10 0,14 q4,-4 0,-14 Z" fill="%s" stroke="%s" stroke-width="2.5"/>
  %s
  <ellipse cx="64" cy="124" rx="22" ry="4" fill="#2a2432" fill-opacity="0.5"/>
""" % (stem, dark, stem, green, leaf_l, green, dark, leaf_r, green, dark, hx, hy, 20 if not wilt else 14,
       green, dark, hx - 14, hy - 12, light, hx + 14, hy + 16, drip, dark, eyes)
    write("plant", 128, 128, plant(False))
    write("plant_wilt", 128, 128, plant(True))


def wood():
    write("wood", 256, 64, """  <rect x="4" y="6" width="248" height="52" rx="8" fill="#b87a3a" stroke="#4a2a10" stroke-width="5"/>
  <rect x="10" y="38" width="236" height="14" rx="5" fill="#96602a"/>
  <path d="M16,20 L120,20 M140,16 L232,16 M30,30 L90,30 M150,32 L220,32" stroke="#e2a86a" stroke-width="4" stroke-linecap="round"/>
  <ellipse cx="180" cy="26" rx="10" ry="6" fill="none" stroke="#6a3a14" stroke-width="3"/>
  <circle cx="20" cy="32" r="5" fill="#5a3a1a" stroke="#2a1808" stroke-width="2"/>
  <circle cx="236" cy="32" r="5" fill="#5a3a1a" stroke="#2a1808" stroke-width="2"/>
""")
    bits = []
    for x, y, rot, w in [(30, 40, -30, 50), (90, 22, 15, 40), (150, 48, 40, 46), (200, 26, -20, 36),
                         (120, 70, 70, 30), (60, 82, 10, 34), (190, 84, -50, 28)]:
        bits.append('<polygon points="%d,%d %d,%d %d,%d %d,%d" fill="#b87a3a" stroke="#4a2a10" '
                    'stroke-width="4" stroke-linejoin="round" transform="rotate(%d %d %d)"/>'
                    % (x - w // 2, y - 5, x + w // 2, y - 2, x + w // 2 - 6, y + 6, x - w // 2 + 4, y + 5, rot, x, y))
    write("wood_splinters", 256, 112, "  " + "\n  ".join(bits) + """
  <polygon points="%s" fill="#ffe9a0" fill-opacity="0.8"/>
""" % star(128, 56, 40, 12, 6, 0.3))


if __name__ == "__main__":
    bombs()
    blast()
    stones()
    blades()
    plants()
    wood()
