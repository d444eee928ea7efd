"""The store's screen parts: tabs and their icons, card frame, ribbon, padlock, tick, arrows,
coin buttons, the pop-up, the bank box, the social buttons and post windows."""
import math

from style import OUTLINE, PALETTE as P, rrect, circle, ellipse, path
from ui_common import (g, poly, line, pline, text, button, coin, coin_stack, burger, gift, check,
                       cross, star, mix, lingrad, rays)

FB = "#3b5b98"          # the social network's own blue, darker than our sky blue
FB_DARK = "#2a4273"
TW = "#35a9e1"
TW_DARK = "#1f7fb0"


# ---- tab icons (drawn at the sizes the tab table asks for) ----

def icon_burger(w=33, h=27):
    return burger(w / 2, h / 2 + 0.5, 30, 1.1)


def sauce_bottle(cx, cy, h, color, cap, sw):
    w = h * 0.46
    return "\n".join([
        rrect(cx - w * 0.18, cy - h * 0.5, w * 0.36, h * 0.2, w * 0.08, cap, sw),
        path(f"M{cx - w * 0.22:.2f},{cy - h * 0.32:.2f} h{w * 0.44:.2f} l{w * 0.28:.2f},{h * 0.18:.2f} "
             f"v{h * 0.56:.2f} q0,{h * 0.08:.2f} {-w * 0.1:.2f},{h * 0.08:.2f} h{-w * 0.8:.2f} "
             f"q{-w * 0.1:.2f},0 {-w * 0.1:.2f},{-h * 0.08:.2f} v{-h * 0.56:.2f} z", color, sw),
        rrect(cx - w * 0.3, cy + h * 0.0, w * 0.6, h * 0.22, w * 0.06, P["cream"], sw * 0.8),
    ])


def icon_condiments(s=17.5):
    return "\n".join([sauce_bottle(s * 0.36, s * 0.52, s * 0.9, P["ketchup"], P["white"], 0.7),
                      sauce_bottle(s * 0.66, s * 0.56, s * 0.82, P["mustard"], P["red"], 0.7)])


def soda_cup(cx, cy, h, sw, cup=None, lid=None):
    w = h * 0.62
    cup = cup or P["red"]
    lid = lid or P["white"]
    return "\n".join([
        line(cx + w * 0.1, cy - h * 0.3, cx + w * 0.34, cy - h * 0.56, P["white"], sw * 2.6),
        line(cx + w * 0.1, cy - h * 0.3, cx + w * 0.34, cy - h * 0.56, P["red"], sw * 1.2),
        poly([(cx - w * 0.42, cy - h * 0.22), (cx + w * 0.42, cy - h * 0.22), (cx + w * 0.3, cy + h * 0.48),
              (cx - w * 0.3, cy + h * 0.48)], cup, sw),
        rrect(cx - w * 0.5, cy - h * 0.32, w, h * 0.12, h * 0.04, lid, sw),
        poly([(cx - w * 0.36, cy + h * 0.0), (cx + w * 0.37, cy + h * 0.0), (cx + w * 0.33, cy + h * 0.22),
              (cx - w * 0.33, cy + h * 0.22)], P["white"], 0),
    ])


def icon_soda(s=14.75):
    return soda_cup(s / 2, s / 2 + 0.6, s * 0.9, 0.6)


def fries_box(cx, cy, h, sw, box=None):
    w = h * 0.78
    box = box or P["red"]
    out = []
    for i, (dx, dy, a) in enumerate(((-0.28, -0.42, -10), (-0.1, -0.5, -3), (0.08, -0.48, 4),
                                      (0.26, -0.4, 12), (-0.18, -0.34, 0), (0.16, -0.36, 0))):
        out.append(g(rrect(-w * 0.06, 0, w * 0.12, h * 0.5, w * 0.03, P["nacho"], sw * 0.8),
                     f"translate({cx + dx * w:.2f} {cy + dy * h:.2f}) rotate({a})"))
    out.append(path(f"M{cx - w * 0.46:.2f},{cy - h * 0.12:.2f} q{w * 0.46:.2f},{h * 0.14:.2f} "
                    f"{w * 0.92:.2f},0 l{-w * 0.1:.2f},{h * 0.6:.2f} h{-w * 0.72:.2f} z", box, sw))
    out.append(star(cx, cy + h * 0.2, w * 0.13, P["yellow"], sw * 0.6))
    return "\n".join(out)


def icon_fries(s=23.25):
    return fries_box(s / 2, s / 2 + 1, s * 0.92, 0.8)


def sundae_cup(cx, cy, h, sw, cup=None, cream=None, sauce=None):
    w = h * 0.7
    cup = cup or P["sky"]
    cream = cream or P["cream"]
    sauce = sauce or P["pink"]
    return "\n".join([
        poly([(cx - w * 0.12, cy + h * 0.2), (cx + w * 0.12, cy + h * 0.2), (cx + w * 0.1, cy + h * 0.4),
              (cx + w * 0.3, cy + h * 0.48), (cx - w * 0.3, cy + h * 0.48), (cx - w * 0.1, cy + h * 0.4)],
             cup, sw),
        path(f"M{cx - w * 0.48:.2f},{cy - h * 0.02:.2f} h{w * 0.96:.2f} q{-w * 0.06:.2f},{h * 0.26:.2f} "
             f"{-w * 0.48:.2f},{h * 0.26:.2f} q{-w * 0.42:.2f},0 {-w * 0.48:.2f},{-h * 0.26:.2f} z", cup, sw),
        path(f"M{cx - w * 0.4:.2f},{cy - h * 0.02:.2f} q{-w * 0.02:.2f},{-h * 0.2:.2f} {w * 0.18:.2f},"
             f"{-h * 0.2:.2f} q{w * 0.02:.2f},{-h * 0.16:.2f} {w * 0.22:.2f},{-h * 0.18:.2f} "
             f"q{w * 0.2:.2f},{h * 0.02:.2f} {w * 0.2:.2f},{h * 0.18:.2f} q{w * 0.2:.2f},0 {w * 0.2:.2f},"
             f"{h * 0.2:.2f} z", cream, sw),
        path(f"M{cx - w * 0.22:.2f},{cy - h * 0.2:.2f} q{w * 0.22:.2f},{h * 0.08:.2f} {w * 0.44:.2f},0",
             "none", sw * 1.6, sauce),
        circle(cx + w * 0.02, cy - h * 0.4, h * 0.08, P["red"], sw),
    ])


def icon_sundae(s=24.8):
    return sundae_cup(s / 2, s / 2 + 0.8, s * 0.92, 0.8)


def icon_mat(s=33):
    sw = 1.1
    out = [g("\n".join([rrect(-13, -9, 26, 18, 2.5, P["red"], sw)] +
                       [rrect(-13 + i * 6.5 + (0 if j % 2 == 0 else 3.25), -9 + j * 4.5, 3.25, 4.5, 0,
                              P["white"], 0) for i in range(4) for j in range(4)] +
                       [rrect(-13, -9, 26, 18, 2.5, "none", sw)]),
             f"translate({s / 2} {s / 2 + 1}) skewX(-12)")]
    return "\n".join(out)


def plate_top(cx, cy, rx, ry, sw, rim=None, inner=None, trim=None):
    out = [ellipse(cx, cy, rx, ry, rim or P["white"], sw),
           ellipse(cx, cy, rx * 0.66, ry * 0.64, inner or P["grey_light"], sw * 0.7)]
    if trim:
        out.append(ellipse(cx, cy, rx * 0.86, ry * 0.84, "none", sw * 0.9, trim))
    return "\n".join(out)


def icon_plates(s=33):
    return plate_top(s / 2, s / 2 + 1, 15, 10, 1.1, trim=P["blue"])


def fork_knife(cx, cy, h, sw, metal=None):
    metal = metal or P["silver"]
    w = h * 0.15
    fork = g("\n".join([
        rrect(-w * 0.5, -h * 0.05, w, h * 0.55, w * 0.5, metal, sw),
        path(f"M{-w * 1.3:.2f},{-h * 0.5:.2f} v{h * 0.3:.2f} q0,{h * 0.12:.2f} {w * 1.3:.2f},{h * 0.14:.2f} "
             f"q{w * 1.3:.2f},{-h * 0.02:.2f} {w * 1.3:.2f},{-h * 0.14:.2f} v{-h * 0.3:.2f}", metal, sw),
        line(-w * 0.45, -h * 0.5, -w * 0.45, -h * 0.24, OUTLINE, sw * 0.8),
        line(w * 0.45, -h * 0.5, w * 0.45, -h * 0.24, OUTLINE, sw * 0.8),
    ]), f"translate({cx:.2f} {cy:.2f}) rotate(-28)")
    knife = g("\n".join([
        rrect(-w * 0.55, h * 0.02, w * 1.1, h * 0.48, w * 0.5, metal, sw),
        path(f"M{-w * 0.6:.2f},{h * 0.05:.2f} v{-h * 0.5:.2f} q{w * 1.8:.2f},{h * 0.1:.2f} {w * 1.4:.2f},"
             f"{h * 0.5:.2f} z", metal, sw),
    ]), f"translate({cx:.2f} {cy:.2f}) rotate(28)")
    return fork + "\n" + knife


def icon_cutlery(s=33):
    return fork_knife(s / 2, s / 2, 28, 1.1)


def tissue_box(cx, cy, w, sw, box=None, dots=None):
    box = box or P["teal"]
    h = w * 0.6
    return "\n".join([
        path(f"M{cx - w * 0.16:.2f},{cy - h * 0.25:.2f} q{-w * 0.04:.2f},{-h * 0.7:.2f} {w * 0.14:.2f},"
             f"{-h * 0.84:.2f} q{w * 0.1:.2f},{h * 0.3:.2f} {w * 0.24:.2f},{h * 0.2:.2f} "
             f"q{-w * 0.02:.2f},{h * 0.4:.2f} {-w * 0.06:.2f},{h * 0.64:.2f} z", P["white"], sw),
        rrect(cx - w / 2, cy - h * 0.3, w, h * 0.8, w * 0.06, box, sw),
        rrect(cx - w * 0.26, cy - h * 0.3, w * 0.52, h * 0.14, h * 0.07, mix(box, "#000000", 0.3), 0),
        circle(cx - w * 0.25, cy + h * 0.2, w * 0.06, dots or P["white"], 0),
        circle(cx, cy + h * 0.25, w * 0.06, dots or P["white"], 0),
        circle(cx + w * 0.25, cy + h * 0.2, w * 0.06, dots or P["white"], 0),
    ])


def icon_tissue(s=33):
    """The napkins' tab: a folded napkin with a striped hem, as the items are napkins."""
    return "\n".join([rrect(6, 7, 21, 21, 2, P["white"], 1.3),
                      line(8.5, 10, 8.5, 25.5, P["blue"], 1.4), line(9.5, 25.5, 24.5, 25.5, P["blue"], 1.4),
                      poly([(6, 7), (27, 7), (27, 28)], mix(P["sky"], "#ffffff", 0.4), 1.3),
                      line(6.5, 7.5, 26.5, 27.5, "#9fb7c9", 0.9)])


def mug_shape(cx, cy, h, sw, body=None, band=None, steam=True):
    body = body or P["white"]
    w = h * 0.75
    out = []
    if steam:
        for dx in (-0.18, 0.12):
            out.append(path(f"M{cx + dx * w:.2f},{cy - h * 0.4:.2f} q{-w * 0.12:.2f},{-h * 0.12:.2f} 0,"
                            f"{-h * 0.22:.2f} q{w * 0.12:.2f},{-h * 0.1:.2f} 0,{-h * 0.2:.2f}",
                            "none", sw, P["grey"]))
    out += [
        path(f"M{cx + w * 0.3:.2f},{cy - h * 0.2:.2f} q{w * 0.42:.2f},{-h * 0.04:.2f} {w * 0.3:.2f},"
             f"{h * 0.26:.2f} q{-w * 0.06:.2f},{h * 0.16:.2f} {-w * 0.3:.2f},{h * 0.2:.2f}",
             "none", sw * 3.2, OUTLINE),
        path(f"M{cx + w * 0.3:.2f},{cy - h * 0.2:.2f} q{w * 0.42:.2f},{-h * 0.04:.2f} {w * 0.3:.2f},"
             f"{h * 0.26:.2f} q{-w * 0.06:.2f},{h * 0.16:.2f} {-w * 0.3:.2f},{h * 0.2:.2f}",
             "none", sw * 1.4, body),
        rrect(cx - w * 0.42, cy - h * 0.32, w * 0.78, h * 0.7, w * 0.14, body, sw),
        ellipse(cx - w * 0.03, cy - h * 0.32, w * 0.39, h * 0.06, P["patty_dark"], sw * 0.8),
    ]
    if band:
        out.append(rrect(cx - w * 0.42, cy + h * 0.0, w * 0.78, h * 0.12, 0, band, sw * 0.7))
    return "\n".join(out)


def icon_mug(s=33):
    return mug_shape(s / 2 - 1, s / 2 + 4, 22, 1.1, band=P["red"])


def shaker(cx, cy, h, sw, glass, cap, holes=3, fill=None):
    w = h * 0.5
    out = [rrect(cx - w * 0.42, cy - h * 0.2, w * 0.84, h * 0.68, w * 0.2, glass, sw)]
    if fill:
        out.append(rrect(cx - w * 0.36, cy + h * 0.05, w * 0.72, h * 0.38, w * 0.15, fill, 0))
    out.append(path(f"M{cx - w * 0.42:.2f},{cy - h * 0.18:.2f} q0,{-h * 0.32:.2f} {w * 0.42:.2f},"
                    f"{-h * 0.32:.2f} q{w * 0.42:.2f},0 {w * 0.42:.2f},{h * 0.32:.2f} z", cap, sw))
    for i in range(holes):
        out.append(circle(cx + (i - (holes - 1) / 2) * w * 0.2, cy - h * 0.33 + (abs(i - 1) * h * 0.03),
                          w * 0.05, OUTLINE, 0))
    return "\n".join(out)


def icon_pepper(s=33):
    return shaker(s / 2, s / 2 + 1.5, 27, 1.1, P["grey_light"], P["black"], fill=P["grey_dark"])


def icon_salt(s=33):
    return shaker(s / 2, s / 2 + 1.5, 27, 1.1, P["white"], P["silver"], fill=P["white"])


def shop_front(cx, cy, w, sw, wall=None, awning=None):
    h = w * 0.85
    wall = wall or P["cream"]
    awning = awning or P["red"]
    out = [rrect(cx - w * 0.44, cy - h * 0.2, w * 0.88, h * 0.7, 1, wall, sw),
           rrect(cx - w * 0.14, cy + h * 0.08, w * 0.28, h * 0.42, 1, P["wood"], sw),
           rrect(cx - w * 0.38, cy + h * 0.0, w * 0.18, h * 0.2, 1, P["sky"], sw * 0.8),
           rrect(cx + w * 0.2, cy + h * 0.0, w * 0.18, h * 0.2, 1, P["sky"], sw * 0.8)]
    n = 5
    sx = w / n
    for i in range(n):
        col = awning if i % 2 == 0 else P["white"]
        out.append(path(f"M{cx - w / 2 + i * sx:.2f},{cy - h * 0.44:.2f} h{sx:.2f} v{h * 0.24:.2f} "
                        f"a{sx / 2:.2f},{sx / 2.5:.2f} 0 0 1 {-sx:.2f},0 z", col, 0))
    out.append(path(f"M{cx - w / 2:.2f},{cy - h * 0.44:.2f} h{w:.2f} v{h * 0.24:.2f} " +
                    "".join(f"a{sx / 2:.2f},{sx / 2.5:.2f} 0 0 1 {-sx:.2f},0 " for _ in range(n)) + "z",
                    "none", sw))
    return "\n".join(out)


def icon_backgrounds(s=33):
    return shop_front(s / 2, s / 2 + 1.5, 29, 1.0)


def table_shape(cx, cy, w, sw, top=None, leg=None, cloth=None):
    top = top or P["wood_light"]
    leg = leg or P["wood_dark"]
    h = w * 0.8
    out = [rrect(cx - w * 0.36, cy - h * 0.05, w * 0.1, h * 0.5, w * 0.03, leg, sw),
           rrect(cx + w * 0.26, cy - h * 0.05, w * 0.1, h * 0.5, w * 0.03, leg, sw),
           rrect(cx - w * 0.5, cy - h * 0.2, w, h * 0.16, h * 0.06, top, sw)]
    if cloth:
        out.append(path(f"M{cx - w * 0.46:.2f},{cy - h * 0.12:.2f} h{w * 0.92:.2f} l{-w * 0.06:.2f},"
                        f"{h * 0.26:.2f} h{-w * 0.8:.2f} z", cloth, sw))
    return "\n".join(out)


def icon_table(s=33):
    return table_shape(s / 2, s / 2 + 3, 30, 1.1)


def clock_plus(cx, cy, r, sw, face=None, rim=None):
    face = face or P["white"]
    rim = rim or P["blue"]
    out = [circle(cx, cy, r, rim, sw), circle(cx, cy, r * 0.78, face, sw * 0.8)]
    for k in range(12):
        a = math.radians(k * 30)
        r0 = r * (0.6 if k % 3 == 0 else 0.66)
        out.append(line(cx + r0 * math.cos(a), cy + r0 * math.sin(a), cx + r * 0.72 * math.cos(a),
                        cy + r * 0.72 * math.sin(a), OUTLINE, sw * 0.6))
    out += [line(cx, cy, cx, cy - r * 0.5, OUTLINE, sw * 1.2),
            line(cx, cy, cx + r * 0.36, cy + r * 0.1, OUTLINE, sw * 1.2),
            circle(cx, cy, r * 0.08, P["red"], 0)]
    # a plus badge: more time
    bx, by, br = cx + r * 0.72, cy + r * 0.68, r * 0.42
    out += [circle(bx, by, br, P["green"], sw * 0.9),
            rrect(bx - br * 0.6, by - br * 0.17, br * 1.2, br * 0.34, br * 0.1, P["white"], 0),
            rrect(bx - br * 0.17, by - br * 0.6, br * 0.34, br * 1.2, br * 0.1, P["white"], 0)]
    return "\n".join(out)


def icon_time(s=33):
    return clock_plus(s / 2 - 2, s / 2 - 2, 13, 1.1)


# ---- card parts ----

def card_frame(w=97, h=83):
    return "\n".join([
        rrect(3, 3, w - 6, h - 6, 9, "none", 6, OUTLINE),
        rrect(3, 3, w - 6, h - 6, 9, "none", 3.6, P["wood_light"]),
        rrect(1, 1, w - 2, h - 2, 11, "none", 1.4),
        rrect(5.2, 5.2, w - 10.4, h - 10.4, 7, "none", 1.0),
        circle(9, 9, 1.8, P["gold"], 0.8), circle(w - 9, 9, 1.8, P["gold"], 0.8),
        circle(9, h - 9, 1.8, P["gold"], 0.8), circle(w - 9, h - 9, 1.8, P["gold"], 0.8),
    ])


def buy_ribbon(w=48, h=42):
    tag = "\n".join([
        path("M-20,-9 h34 l8,9 l-8,9 h-34 q-3,0 -3,-3 v-12 q0,-3 3,-3 z", P["red"], 1.5),
        circle(14, 0, 2.2, P["cream"], 1),
        text("BUY", -4.5, 4.6, 12.5, P["white"], "bold", outline=P["red_dark"], ow=1.6),
    ])
    return g(tag, f"translate({w / 2 - 1} {h / 2 + 2}) rotate(-28)")


def padlock(w=106.8, h=63.75):
    cy = h * 0.55
    out = []
    # a chain across the card, kept inside the card's frame (the picture is wider than the card)
    n = 9
    inset = 19
    for i in range(n):
        x = inset + i * (w - 2 * inset) / (n - 1)
        y = cy + 6 - 10 * math.sin(math.pi * i / (n - 1))
        if i % 2 == 0:
            out.append(ellipse(x, y, 6.2, 3.6, "none", 4.2, OUTLINE))
            out.append(ellipse(x, y, 6.2, 3.6, "none", 2.2, P["silver"]))
        else:
            out.append(ellipse(x, y, 2.0, 4.8, "none", 4.2, OUTLINE))
            out.append(ellipse(x, y, 2.0, 4.8, "none", 2.2, P["grey"]))
    lx, ly = w / 2, cy - 2
    out += [
        path(f"M{lx - 10},{ly - 6} v-8 a10,10 0 0 1 20,0 v8", "none", 7.5, OUTLINE),
        path(f"M{lx - 10},{ly - 6} v-8 a10,10 0 0 1 20,0 v8", "none", 4.5, P["silver"]),
        rrect(lx - 16, ly - 8, 32, 26, 5, P["gold"], 2),
        rrect(lx - 13, ly - 5.5, 26, 4, 2, P["yellow"], 0),
        circle(lx, ly + 3, 3.4, OUTLINE, 0),
        poly([(lx - 1.8, ly + 4), (lx + 1.8, ly + 4), (lx + 2.6, ly + 12), (lx - 2.6, ly + 12)], OUTLINE, 0),
    ]
    return "\n".join(out)


def tick(w=19, h=16):
    return check(w / 2, h / 2 + 0.5, 17, P["green"], 1.4)


# ---- buttons ----

def arrow_button(direction, pressed, w=20, h=65):
    body = button(0, 0, w, h, P["orange"], mix(P["orange"], "#000000", 0.35), r=8, sw=1.6,
                  pressed=pressed, shine=False)
    dy = 2 if pressed else -1
    s = -1 if direction == "left" else 1
    cx, cy = w / 2, h / 2 + dy
    chev = [(cx - 4 * s, cy - 12), (cx + 5 * s, cy), (cx - 4 * s, cy + 12)]
    return body + "\n" + pline(chev, OUTLINE, 6.5) + "\n" + pline(chev, P["white"], 3.6)


def coins_icon(w=47, h=33):
    return "\n".join([coin_stack(15, 26, 11, 4, 4.2, 1.1), coin_stack(33, 27, 11, 3, 4.2, 1.1),
                      coin(30, 14, 10, 1.2)])


def coins_free_icon(w=42, h=31):
    return "\n".join([gift(14, 17.5, 20, 22, P["green"], P["red"], 1.1),
                      coin(30, 19, 10, 1.2)])


def small_button(w, h, color, dark, pressed=False):
    return button(0, 0, w, h, color, dark, r=h / 2.4, sw=1.4, pressed=pressed)


def coins_area(w=73, h=25):
    return "\n".join([rrect(1, 1, w - 2, h - 2, h / 2.3, P["wood_dark"], 1.4),
                      rrect(3.5, 3.5, w - 7, h - 7, h / 3, mix(P["wood_dark"], "#000000", 0.25), 0)])


def popout(w=327, h=213):
    out = [
        rrect(5, 7, w - 10, h - 10, 18, mix(P["wood_dark"], "#000000", 0.25), 0),
        rrect(4, 4, w - 12, h - 12, 18, P["wood"], 2.5),
        rrect(12, 12, w - 28, h - 28, 12, P["cream"], 2),
        rrect(16, 16, w - 36, 22, 8, P["yellow"], 0).replace("/>", ' opacity="0.35"/>'),
    ]
    for x, y in ((12, 12), (w - 24, 12), (12, h - 24), (w - 24, h - 24)):
        pass
    for x, y in ((9, 9), (w - 19, h - 19), (9, h - 19)):
        out.append(circle(x + 4, y + 4, 2.6, P["gold"], 1))
    # the close mark sits where the invisible close area is (140 right, 85 up from the centre)
    cx, cy = w / 2 + 140, h / 2 - 85
    out += [circle(cx, cy + 1.5, 13, mix(P["red_dark"], "#000000", 0.2), 0),
            circle(cx, cy, 13, P["red"], 2), cross(cx, cy, 14, P["white"], 1.2)]
    return "\n".join(out)


def bank_box(w=130, h=30):
    return "\n".join([
        rrect(1, 1, w - 2, h - 2, h / 2.2, P["wood_dark"], 1.8),
        rrect(h * 0.55, 4, w - h * 0.55 - 5, h - 8, (h - 8) / 2.2, mix(P["wood_dark"], "#000000", 0.35), 0),
        coin(h / 2, h / 2, h / 2 - 2.5, 1.4),
    ])


def back_button(w=50, h=42):
    body = button(1, 1, w - 2, h - 2, P["red"], P["red_dark"], r=12, sw=1.8)
    cx, cy = w / 2, h / 2 - 2
    arr = [(cx + 10, cy - 4), (cx - 3, cy - 4), (cx - 3, cy - 10), (cx - 14, cy), (cx - 3, cy + 10),
           (cx - 3, cy + 4), (cx + 10, cy + 4)]
    return body + "\n" + poly(arr, P["white"], 1.6)


def store_mask(w=320, h=196):
    # luminance mask: white shows the cards, black hides them (opaque, no transparency)
    return "\n".join([f'<rect x="0" y="0" width="{w}" height="{h}" fill="#000000"/>',
                      f'<rect x="8" y="6" width="{w - 16}" height="{h - 12}" rx="6" fill="#ffffff"/>'])


def f_glyph(cx, cy, s, bg):
    """Our rounded square with a lower-case f (drawn from the caption font)."""
    return "\n".join([rrect(cx - s / 2, cy - s / 2, s, s, s * 0.22, P["white"], 0),
                      text("f", cx + s * 0.06, cy + s * 0.42, s * 0.95, bg, "bold", outline=None)])


def bird(cx, cy, s, color):
    """A small round songbird of our own (body, wing, tail, beak)."""
    out = [path(f"M{cx - s * 0.42:.2f},{cy + s * 0.05:.2f} l{-s * 0.18:.2f},{-s * 0.26:.2f} "
                f"l{s * 0.3:.2f},{s * 0.08:.2f} z", color, 0),
           ellipse(cx - s * 0.02, cy + s * 0.05, s * 0.38, s * 0.28, color, 0),
           circle(cx + s * 0.26, cy - s * 0.16, s * 0.18, color, 0),
           poly([(cx + s * 0.4, cy - s * 0.2), (cx + s * 0.58, cy - s * 0.14), (cx + s * 0.4, cy - s * 0.08)],
                P["yellow"], 0),
           path(f"M{cx - s * 0.2:.2f},{cy - s * 0.02:.2f} q{s * 0.2:.2f},{s * 0.32:.2f} {s * 0.36:.2f},"
                f"{s * 0.04:.2f}", "none", s * 0.07, mix(color, "#000000", 0.2))]
    return "\n".join(out)


def social_button(w, h, kind):
    color, dark = (FB, FB_DARK) if kind == "fb" else (TW, TW_DARK)
    body = button(0, 0, w, h, color, dark, r=h / 3, sw=1.6)
    s = h * 0.5
    cx, cy = 8 + s / 2, h / 2 - 1.5
    if kind == "fb":
        mark = f_glyph(cx, cy, s, color)
    else:
        mark = circle(cx, cy, s * 0.56, P["white"], 0) + "\n" + bird(cx, cy + 1, s * 0.8, color)
    return body + "\n" + mark


def post_window(kind, w=332.8, h=216.8):
    color = FB if kind == "fb" else TW
    pale = "#dfe7f5" if kind == "fb" else "#dff2fb"
    cx, cy = w / 2, h / 2
    out = [rrect(4, 6, w - 8, h - 8, 16, mix(color, "#000000", 0.4), 0),
           rrect(3, 3, w - 8, h - 8, 16, color, 2.4),
           rrect(10, 10, w - 22, h - 22, 11, P["paper"], 1.6),
           path(f"M10,{cy - 64:.2f} V21 q0,-11 11,-11 H{w - 23:.2f} q11,0 11,11 V{cy - 64:.2f} z", pale, 0),
           rrect(10, 10, w - 22, h - 22, 11, "none", 1.6),
           line(10, cy - 64, w - 12, cy - 64, color, 1.6)]
    # the icon's slot and the text field the platform box is laid over
    ix, iy = cx - 100, cy - 15
    out += [rrect(ix - 38, iy - 38, 76, 76, 14, pale, 1.2, color),
            rrect(ix + 39, iy - 38, 203, 93, 6, P["white"], 1.2, mix(color, "#ffffff", 0.3))]
    # a visible close mark under the invisible close control (25 in from the right, 20 down)
    xx, xy = w - 25, 20
    out += [circle(xx, xy, 11, color, 1.6), cross(xx, xy, 12, P["white"], 1.0)]
    if kind == "fb":
        out.append(f_glyph(32, 22, 16, color))
    else:
        out.append(bird(32, 23, 20, color))
    return "\n".join(out)


SOCIAL_WORDS = {
    # kind: (head, sub, reward) per language
    ("fb", "en"): ("LIKE US!", "Tap to like our page", "GET G$2,000"),
    ("tw", "en"): ("FOLLOW US!", "Tap to follow our news", "GET G$2,000"),
    ("fb", "ja"): ("いいね！してね", "タップしてページに「いいね！」", "G$2,000ゲット"),
    ("tw", "ja"): ("フォローしてね", "タップして最新情報をフォロー", "G$2,000ゲット"),
}


def large_social(kind, w=349, h=150, lang="en"):
    color, dark = (FB, FB_DARK) if kind == "fb" else (TW, TW_DARK)
    out = [rrect(4, 6, w - 8, h - 8, 20, mix(dark, "#000000", 0.3), 0),
           rrect(3, 3, w - 8, h - 8, 20, color, 2.5),
           rays(70, 72, 140, 14, "#ffffff", 0.12),
           rrect(3, 3, w - 8, h - 8, 20, "none", 2.5),
           circle(72, 72, 50, P["white"], 2.5)]
    if kind == "fb":
        # a thumb up: fist and raised thumb
        th = "\n".join([
            path("M-20,-4 h10 v32 h-10 z", color, 2),
            path("M-8,-4 q10,-6 12,-20 q1,-9 8,-8 q7,2 4,16 l-2,8 h16 q8,0 7,8 q-1,4 -4,5 q5,3 1,9 "
                 "q-2,3 -5,3 q3,5 -2,8 q-2,2 -6,2 h-29 z", P["skin1"], 2),
            path("M8,10 h20 M8,18 h18 M10,25 h14", "none", 1.6),
        ])
        out.append(g(th, "translate(70 70)"))
    else:
        out.append(bird(74, 74, 70, color))
    head, sub, reward = SOCIAL_WORDS[(kind, lang)]
    ja = lang == "ja"
    out += [text(head, 232, 58 if not ja else 56, 34 if not ja else 26, P["white"], "ja" if ja else "bold",
                 outline=OUTLINE, ow=5, max_w=200),
            text(sub, 232, 82, 13, P["white"], "ja" if ja else "cond", outline=dark, ow=3, max_w=200),
            rrect(150, 96, 166, 34, 17, P["yellow"], 2.2),
            coin(166, 113, 12, 1.6),
            text(reward, 242, 120, 18 if not ja else 16, P["white"], "ja" if ja else "bold", outline=OUTLINE,
                 ow=3.6, max_w=136)]
    return "\n".join(out)


def tab_background(w=128, h=50):
    return "\n".join([
        path(f"M2,4 h{w - 16} l12,{h / 2 - 4} l-12,{h / 2 - 4} h{-(w - 16)} z",
             mix(P["red_dark"], "#000000", 0.2), 0),
        path(f"M2,2 h{w - 16} q3,0 5,3 l9,{h / 2 - 5} l-9,{h / 2 - 5} q-2,3 -5,3 h{-(w - 16)} q-1,0 -1,-1 "
             f"v{-(h - 6)} q0,-1 1,-1 z", P["red"], 1.8),
        rrect(6, 5, w - 30, 8, 4, P["white"], 0).replace("/>", ' opacity="0.22"/>'),
        circle(34, h / 2 - 1, 19, P["cream"], 1.6),
    ])


def line_rule(w=500, h=2):
    return "\n".join([lingrad("rule", [(0, P["gold"], 0), (0.15, P["gold"]), (0.85, P["gold"]),
                                        (1, P["gold"], 0)], 0, 0, w, 0),
                      f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#rule)"/>'])


def store_wall(w=568, h=320):
    """The store's wall alone, for screens of any height: the red top bar and the wooden floor are
    drawn by the scene at the screen's edges."""
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{P["cream"]}"/>']
    for i in range(0, w, 40):
        out.append(f'<rect x="{i}" y="0" width="20" height="{h}" fill="{P["yellow"]}" opacity="0.18"/>')
    return "\n".join(out)


def store_bg(w=568, h=320):
    """The store's backdrop behind the frame (a warm shop wall with shelves)."""
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{P["cream"]}"/>']
    for i in range(0, w, 40):
        out.append(f'<rect x="{i}" y="0" width="20" height="{h}" fill="{P["yellow"]}" opacity="0.18"/>')
    out += [f'<rect x="0" y="{h - 40}" width="{w}" height="40" fill="{P["wood"]}"/>',
            line(0, h - 40, w, h - 40, OUTLINE, 2),
            f'<rect x="0" y="0" width="{w}" height="52" fill="{P["red"]}"/>',
            line(0, 52, w, 52, OUTLINE, 2)]
    return "\n".join(out)


def assets():
    """(logical path, width, height, body) of every picture of this module."""
    out = [
        ("media/store/ui/category.png", 128, 50, tab_background()),
        ("media/store/ui/icons/burger.png", 33, 27, icon_burger()),
        ("media/store/ui/icons/condiments.png", 17.5, 17.5, icon_condiments()),
        ("media/store/ui/icons/soda.png", 14.75, 14.75, icon_soda()),
        ("media/store/ui/icons/fries.png", 23.25, 23.25, icon_fries()),
        ("media/store/ui/icons/sundae.png", 24.8, 24.8, icon_sundae()),
        ("media/store/ui/icons/mat.png", 33, 33, icon_mat()),
        ("media/store/ui/icons/plates.png", 33, 33, icon_plates()),
        ("media/store/ui/icons/cutlery.png", 33, 33, icon_cutlery()),
        ("media/store/ui/icons/tissue.png", 33, 33, icon_tissue()),
        ("media/store/ui/icons/mug.png", 33, 33, icon_mug()),
        ("media/store/ui/icons/pepper.png", 33, 33, icon_pepper()),
        ("media/store/ui/icons/salt.png", 33, 33, icon_salt()),
        ("media/store/ui/icons/backgrounds.png", 33, 33, icon_backgrounds()),
        ("media/store/ui/icons/table.png", 33, 33, icon_table()),
        ("media/store/ui/icons/time.png", 33, 33, icon_time()),
        ("media/store/ui/arrow_left.png", 20, 65, arrow_button("left", False)),
        ("media/store/ui/arrow_left_pressed.png", 20, 65, arrow_button("left", True)),
        ("media/store/ui/arrow_right.png", 20, 65, arrow_button("right", False)),
        ("media/store/ui/arrow_right_pressed.png", 20, 65, arrow_button("right", True)),
        ("media/store/ui/coins.png", 47, 33, coins_icon()),
        ("media/store/ui/coins_free.png", 42, 31, coins_free_icon()),
        ("media/store/ui/coinsbutton.png", 73, 25, small_button(73, 25, P["yellow"], P["gold_dark"])),
        ("media/store/ui/coinsbuttonpressed.png", 73, 25,
         small_button(73, 25, P["yellow"], P["gold_dark"], True)),
        ("media/store/ui/coinsarea.png", 73, 25, coins_area()),
        ("media/store/ui/buybutton.png", 114, 25, small_button(114, 25, P["green"], P["green_dark"])),
        ("media/store/ui/popout.png", 327, 213, popout()),
        ("media/store/ui/itemwindowframe.png", 97, 83, card_frame()),
        ("media/store/ui/buy_ribbon.png", 48, 42, buy_ribbon()),
        ("media/store/ui/padlock.png", 106.8, 63.75, padlock()),
        ("media/store/ui/tick.png", 19, 16, tick()),
        ("media/store/ui/bank.png", 130, 30, bank_box()),
        ("media/store/ui/back.png", 50, 42, back_button()),
        ("media/store/ui/store_mask.png", 320, 196, store_mask()),
        ("media/store/ui/facebookbutton.png", 125, 39, social_button(125, 39, "fb")),
        ("media/store/ui/twitterbutton.png", 125, 39, social_button(125, 39, "tw")),
        ("media/store/ui/fbbutton.png", 125, 45, social_button(125, 45, "fb")),
        ("media/store/ui/tweetbutton.png", 125, 45, social_button(125, 45, "tw")),
        ("media/store/ui/fbwindow.png", 332.8, 216.8, post_window("fb")),
        ("media/store/ui/tweetwindow.png", 332.8, 216.8, post_window("tw")),
        ("media/store/ui/social/large_fb_like.png", 349, 150, large_social("fb")),
        ("media/store/ui/social/large_tw_follow.png", 349, 150, large_social("tw")),
        ("media/store/ui/social/ja/large_fb_like.png", 349, 150, large_social("fb", lang="ja")),
        ("media/store/ui/social/ja/large_tw_follow.png", 349, 150, large_social("tw", lang="ja")),
        ("media/store/line.png", 500, 2, line_rule()),
        ("media/store/ui/store_bg.png", 568, 320, store_bg()),
        ("media/store/ui/store_wall.png", 568, 320, store_wall()),
    ]
    return out
