"""Store pictures of the sides and table accessories (six entries each, plain to fancy),
the opening-time clock, the coin pile and the game icon."""
import math

from game_kit import (P, OUTLINE, write, g, poly, line, pline, sp, rect, op, lgrad, rgrad, mix, darker, lighter,
                      circle, ellipse, path, rrect, star, fmt)
import game_food

SW = 1.8
GOLD, GOLDD = P["gold"], P["gold_dark"]


def sparkle(x, y, r=4):
    return poly(star(x, y, r, r * 0.32, 4, -90), "#fff7c2", 1.0)


def shadow(cx, cy, rx, ry):
    return op(ellipse(cx, cy, rx, ry, "#000000", 0), 0.16)


# ---- sides --------------------------------------------------------------------------------------

def soda(n):
    w, h = 35.4, 75
    o = [shadow(17.7, 72, 14, 2.5)]
    if n in (1, 2):
        cup = "M5,22 L30.4,22 L27,71 L8.4,71 Z"
        o += [line(20, 2, 17, 24, P["red"] if n == 1 else P["white"], 3.2), path(cup, P["white"] if n == 1 else P["red"], SW)]
        if n == 1:
            o.append(poly([(6.4, 40), (29, 40), (28.2, 50), (7.2, 50)], P["red"], 0))
        else:
            o += [poly([(12, 22), (15, 22), (14.2, 71), (11.6, 71)], "#ffffff", 0),
                  poly([(20.4, 22), (23.4, 22), (22.6, 71), (20, 71)], "#ffffff", 0),
                  path(cup, "none", SW), rect(3, 18, 29.4, 6, P["white"], SW, 3)]
    elif n in (3, 4):
        drink = "#5a2d14" if n == 3 else P["orange"]
        o += [line(21, 4, 17, 40, P["red"] if n == 3 else P["blue"], 3.4)]
        if n == 4:
            o.append(line(20.5, 8, 19.8, 14, "#ffffff", 3.4))
        o += [path("M5,18 L30.4,18 L28,70 Q28,72 26,72 L9.4,72 Q7.4,72 7.4,70 Z", op(P["sky"], 1) if False else "#dff3ff", SW),
              path("M6,28 L29.5,28 L27.8,69 L7.6,69 Z", drink, 0),
              rect(10, 30, 7, 7, "#ffffff", 1.2, 1.5), rect(18, 36, 7, 7, "#ffffff", 1.2, 1.5),
              op(rect(9, 22, 2.5, 44, "#ffffff", 0, 1), 0.6)]
        if n == 4:
            o += [circle(29, 20, 7, "#f7e04a", SW), circle(29, 20, 4.5, "#fff6b0", 1)]
    elif n == 5:
        o += [rect(16.7, 58, 2, 10, "#dff3ff", SW, 1), ellipse(17.7, 70, 10, 3, "#dff3ff", SW),
              path("M3,20 L32.4,20 Q30,52 17.7,58 Q5.4,52 3,20 Z", "#f48fb1", SW),
              path("M3,21 Q3,9 17.7,9 Q32.4,9 32.4,21 Q17.7,26 3,21 Z", "#fffdf5", SW),
              circle(17.7, 7, 4, P["red"], SW), sp("M17.7,4 Q19,0 22,-1", P["green_dark"], 1.4),
              line(24, 2, 21, 14, P["blue"], 3)]
    else:
        o += [line(22, 2, 18, 26, GOLD, 3.4), g([path("M-12,0 Q0,-10 12,0 Z", P["pink"], 1.4), line(0, -4, 4, 12, P["wood"], 1.4)], 26, 10),
              path("M4,18 L31.4,18 Q31,44 20,50 L20,62 L27,64 Q29,66 27,68 L8.4,68 Q6.4,66 8.4,64 L15.4,62 L15.4,50 Q4.4,44 4,18 Z",
                   P["red"], SW),
              rect(3, 16, 29.4, 5, GOLD, SW, 2.5), rect(7.4, 64, 20.6, 5, GOLD, SW, 2),
              op(rect(8, 24, 2.5, 18, "#ffffff", 0, 1), 0.55), poly(star(17.7, 33, 5, 2.2), GOLD, 1.2),
              sparkle(5, 8, 4), sparkle(31, 50, 3.5)]
    return w, h, o


def fries(n):
    w, h = 37.2, 57.6
    sticks = []
    for i in range(7):
        x = 6 + i * 3.9
        top = 4 + (i * 7) % 9
        col = P["yellow"] if n != 4 else "#f0a83a"
        if n == 5:
            sticks.append(g(path("M-4,0 Q0,-12 4,0 Z", "#e9a84a", 1.3), x + 1.8, top + 14, rot=(i - 3) * 8))
        else:
            sticks.append(rect(x, top, 3.8, 26, col, 1.2, 1))
    if n == 4:
        sticks = [sp(f"M{6 + i * 5},22 Q{2 + i * 5},16 {7 + i * 5},12 Q{12 + i * 5},8 {8 + i * 5},3", "#e9a030", 3.2)
                  for i in range(6)]
    o = [shadow(18.6, 55, 15, 2.4)] + sticks
    box = "M3,24 L34.2,24 L30.4,55 L6.8,55 Z"
    col = {1: P["white"], 2: P["red"], 3: P["red"], 4: P["blue"], 5: P["wood_light"], 6: P["red_dark"]}[n]
    if n == 1:
        o.append(path("M4,24 L33.2,24 L33.2,55 L4,55 Z", "#f3ead2", SW))
        o.append(sp("M4,29 L33.2,29", "#d6c9a4", 1.4))
    elif n == 5:
        o.append(path("M2,24 L35.2,24 Q34,55 18.6,55 Q3.2,55 2,24 Z", col, SW))
        o += [sp(f"M{4 + k * 5},26 L{7 + k * 4},53", P["wood_dark"], 1.2) for k in range(7)]
        o.append(sp("M3,31 Q18.6,36 34,31", P["wood_dark"], 1.2))
        o.append(g([path("M-6,0 L6,0 L5,6 L-5,6 Z", P["white"], 1.3), ellipse(0, 0, 6, 2, P["ketchup"], 1.2)], 30, 50))
    else:
        o.append(path("M3,24 Q18.6,30 34.2,24 L30.4,55 L6.8,55 Z", col, SW))
        if n == 3:
            o += [path("M9,34 Q18.6,38 28,34 L27,44 Q18.6,48 10,44 Z", P["yellow"], 1.2)]
        if n == 4:
            o += [circle(12, 40, 2, "#ffffff", 0), circle(24, 44, 2, "#ffffff", 0), circle(18, 36, 2, "#ffffff", 0)]
        if n == 6:
            o += [sp("M4.2,30 Q18.6,36 33,30", GOLD, 2.6), poly(star(18.6, 44, 6, 2.6), GOLD, 1.2),
                  sparkle(5, 8, 4), sparkle(33, 14, 3.5)]
    return w, h, o


def sundae(n):
    w, h = 43.4, 75.95
    o = [shadow(21.7, 73, 15, 2.5)]
    scoops = {1: ["#fff6d8"], 2: ["#f9a8c0"], 3: ["#fff6d8", "#7a4a2a"], 4: ["#f9a8c0", "#fff6d8", "#9cd49a"],
              5: ["#7a4a2a", "#f9a8c0", "#fff6d8"], 6: ["#f9a8c0", "#fff6d8", "#7a4a2a"]}[n]
    if n == 1:
        cup = [path("M8,40 L35.4,40 L31,70 L12.4,70 Z", "#e6f2f8", SW)]
    elif n in (2, 3):
        cup = [path("M4,38 L39.4,38 Q37,58 21.7,60 Q6.4,58 4,38 Z", "#dff3ff", SW), rect(19.2, 59, 5, 8, "#dff3ff", SW, 1),
               ellipse(21.7, 69, 11, 3, "#dff3ff", SW)]
    else:
        cup = [path("M7,44 L36.4,44 L31.4,64 L12,64 Z", "#dff3ff" if n < 6 else P["gold"], SW),
               rect(19.2, 63, 5, 5, "#dff3ff" if n < 6 else GOLD, SW, 1), ellipse(21.7, 69, 11, 3, "#dff3ff" if n < 6 else GOLD, SW)]
        if n == 6:
            cup += [sp("M9,49 L34.4,49", "#fff0b0", 2), poly(star(21.7, 56, 4.5, 2), "#fff7c2", 1)]
    top_y = 40 if n <= 3 else 44
    sc = []
    for k, c in enumerate(scoops):
        if len(scoops) == 1:
            sc.append(circle(21.7, top_y - 8, 13, c, SW))
        elif len(scoops) == 2:
            sc.append(circle(14 + k * 15.4, top_y - 8, 11, c, SW))
        else:
            pos = [(12.5, top_y - 7), (30.9, top_y - 7), (21.7, top_y - 19)][k]
            sc.append(circle(pos[0], pos[1], 11, c, SW))
    o += sc
    o += cup
    if n >= 3:
        o.append(path(f"M10,{top_y - 14} Q21.7,{top_y - 20} 33,{top_y - 14} L31,{top_y - 8} L27,{top_y - 12} L22,{top_y - 6} "
                      f"L17,{top_y - 12} L12,{top_y - 8} Z" if n == 3 else
                      f"M12,{top_y - 25} Q21.7,{top_y - 31} 31,{top_y - 25} L30,{top_y - 19} L26,{top_y - 23} L21,{top_y - 17} "
                      f"L16,{top_y - 23} L13,{top_y - 19} Z", "#5a2d14", 1.4))
    if n >= 4:
        o.append(g(rect(-3, -14, 6, 22, "#e9c26a", 1.4, 1), 34, top_y - 20, rot=20))
    if n >= 2:
        cy = (top_y - 22 if n <= 3 else top_y - 32)
        o += [circle(21.7, cy, 4.2, P["red"], SW), sp(f"M21.7,{cy - 4} Q23,{cy - 9} 27,{cy - 10}", P["green_dark"], 1.4)]
    if n >= 5:
        o += [rect(14 + (k * 5) % 16, top_y - 24 + (k * 7) % 14, 3, 1.5, ("#f48fb1", "#3a8fd9", "#fac52e")[k % 3], 0, 0.7)
              for k in range(8)]
    if n == 6:
        o += [sparkle(5, 10, 4), sparkle(39, 22, 3.5), sparkle(6, 40, 3)]
    return w, h, o


# ---- table accessories --------------------------------------------------------------------------

def plate(n):
    w, h = 180, 95
    rim = {1: P["white"], 2: P["white"], 3: P["white"], 4: "#eef3f5", 5: "#fffdf5", 6: "#fffdf5"}[n]
    o = [shadow(90, 84, 80, 9), ellipse(90, 47, 86, 42, rim, 2.4), ellipse(90, 50, 58, 26, darker(rim, 0.05), 1.5, "#c7ccd0")]
    if n == 2:
        o.append(ellipse(90, 47, 80, 37, "none", 3, P["blue"]))
    elif n == 3:
        o += [circle(90 + 72 * math.cos(a), 47 + 34 * math.sin(a), 3, P["red"], 0)
              for a in [math.radians(d) for d in range(0, 360, 20)]]
    elif n == 4:
        o += [ellipse(90, 47, 80, 37, "none", 2, "#8ea4ad"), ellipse(90, 47, 74, 33, "none", 1.2, "#8ea4ad")]
    elif n == 5:
        for d in range(0, 360, 30):
            a = math.radians(d)
            o.append(g([ellipse(0, -3.5, 2.6, 4, P["pink"], 0.8), ellipse(0, 3.5, 2.6, 4, P["pink"], 0.8),
                        ellipse(-3.5, 0, 4, 2.6, P["pink"], 0.8), ellipse(3.5, 0, 4, 2.6, P["pink"], 0.8),
                        circle(0, 0, 1.8, P["yellow"], 0)], 90 + 73 * math.cos(a), 47 + 34 * math.sin(a)))
        o += [op(ellipse(90 + 73 * math.cos(math.radians(d + 15)), 47 + 34 * math.sin(math.radians(d + 15)), 3, 2, P["green"], 0), 1)
              for d in range(0, 360, 30)]
    elif n == 6:
        o += [ellipse(90, 47, 82, 38.5, "none", 4, GOLD), ellipse(90, 47, 74, 33, "none", 1.5, GOLDD)]
        o += [poly([(90 + 78 * math.cos(a), 47 + 36 * math.sin(a) - 3), (90 + 78 * math.cos(a) + 3, 47 + 36 * math.sin(a)),
                    (90 + 78 * math.cos(a), 47 + 36 * math.sin(a) + 3), (90 + 78 * math.cos(a) - 3, 47 + 36 * math.sin(a))],
                   GOLDD, 0) for a in [math.radians(d) for d in range(0, 360, 24)]]
        o += [sparkle(24, 16, 7), sparkle(160, 74, 6)]
    o.append(op(sp("M30,30 Q50,14 80,10", "#ffffff", 4), 0.8))
    return w, h, o


def cutlery(n):
    w, h = 34, 47
    handle = {1: "#fdfdfd", 2: "#cfd8dc", 3: P["red"], 4: P["wood"], 5: "#e8eef0", 6: GOLD}[n]
    metal = {1: "#fdfdfd", 2: "#cfd8dc", 3: "#cfd8dc", 4: "#cfd8dc", 5: "#e8eef0", 6: "#ffe07a"}[n]
    fork = [rect(-2, 0, 4, 22, metal, SW, 1.5), path("M-6,-16 L-6,-6 Q-6,2 0,2 Q6,2 6,-6 L6,-16", metal, SW),
            line(-2, -16, -2, -6, OUTLINE, 1.4), line(2, -16, 2, -6, OUTLINE, 1.4), rect(-3, 10, 6, 14, handle, SW, 2.5)]
    knife = [path("M-3,-18 Q4,-16 4,-4 L4,4 L-3,4 Z", metal, SW), rect(-3.2, 4, 6.4, 20, handle, SW, 2.5)]
    if n >= 5:
        fork.append(circle(0, 17, 1.6, GOLD if n == 5 else "#fff7c2", 0.8))
        knife.append(circle(0, 14, 1.6, GOLD if n == 5 else "#fff7c2", 0.8))
    o = [shadow(17, 45, 14, 2), g(fork, 11, 20), g(knife, 24, 21)]
    if n == 6:
        o += [sparkle(4, 6, 3.5), sparkle(31, 30, 3)]
    return w, h, o


def mug(n):
    w, h = 70, 69
    col = {1: P["white"], 2: P["blue"], 3: P["white"], 4: P["red"], 5: "#fffdf5", 6: "#fffdf5"}[n]
    o = [shadow(34, 64, 28, 4)]
    if n >= 5:
        o.append(ellipse(33, 60, 30, 6, col, SW))
        if n == 6:
            o.append(ellipse(33, 60, 26, 4, "none", 2, GOLD))
    o += [path("M50,22 Q66,22 64,38 Q62,50 48,50", "none", 6, OUTLINE), path("M50,22 Q66,22 64,38 Q62,50 48,50", "none", 3, col),
          path("M10,14 L56,14 L53,54 Q52,59 46,59 L20,59 Q14,59 13,54 Z", col, SW),
          ellipse(33, 14, 23, 5, "#6b3a1f", SW)]
    if n == 3:
        o += [path(f"M{10.6 + 0.07 * (y - 14)},{y} L{55.4 - 0.07 * (y - 14)},{y}", "none", 4, P["red"]) for y in (26, 38, 48)]
    if n == 4:
        o.append(path("M33,44 Q20,34 26,28 Q30,24 33,30 Q36,24 40,28 Q46,34 33,44 Z", "#ffffff", 1.4))
    if n == 5:
        o += [path("M24,30 Q33,24 42,30 Q33,42 24,30 Z", P["teal"], 1.2), circle(33, 31, 2, P["yellow"], 0)]
    if n == 6:
        o += [path("M11,20 L55,20", "none", 3, GOLD), path("M13,52 L53,52", "none", 3, GOLD),
              poly(star(33, 36, 8, 3.5), GOLD, 1.2), sparkle(8, 8, 5), sparkle(62, 54, 4)]
    if n >= 2:
        o += [sp("M26,6 Q22,2 26,-2", "#ffffff", 2) if False else sp("M27,8 Q24,4 27,0", "#d0d0d0", 1.6),
              sp("M37,8 Q34,4 37,0", "#d0d0d0", 1.6)]
    o.append(op(rect(16, 20, 4, 30, "#ffffff", 0, 2), 0.5))
    return w, h, o


def mat(n):
    w, h = 260, 92
    o = [shadow(130, 86, 122, 5)]
    if n == 1:
        o += [rect(6, 6, 248, 78, "#fdf8ea", SW, 4), rect(14, 14, 232, 62, "none", 1.2, 2, "#d8cba8")]
    elif n == 2:
        o += [rect(6, 6, 248, 78, P["white"], SW, 6)]
        o += [rect(6 + x, 6 + y, 15.5, 13, P["red"], 0) for x in range(0, 248, 31) for y in (0, 26, 52)]
        o += [rect(21.5 + x, 19 + y, 15.5, 13, P["red"], 0) for x in range(0, 233, 31) for y in (0, 26)]
        o += [rect(6, 6, 248, 78, "none", SW, 6)]
    elif n == 3:
        o += [rect(6, 6, 248, 78, "#d9b56c", SW, 6)] + [line(x, 8, x, 82, "#b8914a", 2.2) for x in range(14, 250, 9)]
        o += [rect(6, 6, 248, 78, "none", SW, 6), line(6, 20, 254, 20, P["red"], 3), line(6, 70, 254, 70, P["red"], 3)]
    elif n == 4:
        o += [rect(6, 6, 248, 78, P["blue"], SW, 10), rect(14, 14, 232, 62, "#5aa8ea", 1.5, 6, "#ffffff")]
        o += [circle(x, 45, 3, "#ffffff", 0) for x in range(30, 240, 22)]
    elif n == 5:
        st = 248 / 15
        lace = ("M6,10" + "".join(f" Q{fmt(6 + st * (i + 0.5))},2 {fmt(6 + st * (i + 1))},10" for i in range(15)) +
                " L254,82" + "".join(f" Q{fmt(254 - st * (i + 0.5))},90 {fmt(254 - st * (i + 1))},82" for i in range(15)) + " Z")
        o += [path(lace, "#fff6f0", SW)]
        o += [rect(16, 16, 228, 58, P["pink"], 1.5, 8), rect(22, 22, 216, 46, "none", 1.2, 6, "#ffffff")]
    else:
        o += [rect(6, 6, 248, 78, P["gold"], SW, 10), rect(11, 11, 238, 68, "#7a1838", 1.5, 7),
              rect(17, 17, 226, 56, "none", 1.5, 5, GOLD)]
        o += [poly([(x, 45 - 7), (x + 7, 45), (x, 45 + 7), (x - 7, 45)], GOLD, 1) for x in range(38, 230, 30)]
        o += [sparkle(20, 10, 7), sparkle(244, 80, 6)]
    return w, h, o


def tissue(n):
    w, h = 34, 47
    o = [shadow(17, 44, 14, 2)]
    if n == 1:
        o += [poly([(4, 16), (30, 16), (30, 42), (4, 42)], P["white"], SW), line(4, 16, 30, 42, "#d0d0d0", 1.4)]
    elif n == 2:
        o += [path("M8,28 Q4,10 12,4 Q17,12 22,4 Q30,10 26,28 Z", P["white"], SW),
              rect(3, 26, 28, 16, "#cfd8dc", SW, 2), line(6, 31, 28, 31, "#9fb0b7", 1.2)]
    else:
        col = {3: P["sky"], 4: P["pink"], 5: P["wood"], 6: GOLD}[n]
        o += [path("M9,24 Q6,12 11,6 Q14,12 17,3 Q21,12 24,6 Q29,12 25,24 Z", P["white"], SW),
              sp("M14,22 Q13,15 15,10 M20,22 Q21,15 20,10", "#cfd8dc", 1.2),
              path("M3,22 L31,22 L31,42 Q31,44 29,44 L5,44 Q3,44 3,42 Z", col, SW),
              ellipse(17, 24, 8, 2, darker(col, 0.3), 0)]
        if n == 4:
            o += [circle(9, 34, 2.2, "#ffffff", 0), circle(17, 38, 2.2, "#ffffff", 0), circle(25, 33, 2.2, "#ffffff", 0)]
        if n == 5:
            o += [line(3, 30, 31, 30, P["wood_dark"], 1.2), line(3, 37, 31, 37, P["wood_dark"], 1.2), circle(17, 34, 2, GOLD, 1)]
        if n == 6:
            o += [poly(star(17, 34, 5, 2.2), "#fff7c2", 1), sparkle(5, 8, 3.5), sparkle(30, 12, 3)]
    return w, h, o


def shaker(n, grain):
    w, h = 43, 94
    o = [shadow(21.5, 91, 17, 2.5)]
    glass = "#e8f6ff"
    cap = {1: P["white"], 2: "#cfd8dc", 3: P["red"], 4: "#cfd8dc", 5: P["wood"], 6: GOLD}[n]
    if n <= 2:
        body = "M8,26 L35,26 L35,86 Q35,89 32,89 L11,89 Q8,89 8,86 Z"
    elif n <= 4:
        body = "M10,26 L33,26 Q38,44 36,60 Q34,76 36,86 Q36,89 33,89 L10,89 Q7,89 7,86 Q9,76 7,60 Q5,44 10,26 Z"
    else:
        body = "M14,26 L29,26 Q30,36 36,46 Q40,54 38,70 Q36,86 32,89 L11,89 Q7,86 5,70 Q3,54 7,46 Q13,36 14,26 Z"
    o += [path(body, glass if n > 1 else P["white"], SW)]
    if n > 1:
        o.append(path("M9,50 L34,50 L35,86 Q35,87 32,87 L11,87 Q8,87 8,86 Z" if n <= 2 else
                      "M7,52 L36,52 Q35,70 35,86 L8,86 Q8,70 7,52 Z", grain, 0))
        o.append(path(body, "none", SW))
        o.append(op(rect(12, 32, 3, 50, "#ffffff", 0, 1.5), 0.7))
    else:
        o.append(circle(21.5, 58, 7, grain, 1.4))
    o += [path("M9,26 Q9,8 21.5,8 Q34,8 34,26 Z", cap, SW)]
    o += [circle(21.5 + dx, 16 + dy, 1.3, OUTLINE, 0) for dx, dy in
          (((-5, 0), (0, -3), (5, 0), (0, 3)) if grain == P["white"] else ((-4, -2), (4, -2), (0, 3)))]
    if n >= 4:
        o.append(rect(8, 24, 27, 4, GOLD if n >= 5 else "#9fb0b7", 1.4, 2))
    if n == 6:
        o += [poly(star(21.5, 68, 6, 2.6), GOLD, 1.2), sparkle(6, 10, 4.5), sparkle(38, 40, 3.5)]
    return w, h, o


def operation_time():
    o = [shadow(46, 81, 34, 3.5), circle(17, 14, 9, P["red"], SW), circle(75, 14, 9, P["red"], SW),
         line(28, 70, 20, 80, OUTLINE, 4), line(64, 70, 72, 80, OUTLINE, 4),
         circle(46, 44, 34, P["red"], 2.2), circle(46, 44, 28, P["cream"], 1.6)]
    for k in range(12):
        a = math.radians(k * 30)
        o.append(line(46 + 23 * math.sin(a), 44 - 23 * math.cos(a), 46 + 26.5 * math.sin(a), 44 - 26.5 * math.cos(a),
                      "#c9a77a", 2.4 if k % 3 == 0 else 1.4))
    o += [line(46, 44, 46, 25, OUTLINE, 3.2), line(46, 44, 59, 50, OUTLINE, 3.2), circle(46, 44, 3, OUTLINE, 0),
          circle(82, 66, 16, P["green"], 2.2), rect(73.5, 63, 17, 6, "#ffffff", 0, 2), rect(79, 57.5, 6, 17, "#ffffff", 0, 2)]
    return 100, 85, o


def coins():
    o = [shadow(38, 45, 34, 4)]

    def stack(x, base, count):
        out = []
        for k in range(count):
            y = base - k * 4.2
            out += [ellipse(x, y + 2.6, 13, 4.6, GOLDD, 1.5), rect(x - 13, y, 26, 2.6, GOLDD, 0),
                    ellipse(x, y, 13, 4.6, GOLD, 1.5)]
        top = base - (count - 1) * 4.2
        out.append(ellipse(x, top, 8, 2.6, "none", 1.1, GOLDD))
        return out
    o += stack(19, 38, 6) + stack(56, 40, 4)
    o += [ellipse(40, 22, 9.5, 14, GOLDD, 1.6), ellipse(38.5, 22, 9.5, 14, GOLD, 1.6),
          poly(star(38.5, 22, 5.5, 2.4), "#fff2a8", 1.0)]
    o += stack(37, 44, 2)
    o += [sparkle(66, 14, 5), sparkle(8, 9, 4)]
    return 76, 50, o


def icon():
    A = game_food.fillet_art()
    A["bun_top"] = game_food.bun_top(face=True)
    o = [lgrad("icbg", [(0, "#ffe37a"), (1, P["orange"])]), rect(1.5, 1.5, 69, 69, "url(#icbg)", 2.5, 15)]
    o += [op(circle(36, 36, 30, "#ffffff", 0), 0.25)]
    s = 0.38
    for nm, dy in (("bun_bottom", 20), ("patty", 11), ("cheese", 6), ("salad", 1), ("tomato", -3), ("bun_top", -10)):
        o.append(g(A[nm], 36 - 78 * s, 36 + dy - 49 * s, s=s))
    o += [ellipse(29, 21, 2.4, 3.2, OUTLINE, 0), ellipse(43, 21, 2.4, 3.2, OUTLINE, 0),
          circle(29.8, 20, 0.9, "#ffffff", 0), circle(43.8, 20, 0.9, "#ffffff", 0),
          path("M31.5,24.5 Q36,30 40.5,24.5 Z", "#a8323a", 1.4), op(ellipse(24, 25, 3.2, 1.8, "#ff7a7a", 0), 0.8),
          op(ellipse(48, 25, 3.2, 1.8, "#ff7a7a", 0), 0.8)]
    return 72, 72, o


def generate():
    makers = {"soda": soda, "fries": fries, "sundae": sundae, "plate": plate, "cutlery": cutlery, "mug": mug,
              "mat": mat, "tissue": tissue, "salt": lambda n: shaker(n, P["white"]),
              "pepper": lambda n: shaker(n, "#3b3532")}
    for name, fn in makers.items():
        for n in range(1, 7):
            w, h, body = fn(n)
            write(f"store/{name}{n}", w, h, "\n".join(body))
    w, h, body = operation_time()
    write("store/operationtime1", w, h, "\n".join(body))
    w, h, body = coins()
    write("store/coin1", w, h, "\n".join(body))
    w, h, body = icon()
    write("icons/icon", w, h, "\n".join(body))


if __name__ == "__main__":
    generate()
