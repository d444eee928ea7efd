"""The restaurant: six backdrops, customer counters and chef counters, and their store thumbnails."""
import math

from game_kit import (P, OUTLINE, write, g, poly, line, pline, sp, rect, op, lgrad, rgrad, mix, darker, lighter,
                      circle, ellipse, path, rrect, star, fmt)

BW, BH = 682, 384
SW = 2.0


def window(x, y, w, h, sky=P["sky"], night=False, arch=False, curtains=None, frame=P["white"]):
    out = []
    if arch:
        shape = f"M{x},{y + h} L{x},{y + w / 2} A{w / 2},{w / 2} 0 0 1 {x + w},{y + w / 2} L{x + w},{y + h} Z"
        out.append(path(shape, frame, SW))
        inner = (f"M{x + 5},{y + h - 5} L{x + 5},{y + w / 2} A{w / 2 - 5},{w / 2 - 5} 0 0 1 {x + w - 5},{y + w / 2} "
                 f"L{x + w - 5},{y + h - 5} Z")
        out.append(path(inner, "#1d2b5a" if night else sky, 1.5))
    else:
        out.append(rect(x, y, w, h, frame, SW, 4))
        out.append(rect(x + 5, y + 5, w - 10, h - 10, "#1d2b5a" if night else sky, 1.5, 2))
    if night:
        out += [circle(x + w * 0.7, y + h * 0.3, 7, "#fff3c4", 0)]
        out += [poly(star(x + w * f, y + h * e, 2.6, 1.1), "#fff3c4", 0)
                for f, e in ((0.25, 0.25), (0.45, 0.5), (0.3, 0.7), (0.8, 0.65), (0.6, 0.2))]
    else:
        out += [g([ellipse(0, 0, 12, 6, "#ffffff", 0), ellipse(9, -4, 9, 6, "#ffffff", 0)], x + w * 0.35, y + h * 0.35),
                ellipse(x + w / 2, y + h - 10, w / 2 - 6, 8, "#9fd46a", 0)]
    out.append(line(x + w / 2, y + 5 + (w / 2 if arch else 0) * 0.2, x + w / 2, y + h - 5, frame, 4))
    out.append(line(x + 5, y + h * 0.55, x + w - 5, y + h * 0.55, frame, 4))
    if curtains:
        c = curtains
        out += [path(f"M{x - 10},{y - 8} L{x + 16},{y - 8} Q{x + 8},{y + h * 0.5} {x + 14},{y + h + 6} L{x - 10},{y + h + 6} Z", c, SW),
                path(f"M{x + w + 10},{y - 8} L{x + w - 16},{y - 8} Q{x + w - 8},{y + h * 0.5} {x + w - 14},{y + h + 6} "
                     f"L{x + w + 10},{y + h + 6} Z", c, SW),
                rect(x - 16, y - 14, w + 32, 9, darker(c, 0.25), SW, 4)]
    return out


def frame_pic(x, y, w, h, frame, inner):
    return [rect(x, y, w, h, frame, SW, 2), rect(x + 5, y + 5, w - 10, h - 10, "#fff6e5", 1.5, 1)] + inner


def mini_burger(cx, cy, s=1.0):
    return [g([path("M-16,0 Q-16,-14 0,-14 Q16,-14 16,0 Z", P["bun"], 1.5), rect(-17, 0, 34, 4, P["lettuce"], 1.2, 2),
               rect(-16, 4, 32, 5, P["patty"], 1.2, 2), rect(-15, 9, 30, 5, P["bun"], 1.5, 2.5)], cx, cy, s=s)]


def mini_fries(cx, cy, s=1.0):
    fr = [rect(-10 + i * 4, -18 + (i % 2) * 3, 3.5, 16, P["yellow"], 1, 1) for i in range(6)]
    return [g(fr + [path("M-12,-6 L12,-6 L9,12 L-9,12 Z", P["red"], 1.5)], cx, cy, s=s)]


def pendant(x, y, length, shade, glow=True):
    out = [line(x, 0, x, y, OUTLINE, 1.5)]
    if glow:
        out.append(op(ellipse(x, y + 16, 26, 18, "#fff3b0", 0), 0.35))
    out += [path(f"M{x - 16},{y + 12} Q{x - 14},{y} {x},{y} Q{x + 14},{y} {x + 16},{y + 12} Z", shade, SW),
            ellipse(x, y + 13, 6, 3, "#fff6c0", 1.2)]
    return out


def chandelier(x, y):
    out = [line(x, 0, x, y, P["gold_dark"], 2)]
    out.append(op(circle(x, y + 14, 40, "#fff3b0", 0), 0.25))
    out.append(path(f"M{x - 36},{y + 8} Q{x},{y + 30} {x + 36},{y + 8}", "none", 3, P["gold_dark"]))
    for dx in (-36, -18, 0, 18, 36):
        yy = y + 8 + (14 if abs(dx) < 20 else 4) + (6 if dx == 0 else 0)
        out += [rect(x + dx - 3, yy - 10, 6, 10, "#fffdf5", 1.2, 1.5), path(f"M{x + dx},{yy - 18} Q{x + dx + 4},{yy - 13} {x + dx},{yy - 10} "
                                                                            f"Q{x + dx - 4},{yy - 13} {x + dx},{yy - 18} Z", P["orange"], 0)]
    out += [circle(x + dx, y + 30, 2.5, "#dff4ff", 1) for dx in (-24, -8, 8, 24)]
    out.append(circle(x, y + 4, 6, P["gold"], 1.5))
    return out


def plant(x, y, s=1.0):
    leaves = [g(ellipse(0, -16, 6, 16, P["green"], 1.5), 0, 0, rot=a) for a in (-50, -25, 0, 25, 50)]
    return [g(leaves + [path("M-12,-2 L12,-2 L9,20 L-9,20 Z", P["orange"], SW), rect(-14, -4, 28, 5, darker(P["orange"], 0.2), 1.5, 2)],
              x, y, s=s)]


def background(n):
    W, H = BW, BH
    o = []
    if n == 1:
        o += [rect(0, 0, W, H, "#f6ecd6"), rect(0, 118, W, H - 118, "#e9e2d2"),
              line(0, 118, W, 118, "#b9a98a", 3)]
        o += [line(x, 118, x, H, "#d6cdb9", 1.5) for x in range(0, W + 1, 34)]
        o += [line(0, y, W, y, "#d6cdb9", 1.5) for y in range(152, H, 34)]
        o += window(275, 36, 132, 70)
        o += [rect(150, 52, 70, 40, P["wood"], SW, 3), line(160, 64, 210, 64, P["cream"], 3), line(160, 76, 200, 76, P["cream"], 3)]
    elif n == 2:
        o += [rect(0, 0, W, H, "#fbe7a6")]
        o += [rect(x, 0, 17, 125, "#f7d982") for x in range(0, W, 34)]
        o += [rect(0, 122, W, H - 122, "#7fbf6a"), rect(0, 118, W, 8, P["white"], SW)]
        o += [line(x, 126, x, H, "#6aa858", 2) for x in range(17, W, 34)]
        o += window(170, 34, 112, 72, curtains=None) + window(400, 34, 112, 72)
        o += frame_pic(312, 44, 58, 52, P["red"], mini_burger(341, 74, 1.0))
    elif n == 3:
        o += [rect(0, 0, W, H, "#bfe9e2"), rect(0, 0, W, 14, "#e2412f")]
        for y in range(118, H, 20):
            for x in range(0, W, 20):
                if ((x + y) // 20) % 2 == 0:
                    o.append(rect(x, y, 20, 20, "#222222"))
                else:
                    o.append(rect(x, y, 20, 20, "#ffffff"))
        o += [rect(0, 112, W, 8, "#cfd8dc", SW), line(0, 116, W, 116, "#ffffff", 2)]
        # neon burger sign
        o += [rect(276, 34, 130, 66, "#2a2a3a", SW, 12)]
        neon = [path("M-30,0 Q-30,-22 0,-22 Q30,-22 30,0 Z", "none", 4, "#ff6ec7"),
                sp("M-32,6 L32,6", "#7df9ff", 4), sp("M-30,14 Q0,20 30,14", "#ffe46e", 4)]
        o += [g([g(neon, 0, 0, s=1.0)], 341, 70)]
        o += pendant(170, 40, 40, P["red"]) + pendant(512, 40, 40, P["red"])
    elif n == 4:  # beach shack: driftwood planks, a thatch fringe and the sea through a wide window
        o += [rect(0, 0, W, H, "#dcc096")]
        o += [line(x, 0, x, 118, "#b89a6c", 2) for x in range(0, W + 1, 31)]
        o += [circle(x + 15, y, 1.6, "#9a7c50", 0) for x in range(0, W, 62) for y in (30, 96)]
        o += [rect(236, 26, 210, 80, P["wood_dark"], SW, 4), rect(243, 33, 196, 66, "#bfe9ff", 0, 2),
              rect(243, 70, 196, 29, "#2f9fd6", 0), rect(243, 33, 196, 66, "none", 1.5, 2)]
        o += [circle(400, 50, 9, "#fff2a0", 1.2),
              sp("M250,78 q8,-4 16,0 t16,0 t16,0", "#ffffff", 2), sp("M330,88 q8,-4 16,0 t16,0 t16,0", "#ffffff", 2),
              path("M243,99 Q300,86 350,92 Q400,98 439,90 L439,99 Z", "#f3d9a0", 0)]
        # a palm leaning into the window
        o += [sp("M262,99 Q270,70 288,48", "#8a5a34", 5)]
        o += [g(path("M0,0 Q18,-10 34,2 Q18,-3 0,0 Z", P["green"], 1.5), 288, 48, rot=a) for a in (-160, -110, -40, 10, 50)]
        o.append(line(341, 33, 341, 99, P["wood_dark"], 4))
        # thatch fringe along the top
        fringe = "M0,0 L682,0 L682,14" + "".join(f" L{fmt(682 - 11 * (i + 0.5))},{24 if i % 2 else 20} L{fmt(682 - 11 * (i + 1))},14"
                                             for i in range(62)) + " Z"
        o += [path(fringe, "#e2b95c", SW), line(0, 8, W, 8, "#c9993a", 1.5)]
        # surfboard and life ring
        o += [g([ellipse(0, 0, 14, 46, "#ff7a59", SW), rect(-3, -44, 6, 88, "#ffffff", 0), ellipse(0, 0, 14, 46, "none", SW)], 200, 76, rot=8),
              circle(486, 64, 22, "#ffffff", SW), circle(486, 64, 11, "#dcc096", SW)]
        o += [path(f"M{486 + 22 * math.cos(math.radians(a))},{64 + 22 * math.sin(math.radians(a))} "
                   f"A22,22 0 0 1 {486 + 22 * math.cos(math.radians(a + 45))},{64 + 22 * math.sin(math.radians(a + 45))} "
                   f"L{486 + 11 * math.cos(math.radians(a + 45))},{64 + 11 * math.sin(math.radians(a + 45))} "
                   f"A11,11 0 0 0 {486 + 11 * math.cos(math.radians(a))},{64 + 11 * math.sin(math.radians(a))} Z", P["red"], 1.2)
              for a in (0, 90, 180, 270)]
        o += [rect(0, 122, W, H - 122, "#e8cd98"), rect(0, 118, W, 8, "#a77c48", SW)]
        o += [line(x, 126, x, H, "#c9a86e", 2) for x in range(0, W, 40)]
    elif n == 5:
        o += [rect(0, 0, W, H, "#8a5a34")]
        o += [rect(x, 0, 60, 120, "#96653c", 1.2, 0, "#6e4323") for x in range(0, W, 62)]
        o += [rect(0, 112, W, 10, P["gold"], SW), rect(0, 122, W, H - 122, "#5e3a1e")]
        o += [rect(x + 6, 130, 50, 60, "#6e4526", 1.5, 3, "#4a2a12") for x in range(0, W, 62)]
        o += window(300, 30, 82, 74, curtains="#a92a3a")
        o += frame_pic(150, 40, 62, 52, P["gold"], mini_burger(181, 70, 1.0))
        o += frame_pic(470, 40, 62, 52, P["gold"], mini_fries(501, 70, 1.3))
        for x in (110, 250, 432, 572):
            o += [rect(x - 3, 60, 6, 12, P["gold_dark"], 1.5, 2), op(ellipse(x, 50, 16, 14, "#fff3b0", 0), 0.45),
                  path(f"M{x - 10},{58} L{x + 10},{58} L{x + 6},{44} L{x - 6},{44} Z", "#fff0c8", 1.5)]
    elif n == 6:
        o += [lgrad("wall6", [(0, "#5a1030"), (1, "#7a1838")]), rect(0, 0, W, H, "url(#wall6)")]
        for y in range(0, 120, 24):
            for x in range(0, W + 24, 24):
                o.append(poly([(x, y + 12 * ((y // 24) % 2)), (x + 5, y + 12 * ((y // 24) % 2) + 6), (x, y + 12 * ((y // 24) % 2) + 12),
                               (x - 5, y + 12 * ((y // 24) % 2) + 6)], "#93264c", 0))
        o += [rect(0, 110, W, 12, P["gold"], SW), line(0, 116, W, 116, P["gold_dark"], 1.5)]
        o += [lgrad("marble", [(0, "#f4f1ec"), (0.5, "#e2ddd4"), (1, "#f7f5f0")], 0, 0, 1, 1), rect(0, 122, W, H - 122, "url(#marble)")]
        o += [sp(f"M{x},130 Q{x + 30},170 {x + 10},220 Q{x - 10},260 {x + 40},320", "#c9c2b6", 1.5) for x in range(20, W, 90)]
        for x in (120, 562):
            o += [rect(x - 14, 0, 28, 112, "#f3e3b0", SW), rect(x - 18, 100, 36, 10, P["gold"], SW, 2), rect(x - 18, 0, 36, 10, P["gold"], SW, 2)]
            o += [line(x - 6, 12, x - 6, 98, "#d8c07a", 2), line(x + 6, 12, x + 6, 98, "#d8c07a", 2)]
        o += window(190, 26, 70, 86, night=True, arch=True, frame=P["gold"])
        o += window(422, 26, 70, 86, night=True, arch=True, frame=P["gold"])
        o += frame_pic(306, 40, 70, 58, P["gold"], mini_burger(341, 72, 1.15) +
                       [poly(star(341, 50, 5, 2.2), P["gold"], 1)])
        o += chandelier(196, 2) + chandelier(486, 2)
    return o


def chrome_bands(x, y, w, h):
    """Mirror metal as flat bands: bright sky above, the dark horizon line, a lighter floor below."""
    return [rect(x, y, w, h * 0.42, "#eef4f7"), rect(x, y + h * 0.42, w, h * 0.16, "#8e9ea5"),
            rect(x, y + h * 0.58, w, h * 0.42, "#c3ced3"), op(rect(x, y + h * 0.58, w, h * 0.08, "#ffffff"), 0.5)]


def table_art(n, w, h):
    """Customers' counter top seen from above, with its front edge at the bottom."""
    o = []
    edge = h - 9
    if n == 1:
        o += [rect(0, 0, w, edge, P["wood_light"])]
        o += [line(0, y, w, y, P["wood"], 1.5) for y in (edge * 0.33, edge * 0.66)]
        o += [rect(0, edge, w, h - edge, P["wood"], 0)]
    elif n == 2:  # red: glossy red top with a chrome edge
        o += [rect(0, 0, w, edge, "#e2412f"), op(rect(0, 2, w, edge * 0.28, "#ffffff", 0), 0.18)]
        o += [op(line(x, edge * 0.25, x + 14, edge * 0.25, "#ffffff", 2), 0.5) for x in range(12, int(w), 60)]
        o += [lgrad("chr2", [(0, "#ffffff"), (0.5, "#b8c4c8"), (1, "#eef3f5")]), rect(0, edge, w, h - edge, "url(#chr2)", 0)]
    elif n == 3:  # checkered: a red and white checked cloth
        sq = edge / 3
        o += [rect(0, 0, w, edge, "#ffffff")]
        o += [rect(round(x * sq, 2), round(y * sq, 2), round(sq, 2), round(sq, 2), P["red"], 0)
              for y in range(3) for x in range(int(w / sq) + 1) if (x + y) % 2 == 0]
        o += [rect(0, edge, w, h - edge, P["red_dark"], 0)]
    elif n == 4:
        o += [lgrad("mar4", [(0, "#f5f3ee"), (0.5, "#e6e1d8"), (1, "#faf8f4")], 0, 0, 1, 0), rect(0, 0, w, edge, "url(#mar4)")]
        o += [sp(f"M{x},0 Q{x + 20},{edge * 0.5} {x + 8},{edge}", "#c9c2b6", 1.2) for x in range(10, int(w), 70)]
        o += [rect(0, edge, w, h - edge, P["wood"], 0)]
    elif n == 5:  # chrome: mirror steel with long highlights
        o += chrome_bands(0, 0, w, edge)
        o += [op(line(x, 4, x + w * 0.12, 4, "#ffffff", 2.5), 0.8) for x in range(6, int(w), max(40, int(w / 4)))]
        o += [rect(0, edge, w, h - edge, "#8fa0a7", 0), line(0, edge + 0.8, w, edge + 0.8, "#ffffff", 1.2)]
    elif n == 6:  # gold: a polished gold top
        o += [lgrad("gld6", [(0, "#ffe58a"), (0.5, P["gold"]), (1, "#ffd75e")]), rect(0, 0, w, edge, "url(#gld6)")]
        o += [op(line(x, 4, x + w * 0.1, 4, "#fffbe0", 2.5), 0.9) for x in range(8, int(w), max(40, int(w / 4)))]
        o += [rect(0, edge, w, h - edge, P["gold_dark"], 0), line(0, edge + 0.8, w, edge + 0.8, "#fff0b0", 1.2)]
        o += [poly([(x, edge + 1.5), (x + 4, edge + 4.5), (x, edge + 7.5), (x - 4, edge + 4.5)], "#fff0b0", 0)
              for x in range(20, int(w), 40)]
    o.append(line(0, edge, w, edge, OUTLINE, SW))
    o.append(line(0, 1, w, 1, OUTLINE, SW))
    return o


def fitted_step(w, pitch):
    """A panel pitch close to the wanted one that fits a whole number of panels (at least two) in w."""
    return w / max(2, round(w / pitch))


def steps(w, step):
    return [round(i * step, 2) for i in range(round(w / step))]


def cheftable_art(n, w, h):
    """The chef's counter: a top edge and a front the desk stands on."""
    o = []
    top = 12
    if n == 1:
        o += [lgrad("st1", [(0, "#e9eef0"), (1, "#b3c0c5")], 0, 0, 1, 0), rect(0, top, w, h - top, "url(#st1)")]
        o += [line(x, top + 6, x, h, "#9fb0b7", 1.2) for x in range(40, int(w), 80)]
        o += [rect(0, 0, w, top, "#dfe6e8", 0)]
    elif n == 2:  # steel: brushed panels held by rivets
        o += [lgrad("st2", [(0, "#d5dde0"), (1, "#9aa9af")], 0, 0, 0, 1), rect(0, top, w, h - top, "url(#st2)")]
        step = fitted_step(w, 70)
        o += [op(line(0, y, w, y, "#ffffff", 1), 0.35) for y in range(top + 8, int(h), 9)]
        for x in steps(w, step):
            o += [line(x, top, x, h, "#7d8d93", 1.6)]
            o += [circle(x + 7, y, 2, "#eef3f5", 1) for y in (top + 8, h - 8)]
            o += [circle(x + step - 7, y, 2, "#eef3f5", 1) for y in (top + 8, h - 8)]
        o += [rect(0, 0, w, top, "#e6ecee", 0)]
    elif n == 3:  # oak: warm planks
        o += [rect(0, top, w, h - top, "#c8924f")] + [line(x, top, x, h, "#94602c", 1.5) for x in range(0, int(w) + 1, 28)]
        o += [sp(f"M{x + 8},{top + 10} Q{x + 14},{top + (h - top) / 2} {x + 9},{h - 8}", "#ad7a3e", 1.1) for x in range(0, int(w), 28)]
        o += [rect(0, 0, w, top, "#e0ac6a", 0)]
    elif n == 4:  # marble: white stone with grey veins
        o += [lgrad("mr4", [(0, "#f6f3ee"), (0.5, "#e4ded4"), (1, "#faf8f4")], 0, 0, 1, 1), rect(0, top, w, h - top, "url(#mr4)")]
        step = fitted_step(w, 64)
        o += [sp(f"M{fmt(x + step * 0.19)},{top} Q{fmt(x + step * 0.6)},{top + (h - top) * 0.5} {fmt(x + step * 0.31)},{h}",
                 "#bdb5a8", 1.3) for x in steps(w, step)]
        o += [rect(0, 0, w, top, "#d6d0c6", 0)]
    elif n == 5:  # chrome: mirror panels
        o += chrome_bands(0, top, w, h - top)
        step = fitted_step(w, 56)
        o += [rect(x + 6, top + 10, round(step - 12, 2), h - top - 20, "none", 1.5, 3, "#7d8d93") for x in steps(w, step)]
        o += [op(line(x + 12, top + 16, x + step * 0.5, top + 16, "#ffffff", 2.5), 0.8) for x in steps(w, step)]
        o += [rect(0, 0, w, top, "#f4f8fa", 0)]
    elif n == 6:  # gold: polished gold panels
        o += [lgrad("gd6", [(0, "#ffe58a"), (0.5, P["gold"]), (1, "#e7a516")], 0, 0, 0, 1), rect(0, top, w, h - top, "url(#gd6)")]
        step = fitted_step(w, 64)
        o += [rect(x + 8, top + 12, round(step - 16, 2), h - top - 24, "none", 2, 4, P["gold_dark"]) for x in steps(w, step)]
        o += [op(line(x + 14, top + 18, x + step * 0.5, top + 18, "#fffbe0", 2.5), 0.9) for x in steps(w, step)]
        o += [rect(0, 0, w, top, "#fff0b0", 0), line(0, top - 2, w, top - 2, P["gold_dark"], 2)]
    o += [line(0, 1, w, 1, OUTLINE, SW), line(0, top, w, top, OUTLINE, SW)]
    return o


def generate():
    for n in range(1, 7):
        bg = background(n)
        write(f"game/backgrounds/bg{n}", BW, BH, "\n".join(bg))
        # store thumbnail: the middle of the room with the plain counter in front
        thumb = bg + [g(table_art(1, BW, 47), 0, 135.5), rect(160, 0, 361, 300, "none", 5, 10)]
        write(f"store/bg{n}", 95, 78.85, "\n".join(thumb), view="160 0 361 300")
        write(f"game/cheftables/table{n}", 568, 47, "\n".join(table_art(n, 568, 47)))
        write(f"game/cheftables/cheftable{n}", 568, 151, "\n".join(cheftable_art(n, 568, 151)))
        tt = [ellipse(42.5, 72, 38, 6, "#000000", 0).replace("/>", ' opacity="0.18"/>'),
              g(table_art(n, 81, 47) + [rect(0, 0, 81, 47, "none", 2, 3)], 2, 20)]
        leg = [P["wood"], "#cfd8dc", P["wood"], P["wood"], "#cfd8dc", P["gold"]][n - 1]
        tt[1:1] = [rect(10, 60, 8, 20, leg, 2, 2), rect(67, 60, 8, 20, leg, 2, 2)]
        write(f"store/table{n}", 85, 85, "\n".join(tt))
        ct = [g(cheftable_art(n, 86, 64) + [rect(0, 0, 86, 64, "none", 2, 3)], 2, 6)]
        write(f"store/cheftable{n}", 90, 74.7, "\n".join(ct))


if __name__ == "__main__":
    generate()
