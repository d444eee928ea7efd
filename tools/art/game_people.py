"""Customers: bodies at the counter, heads (calm and angry), balloon, emotions, photo frame."""
import math

from game_kit import (P, OUTLINE, write, g, poly, line, pline, sp, rect, op, lgrad, mix, darker, lighter,
                      circle, ellipse, path, rrect, star, fmt)

SW = 2.0
HAND = P["skin2"]

# (skin, hair, style) per head number
FEMALE = [(P["skin1"], P["hair3"], "long"), (P["skin2"], P["hair2"], "pigtails"), (P["skin3"], P["hair1"], "bun"),
          (P["skin5"], P["hair1"], "puff"), (P["skin4"], P["hair4"], "bob")]
MALE = [(P["skin1"], P["hair2"], "spiky"), (P["skin3"], P["hair1"], "cap"), (P["skin2"], P["hair1"], "glasses"),
        (P["skin4"], P["hair5"], "beard"), (P["skin5"], P["hair4"], "mohawk")]


def face(skin, angry, cx=40, cy=45):
    out = [ellipse(cx - 25, cy + 2, 5, 7, skin, SW), ellipse(cx + 25, cy + 2, 5, 7, skin, SW),
           ellipse(cx, cy, 25, 26, skin, SW)]
    ey = cy - 1
    for sx in (-1, 1):
        ex = cx + sx * 10
        out += [ellipse(ex, ey, 3.6, 4.6, "#2b1b10", 0), circle(ex + 1.2, ey - 1.6, 1.3, "#ffffff", 0)]
        if angry:
            out.append(line(ex - sx * 6, ey - 5, ex + sx * 5, ey - 10, "#2b1b10", 3))
        else:
            out.append(sp(f"M{ex - 4},{ey - 8} Q{ex},{ey - 11} {ex + 4},{ey - 8}", "#2b1b10", 2))
    cheek = "#ff4d4d" if angry else "#f7a1a1"
    out += [op(ellipse(cx - 15, cy + 8, 5.5, 3.5, cheek, 0), 0.85 if angry else 0.6),
            op(ellipse(cx + 15, cy + 8, 5.5, 3.5, cheek, 0), 0.85 if angry else 0.6),
            sp(f"M{cx - 1.5},{cy + 4} Q{cx},{cy + 6} {cx + 1.5},{cy + 4}", darker(skin, 0.35), 1.6)]
    if angry:
        out.append(path(f"M{cx - 8},{cy + 16} Q{cx},{cy + 9} {cx + 8},{cy + 16} Z", "#7a1f1f", 1.8))
    else:
        out.append(path(f"M{cx - 8},{cy + 11} Q{cx},{cy + 20} {cx + 8},{cy + 11} Q{cx},{cy + 13} {cx - 8},{cy + 11} Z",
                        "#a8323a", 1.8))
    return out


def head(sex, n, angry=False):
    skin, hair, style = (FEMALE if sex == "female" else MALE)[n - 1]
    back, front = [], []
    if style == "long":
        back.append(path("M12,46 Q10,14 40,14 Q70,14 68,46 L70,76 Q56,80 40,74 Q24,80 10,76 Z", hair, SW))
        front.append(path("M15,42 Q16,16 40,16 Q64,16 65,42 Q58,28 44,26 Q30,30 15,42 Z", hair, SW))
    elif style == "pigtails":
        back += [circle(11, 52, 10, hair, SW), circle(69, 52, 10, hair, SW),
                 circle(16, 42, 3.5, P["pink"], 1.5), circle(64, 42, 3.5, P["pink"], 1.5)]
        front.append(path("M15,42 Q15,17 40,17 Q65,17 65,42 Q56,30 40,32 Q28,28 15,42 Z", hair, SW))
    elif style == "bun":
        back.append(circle(40, 14, 11, hair, SW))
        front.append(path("M15,42 Q14,19 40,19 Q66,19 65,42 Q60,30 52,28 Q40,36 26,28 Q20,32 15,42 Z", hair, SW))
        front.append(rect(32, 21, 16, 4, P["teal"], 1.5, 2))
    elif style == "puff":
        back += [circle(40, 28, 27, hair, SW), circle(16, 38, 12, hair, SW), circle(64, 38, 12, hair, SW)]
        front.append(path("M16,40 Q20,22 40,22 Q60,22 64,40 Q54,30 40,30 Q26,30 16,40 Z", hair, 0))
        front.append(g([ellipse(-5, 0, 6, 4, P["yellow"], 1.5), ellipse(5, 0, 6, 4, P["yellow"], 1.5),
                        circle(0, 0, 2.5, P["orange"], 1.5)], 56, 16))
    elif style == "bob":
        back.append(path("M12,50 Q8,14 40,14 Q72,14 68,50 L68,62 Q60,64 58,56 L22,56 Q20,64 12,62 Z", hair, SW))
        front.append(path("M15,40 Q16,17 40,17 Q64,17 65,40 L62,34 Q40,30 18,34 Z", hair, SW))
        front.append(g([poly([(-10, -6), (0, 0), (-10, 6)], P["red"], 1.5), poly([(10, -6), (0, 0), (10, 6)], P["red"], 1.5),
                        circle(0, 0, 2.5, P["red_dark"], 1.2)], 22, 20, rot=-20))
    elif style == "spiky":
        front.append(poly([(14, 40), (12, 24), (20, 28), (22, 12), (32, 22), (40, 8), (48, 22), (58, 12), (60, 28),
                           (68, 24), (66, 40), (56, 30), (40, 28), (24, 30)], hair, SW))
    elif style == "cap":
        front.append(path("M15,36 Q16,12 40,12 Q64,12 65,36 Z", P["blue"], SW))
        front.append(path("M40,34 Q58,30 74,36 Q60,40 40,38 Z", P["blue_dark"], SW))
        front.append(circle(40, 12, 3, P["blue_dark"], 1.5))
        front.append(rect(32, 20, 16, 8, P["white"], 1.5, 3))
    elif style == "glasses":
        front.append(path("M15,40 Q14,16 40,16 Q66,16 65,40 Q62,26 30,26 Q22,28 15,40 Z", hair, SW))
    elif style == "beard":
        front.append(path("M16,38 Q16,17 40,17 Q64,17 64,38 Q60,28 40,27 Q20,28 16,38 Z", hair, SW))
    elif style == "mohawk":
        front.append(path("M34,30 Q32,8 40,4 Q48,8 46,30 Z", hair, SW))
    out = back + face(skin, angry)
    if style == "beard":
        out.append(path("M16,46 Q18,72 40,72 Q62,72 64,46 Q60,58 52,56 Q40,64 28,56 Q20,58 16,46 Z", hair, SW))
        out.append(path("M30,58 Q40,54 50,58 Q40,60 30,58 Z", hair, 1.2))
    if style == "mohawk":
        out.append(path("M30,56 Q40,51 50,56 Q46,59 40,57 Q34,59 30,56 Z", hair, 1.5))
    if style == "glasses":
        out += [circle(30, 44, 7.5, "none", 2.2, "#2b1b10"), circle(50, 44, 7.5, "none", 2.2, "#2b1b10"),
                line(37.5, 44, 42.5, 44, "#2b1b10", 2)]
    out += front
    if angry:
        # a throbbing vein mark on the forehead
        out.append(g(anger_mark(0.45), 56, 26))
    return out


def anger_mark(s=1.0):
    out = []
    for k in range(4):
        out.append(g(sp("M3,-10 Q3,-3 10,-3", P["red"], 4.5), 0, 0, rot=90 * k))
    return [g(out, 0, 0, s=s)]


TOPS_F = [("#f48fb1", "collar"), ("#3a8fd9", "dress"), ("#fac52e", "stripes"), ("#48b04a", "bow"),
          ("#9b59b6", "necklace")]
TOPS_M = [("#e2412f", "tshirt"), ("#3a8fd9", "tie"), ("#48b04a", "hoodie"), ("#555555", "suit"),
          ("#f28c28", "stripes")]


def body(sex, n):
    col, deco = (TOPS_F if sex == "female" else TOPS_M)[n - 1]
    dk = darker(col, 0.2)
    out = [rect(33, -2, 14, 10, HAND, SW, 3)]
    torso = ("M14,14 Q14,4 28,3 L52,3 Q66,4 66,14 L68,114 L12,114 Z" if sex == "male" else
             "M16,14 Q16,4 29,3 L51,3 Q64,4 64,14 L63,60 Q70,90 72,114 L8,114 Q10,90 17,60 Z")
    out.append(path(torso, col, SW))
    if deco == "collar":
        out += [poly([(30, 7), (40, 16), (32, 20)], "#ffffff", 1.6), poly([(50, 7), (40, 16), (48, 20)], "#ffffff", 1.6)]
    elif deco == "dress":
        out += [path("M29,7 Q40,20 51,7", "#ffffff", 1.6), rect(16, 56, 48, 6, P["yellow"], 1.5, 2)]
    elif deco == "stripes":
        out += [line(16 if sex == "female" else 14, y, 64 if sex == "female" else 66, y, "#ffffff", 3.5)
                for y in (26, 38, 50, 62, 74, 86)]
        out.append(path("M30,7 Q40,16 50,7", HAND if sex == "female" else dk, 1.6))
    elif deco == "bow":
        out += [path("M30,7 Q40,14 50,7", dk, 1.6),
                g([poly([(-9, -5), (0, 0), (-9, 5)], P["red"], 1.5), poly([(9, -5), (0, 0), (9, 5)], P["red"], 1.5),
                   circle(0, 0, 2.2, P["red_dark"], 1)], 40, 15)]
    elif deco == "necklace":
        out += [path("M30,7 Q40,20 50,7", HAND, 1.6)]
        out += [circle(40 + 9 * math.cos(a), 8 + 8 * math.sin(a), 1.6, P["gold"], 0.8)
                for a in [math.radians(d) for d in range(20, 170, 25)]]
    elif deco == "tshirt":
        out += [path("M31,7 Q40,15 49,7", HAND, 1.6), \
                poly(star(40, 32, 7, 3), P["yellow"], 1.4)]
    elif deco == "tie":
        out += [poly([(30, 7), (40, 14), (34, 20)], "#ffffff", 1.5), poly([(50, 7), (40, 14), (46, 20)], "#ffffff", 1.5),
                poly([(40, 14), (44, 19), (42, 44), (40, 48), (38, 44), (36, 19)], P["red"], 1.5)]
    elif deco == "hoodie":
        out += [path("M24,8 Q40,24 56,8 Q40,30 24,8 Z", dk, 1.6), line(36, 18, 35, 32, "#ffffff", 1.6),
                line(44, 18, 45, 32, "#ffffff", 1.6), rect(26, 44, 28, 14, dk, 1.5, 4)]
    elif deco == "suit":
        out += [poly([(32, 7), (40, 24), (48, 7)], "#ffffff", 1.5), poly([(38, 11), (42, 11), (40, 15)], P["red"], 1.2),
                poly([(38, 15), (42, 15), (40, 18)], P["red"], 1.2),
                poly([(28, 7), (40, 40), (24, 24)], dk, 1.5), poly([(52, 7), (40, 40), (56, 24)], dk, 1.5),
                circle(40, 48, 1.8, P["gold"], 1)]
    # arms bent up at the elbows, which rest on the counter; fork in the left hand, knife in the right
    for sx in (-1, 1):
        pts = [(40 + sx * 21, 12), (40 + sx * 31, 37), (40 + sx * 29, 24)]
        out.append(pline(pts, OUTLINE, 12.5))
        out.append(pline(pts, col, 8.5))
        hx, hy = 40 + sx * 29, 22
        if sx < 0:
            out += [rect(hx - 1.2, 6, 2.4, 22, "#cfd8dc", 1.2, 1),
                    sp(f"M{hx - 3},2 L{hx - 3},9 Q{hx},13 {hx + 3},9 L{hx + 3},2 M{hx},2 L{hx},10", "#9fb0b7", 1.6)]
        else:
            out += [rect(hx - 1.2, 10, 2.4, 18, "#cfd8dc", 1.2, 1),
                    path(f"M{hx - 1.5},12 L{hx - 1.5},0 Q{hx + 4},2 {hx + 2},12 Z", "#e6eef0", 1.2)]
        out.append(circle(hx, hy, 5.2, HAND, SW))
    return out


def balloon():
    d = ("M18,3 L43,3 Q59,3 59,19 L59,54 Q59,70 43,70 L22,70 L8,78 L12,68 Q2,64 2,54 L2,19 Q2,3 18,3 Z")
    return [path(d, P["white"], SW), op(sp("M8,20 Q8,9 18,9", P["grey_light"], 3), 0.9)]


def sweat():
    return [path("M6.5,2 Q12,14 12,20 Q12,27 6.5,27 Q1,27 1,20 Q1,14 6.5,2 Z", "#6ec6ff", 1.5),
            op(ellipse(4.5, 20, 1.6, 3, "#ffffff", 0), 0.9)]


def chewing():
    out = []
    for k, (r, w) in enumerate(((30, 4), (38, 3.5))):
        out.append(sp(f"M{45 - r * 0.8},{42 - r * 0.6} A{r},{r} 0 0 1 {45 + r * 0.8},{42 - r * 0.6}", "#ffffff", w + 3))
        out.append(sp(f"M{45 - r * 0.8},{42 - r * 0.6} A{r},{r} 0 0 1 {45 + r * 0.8},{42 - r * 0.6}", P["orange"], w))
    crumbs = [(20, 52, 4), (34, 62, 3), (52, 66, 4.5), (68, 56, 3.5), (28, 74, 2.5), (60, 78, 3), (76, 70, 2.5),
              (14, 66, 2.5), (44, 80, 2.5)]
    for i, (x, y, r) in enumerate(crumbs):
        c = (P["bun"], P["bun_dark"], P["lettuce"], P["cheese"])[i % 4]
        out.append(g(rect(-r, -r, 2 * r, 2 * r, c, 1.4, r * 0.5), x, y, rot=i * 23))
    out.append(poly(star(45, 30, 9, 4), P["yellow"], 1.5))
    return out


def frame():
    return [rect(0, 0, 55, 55, P["wood_dark"], 0, 0), rect(1.5, 1.5, 52, 52, P["gold"], 1.5, 4),
            rect(2.5, 2.5, 50, 50, P["cream"], 0, 1), rect(2.5, 2.5, 50, 50, "none", 1, 1, P["gold_dark"])]


def generate():
    for sex in ("female", "male"):
        for n in range(1, 6):
            write(f"game/friendsBody/head/{sex}{n}", 80, 80, "\n".join(head(sex, n)))
            write(f"game/friendsBody/angryHead/angry{sex}{n}", 80, 80, "\n".join(head(sex, n, True)))
            write(f"game/friendsBody/body/{sex}{n}", 80, 114, "\n".join(body(sex, n)))
    write("game/friendsBody/balloon_normal", 61, 79, "\n".join(balloon()))
    write("game/friendsBody/angry", 25, 25, "\n".join([g(anger_mark(1.0), 12.5, 12.5)]))
    write("game/friendsBody/sweat", 13, 29, "\n".join(sweat()))
    write("game/friendsBody/eat_animation", 90, 85, "\n".join(chewing()))
    write("game/friendsBody/border", 55, 55, "\n".join(frame()))


if __name__ == "__main__":
    generate()
