#!/usr/bin/env python3
"""Writes the hero pictures: 15 characters x 5 poses, all drawn from one rig.

Run from anywhere:  python3 tools/make_heroes.py
Output: content/pictures/hero/hero<i>_<pose>.svg

The rig is a 200 x 300 figure (head centre 100,108, radius 64; feet on y 286).
Each character only changes colours, a hat or hairstyle, and one accessory.
The pictures stay inside what the game's SVG rasteriser draws: paths, rects,
circles, ellipses, polygons, lines and gradients, with inline attributes.
"""

import os
import re
import sys

W, H = 200, 300
OUTLINE = 6  # about 3 px at the hero's on-screen height of ~145 px

POSES = ("idle", "scare", "happy", "finish", "die")


def _rgb(hex_colour):
    h = hex_colour.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in rgb)


def mix(a, b, t):
    ra, rb = _rgb(a), _rgb(b)
    return _hex(tuple(x + (y - x) * t for x, y in zip(ra, rb)))


def dark(c, t=0.28):
    """Shadow tone."""
    return mix(c, "#1b1030", t)


def line(c):
    """Outline tone: much darker than the fill, slightly violet so all parts agree."""
    return mix(c, "#1b1030", 0.62)


def light(c, t=0.45):
    """Highlight tone."""
    return mix(c, "#ffffff", t)


def greyed(svg_text):
    """The dead pose: every colour turned to a cool, low-contrast grey."""
    def to_grey(m):
        r, g, b = _rgb(m.group(0))
        y = 0.3 * r + 0.59 * g + 0.11 * b
        y = 70 + y * 0.62
        return _hex((y * 0.96, y * 0.98, y * 1.05))
    return re.sub(r"#[0-9a-fA-F]{6}\b", to_grey, svg_text)


# skin, hair, eye, shirt, pants, shoe, hat style + colour, hair style, accessory + colour

CHARACTERS = [
    dict(skin="#ffd2a8", hair="#7a4a26", eye="#3a2a1c", shirt="#2fb37a", pants="#8a5a34",
         shoe="#5a3a22", hat="safari", hatc="#e2c27a", hairstyle="short", acc="scarf", accc="#e8453c"),
    dict(skin="#f6c49a", hair="#ff8a1e", eye="#2a5aa8", shirt="#2d8cf0", pants="#38426a",
         shoe="#2a2a3a", hat=None, hatc=None, hairstyle="spiky", acc="goggles", accc="#7a5230"),
    dict(skin="#ffdcc0", hair="#9b5cf0", eye="#5a2a8a", shirt="#ff6fae", pants="#5b4bb0",
         shoe="#3b2f70", hat=None, hatc=None, hairstyle="ponytail", acc="flower", accc="#ffd23c"),
    dict(skin="#c98a5a", hair="#2a1a12", eye="#2a1a12", shirt="#ffc928", pants="#3a6fd0",
         shoe="#e8453c", hat="cap", hatc="#e8453c", hairstyle="short", acc="backpack", accc="#2fa0a0"),
    dict(skin="#ffd8b4", hair="#e8e4f4", eye="#2a3a8a", shirt="#3b5bdb", pants="#2c3a8c",
         shoe="#5a3a22", hat="wizard", hatc="#3b4fd0", hairstyle="short", acc="glasses", accc="#6a4020"),
    dict(skin="#e6a878", hair="#3a2414", eye="#2a1a12", shirt="#f2f2f2", pants="#2a2a3a",
         shoe="#4a2a16", hat="tricorn", hatc="#2b2b3b", hairstyle="short", acc="eyepatch", accc="#1e1e28"),
    dict(skin="#ffd2a8", hair="#c8842c", eye="#2a4a8a", shirt="#4a7de8", pants="#6a7488",
         shoe="#4a5262", hat="helmet", hatc="#c4ccd8", hairstyle="short", acc="cape", accc="#d8323c"),
    dict(skin="#a8683e", hair="#2a1a12", eye="#2a1a12", shirt="#ff8a2a", pants="#3a5ab0",
         shoe="#6a3a1a", hat="cowboy", hatc="#a8642c", hairstyle="short", acc="badge", accc="#ffcf3a"),
    dict(skin="#ffe0c4", hair="#ffd34a", eye="#2a6a5a", shirt="#c07ef0", pants="#8a4ad0",
         shoe="#ff6fae", hat="crown", hatc="#ffc824", hairstyle="bob", acc="necklace", accc="#4ad0e0"),
    dict(skin="#f0c090", hair="#1e1e2a", eye="#1e1e2a", shirt="#3a3f52", pants="#2a2e3e",
         shoe="#1e1e2a", hat="headband", hatc="#e8353c", hairstyle="spiky", acc="sword", accc="#b8c4d4"),
    dict(skin="#ffd2a8", hair="#6a4428", eye="#2a1a12", shirt="#2a7a5a", pants="#2a2a3a",
         shoe="#1e1e2a", hat="tophat", hatc="#2e2a3e", hairstyle="short", acc="mustache", accc="#6a4428"),
    dict(skin="#7a4a2c", hair="#1e1410", eye="#1e1410", shirt="#9be03c", pants="#6a3ac0",
         shoe="#f2f2f2", hat=None, hatc=None, hairstyle="curly", acc="headphones", accc="#ff4fa0"),
    dict(skin="#ffdcc0", hair="#b0602a", eye="#2a4a8a", shirt="#f4f4f8", pants="#3a3a4a",
         shoe="#2a2a3a", hat="chef", hatc="#ffffff", hairstyle="short", acc="bowtie", accc="#e8353c"),
    dict(skin="#e8b088", hair="#d8482a", eye="#2a5a2a", shirt="#26c0d8", pants="#4a5a7a",
         shoe="#7a4a2a", hat="beanie", hatc="#ff7a3a", hairstyle="short", acc="satchel", accc="#9a6030"),
    dict(skin="#5a3420", hair="#1a1010", eye="#1a1010", shirt="#34c06a", pants="#f0a030",
         shoe="#7a3a1a", hat=None, hatc=None, hairstyle="buns", acc="medal", accc="#ffc824"),
]


def attrs(**kw):
    return " ".join('%s="%s"' % (k.replace("_", "-"), v) for k, v in kw.items())


def path(d, fill="none", stroke=None, width=OUTLINE, **kw):
    a = dict(d=d, fill=fill)
    if stroke:
        a.update(stroke=stroke, stroke_width=width, stroke_linejoin="round", stroke_linecap="round")
    a.update(kw)
    return "<path %s/>" % attrs(**a)


def circle(cx, cy, r, fill, stroke=None, width=OUTLINE, **kw):
    a = dict(cx=cx, cy=cy, r=r, fill=fill)
    if stroke:
        a.update(stroke=stroke, stroke_width=width)
    a.update(kw)
    return "<circle %s/>" % attrs(**a)


def ellipse(cx, cy, rx, ry, fill, stroke=None, width=OUTLINE, **kw):
    a = dict(cx=cx, cy=cy, rx=rx, ry=ry, fill=fill)
    if stroke:
        a.update(stroke=stroke, stroke_width=width)
    a.update(kw)
    return "<ellipse %s/>" % attrs(**a)


def rect(x, y, w, h, rx, fill, stroke=None, width=OUTLINE, **kw):
    a = dict(x=x, y=y, width=w, height=h, rx=rx, fill=fill)
    if stroke:
        a.update(stroke=stroke, stroke_width=width, stroke_linejoin="round")
    a.update(kw)
    return "<rect %s/>" % attrs(**a)


def polygon(points, fill, stroke=None, width=OUTLINE, **kw):
    a = dict(points=points, fill=fill)
    if stroke:
        a.update(stroke=stroke, stroke_width=width, stroke_linejoin="round")
    a.update(kw)
    return "<polygon %s/>" % attrs(**a)


def shaded(d, base, shadow_d=None, highlight_d=None, width=OUTLINE):
    """A filled shape with a shadow part, a highlight stroke and a darker outline on top."""
    out = [path(d, fill=base)]
    if shadow_d:
        out.append(path(shadow_d, fill=dark(base)))
    if highlight_d:
        out.append(path(highlight_d, stroke=light(base), width=5, opacity="0.8"))
    out.append(path(d, stroke=line(base), width=width))
    return out


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    import math
    pts = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rot + i * 180.0 / n)
        pts.append("%.1f,%.1f" % (cx + r * math.cos(a), cy + r * math.sin(a)))
    return " ".join(pts)


HEAD_X, HEAD_Y, HEAD_R = 100, 108, 64
SHOULDER_L, SHOULDER_R = (70, 188), (130, 188)

ARMS = {
    # (left arm path from the shoulder, left hand centre); the right arm mirrors unless given
    "idle": (("M70,188 Q54,206 56,236", (56, 238)), None),
    "scare": (("M70,190 Q34,206 30,160", (30, 156)), None),
    "happy": (("M70,190 Q44,206 62,228", (62, 228)), ("M130,188 Q166,176 174,124", (174, 120))),
    "finish": (("M70,188 Q40,160 26,110", (26, 106)), None),
    "die": (("M70,190 Q40,200 22,214", (22, 214)), None),
}


def mirror_path(d):
    """Mirror an arm path across the figure's centre line x = 100."""
    out = []
    for tok in re.findall(r"[A-Za-z]|-?\d+(?:\.\d+)?,-?\d+(?:\.\d+)?", d):
        if "," in tok:
            x, y = tok.split(",")
            out.append("%g,%s" % (200 - float(x), y))
        else:
            out.append(tok)
    return " ".join(out)


def arm(d, hand, ch):
    sleeve = ch["shirt"]
    return [
        path(d, stroke=line(sleeve), width=24),
        path(d, stroke=sleeve, width=13),
        circle(hand[0], hand[1], 12, ch["skin"], line(ch["skin"]), 5),
        circle(hand[0] - 3, hand[1] - 3, 4, light(ch["skin"]), opacity="0.7"),
    ]


def arms(pose, ch):
    (ld, lh), right = ARMS[pose]
    if right is None:
        right = (mirror_path(ld), (200 - lh[0], lh[1]))
    return arm(ld, lh, ch) + arm(right[0], right[1], ch)


def legs_and_body(ch):
    p, s, sh = ch["pants"], ch["shirt"], ch["shoe"]
    out = []
    for x in (72, 104):
        out.append(rect(x, 230, 24, 44, 9, p))
        out.append(rect(x + 14, 232, 8, 40, 4, dark(p)))
        out.append(rect(x, 230, 24, 44, 9, "none", line(p), 5))
    for x in (62, 102):
        out.append(path("M%d,284 L%d,274 Q%d,262 %d,262 Q%d,262 %d,274 L%d,284 Z"
                        % (x, x, x, x + 18, x + 36, x + 36, x + 36), fill=sh))
        out.append(rect(x + 6, 265, 12, 5, 2.5, light(sh), opacity="0.7"))
        out.append(path("M%d,284 L%d,274 Q%d,262 %d,262 Q%d,262 %d,274 L%d,284 Z"
                        % (x, x, x, x + 18, x + 36, x + 36, x + 36), stroke=line(sh), width=5))
    torso = "M64,190 Q66,168 100,168 Q134,168 136,190 L142,236 Q143,248 131,248 L69,248 Q57,248 58,236 Z"
    shadow = "M116,169 Q134,171 136,190 L142,236 Q143,248 131,248 L114,248 Q124,208 116,169 Z"
    out += shaded(torso, s, shadow, "M70,196 L66,226")
    # belt
    out.append(rect(60, 228, 80, 10, 3, dark(p, 0.45)))
    out.append(rect(93, 227, 14, 12, 3, "#ffd040", "#8a6a10", 3))
    return out


def head(ch, pose):
    sk = ch["skin"]
    out = []
    for ex in (38, 162):
        out.append(circle(ex, 120, 12, dark(sk, 0.15), line(sk), 5))
    out.append(circle(HEAD_X, HEAD_Y, HEAD_R, dark(sk, 0.18)))
    out.append(circle(HEAD_X - 5, HEAD_Y - 6, HEAD_R - 7, sk))
    out.append(ellipse(72, 84, 14, 9, light(sk, 0.6), opacity="0.8", transform="rotate(-30 72 84)"))
    out.append(circle(HEAD_X, HEAD_Y, HEAD_R, "none", line(sk), OUTLINE))
    return out


def face(ch, pose):
    sk, eye = ch["skin"], ch["eye"]
    ink = "#2a1830"
    out = []
    # cheeks and nose
    out.append(ellipse(60, 140, 11, 7, "#ff7a8a", opacity="0.45"))
    out.append(ellipse(140, 140, 11, 7, "#ff7a8a", opacity="0.45"))
    out.append(ellipse(100, 133, 6, 4.5, dark(sk, 0.22)))
    if pose in ("idle", "finish"):
        for cx in (78, 122):
            out.append(ellipse(cx, 116, 14, 17, "#ffffff", ink, 3.5))
            out.append(circle(cx + 2, 119, 9.5, eye))
            out.append(circle(cx + 2, 119, 5, ink))
            out.append(circle(cx - 2, 113, 4, "#ffffff"))
            out.append(circle(cx + 6, 124, 1.8, "#ffffff"))
        out.append(path("M64,95 Q76,89 88,94", stroke=line(ch["hair"]), width=4.5))
        out.append(path("M112,94 Q124,89 136,95", stroke=line(ch["hair"]), width=4.5))
        if pose == "idle":
            out.append(path("M88,146 Q100,156 112,146", stroke=ink, width=4.5))
        else:
            out.append(path("M82,142 Q100,170 118,142 Z", fill="#7a1e2e", stroke=ink, width=4))
            out.append(path("M90,155 Q100,151 110,155 Q106,162 100,162 Q94,162 90,155 Z", fill="#ff7a8a"))
    elif pose == "scare":
        for cx in (78, 122):
            out.append(ellipse(cx, 114, 16, 20, "#ffffff", ink, 3.5))
            out.append(circle(cx, 114, 5.5, ink))
            out.append(circle(cx - 2, 112, 1.8, "#ffffff"))
        out.append(path("M62,88 Q72,80 88,86", stroke=line(ch["hair"]), width=4.5))
        out.append(path("M112,86 Q128,80 138,88", stroke=line(ch["hair"]), width=4.5))
        out.append(ellipse(100, 153, 9, 12, "#5a1424", ink, 4))
        # sweat drop
        out.append(path("M152,76 Q160,88 160,94 A8,8 0 0 1 144,94 Q144,88 152,76 Z",
                        fill="#8fd8ff", stroke="#2a6a9a", width=3))
        out.append(ellipse(149, 92, 2, 3, "#ffffff"))
    elif pose == "happy":
        out.append(path("M64,120 Q78,102 92,120", stroke=ink, width=5))
        out.append(path("M108,120 Q122,102 136,120", stroke=ink, width=5))
        out.append(path("M64,95 Q76,87 88,93", stroke=line(ch["hair"]), width=4.5))
        out.append(path("M112,93 Q124,87 136,95", stroke=line(ch["hair"]), width=4.5))
        out.append(path("M80,140 Q100,174 120,140 Z", fill="#7a1e2e", stroke=ink, width=4))
        out.append(path("M89,155 Q100,150 111,155 Q106,164 100,164 Q94,164 89,155 Z", fill="#ff7a8a"))
    elif pose == "die":
        for cx in (78, 122):
            out.append(path("M%d,106 L%d,126 M%d,106 L%d,126" % (cx - 10, cx + 10, cx + 10, cx - 10),
                            stroke=ink, width=5.5))
        out.append(path("M84,150 Q92,144 100,150 Q108,156 116,150", stroke=ink, width=4.5))
        out.append(path("M102,152 Q104,164 110,162 Q114,158 112,150", fill="#ff7a8a", stroke=ink, width=3))
    return out


def hair_back(ch):
    c = ch["hair"]
    style = ch["hairstyle"]
    if style == "ponytail":
        return shaded("M146,70 Q196,74 186,140 Q182,170 166,182 Q176,140 150,104 Z", c,
                      "M172,100 Q190,130 172,176 Q178,140 164,110 Z")
    if style == "bob":
        return shaded("M34,110 Q30,40 100,38 Q170,40 166,110 L170,160 Q150,172 140,156 L60,156 Q50,172 30,160 Z",
                      c)
    if style == "buns":
        out = []
        for cx in (48, 152):
            out += shaded("M%d,52 A22,22 0 1 1 %d,53 Z" % (cx - 1, cx + 1), c)
            out.append(circle(cx - 6, 44, 6, light(c, 0.3), opacity="0.7"))
        return out
    return []


def hair_front(ch, under_hat):
    c = ch["hair"]
    style = "short" if under_hat else ch["hairstyle"]
    hl = light(c, 0.35)
    if style == "short":
        d = "M38,108 Q34,52 84,44 Q132,38 158,70 Q166,86 163,108 Q152,86 134,82 Q112,90 96,80 Q74,90 60,84 Q46,92 38,108 Z"
        return shaded(d, c, None, "M60,62 Q74,52 92,50")
    if style == "spiky":
        d = ("M38,112 L30,78 L50,80 L44,46 L68,60 L74,26 L94,52 L108,22 L118,54 L140,30 L140,62 L166,52"
             " L156,82 L172,92 L162,112 Q150,88 130,84 Q112,94 96,82 Q76,94 62,86 Q46,94 38,112 Z")
        return shaded(d, c, "M140,62 L166,52 L156,82 L172,92 L162,112 Q156,94 146,88 Z", "M62,70 L72,46")
    if style == "ponytail":
        d = "M38,110 Q32,48 96,42 Q150,40 164,86 L166,110 Q154,82 128,76 Q96,92 70,78 Q50,86 38,110 Z"
        out = shaded(d, c, None, "M58,64 Q76,50 98,48")
        out.append(ellipse(152, 72, 10, 8, ch["accc"] if ch["acc"] != "flower" else "#ff4f8a",
                           line(ch["hair"]), 4))
        return out
    if style == "bob":
        d = "M36,116 Q30,44 100,42 Q170,44 164,116 Q160,90 146,80 L130,92 L118,76 L100,92 L82,76 L70,92 L54,80 Q40,90 36,116 Z"
        return shaded(d, c, None, "M58,62 Q78,50 100,48")
    if style == "curly":
        out = []
        blobs = [(44, 96, 16), (46, 70, 18), (64, 52, 19), (88, 42, 20), (114, 42, 20), (138, 52, 19),
                 (156, 70, 18), (158, 96, 16)]
        for cx, cy, r in blobs:
            out.append(circle(cx, cy, r, c, line(c), OUTLINE))
        for cx, cy, r in blobs:
            out.append(circle(cx, cy, r - 3, c))
        out.append(path("M50,80 Q70,70 90,74 Q110,66 130,74 Q150,70 154,84 Q150,60 100,56 Q54,58 50,80 Z", fill=c))
        for cx, cy, r in blobs[1:6]:
            out.append(circle(cx - 5, cy - 6, 5, hl, opacity="0.8"))
        return out
    if style == "buns":
        d = "M38,110 Q34,46 100,42 Q166,46 162,110 Q150,84 128,80 Q112,88 100,78 Q88,88 72,80 Q50,84 38,110 Z"
        out = shaded(d, c, None, "M60,62 Q78,50 98,48")
        return out
    return []


def hat(ch):
    kind, c = ch["hat"], ch["hatc"]
    if not kind:
        return []
    o = line(c)
    out = []
    if kind == "safari":
        out += shaded("M40,88 Q38,30 100,30 Q162,30 160,88 Z", c, "M128,34 Q160,44 160,88 L134,88 Q140,56 128,34 Z",
                      "M56,64 Q64,44 84,38")
        out.append(path("M42,80 L158,80 L160,90 L40,90 Z", fill=dark(c, 0.45)))
        out += shaded("M18,92 Q100,70 182,92 Q186,102 170,102 Q100,88 30,102 Q14,102 18,92 Z", light(c, 0.1))
    elif kind == "cap":
        out += shaded("M40,90 Q40,36 100,36 Q160,36 160,90 Z", c, "M126,40 Q160,52 160,90 L136,90 Q140,60 126,40 Z",
                      "M58,62 Q68,46 86,42")
        out.append(circle(100, 37, 6, dark(c), o, 3))
        out.append(path("M100,40 L100,88", stroke=dark(c), width=3))
        out += shaded("M116,84 Q164,78 190,94 Q186,104 160,104 Q130,102 112,96 Z", dark(c, 0.12))
        out.append(rect(82, 58, 36, 20, 8, "#ffffff", o, 3))
        out.append(polygon("100,62 106,70 100,74 94,70", c))
    elif kind == "wizard":
        out += shaded("M38,90 Q36,48 74,40 Q88,20 104,6 Q114,0 130,2 Q118,14 122,34 Q162,46 162,90 Z", c,
                      "M128,40 Q162,50 162,90 L138,90 Q142,60 122,34 Z", "M54,66 Q62,50 80,44")
        for cx, cy, r in ((82, 62, 8), (114, 40, 6), (118, 72, 5)):
            out.append(polygon(star_points(cx, cy, r, r * 0.45), "#ffe04a", "#a8801a", 2))
        out += shaded("M16,92 Q100,70 184,92 Q188,104 170,104 Q100,90 30,104 Q12,104 16,92 Z", light(c, 0.08))
    elif kind == "tricorn":
        out += shaded("M22,92 Q30,44 62,50 Q80,26 100,28 Q120,26 138,50 Q170,44 178,92 Q100,70 22,92 Z", c,
                      None, "M48,62 Q70,44 92,38")
        out.append(path("M26,88 Q100,66 174,88", stroke="#e8c040", width=5))
        out.append(circle(100, 52, 10, "#f4f4f4", line("#f4f4f4"), 3))
        out.append(circle(96, 51, 2.5, "#2b2b3b"))
        out.append(circle(104, 51, 2.5, "#2b2b3b"))
    elif kind == "helmet":
        out += shaded("M34,104 Q32,36 100,34 Q168,36 166,104 L148,104 Q146,84 100,84 Q54,84 52,104 Z", c,
                      "M132,40 Q168,52 166,104 L148,104 Q150,70 132,40 Z", "M52,70 Q62,48 86,42")
        out.append(rect(94, 84, 12, 40, 5, dark(c, 0.1), o, 4))
        out += shaded("M92,38 Q96,8 122,4 Q114,18 118,40 Z", "#e8353c")
        out.append(circle(46, 98, 4, light(c)))
        out.append(circle(154, 98, 4, light(c)))
    elif kind == "cowboy":
        out += shaded("M52,88 Q50,36 76,34 Q90,34 100,46 Q110,34 124,34 Q150,36 148,88 Z", c,
                      "M126,36 Q150,40 148,88 L130,88 Q134,60 126,36 Z", "M62,70 Q64,48 74,42")
        out.append(path("M52,74 L148,74 L148,86 L52,86 Z", fill=dark(c, 0.5)))
        out += shaded("M8,80 Q30,100 100,96 Q170,100 192,80 Q194,104 160,108 Q100,100 40,108 Q6,104 8,80 Z",
                      light(c, 0.08))
    elif kind == "crown":
        out += shaded("M62,64 L58,26 L80,44 L100,16 L120,44 L142,26 L138,64 Z", c,
                      "M120,44 L142,26 L138,64 L122,64 Z", "M68,56 L66,40")
        out.append(rect(60, 56, 80, 12, 4, dark(c, 0.15), o, 4))
        out.append(circle(100, 42, 6, "#e8353c", "#7a1020", 3))
        out.append(circle(100, 62, 4, "#4ad0e0", "#1a6a7a", 2))
        out.append(circle(78, 62, 3.5, "#4ad0e0", "#1a6a7a", 2))
        out.append(circle(122, 62, 3.5, "#4ad0e0", "#1a6a7a", 2))
    elif kind == "headband":
        out.append(path("M36,88 Q100,64 164,88", stroke=line(c), width=22))
        out.append(path("M36,88 Q100,64 164,88", stroke=c, width=13))
        out.append(path("M160,84 Q184,78 194,92 Q180,92 174,102 Q168,90 160,88 Z", fill=c, stroke=o, width=4))
        out.append(path("M162,90 Q180,104 176,124 Q166,110 158,96 Z", fill=dark(c), stroke=o, width=4))
        out.append(rect(90, 68, 20, 16, 3, "#d8dce4", line("#d8dce4"), 3))
    elif kind == "tophat":
        out += shaded("M62,80 L66,6 Q100,0 134,6 L138,80 Z", c, "M118,3 Q130,4 134,6 L138,80 L120,80 Z",
                      "M76,16 L74,64")
        out.append(path("M63,60 L137,60 L138,76 L62,76 Z", fill="#c8323c"))
        out += shaded("M28,84 Q100,70 172,84 Q178,94 164,96 Q100,86 36,96 Q22,94 28,84 Z", c)
    elif kind == "chef":
        blobs = [(64, 40, 22), (100, 26, 26), (136, 40, 22)]
        for cx, cy, r in blobs:
            out.append(circle(cx, cy, r, c, line("#c8ccd8"), OUTLINE))
        for cx, cy, r in blobs:
            out.append(circle(cx, cy, r - 3, c))
        out.append(rect(54, 46, 92, 40, 8, c))
        out.append(path("M118,48 L146,48 L146,86 L118,86 Z", fill="#e4e6f0"))
        out.append(rect(54, 46, 92, 40, 8, "none", line("#c8ccd8"), OUTLINE))
        out.append(path("M80,52 L80,80 M100,52 L100,80 M120,52 L120,80", stroke="#d0d4e0", width=3))
        out.append(circle(88, 20, 6, "#ffffff", opacity="0.9"))
    elif kind == "beanie":
        out += shaded("M40,88 Q36,34 100,34 Q164,34 160,88 Z", c, "M128,38 Q162,50 160,88 L136,88 Q142,58 128,38 Z",
                      "M58,62 Q68,46 86,42")
        out.append(path("M64,44 L64,86 M84,36 L84,86 M116,36 L116,86 M136,44 L136,86", stroke=dark(c), width=3))
        out.append(rect(34, 76, 132, 20, 10, dark(c, 0.12), o, 5))
        out.append(circle(100, 28, 14, "#ffffff", line("#dde0ea"), 5))
        out.append(circle(96, 24, 5, "#ffffff"))
    return out


def acc_back(ch):
    a, c = ch["acc"], ch["accc"]
    if a == "cape":
        return shaded("M66,176 Q40,220 30,270 Q100,290 170,270 Q160,220 134,176 Z", c,
                      "M130,190 Q154,226 170,270 Q150,278 140,278 Q146,230 124,190 Z")
    if a == "backpack":
        out = shaded("M42,196 Q40,176 62,176 L138,176 Q160,176 158,196 L160,244 Q160,256 146,256 L54,256 Q40,256 40,244 Z",
                     c, "M140,180 Q158,184 158,196 L160,244 Q160,256 146,256 L140,256 Z")
        out.append(rect(40, 212, 20, 30, 6, dark(c, 0.15), line(c), 4))
        out.append(rect(140, 212, 20, 30, 6, dark(c, 0.15), line(c), 4))
        return out
    if a == "sword":
        out = [path("M56,258 L150,150", stroke=line(c), width=16),
               path("M56,258 L150,150", stroke=c, width=8),
               path("M60,252 L146,154", stroke=light(c, 0.6), width=2.5)]
        out.append(path("M136,152 L164,176", stroke=line("#8a5a2a"), width=14))
        out.append(path("M136,152 L164,176", stroke="#c89a3a", width=7))
        out.append(path("M152,150 L168,132", stroke=line("#5a3a22"), width=14))
        out.append(path("M152,150 L168,132", stroke="#6a4428", width=7))
        out.append(circle(170, 129, 7, "#ffc824", line("#ffc824"), 4))
        return out
    return []


def acc_body(ch):
    a, c = ch["acc"], ch["accc"]
    o = line(c)
    out = []
    if a == "scarf":
        out += shaded("M60,166 Q100,186 140,166 L142,184 Q100,204 58,184 Z", c)
        out += shaded("M112,186 L134,188 L138,226 L124,222 L114,230 Z", dark(c, 0.1))
        out.append(path("M72,178 Q100,190 128,178", stroke=light(c), width=3, opacity="0.8"))
    elif a == "bowtie":
        out.append(polygon("100,182 74,168 74,198", c, o, 4))
        out.append(polygon("100,182 126,168 126,198", c, o, 4))
        out.append(polygon("100,182 126,168 126,176", light(c, 0.35)))
        out.append(rect(92, 174, 16, 16, 5, dark(c, 0.15), o, 4))
    elif a == "necklace":
        out.append(path("M70,178 Q100,210 130,178", stroke=line(c), width=5))
        for x, y in ((76, 186), (86, 194), (114, 194), (124, 186)):
            out.append(circle(x, y, 4.5, "#ffffff", line("#ffffff"), 2))
        out.append(polygon("100,196 112,208 100,224 88,208", c, o, 4))
        out.append(polygon("100,198 106,206 100,206", "#ffffff", opacity="0.8"))
    elif a == "badge":
        out.append(polygon(star_points(80, 204, 15, 7), c, o, 4))
        out.append(circle(80, 204, 4, light(c, 0.5)))
    elif a == "medal":
        out.append(polygon("78,170 92,170 104,210 94,212", "#3a6ae8", line("#3a6ae8"), 4))
        out.append(polygon("122,170 108,170 96,210 106,212", "#e8353c", line("#e8353c"), 4))
        out.append(circle(100, 218, 15, c, o, 4))
        out.append(polygon(star_points(100, 218, 9, 4), light(c, 0.4)))
    elif a == "satchel":
        out.append(path("M72,172 L138,234", stroke=line(c), width=13))
        out.append(path("M72,172 L138,234", stroke=c, width=6))
        out += shaded("M120,222 L162,222 L164,256 Q164,262 156,262 L126,262 Q118,262 118,256 Z", c,
                      "M150,222 L162,222 L164,256 Q164,262 156,262 L152,262 Z")
        out += shaded("M118,222 L164,222 L162,240 Q141,248 120,240 Z", dark(c, 0.1))
        out.append(rect(136, 236, 10, 10, 2, "#ffd040", "#8a6a10", 3))
    return out


def acc_head(ch):
    a, c = ch["acc"], ch["accc"]
    o = line(c)
    out = []
    if a == "goggles":
        out.append(path("M36,84 Q100,62 164,84", stroke=line(c), width=14))
        out.append(path("M36,84 Q100,62 164,84", stroke=c, width=7))
        for cx in (78, 122):
            out.append(circle(cx, 74, 16, "#b8c4d4", line("#b8c4d4"), 5))
            out.append(circle(cx, 74, 10, "#6ad0ff"))
            out.append(ellipse(cx - 3, 70, 4, 3, "#ffffff", opacity="0.9"))
    elif a == "glasses":
        for cx in (78, 122):
            out.append(circle(cx, 117, 20, "#ffffff", c, 4.5, fill_opacity="0.15"))
        out.append(path("M98,114 Q100,110 102,114", stroke=c, width=4.5))
        out.append(path("M58,112 L40,108 M142,112 L160,108", stroke=c, width=4.5))
    elif a == "eyepatch":
        out.append(path("M38,92 Q80,86 156,130", stroke=c, width=4))
        out.append(path("M106,104 Q122,98 138,106 Q140,126 122,132 Q106,128 106,104 Z", fill=c,
                        stroke=line(c), width=3))
        out.append(path("M114,108 Q122,105 130,108", stroke="#4a4a5a", width=2.5))
    elif a == "mustache":
        out.append(path("M100,138 Q88,128 76,134 Q68,140 64,134 Q66,150 82,148 Q94,146 100,140 "
                        "Q106,146 118,148 Q134,150 136,134 Q132,140 124,134 Q112,128 100,138 Z",
                        fill=c, stroke=o, width=3.5))
    elif a == "headphones":
        out.append(path("M34,112 Q30,30 100,28 Q170,30 166,112", stroke=line(c), width=14))
        out.append(path("M34,112 Q30,30 100,28 Q170,30 166,112", stroke=c, width=7))
        for cx in (36, 164):
            out.append(rect(cx - 14, 100, 28, 40, 12, c, o, 5))
            out.append(rect(cx - 7, 106, 14, 28, 6, light(c, 0.35)))
    elif a == "flower":
        cx, cy = 56, 62
        for dx, dy in ((0, -11), (10, -3), (6, 9), (-6, 9), (-10, -3)):
            out.append(circle(cx + dx, cy + dy, 8, "#ffffff", line(c), 3))
        out.append(circle(cx, cy, 7, c, o, 3))
    return out


def figure(ch, pose):
    parts = []
    parts.append(ellipse(100, 288, 56, 8, "#1b1030", opacity="0.3"))
    parts += hair_back(ch)
    parts += acc_back(ch)
    parts += legs_and_body(ch)
    parts += acc_body(ch)
    arms_up = pose in ("scare", "finish")
    if not arms_up:
        parts += arms(pose, ch)
    else:
        parts += arms(pose, ch)
    parts += head(ch, pose)
    parts += face(ch, pose)
    parts += hair_front(ch, bool(ch["hat"]))
    if ch["acc"] in ("goggles", "flower", "headphones"):
        parts += hat(ch)
        parts += acc_head(ch)
    else:
        parts += acc_head(ch)
        parts += hat(ch)
    if pose == "finish":
        for x, y, r in ((20, 56, 9), (182, 60, 8), (170, 24, 6)):
            parts.append(polygon(star_points(x, y, r, r * 0.4, 4, -90), "#fff27a", "#c8a020", 2))
    return parts


def hero_svg(ch, pose):
    if pose == "die":
        body = figure(ch, "die")
        # the shadow stays on the ground; the hero lies flat on its back, head to the left
        shadow, rest = body[0], body[1:]
        inner = "\n    ".join(rest)
        content = (ellipse(100, 288, 92, 9, "#1b1030", opacity="0.3")
                   + '\n  <g transform="translate(116,232) scale(0.68) rotate(-90) translate(-100,-170)">\n    '
                   + inner + "\n  </g>")
        del shadow
        text = wrap(content)
        return greyed(text)
    return wrap("\n  ".join(figure(ch, pose)))


def wrap(content):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n  %s\n</svg>\n'
            % (W, H, W, H, content))


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    out_dir = os.path.join(root, "content", "pictures", "hero")
    os.makedirs(out_dir, exist_ok=True)
    for i, ch in enumerate(CHARACTERS, start=1):
        for pose in POSES:
            with open(os.path.join(out_dir, "hero%d_%s.svg" % (i, pose)), "w", encoding="utf-8") as f:
                f.write(hero_svg(ch, pose))
    print("wrote %d hero pictures to %s" % (len(CHARACTERS) * len(POSES), out_dir))
    return 0


if __name__ == "__main__":
    sys.exit(main())
