"""Burger pieces (side-view slices), their containers, the desk and the sauces."""
import math
import random

from game_kit import (P, OUTLINE, write, g, poly, line, pline, sp, rect, op, lgrad, mix, darker, lighter,
                      circle, ellipse, path, rrect, wavy_top, scallop, fmt)

OW = 3.0   # fillets are shown as small as 23%, so their outline is heavier
FW, FH = 156, 98


def band(x1, y1, x2, y2, r, fill, sw=OW):
    return rrect(x1, y1, x2 - x1, y2 - y1, r, fill, sw)


def rings(n, x1, x2, cy, rx, ry, fill, inner, hole_rx, hole_ry, rim=None, rimw=0, seeds=None):
    out = []
    step = (x2 - x1) / (n - 1)
    for i in range(n):
        cx = x1 + i * step
        yy = cy + (3 if i % 2 else -2)
        out.append(ellipse(cx, yy, rx, ry, rim or fill, OW))
        if rim:
            out.append(ellipse(cx, yy, rx - rimw, ry - rimw * 0.6, fill, 0))
        if inner:
            out.append(ellipse(cx, yy, hole_rx, hole_ry, inner, OW * 0.6))
        if seeds:
            for a in range(0, 360, 72):
                sx = cx + math.cos(math.radians(a + i * 20)) * hole_rx * 0.55
                sy = yy + math.sin(math.radians(a + i * 20)) * hole_ry * 0.55
                out.append(ellipse(sx, sy, 2, 1.4, seeds, 0))
    return out


def bun_bottom():
    d = "M10,42 Q10,36 18,36 L138,36 Q146,36 146,42 L146,50 Q146,62 128,62 L28,62 Q10,62 10,50 Z"
    return [path(d, P["bun"], OW),
            path("M14,38 L142,38 L142,44 Q78,47 14,44 Z", "#f6d9a3", 0),
            sp("M12,44 Q78,48 144,44", P["bun_dark"], 2),
            sp("M24,57 Q78,61 132,57", lighter(P["bun"], 0.3), 2.5)]


def bun_top(face=False):
    d = "M8,58 Q8,14 78,12 Q148,14 148,58 Q148,64 140,64 L16,64 Q8,64 8,58 Z"
    seeds = [(40, 30, -20), (62, 22, -8), (86, 21, 6), (108, 28, 18), (52, 42, -12), (76, 36, 0),
             (100, 42, 14), (126, 44, 24), (30, 46, -26)]
    out = [path(d, P["bun"], OW),
           path("M10,56 Q78,64 146,56 L146,58 Q146,62 140,62 L16,62 Q10,62 10,58 Z", P["bun_dark"], 0),
           sp("M26,34 Q40,20 62,17", lighter(P["bun"], 0.5), 4)]
    for x, y, r in seeds:
        if face and 44 < x < 112 and y > 26:
            continue   # leave room for a face
        out.append(g(ellipse(0, 0, 4.2, 2.4, P["sesame"], 1.2), x, y, rot=r))
    return out


def patty_like(fill, dark, marks, bumps=0, flecks=None, y1=35, y2=63):
    if bumps:
        # craggy fried crust: bumps along the whole outline
        n = 18
        d = ""
        for i in range(n + 1):
            a = 2 * math.pi * i / n
            x, y = 78 + 66 * math.cos(a), 49 + 14 * math.sin(a)
            if i == 0:
                d = f"M{fmt(x)},{fmt(y)}"
                continue
            am = 2 * math.pi * (i - 0.5) / n
            d += f" Q{fmt(78 + 76 * math.cos(am))},{fmt(49 + 19 * math.sin(am))} {fmt(x)},{fmt(y)}"
        out = [path(d + " Z", fill, OW)]
    else:
        out = [band(12, y1, 144, y2, 11, fill)]
    out.append(path(f"M16,{y2 - 8} Q78,{y2 - 2} 140,{y2 - 8} L140,{y2 - 5} Q78,{y2 + 1} 16,{y2 - 5} Z", dark, 0))
    for m in marks:
        out.append(m)
    if flecks:
        rnd = random.Random(7)
        for i in range(22):
            x = 22 + rnd.random() * 112
            y = y1 + 6 + rnd.random() * (y2 - y1 - 14)
            out.append(circle(x, y, 2 + rnd.random() * 1.5, flecks[i % len(flecks)], 0))
    return out


def grill(color, y1=40, y2=56, n=6, slant=8):
    return [line(30 + i * 19, y1, 30 + i * 19 + slant, y2, color, 3.5) for i in range(n)]


def crinkle(cx, cy, rx, ry, n, amp):
    """A closed wavy-edged oval: the ridged rim of a crinkle-cut slice."""
    d = ""
    for i in range(n + 1):
        a = 2 * math.pi * i / n
        x, y = cx + rx * math.cos(a), cy + ry * math.sin(a)
        if i == 0:
            d = f"M{fmt(x)},{fmt(y)}"
            continue
        am = 2 * math.pi * (i - 0.5) / n
        d += f" Q{fmt(cx + (rx + amp * 2) * math.cos(am))},{fmt(cy + (ry + amp * 2) * math.sin(am))} {fmt(x)},{fmt(y)}"
    return d + " Z"


def lobed(cx, cy, rx, ry, n, dent):
    """A closed oval pinched in at n points, like a pepper ring."""
    d = ""
    for i in range(n + 1):
        a = 2 * math.pi * i / n + 0.4
        x, y = cx + (rx - dent) * math.cos(a), cy + (ry - dent * ry / rx) * math.sin(a)
        if i == 0:
            d = f"M{fmt(x)},{fmt(y)}"
            continue
        am = 2 * math.pi * (i - 0.5) / n + 0.4
        d += f" Q{fmt(cx + (rx + dent) * math.cos(am))},{fmt(cy + (ry + dent * ry / rx) * math.sin(am))} {fmt(x)},{fmt(y)}"
    return d + " Z"


def pickle_chips():
    # dark olive crinkle-cut chips: wavy rim, olive flesh, a paler seed core
    out = []
    for i in range(4):
        cx, cy = 28 + i * 33.3, 49 + (3 if i % 2 else -2)
        out += [path(crinkle(cx, cy, 18, 12, 14, 1.6), "#4e6a1a", OW),
                path(crinkle(cx, cy, 14, 8.6, 14, 1.1), "#86a032", 0),
                ellipse(cx, cy, 7.5, 4.4, "#b4bf5a", 0)]
        out += [ellipse(round(cx + 4.6 * math.cos(math.radians(a)), 2), round(cy + 2.8 * math.sin(math.radians(a)), 2), 1.3, 0.9,
                        "#e4e6a8", 0) for a in range(30, 390, 72)]
    return out


def cucumber_rounds():
    # smooth pale rounds with a thick dark rind and a star of pale seeds
    out = []
    for i in range(5):
        cx, cy = 22 + i * 28, 49 + (3 if i % 2 else -2)
        out += [ellipse(cx, cy, 17, 11.5, "#1f5a23", OW), ellipse(cx, cy, 12.8, 8, "#e3f4b2", 0),
                ellipse(cx, cy, 7.5, 4.6, "#c6e486", 0)]
        for a in range(0, 360, 60):
            c, sn = math.cos(math.radians(a)), math.sin(math.radians(a))
            out.append(g(ellipse(0, 0, 1.9, 0.9, "#fffbe6", 0), round(cx + 4.4 * c, 2), round(cy + 2.7 * sn, 2),
                         rot=round(math.degrees(math.atan2(2.7 * sn, 4.4 * c)))))
    return out


def jalapeno_rings():
    # vivid green pepper rings, white pith and cream seeds in the middle
    out = []
    for i in range(5):
        cx, cy = 22 + i * 28, 49 + (3 if i % 2 else -2)
        out += [path(lobed(cx, cy, 14, 11, 4, 1.2), "#2cb83c", OW * 0.8),
                path(lobed(cx, cy, 8.6, 6.4, 4, 0.8), "#ffffff", 1.3, "#1d7d2b"),
                ellipse(cx, cy, 2.6, 2, "#d9ee9a", 0)]
        out += [ellipse(round(cx + 5 * math.cos(math.radians(a + i * 25)), 2),
                        round(cy + 3.6 * math.sin(math.radians(a + i * 25)), 2), 1.5, 1.1, "#eadc92", 0)
                for a in range(0, 360, 90)]
    return out


def avocado_slices():
    # half-moon slices, pale yellow at the cut fading to green, dark skin along the curve
    out = []
    for i in range(4):
        cx, rot = 27 + i * 34, (-7, 5, -5, 7)[i]
        slice_ = [path("M-20,-9 L20,-9 A20,19 0 0 1 -20,-9 Z", "#2f4f16", OW),
                  path("M-16.5,-7.6 L16.5,-7.6 A16.5,15 0 0 1 -16.5,-7.6 Z", "#a9cf4f", 0),
                  path("M-12,-7.6 L12,-7.6 A12,10.5 0 0 1 -12,-7.6 Z", "#eef0a2", 0),
                  sp("M-14,-6.6 L14,-6.6", "#fbf8d4", 1.6)]
        out.append(g(slice_, cx, 48, rot=rot))
    return out


def fish_fillet():
    # a breaded fillet cut in the shape of a fish: nose left, tail fin right, crumbs all over
    body = "M10,50 Q12,35 44,35 Q92,35 118,44 L140,32 Q146,31 145,37 L138,50 L145,63 Q146,69 140,68 L118,56 Q92,65 44,65 Q12,65 10,50 Z"
    out = [path(body, "#f4bf4c", OW),
           path("M16,57 Q40,64 80,62 Q104,60 118,56 L118,53 Q100,58 80,59 Q40,61 16,54 Z", "#d3902e", 0),
           sp("M18,43 Q40,38 70,39", "#fde3a0", 3.5),
           sp("M34,40 Q40,50 34,60", "#b8741f", 2.5),
           sp("M128,40 L134,50 L128,60", "#d3902e", 2)]
    rnd = random.Random(11)
    for i in range(26):
        x = 22 + rnd.random() * 96
        y = 41 + rnd.random() * 17
        out.append(circle(round(x, 2), round(y, 2), round(1.1 + rnd.random() * 0.9, 2), ("#c47f24", "#fde8b0")[i % 2], 0))
    return out


def chicken_fillet():
    # a rounded grilled breast: thick end left, tapering right, bold char marks
    d = "M12,50 Q12,33 40,33 Q92,32 126,38 Q146,42 146,51 Q146,61 124,62 Q84,66 40,65 Q12,65 12,50 Z"
    out = [path(d, "#cf7a36", OW),
           path("M18,58 Q40,64 84,62 Q120,60 138,56 Q130,61 122,61.5 Q84,65 40,64 Q20,63.5 18,58 Z", "#a0561e", 0),
           sp("M24,40 Q44,35 76,36", "#eaa366", 3.5)]
    out += [line(34 + i * 19, 39, 44 + i * 19, 59, "#5c2a0e", 4.2) for i in range(6)]
    return out


def fillet_art():
    rnd = random.Random(3)
    A = {}
    A["bun_bottom"] = bun_bottom()
    A["bun_top"] = bun_top()
    A["patty"] = patty_like(P["patty"], P["patty_dark"], grill(P["patty_dark"]) +
                            [circle(40 + i * 17, 45 + (i % 3) * 4, 1.8, lighter(P["patty"], 0.25), 0) for i in range(5)])
    A["chicken"] = chicken_fillet()
    A["fish"] = fish_fillet()
    A["crispychicken"] = patty_like("#e39a3a", "#b86a1c", [circle(26 + (i * 29) % 104, 42 + (i * 11) % 14, 2.4,
                                                           "#f7c46a", 0) for i in range(16)], bumps=1)
    A["veggie"] = patty_like("#8c9a3c", "#5f6d24", [], flecks=["#f28c28", "#6fc24a", "#f7d046", "#5f6d24"])
    # cheese: a slice whose corners droop
    A["cheese"] = [path("M8,40 L148,40 L148,47 Q146,50 142,52 L136,62 Q133,66 130,61 L124,48 L96,48 L86,60 "
                        "Q83,64 80,60 L72,48 L34,48 L22,63 Q19,67 16,62 L12,50 Q8,48 8,46 Z", P["cheese"], OW),
                   circle(50, 44, 2, darker(P["cheese"], 0.12), 0), circle(110, 44, 2.2, darker(P["cheese"], 0.12), 0),
                   sp("M12,42 L144,42", lighter(P["cheese"], 0.5), 2)]
    # lettuce: frilly leaf hanging over the edges
    d = "M6,44 Q4,38 12,38 L144,38 Q152,38 150,44" + scallop(6, 150, 46, 14, 9) + " Z"
    A["salad"] = [path(d, P["lettuce"], OW),
                  sp("M14,44" + wavy_top(14, 142, 44, -4, 8), P["lettuce_dark"], 2.5),
                  sp("M20,40 L136,40", lighter(P["lettuce"], 0.4), 2)]
    A["tomato"] = [band(8, 38, 78, 60, 11, P["tomato"]), band(76, 38, 148, 60, 11, P["tomato"])]
    for cx in (26, 58, 96, 128):
        A["tomato"] += [ellipse(cx, 50, 9, 5, "#f58a70", 1.5), ellipse(cx - 2, 50, 1.6, 1.2, "#fde58a", 0),
                        ellipse(cx + 3, 50, 1.6, 1.2, "#fde58a", 0)]
    A["tomato"] += [sp("M16,42 L68,42", lighter(P["tomato"], 0.4), 2), sp("M84,42 L140,42", lighter(P["tomato"], 0.4), 2)]
    A["onions"] = rings(5, 24, 132, 49, 21, 12, P["onion"], "none", 13, 6.5)
    A["onions"] = [op(e, 1) for e in A["onions"]]
    A["onions"] = [e.replace(OUTLINE, "#8e5aa0") for e in A["onions"]]
    A["pickle"] = pickle_chips()
    A["bacon"] = []
    for k, yy in enumerate((40, 52)):
        top = f"M6,{yy}" + wavy_top(6, 150, yy, 7 if k == 0 else -7, 6)
        bot = "".join(f" Q{fmt(150 - 12 - 24 * i)},{fmt(yy + 10 + (7 if k == 0 else -7))} {fmt(150 - 24 * (i + 1))},{fmt(yy + 10)}"
                      for i in range(6))
        A["bacon"].append(path(top + f" L150,{yy + 10}" + bot + " Z", P["bacon"], OW))
        A["bacon"].append(sp(f"M10,{yy + 5}" + wavy_top(10, 146, yy + 5, 7 if k == 0 else -7, 6), "#f3c0a8", 3))
    # bell pepper: green, red and yellow rings
    A["bellpepper"] = []
    for i, c in enumerate((P["green_pepper"], P["red"], P["yellow"], P["green_pepper"])):
        cx = 28 + i * 33
        A["bellpepper"] += [path(f"M{cx - 24},{49} Q{cx - 22},{36} {cx - 8},{37} Q{cx},{33} {cx + 8},{37} "
                                 f"Q{cx + 24},{36} {cx + 24},{49} Q{cx + 22},{62} {cx},{61} Q{cx - 22},{62} {cx - 24},{49} Z",
                                 c, OW),
                                ellipse(cx, 49, 14, 6.5, lighter(c, 0.55), 1.5)]
    A["bologna"] = [path("M6,46 Q6,36 30,35 L126,35 Q150,36 150,46 Q150,54 140,58 Q110,64 78,63 Q46,64 16,58 Q6,54 6,46 Z",
                         "#f4a3ae", OW),
                    sp("M14,54 Q78,66 142,54", "#d9707f", 3)]
    A["bologna"] += [circle(20 + (i * 41) % 118, 41 + (i * 13) % 12, 2, "#fde0e4", 0) for i in range(14)]
    A["jalapeno"] = jalapeno_rings()
    A["pastrami"] = []
    for k, yy in enumerate((36, 45, 53)):
        top = f"M{8 + k * 3},{yy + 4}" + wavy_top(8 + k * 3, 148 - k * 3, yy + 4, 5, 5)
        A["pastrami"].append(path(top + f" L{148 - k * 3},{yy + 11} Q78,{yy + 16} {8 + k * 3},{yy + 11} Z",
                                  ["#b8454d", "#c85560", "#a83a44"][k], OW))
        A["pastrami"].append(sp(f"M{12 + k * 3},{yy + 5}" + wavy_top(12 + k * 3, 144 - k * 3, yy + 5, 5, 5), "#5a2020", 2))
    # pineapple ring seen at a slant
    A["pineapple"] = [ellipse(78, 50, 70, 14, "#f0b020", OW), ellipse(78, 48, 64, 10.5, P["pineapple"], 0),
                      ellipse(78, 48, 16, 4, "#c98233", 2)]
    for a in range(0, 360, 30):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        A["pineapple"].append(line(78 + 20 * c, 48 + 5 * s, 78 + 58 * c, 48 + 9.5 * s, "#e09a18", 1.5))
    A["mushroom"] = []
    for i in range(4):
        cx = 26 + i * 35
        A["mushroom"] += [path(f"M{cx - 21},{52} Q{cx - 20},{36} {cx},{36} Q{cx + 20},{36} {cx + 21},{52} "
                               f"Q{cx + 14},{55} {cx + 8},{53} L{cx + 7},{60} Q{cx},{63} {cx - 7},{60} L{cx - 8},{53} "
                               f"Q{cx - 14},{55} {cx - 21},{52} Z", "#f3e2c4", OW),
                          sp(f"M{cx - 18},{47} Q{cx - 17},{39} {cx},{39} Q{cx + 17},{39} {cx + 18},{47}", "#9a6a3a", 3.5),
                          sp(f"M{cx - 4},{52} L{cx - 3},{58} M{cx + 4},{52} L{cx + 3},{58}", "#d2b890", 1.4)]
    A["sunnyside"] = [path("M6,52 Q4,42 20,42 Q32,36 56,39 Q80,34 108,39 Q132,37 146,44 Q154,52 144,58 "
                           "Q110,64 78,62 Q40,64 14,60 Q6,58 6,52 Z", P["egg_white"], OW),
                      path("M50,50 Q50,28 78,28 Q106,28 106,50 Q78,56 50,50 Z", P["egg_yolk"], OW),
                      ellipse(68, 36, 7, 3.5, "#ffe08a", 0)]
    A["apple"] = []
    for i in range(4):
        cx = 26 + i * 35
        A["apple"] += [path(f"M{cx - 20},{42} Q{cx},{38} {cx + 20},{42} Q{cx + 22},{60} {cx},{61} "
                            f"Q{cx - 22},{60} {cx - 20},{42} Z", "#c9302c", OW),
                       path(f"M{cx - 17},{43} Q{cx},{40} {cx + 17},{43} Q{cx + 16},{55} {cx},{56} "
                            f"Q{cx - 16},{55} {cx - 17},{43} Z", "#fbeec0", 0),
                       ellipse(cx, 47, 2, 3, "#5a331b", 0)]
    A["avocado"] = avocado_slices()
    A["chilli"] = []
    for i, (cx, cy, fl) in enumerate(((44, 42, 1), (112, 44, -1), (78, 55, 1))):
        A["chilli"] += [g([path("M-34,0 Q-30,-9 0,-8 Q26,-8 34,2 Q36,6 30,5 Q16,3 0,6 Q-28,10 -34,0 Z", "#e52b1f", OW),
                           sp("M-24,-3 Q0,-6 22,-3", "#ff8a7a", 2.5),
                           path("M-34,0 Q-42,-6 -44,-12", "none", 3.5, P["green_dark"]),
                           ellipse(-33, -1, 4, 5, P["green"], 2)], cx, cy, sx=fl, sy=1)]
    A["coleslaw"] = [path("M8,60 Q6,48 20,44 Q30,34 50,38 Q66,30 82,37 Q100,31 116,38 Q138,36 146,48 Q152,60 140,62 "
                          "L18,62 Q8,62 8,60 Z", "#f5efd6", OW)]
    for i in range(20):
        x = 20 + (i * 53) % 116
        y = 44 + (i * 7) % 14
        c = ("#8fce4e", "#a050b0", "#f28c28")[i % 3]
        A["coleslaw"].append(line(x, y, x + 9, y + (2 if i % 2 else -2), c, 2.5))
    A["cucumber"] = cucumber_rounds()
    A["eggplant"] = []
    for i in range(4):
        cx = 26 + i * 35
        cy = 49 + (3 if i % 2 else -2)
        A["eggplant"] += [ellipse(cx, cy, 20, 12, "#5b2a6e", OW), ellipse(cx, cy, 16, 8.5, "#f3e6c0", 0),
                          ellipse(cx, cy, 9, 4.5, "#e0cc96", 0)]
        A["eggplant"] += [circle(cx + dx, cy + dy, 1.2, "#a89060", 0) for dx, dy in ((-5, -1), (0, 2), (5, -1), (2, -3))]
    A["guacamole"] = [path("M8,62 Q4,50 18,46 Q24,32 44,36 Q56,26 74,33 Q92,26 106,34 Q126,30 134,42 Q152,46 148,60 "
                           "Q148,63 140,63 L16,63 Q8,63 8,62 Z", "#8dbf3a", OW),
                      sp("M24,44 Q40,38 54,42", "#b8e070", 3), sp("M90,40 Q104,36 118,42", "#b8e070", 3)]
    A["guacamole"] += [rect(30 + (i * 37) % 96, 46 + (i * 5) % 10, 5, 5, ("#e8432e", "#ffffff", "#e8432e")[i % 3], 0, 1)
                       for i in range(9)]
    A["nachos"] = []
    for i in range(5):
        cx = 20 + i * 29
        up = i % 2 == 0
        pts = [(cx - 24, 60), (cx + 22, 58), (cx - 4, 30)] if up else [(cx - 22, 36), (cx + 24, 38), (cx + 4, 64)]
        A["nachos"].append(poly(pts, P["nacho"] if up else "#f6c95a", OW))
        A["nachos"].append(circle(cx - 2, 50 if up else 44, 1.8, "#c98233", 0))
    A["onionring"] = []
    for cx in (46, 110):
        A["onionring"] += [ellipse(cx, 49, 40, 15, "#e0a640", OW), ellipse(cx, 48, 22, 6, "none", OW),
                           sp(f"M{cx - 32},44 Q{cx - 20},36 {cx},35", "#f7d488", 3)]
        A["onionring"] += [circle(cx + 30 * math.cos(math.radians(a)), 49 + 11 * math.sin(math.radians(a)), 1.6,
                                  "#b87a20", 0) for a in range(0, 360, 40)]
    A["picodegallo"] = [path("M10,62 Q8,50 24,46 Q50,38 78,40 Q110,38 134,46 Q148,52 146,62 Z", "#f4d9c0", OW)]
    for i in range(24):
        x = 18 + (i * 47) % 118
        y = 40 + (i * 11) % 18
        c = ("#e8432e", "#ffffff", "#3fa34d", "#e8432e")[i % 4]
        A["picodegallo"].append(g(rect(-4, -4, 8, 8, c, 1.5, 1.5), x, y, rot=(i * 37) % 90))
    A["rib"] = []
    for bx in (36, 64, 92, 120):
        A["rib"] += [rect(bx - 4, 54, 8, 10, "#fbf3df", 2.5, 3)]
    A["rib"] += [path("M4,44 Q4,34 20,34 L136,34 Q152,34 152,44 L152,50 Q152,60 136,60 L20,60 Q4,60 4,50 Z",
                      "#8a3418", OW),
                 circle(4, 42, 5, "#fbf3df", 2.5), circle(4, 52, 5, "#fbf3df", 2.5),
                 circle(152, 42, 5, "#fbf3df", 2.5), circle(152, 52, 5, "#fbf3df", 2.5),
                 sp("M36,34 L36,60 M64,34 L64,60 M92,34 L92,60 M120,34 L120,60", "#5e200c", 2),
                 sp("M16,40 Q78,34 140,40", "#c8603a", 3.5), sp("M30,50 L126,50", "#5e200c", 2)]
    A["tortillastrips"] = []
    for i in range(14):
        x = 10 + i * 10
        c = ("#f28c28", "#f5c242", "#e2412f")[i % 3]
        a = -18 if i % 2 else 20
        A["tortillastrips"].append(g(rect(-15, -3, 30, 6, c, 2, 2.5), x + 5, 49 + (i % 3 - 1) * 5, rot=a))
    hanging_edges(A)
    return A


def hanging_edges(A):
    """In an order balloon a burger is about 36 points wide and each layer shows only the strip
    below the next one up: these layers get a lower edge of a shape of their own (round slices,
    ruffles, drips, spikes, a sag, strands), so two layers of one colour still read apart."""
    # tomato: three round slices whose bellies bulge below
    A["tomato"] = []
    for cx in (30, 78, 126):
        A["tomato"] += [ellipse(cx, 50, 26, 14, P["tomato"], OW), ellipse(cx, 50, 19, 9, "#f58a70", 0),
                        ellipse(cx, 50, 7, 4, "#e8432e", 0),
                        ellipse(cx - 9, 52, 2.2, 1.6, "#fde58a", 0), ellipse(cx + 9, 52, 2.2, 1.6, "#fde58a", 0),
                        ellipse(cx, 56, 2.2, 1.6, "#fde58a", 0)]
    # lettuce: big ruffles hanging over the edges and below
    d = "M2,44 Q2,37 12,37 L144,37 Q154,37 154,44" + scallop(2, 154, 50, 26, 6) + " Z"
    A["salad"] = [path(d, P["lettuce"], OW),
                  sp("M10,46" + wavy_top(10, 146, 46, -5, 6), P["lettuce_dark"], 3),
                  sp("M16,40 L140,40", lighter(P["lettuce"], 0.4), 2)]
    # cheese: a square slice with long drips at its corners and between
    A["cheese"] = [path("M6,40 L150,40 L150,48 L146,50 L144,66 Q141,71 138,66 L134,50 L108,50 L104,68 Q101,73 98,68 "
                        "L94,50 L62,50 L58,68 Q55,73 52,68 L48,50 L22,50 L18,66 Q15,71 12,66 L10,50 L6,48 Z",
                        P["cheese"], OW),
                   sp("M10,43 L146,43", lighter(P["cheese"], 0.5), 2)]
    # bologna: a round slice, sagging in the middle
    A["bologna"] = [path("M4,42 Q4,35 30,35 L126,35 Q152,35 152,42 Q150,56 118,62 Q78,74 38,62 Q6,56 4,42 Z",
                         "#f4a3ae", OW),
                    sp("M16,52 Q78,72 140,52", "#d9707f", 3)]
    A["bologna"] += [circle(24 + (i * 41) % 110, 41 + (i * 13) % 12, 2, "#fde0e4", 0) for i in range(12)]
    # pastrami: folded ribbons, the folds hanging in loops
    A["pastrami"] = [path("M6,40 Q6,34 20,34 L136,34 Q150,34 150,40 L150,50" + scallop(6, 150, 50, 20, 4) + " Z",
                          "#b8454d", OW),
                     sp("M10,42" + wavy_top(10, 146, 42, 5, 5), "#5a2020", 2),
                     sp("M14,50" + wavy_top(14, 142, 50, -6, 4), "#c85560", 4)]
    # pineapple: the ring's rind in spikes along its underside
    A["pineapple"] = [ellipse(78, 48, 70, 12, "#f0b020", OW), ellipse(78, 46, 64, 9, P["pineapple"], 0),
                      ellipse(78, 46, 16, 3.5, "#c98233", 2)]
    A["pineapple"] += [poly([(14 + i * 16, 56), (26 + i * 16, 56), (20 + i * 16, 67)], "#b8741f", 1.6) for i in range(8)]
    # fried egg: the white runs over both sides of the bun and hangs down
    A["sunnyside"] = [path("M0,60 Q-2,48 14,44 Q32,38 56,40 Q80,35 108,40 Q132,38 146,44 Q160,50 156,62 "
                           "Q154,70 146,68 Q140,58 128,60 Q100,64 78,62 Q52,64 28,60 Q16,58 10,68 Q0,70 0,60 Z",
                           P["egg_white"], OW),
                      path("M52,50 Q52,30 78,30 Q104,30 104,50 Q78,56 52,50 Z", P["egg_yolk"], OW),
                      ellipse(70, 37, 7, 3.5, "#ffe08a", 0)]
    # veggie patty: lumpy all along its underside
    veggie = "M12,46 Q12,35 28,35 L128,35 Q144,35 144,46 L144,54" + scallop(12, 144, 56, 14, 8) + " Z"
    A["veggie"] = [path(veggie, "#8c9a3c", OW), path("M16,52 Q78,58 140,52 L140,55 Q78,61 16,55 Z", "#5f6d24", 0)]
    rnd = random.Random(7)
    A["veggie"] += [circle(22 + rnd.random() * 112, 40 + rnd.random() * 12, 2 + rnd.random() * 1.5,
                           ["#f28c28", "#6fc24a", "#f7d046", "#5f6d24"][i % 4], 0) for i in range(22)]
    # coleslaw: shreds hanging out below
    A["coleslaw"].insert(0, g([line(14 + i * 11, 56, 12 + i * 11 + (i % 3) * 2, 69, ("#8fce4e", "#a050b0", "#f5efd6")[i % 3],
                                    3.2) for i in range(12)]))
    # guacamole: three fat drips
    A["guacamole"].insert(0, path("M30,56 Q30,70 36,70 Q42,70 42,56 Z M72,58 Q72,74 78,74 Q84,74 84,58 Z "
                                  "M114,56 Q114,70 120,70 Q126,70 126,56 Z", "#8dbf3a", OW))
    # pico de gallo: chunks sticking out underneath
    A["picodegallo"].insert(0, g([rect(14 + i * 16, 56 + (i % 2) * 3, 9, 9, ("#e8432e", "#3fa34d", "#ffffff")[i % 3], 1.6, 1.5)
                                  for i in range(8)]))


FILLETS = ["bacon", "bellpepper", "bologna", "cheese", "jalapeno", "onions", "pastrami", "pickle", "pineapple",
           "salad", "mushroom", "sunnyside", "tomato", "apple", "avocado", "chilli", "coleslaw", "cucumber",
           "eggplant", "guacamole", "nachos", "onionring", "picodegallo", "rib", "tortillastrips",
           "patty", "chicken", "fish", "crispychicken", "veggie"]


STEEL = "#cfd8dc"


def tray(w, h, pile, front_top, lip=3.0):
    """A steel tray seen from the front with its content heaped above the front panel."""
    sw = 1.6
    out = [rect(3, front_top - 18, w - 6, 20, "#7d8b91", sw, 4)]
    out += pile
    out.append(lgrad("steel", [(0, "#eef3f5"), (0.5, STEEL), (1, "#9fb0b7")]))
    out.append(rect(1.5, front_top, w - 3, h - front_top - 1.5, "url(#steel)", sw, 5))
    out.append(rect(1, front_top - 1, w - 2, lip + 2, "#e8eef0", sw, 2))
    out.append(line(7, h - 6, w - 7, h - 6, "#8e9ea5", 1.2))
    out.append(op(rect(6, front_top + lip + 3, 5, h - front_top - lip - 11, "#ffffff", 0, 2), 0.6))
    return out


def pile_of(art, w, front_top, scale, layers=3, gap=5.5):
    out = []
    piece_w = FW * scale
    for k in range(layers):
        cy = front_top - 4 - (layers - 1 - k) * gap
        out.append(g(art, (w - piece_w) / 2 + (1.5 if k % 2 else -1.5), cy - 49 * scale, s=scale))
    return out


def containers(A):
    for name in FILLETS:
        write(f"game/ingredients/container/container_{name}", 65, 51,
              "\n".join(tray(65, 51, pile_of(A[name], 65, 35, 0.39, 4, 6), 35)))
    write("game/ingredients/container/container_empty", 65, 51,
          "\n".join(tray(65, 51, [rect(5, 19, 55, 17, "#5f6b70", 0, 3)], 35)))
    write("game/ingredients/container_topbun", 74, 68,
          "\n".join(tray(74, 68, pile_of(A["bun_top"], 74, 44, 0.44, 3, 9), 44)))
    write("game/ingredients/container_bottbun", 76, 71,
          "\n".join(tray(76, 71, pile_of(A["bun_bottom"], 76, 47, 0.45, 4, 7), 47)))


def generate():
    A = fillet_art()
    for name, body in A.items():
        write(f"game/ingredients/fillets/{name}", FW, FH, "\n".join(body))
    containers(A)
    desk()
    return A



SAUCES = [  # body, cap, label colour, dollop colour, flecks
    ("#d7261e", "#ffffff", "#ffcc33", "#d7261e", None),      # ketchup
    ("#f2c12e", "#d7261e", "#ffffff", "#f2c12e", None),      # mustard
    ("#f7f1dc", "#3a8fd9", "#3a8fd9", "#fbf6e6", None),      # mayonnaise
    ("#6b2e1b", "#f28c28", "#f2c12e", "#7a3420", None),      # barbecue
    ("#f49a6c", "#48b04a", "#ffffff", "#f6a77a", "#e2412f"), # thousand island
    ("#3b3532", "#9e9e9e", "#e6e6e6", "#4a3f38", "#111111"), # black pepper
]


def bottle(i):
    body, cap, label, _, flecks = SAUCES[i]
    sw = 1.6
    out = [poly([(15, 2), (20, 2), (19.5, 9), (15.5, 9)], cap, sw),
           path("M9,16 Q9,9 17.5,9 Q26,9 26,16 Z", cap, sw),
           path("M5,22 Q5,15 12,15 L23,15 Q30,15 30,22 L30,55 Q30,60 25,60 L10,60 Q5,60 5,55 Z", body, sw),
           rect(5, 30, 25, 16, label, sw, 0)]
    # one simple glyph per sauce on the label, so bottles differ by more than colour
    glyph = [circle(17.5, 38, 4.5, "#e8432e", 1.2),                                       # tomato
             path("M12,41 Q17.5,31 23,41 Z", "#f2c12e", 1.2),                             # drop
             ellipse(17.5, 38, 5, 4, "#fffdf5", 1.2),                                     # egg
             poly([(13, 42), (17.5, 33), (22, 42)], "#f28c28", 1.2),                     # flame
             g([circle(-3, 0, 2.6, "#e2412f", 1), circle(3, 0, 2.6, "#48b04a", 1),
                circle(0, -4, 2.6, "#f2c12e", 1)], 17.5, 40),                             # three dots
             g([circle(-3, 1, 1.4, "#222222", 0), circle(2, -2, 1.4, "#222222", 0),
                circle(3, 3, 1.4, "#222222", 0), circle(-1, -4, 1.2, "#222222", 0)], 17.5, 38)][i]
    out.append(glyph)
    out.append(op(rect(8, 19, 3, 9, "#ffffff", 0, 1.5), 0.55))
    out.append(op(rect(8, 49, 3, 7, "#ffffff", 0, 1.5), 0.45))
    if flecks:
        out += [circle(9 + (k * 7) % 18, 50 + (k * 3) % 7, 0.9, flecks, 0) for k in range(6)]
    return out


def dollop(i):
    _, _, _, c, flecks = SAUCES[i]
    sw = 1.6
    # a splat on the bun with drips running down its side
    d = ("M5,16 Q2,10 9,9 Q13,4 19,7 Q25,3 29,8 Q35,9 32,15 Q34,19 30,21 L30,29 Q30,33 27,33 Q24,33 24,29 "
         "L24,23 L20,23 L20,26 Q20,29 17.5,29 Q15,29 15,26 L15,23 L11,23 L11,32 Q11,35 8,35 Q5,35 5,32 L5,21 "
         "Q2,19 5,16 Z")
    out = [path(d, c, sw), sp("M9,13 Q17,9 27,12", lighter(c, 0.5), 2.2),
           circle(8, 30, 1.1, lighter(c, 0.5), 0), circle(27, 28, 1.1, lighter(c, 0.5), 0)]
    if flecks:
        out += [circle(9 + (k * 7) % 20, 16 + (k * 5) % 12, 1, flecks, 0) for k in range(7)]
    return out


def desk():
    sw = 2.0
    # cutting board 159 x 117, the burger is built on its centre
    b = [lgrad("wood", [(0, P["wood_light"]), (1, P["wood"])]),
         rect(4, 10, 151, 100, "url(#wood)", sw, 14),
         rect(10, 16, 139, 88, "none", 0, 10),
         sp("M14,30 Q60,26 100,32 Q128,36 146,30", P["wood_dark"], 1.4),
         sp("M14,58 Q50,54 90,60 Q124,64 146,58", P["wood_dark"], 1.4),
         sp("M14,86 Q70,82 110,88 Q132,90 146,86", P["wood_dark"], 1.4),
         op(sp("M16,16 L143,16", "#ffffff", 2.5), 0.45),
         rect(4, 104, 151, 6, P["wood_dark"], 0, 3),
         rect(4, 10, 151, 100, "none", sw, 14)]
    write("game/ingredients/prepare_board", 159, 117, "\n".join(b))
    # dustbin 71 x 46: pail whose opening sits under the lid (centre 41 from the left)
    d = [lgrad("bin", [(0, "#7fa8b5"), (0.45, "#b7d3dc"), (1, "#5e8794")], 0, 0, 1, 0),
         rect(1, 36, 12, 8, "#5e6b70", sw, 2),
         path("M15,10 L67,10 L63,44 L19,44 Z", "url(#bin)", sw),
         ellipse(41, 10, 26, 5, "#3b4a50", sw),
         line(28, 18, 30, 40, "#5e8794", 1.6), line(41, 18, 41, 40, "#5e8794", 1.6), line(54, 18, 52, 40, "#5e8794", 1.6)]
    write("game/ingredients/dustbin", 71, 46, "\n".join(d))
    # its cover 56 x 46: a lid that rests on the opening and swings away while a burger is dragged
    c = [ellipse(28, 20, 27, 6.5, "#9fc3ce", sw), path("M3,19 Q28,14 53,19 L53,21 Q28,27 3,21 Z", "#7fa8b5", 0),
         ellipse(28, 18, 27, 6, "#b7d3dc", sw), rect(22, 8, 12, 7, "#5e6b70", sw, 3),
         op(sp("M10,16 Q20,13 30,13", "#ffffff", 2), 0.7)]
    write("game/ingredients/dustbin_cover", 56, 46, "\n".join(c))
    # condiment shelf 161 x 34 and the recess the bottles stand in 134 x 25
    m = [rect(2, 3, 157, 28, P["red"], sw, 8), rect(6, 6, 149, 5, lighter(P["red"], 0.35), 0, 2.5),
         rect(2, 24, 157, 7, P["red_dark"], 0, 4), rect(2, 3, 157, 28, "none", sw, 8)]
    write("game/condiments/condiment_place", 161, 34, "\n".join(m))
    h = [rect(2, 3, 130, 19, "#5a1a12", 1.5, 9), rect(6, 14, 122, 6, "#3e0f0a", 0, 3)]
    write("game/condiments/hole", 134, 25, "\n".join(h))
    for i in range(6):
        write(f"game/condiments/sauce{i + 1}", 35, 62, "\n".join(bottle(i)))
        write(f"game/ui/sauce{i + 1}", 36, 37, "\n".join(dollop(i)))


if __name__ == "__main__":
    generate()
