"""End of day, daily rewards, main menu and coin shop pictures."""
import math
import random

from style import OUTLINE, PALETTE as P, rrect, circle, ellipse, path
from ui_common import (g, poly, line, pline, text, button, coin, coin_side, coin_stack, burger, gift,
                       check, cross, star, star_pts, mix, lingrad, radgrad, rays)
from ui_store import FB, FB_DARK, TW, TW_DARK, f_glyph, bird, shop_front

PURPLE = "#7d4cc2"
PURPLE_DARK = "#53308a"


# ---- end of day ----

def receipt(w=220, h=280):
    zz = 10
    top = " ".join(f"l{zz / 2:g},{-5 if i % 2 == 0 else 5}" for i in range(int((w - 12) / (zz / 2))))
    n = int((w - 12) / (zz / 2))
    step = (w - 12) / n
    teeth_top = "".join(f" L{6 + (i + 1) * step:.2f},{(2 if i % 2 == 0 else 7)}" for i in range(n))
    teeth_bot = "".join(f" L{w - 6 - (i + 1) * step:.2f},{(h - 2 if i % 2 == 0 else h - 7)}" for i in range(n))
    d = f"M6,7{teeth_top} L{w - 6},{h - 7}{teeth_bot} Z"
    return "\n".join([
        g(path(d, mix(P["wood_dark"], "#000000", 0.3), 0), "translate(2 3)", 0.35),
        path(d, P["paper"], 1.8),
        rrect(14, 14, w - 28, 4, 2, P["red"], 0),
        rrect(14, h - 18, w - 28, 4, 2, P["red"], 0),
    ])


def round_button(w, h, color, dark, icon):
    r = min(w, h) / 2 - 1.5
    cx, cy = w / 2, h / 2
    return "\n".join([circle(cx, cy + 1.5, r, dark, 0), circle(cx, cy, r, color, 2),
                      ellipse(cx, cy - r * 0.55, r * 0.55, r * 0.2, "#ffffff", 0).replace(
                          "/>", ' opacity="0.3"/>'), icon])


def cart(cx, cy, s, color=None):
    color = color or P["white"]
    sw = max(1, s * 0.08)
    return "\n".join([
        pline([(cx - s * 0.55, cy - s * 0.42), (cx - s * 0.36, cy - s * 0.42), (cx - s * 0.2, cy + s * 0.2),
               (cx + s * 0.38, cy + s * 0.2)], OUTLINE, sw * 2.6),
        poly([(cx - s * 0.3, cy - s * 0.26), (cx + s * 0.52, cy - s * 0.26), (cx + s * 0.4, cy + s * 0.08),
              (cx - s * 0.2, cy + s * 0.08)], color, sw),
        pline([(cx - s * 0.55, cy - s * 0.42), (cx - s * 0.36, cy - s * 0.42), (cx - s * 0.2, cy + s * 0.2),
               (cx + s * 0.38, cy + s * 0.2)], color, sw * 1.2),
        circle(cx - s * 0.14, cy + s * 0.38, s * 0.11, color, sw),
        circle(cx + s * 0.32, cy + s * 0.38, s * 0.11, color, sw),
    ])


def chart(w=320, h=170):
    # plot area: x 30..280 (250 wide), base line at y 140, top at y 40 (100 high); pull tab 282..320
    out = [rrect(2, 4, w - 4, h - 6, 14, mix(P["wood_dark"], "#000000", 0.3), 0),
           rrect(2, 2, w - 6, h - 6, 14, P["wood"], 2),
           rrect(10, 10, 270, h - 22, 8, P["paper"], 1.6)]
    for i in range(1, 5):
        y = 140 - i * 25
        out.append(line(30, y, 280, y, P["grey_light"], 1))
    for i in range(1, 6):
        x = 30 + i * 50
        out.append(line(x, 40, x, 140, P["grey_light"], 1))
    out += [line(30, 36, 30, 140, OUTLINE, 1.6), line(30, 140, 276, 140, OUTLINE, 1.6),
            poly([(272, 136), (280, 140), (272, 144)], OUTLINE, 0),
            poly([(26, 40), (30, 32), (34, 40)], OUTLINE, 0)]
    # pull tab at the right end with a grip and a chevron
    out += [rrect(286, 50, 26, 66, 10, P["yellow"], 1.8),
            pline([(295, 72), (303, 83), (295, 94)], OUTLINE, 3.2)]
    return "\n".join(out)


def chart_tab(w=30, h=70):
    """The chart's pull tab alone, drawn over the one in the chart so it can turn its chevron
    round while the chart is out."""
    return "\n".join([rrect(2, 2, 26, 66, 10, P["yellow"], 1.8), pline([(11, 24), (19, 35), (11, 46)], OUTLINE, 3.2)])


# ---- daily rewards ----

def rew_bg(w=568, h=320):
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{P["orange"]}"/>',
           radgrad("rg", [(0, P["yellow"]), (1, P["orange"])], w / 2, h * 0.35, w * 0.6),
           f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#rg)"/>',
           rays(w / 2, h * 0.35, 700, 20, "#ffffff", 0.16)]
    rnd = random.Random(5)
    cols = [P["red"], P["green"], P["blue"], P["pink"], P["white"], P["teal"]]
    for _ in range(60):
        x, y = rnd.uniform(0, w), rnd.uniform(0, h)
        c = rnd.choice(cols)
        a = rnd.uniform(0, 180)
        out.append(g(rrect(-4, -1.6, 8, 3.2, 1, c, 0), f"translate({x:.1f} {y:.1f}) rotate({a:.0f})", 0.8))
    out.append(f'<rect x="0" y="{h - 60}" width="{w}" height="60" fill="{P["red_dark"]}" opacity="0.25"/>')
    return "\n".join(out)


def long_window(w=441, h=124):
    return "\n".join([
        rrect(3, 5, w - 6, h - 6, 18, mix(P["wood_dark"], "#000000", 0.3), 0).replace("/>", ' opacity="0.5"/>'),
        rrect(2, 2, w - 6, h - 6, 18, P["gold"], 2.4),
        rrect(9, 9, w - 20, h - 20, 12, P["cream"], 1.8),
        rays(80, h / 2 - 2, 50, 12, P["yellow"], 0.55),
        circle(80, h / 2 - 2, 44, P["yellow"], 0).replace("/>", ' opacity="0.35"/>'),
        star(22, 22, 7, P["gold"], 1.2), star(w - 24, h - 24, 7, P["gold"], 1.2),
    ])


def open_box(w, h, color, ribbon, inner_rays=True):
    sw = 1.8
    cx = w / 2
    bx, by, bw, bh = w * 0.12, h * 0.5, w * 0.76, h * 0.4
    out = []
    # a glowing back plate
    out.append(rrect(3, 3, w - 6, h - 6, 12, mix(color, "#ffffff", 0.75), sw))
    if inner_rays:
        out.append(rays(cx, h * 0.45, min(w, h) * 0.4, 12, "#ffffff", 0.8))
    # lid leaning open at the back right, flap at the left
    out.append(g(rrect(-bw * 0.32, -h * 0.07, bw * 0.64, h * 0.14, 3, mix(color, "#ffffff", 0.15), sw),
                 f"translate({w * 0.74:.1f} {h * 0.3:.1f}) rotate(28)"))
    out.append(poly([(bx, by), (bx - w * 0.1, by - h * 0.16), (bx + bw * 0.35, by - h * 0.16),
                     (bx + bw * 0.35, by)], mix(color, "#000000", 0.15), sw))
    # box front with ribbon
    out += [rrect(bx, by, bw, bh, 4, color, sw),
            rrect(cx - w * 0.07, by, w * 0.14, bh, 0, ribbon, sw)]
    return "\n".join(out)


def box_present(w, h, color, ribbon, sparkle=True):
    out = [rrect(3, 3, w - 6, h - 6, 12, mix(color, "#ffffff", 0.8), 1.8)]
    out.append(gift(w / 2, h * 0.58, w * 0.62, h * 0.56, color, ribbon, 1.8))
    if sparkle:
        out += [star(w * 0.16, h * 0.22, w * 0.05, P["white"], 1), star(w * 0.86, h * 0.3, w * 0.04, P["white"], 1)]
    # a question mark tag: what is inside is a surprise
    return "\n".join(out)


# ---- main menu ----

def menu_bg_full(w=682, h=384, full_w=800, full_h=480):
    """The menu's street for screens of any shape: the 682 x 384 picture in the middle, with more
    sky above, more town to the sides and more pavement and street below, in the same places."""
    ox, oy = (full_w - w) / 2, (full_h - h) / 2
    out = [lingrad("skyfull", [(0, "#9adaff"), (oy / full_h, "#8fd3ff"), ((oy + h) / full_h, P["sky"]),
                               (1, P["sky"])], 0, 0, 0, full_h),
           f'<rect x="0" y="0" width="{full_w}" height="{full_h}" fill="url(#skyfull)"/>']
    # the town goes on to the sides, on the same ground line
    rnd = random.Random(11)
    for side in (-1, 1):
        x = -8 if side < 0 else 0
        while x < ox + 8:
            bw = rnd.randint(40, 80)
            bh = rnd.randint(80, 170)
            bx = ox - x - bw if side < 0 else ox + w + x
            out.append(rrect(bx, oy + h - 70 - bh, bw, bh + 10, 2, mix(P["sky"], P["blue_dark"], 0.35), 0))
            for wy in range(int(oy + h - 60 - bh), int(oy + h - 80), 22):
                for wx in range(int(bx + 8), int(bx + bw - 12), 16):
                    out.append(rrect(wx, wy, 8, 10, 1, mix(P["sky"], "#ffffff", 0.4), 0))
            x += bw + rnd.randint(0, 10)
    # the pavement and the street go on to the sides and down
    gy = oy + h - 60
    out += [f'<rect x="0" y="{gy:g}" width="{full_w}" height="{full_h - gy:g}" fill="{P["grey_light"]}"/>',
            f'<rect x="0" y="{gy + 38:g}" width="{full_w}" height="{full_h - gy - 38:g}" fill="{P["grey"]}"/>',
            line(0, gy, full_w, gy, OUTLINE, 2.5), line(0, gy + 38, full_w, gy + 38, OUTLINE, 2)]
    for i in range(0, full_w, 40):
        out.append(line(i, gy, i - 12, gy + 38, mix(P["grey"], "#ffffff", 0.3), 1.5))
    for i in range(20, full_w, 80):
        out.append(rrect(i, gy + 38 + (full_h - gy - 38) / 2 - 2, 36, 4, 2, "#f4f4f4", 0))
    out.append(g(menu_bg(w, h, sky=False), f"translate({ox:g} {oy:g})"))
    return "\n".join(out)


def menu_bg(w=682, h=384, sky=True):
    out = [lingrad("sky", [(0, "#8fd3ff"), (1, P["sky"])], 0, 0, 0, h),
           f'<rect x="0" y="0" width="{w}" height="{h}" fill="url(#sky)"/>'] if sky else []
    # clouds
    for cx, cy, s in ((120, 70, 1.0), (560, 60, 1.2), (340, 40, 0.8)):
        out.append(g("\n".join([ellipse(0, 0, 40, 14, P["white"], 0), ellipse(-18, -8, 20, 14, P["white"], 0),
                                ellipse(14, -12, 22, 16, P["white"], 0)]),
                     f"translate({cx} {cy}) scale({s})", 0.9))
    # distant town
    rnd = random.Random(3)
    x = 0
    while x < w:
        bw = rnd.randint(40, 80)
        bh = rnd.randint(80, 170)
        out.append(rrect(x, h - 70 - bh, bw, bh + 10, 2, mix(P["sky"], P["blue_dark"], 0.35), 0))
        for wy in range(h - 60 - bh, h - 80, 22):
            for wx in range(x + 8, x + bw - 12, 16):
                out.append(rrect(wx, wy, 8, 10, 1, mix(P["sky"], "#ffffff", 0.4), 0))
        x += bw + rnd.randint(0, 10)
    # the restaurant, centred in the visible 568 x 320 window
    sx, sw_ = 150, 380
    top = 150
    out += [rrect(sx, top, sw_, h - 60 - top, 4, P["cream"], 2.5),
            rrect(sx - 8, top - 10, sw_ + 16, 18, 4, P["wood"], 2.5)]
    # awning
    n = 12
    st = (sw_ + 20) / n
    ax = sx - 10
    for i in range(n):
        col = P["red"] if i % 2 == 0 else P["white"]
        out.append(path(f"M{ax + i * st:.1f},{top + 8} h{st:.1f} v26 a{st / 2:.1f},{st / 2.6:.1f} 0 0 1 "
                        f"{-st:.1f},0 z", col, 0))
    out.append(path(f"M{ax},{top + 8} h{sw_ + 20} v26 " +
                    "".join(f"a{st / 2:.1f},{st / 2.6:.1f} 0 0 1 {-st:.1f},0 " for _ in range(n)) + "z",
                    "none", 2.5))
    # windows and door
    for wx in (sx + 24, sx + sw_ - 134):
        out += [rrect(wx, top + 62, 110, 84, 6, P["wood_dark"], 2.5),
                rrect(wx + 6, top + 68, 98, 72, 4, "#ffe9a8", 1.5),
                line(wx + 55, top + 68, wx + 55, top + 140, P["wood_dark"], 3),
                burger(wx + 55, top + 110, 34, 1.2)]
    dx = sx + sw_ / 2 - 36
    out += [rrect(dx, top + 58, 72, h - 60 - top - 58, 4, P["wood"], 2.5),
            rrect(dx + 8, top + 68, 56, 50, 4, "#ffe9a8", 1.5),
            circle(dx + 60, top + 140, 3.5, P["gold"], 1.2)]
    # roof sign: a big burger on the roof
    out += [rrect(sx + 26, top - 34, 8, 26, 1, P["grey_dark"], 2),
            burger(sx + 30, top - 56, 72, 2.2)]
    # sidewalk and street
    out += [f'<rect x="0" y="{h - 60}" width="{w}" height="60" fill="{P["grey_light"]}"/>',
            line(0, h - 60, w, h - 60, OUTLINE, 2.5),
            f'<rect x="0" y="{h - 22}" width="{w}" height="22" fill="{P["grey"]}"/>',
            line(0, h - 22, w, h - 22, OUTLINE, 2)]
    for i in range(0, w, 40):
        out.append(line(i, h - 60, i - 12, h - 22, mix(P["grey"], "#ffffff", 0.3), 1.5))
    # potted plants beside the door
    for px in (sx - 30, sx + sw_ + 30):
        out += [ellipse(px, h - 96, 20, 26, P["lettuce"], 2), ellipse(px, h - 100, 10, 14, P["lettuce_dark"], 0),
                poly([(px - 16, h - 76), (px + 16, h - 76), (px + 12, h - 58), (px - 12, h - 58)], P["red"], 2)]
    return "\n".join(out)


def gear(cx, cy, r, color, sw):
    pts = []
    teeth = 8
    for i in range(teeth * 4):
        a = math.radians(i * 360 / (teeth * 4))
        rr = r if (i % 4) in (1, 2) else r * 0.76
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, color, sw) + "\n" + circle(cx, cy, r * 0.34, OUTLINE, 0)


def setting_button(pressed, w=45, h=45):
    body = button(1, 1, w - 2, h - 2, P["blue"], P["blue_dark"], r=12, sw=1.8, pressed=pressed)
    dy = 2 if pressed else -1
    return body + "\n" + gear(w / 2, h / 2 + dy, 13.5, P["white"], 1.6)


def trophy(cx, cy, s):
    sw = max(1, s * 0.07)
    return "\n".join([
        path(f"M{cx - s * 0.3:.2f},{cy - s * 0.3:.2f} q{-s * 0.32:.2f},0 {-s * 0.24:.2f},{s * 0.2:.2f} "
             f"q{s * 0.06:.2f},{s * 0.14:.2f} {s * 0.28:.2f},{s * 0.14:.2f}", "none", sw * 1.4, P["gold_dark"]),
        path(f"M{cx + s * 0.3:.2f},{cy - s * 0.3:.2f} q{s * 0.32:.2f},0 {s * 0.24:.2f},{s * 0.2:.2f} "
             f"q{-s * 0.06:.2f},{s * 0.14:.2f} {-s * 0.28:.2f},{s * 0.14:.2f}", "none", sw * 1.4, P["gold_dark"]),
        path(f"M{cx - s * 0.34:.2f},{cy - s * 0.42:.2f} h{s * 0.68:.2f} q0,{s * 0.5:.2f} {-s * 0.34:.2f},"
             f"{s * 0.5:.2f} q{-s * 0.34:.2f},0 {-s * 0.34:.2f},{-s * 0.5:.2f} z", P["gold"], sw),
        rrect(cx - s * 0.06, cy + s * 0.08, s * 0.12, s * 0.18, 0, P["gold_dark"], sw * 0.8),
        rrect(cx - s * 0.26, cy + s * 0.24, s * 0.52, s * 0.16, s * 0.04, P["wood"], sw),
        star(cx, cy - s * 0.2, s * 0.13, P["yellow"], sw * 0.6),
    ])


def logo(w=268.4, h=226.6):
    cx = w / 2
    out = [rays(cx, 84, 84, 16, P["yellow"], 0.6),
           circle(cx, 84, 74, P["yellow"], 3),
           circle(cx, 84, 64, P["cream"], 0),
           burger(cx, 84, 118, 3.2, ("lettuce", "tomato", "cheese", "patty")),
           # ribbon behind the word
           path(f"M8,150 h40 v-6 h{w - 96:.1f} v6 h40 l-14,22 l14,22 h-46 v6 h{-(w - 108):.1f} v-6 h-46 "
                f"l14,-22 z", P["red_dark"], 3),
           path(f"M34,138 h{w - 68:.1f} q6,0 6,6 v50 q0,6 -6,6 h{-(w - 68):.1f} q-6,0 -6,-6 v-50 "
                f"q0,-6 6,-6 z", P["red"], 3),
           text("Grubbly", cx, 188, 62, P["yellow"], "logo", outline=OUTLINE, ow=7, max_w=w - 60,
                shadow=mix(P["red_dark"], "#000000", 0.4))]
    return "\n".join(out)


def door(side, w=284, h=320):
    s = 1 if side == "left" else -1
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{P["wood"]}"/>']
    # planks
    for i in range(1, 7):
        x = i * w / 7
        out.append(line(x, 0, x, h, P["wood_dark"], 1.5))
    inner_x = 30 if side == "left" else 44
    out += [rrect(inner_x, 40, w - 74, 130, 12, P["wood_dark"], 3),
            rrect(inner_x + 10, 50, w - 94, 110, 8, "#ffe9a8", 2.5),
            line(inner_x + 10 + (w - 94) / 2, 50, inner_x + 10 + (w - 94) / 2, 160, P["wood_dark"], 4),
            line(inner_x + 10, 105, inner_x + w - 84, 105, P["wood_dark"], 4),
            rrect(inner_x, 200, w - 74, 90, 12, P["wood_dark"], 3),
            rrect(inner_x + 10, 210, w - 94, 70, 8, P["wood_light"], 2.5)]
    # kick plate and frame
    out += [f'<rect x="0" y="{h - 14}" width="{w}" height="14" fill="{P["gold_dark"]}"/>',
            line(0, h - 14, w, h - 14, OUTLINE, 2.5)]
    hx = w - 18 if side == "left" else 18
    out += [rrect(hx - 7, 150, 14, 64, 7, P["gold"], 2.5), circle(hx, 182, 3, P["gold_dark"], 0)]
    edge = w if side == "left" else 0
    out += [line(edge, 0, edge, h, OUTLINE, 4), line(w - edge, 0, w - edge, h, OUTLINE, 6),
            line(0, 1.5, w, 1.5, OUTLINE, 3)]
    # a half of the welcome sign on each door
    word = "OPEN" if side == "left" else "DAILY"
    out.append(text(word, inner_x + 10 + (w - 94) / 2, 245 + 12, 32, P["yellow"], "bold", outline=OUTLINE,
                    ow=5, max_w=w - 120))
    return "\n".join(out)


def enter_button(w=141, h=56):
    return "\n".join([button(1, 1, w - 2, h - 2, P["green"], P["green_dark"], r=22, sw=2.4),
                      text("ENTER", w / 2 - 8, h / 2 + 6.5, 22, P["white"], "bold", outline=OUTLINE, ow=4.5),
                      poly([(w - 34, h / 2 - 10), (w - 18, h / 2 - 2), (w - 34, h / 2 + 6)], P["yellow"], 2)])


def login_text(w=157, h=16, lang="en"):
    if lang == "ja":
        return text("ログインして友だちをもてなそう！", w / 2, 12.5, 11, P["white"], "ja", outline=OUTLINE,
                    ow=2.6, max_w=w - 4)
    return text("Log in & serve your friends!", w / 2, 12, 11.5, P["white"], "cond", outline=OUTLINE,
                ow=2.6, max_w=w - 4)


# ---- coin shop ----

def iap_bg(w=568, h=320):
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="#fde3b0"/>']
    for i in range(0, w, 48):
        out.append(f'<rect x="{i}" y="0" width="24" height="{h}" fill="#f9d38a"/>')
    out += [f'<rect x="0" y="{h - 46}" width="{w}" height="46" fill="{P["wood"]}"/>',
            line(0, h - 46, w, h - 46, OUTLINE, 2.5)]
    for i in range(0, w, 60):
        out.append(line(i, h - 46, i, h, P["wood_dark"], 1.5))
    out.append(radgrad("glow", [(0, "#ffffff", 0.5), (1, "#ffffff", 0)], w / 2, h / 2, w * 0.42))
    out.append(f'<ellipse cx="{w / 2}" cy="{h / 2}" rx="{w * 0.45}" ry="{h * 0.45}" fill="url(#glow)"/>')
    return "\n".join(out)


def shadow_sides(w=568, h=320):
    return "\n".join([
        lingrad("sl", [(0, "#000000", 0.45), (1, "#000000", 0)], 0, 0, 70, 0),
        lingrad("sr", [(0, "#000000", 0), (1, "#000000", 0.45)], w - 70, 0, w, 0),
        f'<rect x="0" y="0" width="70" height="{h}" fill="url(#sl)"/>',
        f'<rect x="{w - 70}" y="0" width="70" height="{h}" fill="url(#sr)"/>',
    ])


def roof(w=568, h=56):
    n = 16
    st = w / n
    out = [f'<rect x="0" y="0" width="{w}" height="14" fill="{P["wood_dark"]}"/>',
           line(0, 14, w, 14, OUTLINE, 2)]
    for i in range(n):
        col = P["red"] if i % 2 == 0 else P["white"]
        out.append(path(f"M{i * st:.2f},14 h{st:.2f} v26 a{st / 2:.2f},{st / 3:.2f} 0 0 1 {-st:.2f},0 z", col, 0))
    out.append(path(f"M0,14 h{w} v26 " + "".join(f"a{st / 2:.2f},{st / 3:.2f} 0 0 1 {-st:.2f},0 " for _ in range(n))
                    + "z", "none", 2.2))
    return "\n".join(out)


def list_panel(w=147, h=282):
    cy = h / 2
    return "\n".join([
        rrect(5, 7, w - 10, h - 10, 14, mix(P["wood_dark"], "#000000", 0.3), 0).replace("/>", ' opacity="0.5"/>'),
        rrect(4, 4, w - 10, h - 10, 14, P["wood"], 2.2),
        rrect(10, 10, w - 22, h - 22, 9, P["paper"], 1.6),
        rays(w / 2 - 2, cy - 35, 58, 12, P["yellow"], 0.45),
        circle(w / 2 - 2, cy - 35, 46, P["yellow"], 0).replace("/>", ' opacity="0.3"/>'),
        rrect(16, cy + 31, w - 34, 19, 9.5, mix(P["sky"], "#ffffff", 0.4), 0),  # the value line
    ])


def badge(w=60, h=60):
    pts = star_pts(w / 2, h / 2, 28.5, 0.8, 14)
    return "\n".join([poly(pts, P["red"], 2), circle(w / 2, h / 2, 20, "none", 1.4, P["yellow"])])


def coin_pack(n, w=140, h=168):
    out = []
    base = h - 30          # leave the panel's value line free under the picture
    cx = w / 2
    out.append(ellipse(cx, base + 6, 56, 9, "#000000", 0).replace("/>", ' opacity="0.15"/>'))
    if n == 1:
        out += [coin_stack(cx - 14, base, 18, 3, 7, 1.6), coin_stack(cx + 18, base + 2, 18, 2, 7, 1.6),
                coin(cx + 2, base - 36, 20, 2)]
    elif n == 2:
        out += [coin_stack(cx - 30, base, 17, 4, 6.5, 1.5), coin_stack(cx + 30, base, 17, 3, 6.5, 1.5),
                coin_stack(cx, base + 4, 17, 6, 6.5, 1.5), coin(cx - 30, base - 40, 17, 1.8),
                coin(cx + 30, base - 34, 17, 1.8), coin(cx, base - 44, 15, 1.8)]
    elif n == 3:
        for i, k in enumerate((5, 8, 11, 7)):
            out.append(coin_stack(cx - 42 + i * 28, base - (i % 2) * 2, 16, k, 6, 1.4))
        out += [coin(cx - 8, base - 72, 15, 1.8), coin(cx - 36, base - 10, 16, 1.8), coin(cx + 30, base - 6, 16, 1.8)]
    elif n == 4:
        # a tied money pouch with coins spilling around it
        out += [path(f"M{cx - 40},{base} q-10,-64 30,-84 l-12,-16 q22,-10 44,0 l-12,16 q40,20 30,84 z",
                     P["wood_light"], 2.4),
                path(f"M{cx - 14},{base - 84} q14,8 28,0", "none", 5, P["red"]),
                coin(cx + 2, base - 38, 20, 2), coin_stack(cx - 44, base + 4, 14, 3, 5, 1.3),
                coin_stack(cx + 46, base + 4, 14, 4, 5, 1.3)]
    elif n == 5:
        # a big sack overflowing with coins
        out += [path(f"M{cx - 54},{base} q-12,-90 20,-106 q34,-12 68,0 q32,16 20,106 z", P["wood_light"], 2.6),
                path(f"M{cx - 34},{base - 104} q34,-14 68,0", "none", 2.6)]
        for i, (dx, dy) in enumerate(((-28, -112), (-6, -122), (18, -114), (36, -104), (-40, -100), (6, -102))):
            out.append(coin(cx + dx, base + dy, 13, 1.6))
        out += [coin(cx, base - 48, 24, 2.2), coin_stack(cx - 52, base + 4, 14, 4, 5, 1.3),
                coin_stack(cx + 54, base + 4, 14, 5, 5, 1.3)]
    else:
        # a treasure chest brimming with coins and a gem
        out += [path(f"M{cx - 58},{base - 70} q0,-44 58,-44 q58,0 58,44 z", P["wood"], 2.6)]
        for i, (dx, dy) in enumerate(((-40, -84), (-18, -98), (6, -104), (30, -94), (46, -80), (-4, -82),
                                      (20, -78), (-30, -74))):
            out.append(coin(cx + dx, base + dy, 13, 1.6))
        out += [poly([(cx + 6, base - 122), (cx + 20, base - 136), (cx + 34, base - 122), (cx + 20, base - 104)],
                     P["pink"], 2),
                rrect(cx - 60, base - 72, 120, 72, 8, P["wood"], 2.6),
                rrect(cx - 60, base - 72, 120, 14, 4, P["gold"], 2.4),
                rrect(cx - 48, base - 72, 12, 72, 0, P["gold"], 2.2),
                rrect(cx + 36, base - 72, 12, 72, 0, P["gold"], 2.2),
                rrect(cx - 12, base - 60, 24, 28, 4, P["gold"], 2.2),
                circle(cx, base - 48, 4, OUTLINE, 0),
                star(cx - 66, base - 110, 7, P["white"], 1.2), star(cx + 62, base - 124, 6, P["white"], 1.2)]
    return "\n".join(out)


def assets():
    out = [
        ("media/dayEnd/receipt.png", 220, 280, receipt()),
        ("media/dayEnd/star.png", 30, 29, star(15, 15.5, 14, P["gold"], 1.8)),
        ("media/dayEnd/chart.png", 320, 170, chart()),
        ("media/dayEnd/chart_tab.png", 30, 70, chart_tab()),
        ("media/dayEnd/fb.png", 43.2, 42.3, round_button(43.2, 42.3, FB, FB_DARK, f_glyph(21.6, 21.1, 20, FB))),
        ("media/dayEnd/tweet.png", 43.2, 42.3, round_button(43.2, 42.3, TW, TW_DARK, bird(21.6, 22, 28, P["white"]))),
        ("media/dayEnd/store.png", 43.2, 42.3, round_button(43.2, 42.3, P["orange"], mix(P["orange"], "#000000", 0.35),
                                                         cart(21.6, 20, 22))),
        ("media/dayEnd/x.png", 43.2, 42.3, round_button(43.2, 42.3, P["red"], P["red_dark"],
                                                     cross(21.6, 21.1, 20, P["white"], 1.6))),
        ("media/dayEnd/next.png", 72, 70, round_button(72, 70, P["green"], P["green_dark"],
                                                   poly([(28, 19), (54, 35), (28, 51)], P["white"], 2.4))),
        ("media/dailyRewards/rew_bg.png", 568, 320, rew_bg()),
        ("media/dailyRewards/long_window.png", 441, 124, long_window()),
        ("media/dailyRewards/small_box.png", 94, 84, open_box(94, 84, P["red"], P["yellow"])),
        ("media/dailyRewards/small_boxpresent.png", 94, 84, box_present(94, 84, P["red"], P["yellow"])),
        ("media/dailyRewards/big_box.png", 134, 94, open_box(134, 94, PURPLE, P["gold"])),
        ("media/dailyRewards/big_boxpresent.png", 134, 94, box_present(134, 94, PURPLE, P["gold"])),
        ("media/dailyRewards/reward_present.png", 36, 41, gift(18, 23, 32, 30, P["red"], P["yellow"], 1.4)),
        ("media/main_menu/bg.png", 682, 384, menu_bg()),
        ("media/main_menu/bg_full.png", 800, 480, menu_bg_full()),
        ("media/main_menu/ja/logintext.png", 157, 16, login_text(lang="ja")),
        ("media/main_menu/menubutton.png", 135, 37, button(0, 0, 135, 37, P["red"], P["red_dark"], r=14, sw=2)),
        ("media/main_menu/fblogin.png", 121, 30, button(0, 0, 121, 30, FB, FB_DARK, r=10, sw=1.6)),
        ("media/main_menu/logintext.png", 157, 16, login_text()),
        ("media/main_menu/setting.png", 45, 45, setting_button(False)),
        ("media/main_menu/settingpressed.png", 45, 45, setting_button(True)),
        ("media/main_menu/gamecenter.png", 43.2, 42.3, round_button(43.2, 42.3, PURPLE, PURPLE_DARK,
                                                                 trophy(21.6, 21.6, 28))),
        ("media/main_menu/enter_door_left.png", 284, 320, door("left")),
        ("media/main_menu/enter_door_right.png", 284, 320, door("right")),
        ("media/main_menu/logo.png", 268.4, 226.6, logo()),
        ("media/main_menu/enter_button.png", 141, 56, enter_button()),
        ("media/iap/bg.jpg", 568, 320, iap_bg()),
        ("media/iap/shadow_sides.png", 568, 320, shadow_sides()),
        ("media/iap/roof.png", 568, 56, roof()),
        ("media/iap/list.png", 147, 282, list_panel()),
        ("media/iap/btn_buy.png", 94.9, 35.1, button(0, 0, 94.9, 35.1, P["green"], P["green_dark"], r=13, sw=1.8)),
        ("media/iap/btn_quit.png", 40, 40, round_button(40, 40, P["red"], P["red_dark"],
                                                     cross(20, 20, 19, P["white"], 1.5))),
        ("media/iap/badge.png", 60, 60, badge()),
    ]
    for n in range(1, 7):
        out.append((f"media/iap/item_coin{n}.png", 140, 168, coin_pack(n)))
    return out
