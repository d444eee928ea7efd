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
# Each picture shows what its name says (see the store names in the translation table); they are
# also drawn small in the desk's side column and in order balloons, so colour and silhouette both
# carry the difference.

GLASS = "#dff3ff"


def wheel(cx, cy, r, rind, flesh):
    """A citrus slice sitting on a glass rim."""
    o = [circle(cx, cy, r, rind, SW), circle(cx, cy, r * 0.7, flesh, 0.8)]
    for k in range(6):
        a = math.radians(k * 60)
        o.append(line(cx, cy, cx + r * 0.62 * math.cos(a), cy + r * 0.62 * math.sin(a), rind, 0.8))
    return o


def tall_glass(drink, straw, straw2=None, ice=True, level=28):
    o = [line(21, 4, 17, 40, straw, 3.4)]
    if straw2:
        o += [line(20.5, 8, 19.9, 13, straw2, 3.4), line(19.5, 17, 18.9, 22, straw2, 3.4)]
    o += [path("M5,18 L30.4,18 L28,70 Q28,72 26,72 L9.4,72 Q7.4,72 7.4,70 Z", GLASS, SW),
          path(f"M6,{level} L29.5,{level} L27.8,69 L7.6,69 Z", drink, 0)]
    if ice:
        o += [op(rect(10, level + 2, 7, 7, "#ffffff", 1.2, 1.5), 0.85), op(rect(18, level + 8, 7, 7, "#ffffff", 1.2, 1.5), 0.85)]
    o += [op(circle(13 + (k * 7) % 12, 62 - k * 6, 1.1, "#ffffff", 0), 0.8) for k in range(4)]
    o.append(op(rect(9, 22, 2.5, 44, "#ffffff", 0, 1), 0.6))
    return o


def soda(n):
    w, h = 35.4, 75
    o = [shadow(17.7, 72, 14, 2.5)]
    if n == 1:    # cola: dark, with ice and a red straw
        o += tall_glass("#4a220f", P["red"])
    elif n == 2:  # lemon soda: pale yellow with a lemon wheel
        o += tall_glass("#f6e46c", P["yellow"], "#ffffff") + wheel(29, 20, 7, "#f2cf1b", "#fff6a8")
    elif n == 3:  # orange soda: orange with an orange wheel
        o += tall_glass(P["orange"], P["green"], "#ffffff") + wheel(29, 20, 7, "#ee7410", "#ffc36b")
    elif n == 4:  # grape soda: purple with grapes on the rim
        o += tall_glass("#7b3fa0", P["blue"], "#ffffff")
        o += [circle(26 + dx, 17 + dy, 3.3, "#9b59c6", 1.2) for dx, dy in ((0, 0), (5, 0), (2.5, 4.3), (7.5, 4.3), (5, 8.6))]
        o.append(sp("M28.5,13 Q29,9 32,8", P["green_dark"], 1.4))
    elif n == 5:  # root beer: a glass mug of brown beer under a foam head
        o += [path("M27,30 Q34.5,30 34.5,42 Q34.5,54 27,54", "none", 6, OUTLINE),
              path("M27,30 Q34.5,30 34.5,42 Q34.5,54 27,54", "none", 3, GLASS),
              path("M4,22 L28,22 L28,68 Q28,72 24,72 L8,72 Q4,72 4,68 Z", GLASS, SW),
              rect(7, 27, 18, 42, "#7a3b12", 0, 2), op(rect(9, 30, 2.5, 34, "#ffffff", 0, 1), 0.45),
              path("M2.5,25 Q2,15 9,16 Q12,10 17,13 Q22,9 26,14 Q31,14 29.5,24 Q29,29 26.5,27 L26,31 Q24,33 23,30 "
                   "L22,25 Q16,28 10,25 L9,30 Q7,32 6,29 Z", "#fffaf0", SW)]
        o += [op(circle(12 + (k * 5) % 11, 62 - k * 7, 1.1, "#ffd9a8", 0), 0.8) for k in range(4)]
    else:         # milkshake: pink, whipped cream and a cherry
        o += [rect(16.7, 58, 2, 10, GLASS, SW, 1), ellipse(17.7, 70, 10, 3, GLASS, SW),
              line(24, 2, 21, 14, P["red"], 3), line(23.6, 5, 23.2, 8, "#ffffff", 3),
              path("M3,20 L32.4,20 Q30,52 17.7,58 Q5.4,52 3,20 Z", "#f48fb1", SW),
              op(path("M7,24 Q8,40 14,50", "none", 2.2, "#ffffff"), 0.6),
              path("M3,21 Q3,9 17.7,9 Q32.4,9 32.4,21 Q17.7,26 3,21 Z", "#fffdf5", SW),
              circle(17.7, 7, 4, P["red"], SW), sp("M17.7,4 Q19,0 22,-1", P["green_dark"], 1.4)]
    return w, h, o


def straight_fries(xs, top, col=None, length=26):
    col = col or P["yellow"]
    return [rect(x, top + (i * 7) % 9, 3.8, length, col, 1.2, 1) for i, x in enumerate(xs)]


def paper_boat(col, trim=None):
    """A low paper tray the loaded fries sit in."""
    o = [path("M1.5,34 L35.7,34 L32,54 Q31.5,56 29.5,56 L7.7,56 Q5.7,56 5.2,54 Z", col, SW)]
    if trim:
        o += [sp("M3,39 L34.2,39", trim, 2)]
    return o


def fries(n):
    w, h = 37.2, 57.6
    o = [shadow(18.6, 55, 15, 2.4)]
    xs = [6 + i * 3.9 for i in range(7)]
    if n == 1:    # classic: straight fries in a red carton
        o += straight_fries(xs, 4)
        o.append(path("M3,24 Q18.6,30 34.2,24 L30.4,55 L6.8,55 Z", P["red"], SW))
        o.append(op(path("M9,34 Q18.6,38 28,34 L27.4,40 Q18.6,44 9.8,40 Z", P["yellow"], 0), 0.9))
    elif n == 2:  # curly: springy coils in a striped cup
        for i in range(5):
            x = 7 + i * 5.6
            d = f"M{fmt(x)},27" + "".join(f" q{-4.4 if k % 2 else 4.4},-2.6 0,-5.2" for k in range(4))
            o += [sp(d, OUTLINE, 5.2), sp(d, "#f2a93b", 3)]
        cup = "M4,24 L33.2,24 L30.4,55 L6.8,55 Z"
        o.append(path(cup, P["white"], SW))
        o += [poly([(x0, 24), (x0 + 4, 24), (x0 + 3.2 - (x0 - 18.6) * 0.09, 55), (x0 - 0.8 - (x0 - 18.6) * 0.09, 55)],
                   P["red"], 0) for x0 in (7, 15.6, 24.2)]
        o.append(path(cup, "none", SW))
    elif n == 3:  # potato wedges: thick skin-on wedges in a basket
        for i, (x, y, rot) in enumerate(((10, 24, -25), (18, 20, 5), (26, 24, 30), (14, 30, -10), (23, 30, 15))):
            wedge = [path("M-4,10 L-3,-9 Q6,-6 5,10 Z", "#f5c15a", 1.4),
                     sp("M-3,-9 Q6,-6 5,10", "#9a5a22", 2.2)]
            o.append(g(wedge, x, y, rot=rot))
        o += paper_boat(P["wood_light"])
        o += [sp(f"M{4 + k * 4.6},36 L{7 + k * 4},54", P["wood_dark"], 1.1) for k in range(7)]
        o.append(sp("M2.5,40 L34.7,40", P["wood_dark"], 1.1))
    elif n == 4:  # cheese fries: fries under a pour of cheese sauce
        o += straight_fries(xs, 10, length=24)
        o.append(path("M4,22 Q8,14 14,18 Q18,12 24,17 Q30,13 33,21 L33,26 Q31,30 30,26 L29,24 Q26,32 24,26 "
                      "Q21,24 18,27 Q16,34 14,27 Q10,24 8,27 Q6,31 5,27 Z", "#ffc629", 1.5))
        o += paper_boat(P["white"], P["blue"])
    elif n == 5:  # chili fries: fries topped with red chili, beans and green onion
        o += straight_fries(xs, 10, length=24)
        o.append(path("M4,23 Q7,14 14,17 Q19,11 25,16 Q31,13 33,22 Q30,28 24,25 Q18,30 12,26 Q7,29 4,23 Z",
                      "#b3401d", 1.5))
        o += [ellipse(x, y, 2, 1.3, "#6e1f0e", 0) for x, y in ((10, 21), (17, 17), (23, 21), (28, 19), (15, 24))]
        o += [rect(x, y, 2.4, 1.6, P["lettuce"], 0, 0.5) for x, y in ((12, 18), (20, 20), (26, 23), (8, 24))]
        o += paper_boat(P["yellow"], P["red"])
    else:         # truffle fries: a black cone with gold, fries flecked with truffle and herbs
        o += straight_fries(xs, 4)
        o += [circle(7 + (k * 5.3) % 24, 10 + (k * 7) % 14, 0.9, "#3a2a1e", 0) for k in range(9)]
        o += [rect(9 + (k * 6.1) % 20, 7 + (k * 5) % 12, 1.8, 1, P["green_dark"], 0, 0.4) for k in range(5)]
        o.append(path("M3,24 Q18.6,30 34.2,24 L30.4,55 L6.8,55 Z", "#2a2a30", SW))
        o += [sp("M4.2,30 Q18.6,36 33,30", GOLD, 2.6), poly(star(18.6, 44, 6, 2.6), GOLD, 1.2),
              sparkle(5, 8, 4), sparkle(33, 14, 3.5)]
    return w, h, o


def tulip(color=GLASS):
    return [path("M4,38 L39.4,38 Q37,58 21.7,60 Q6.4,58 4,38 Z", color, SW), rect(19.2, 59, 5, 8, color, SW, 1),
            ellipse(21.7, 69, 11, 3, color, SW)]


def cherry(cx, cy):
    return [circle(cx, cy, 4.2, P["red"], SW), sp(f"M{cx},{cy - 4} Q{cx + 1.3},{cy - 9} {cx + 5.3},{cy - 10}", P["green_dark"], 1.4),
            op(circle(cx - 1.4, cy - 1.4, 1.2, "#ffffff", 0), 0.8)]


def drip(x1, x2, y, color, n=4, depth=6):
    """A sauce poured over scoops: a wavy band with drops hanging from it."""
    step = (x2 - x1) / n
    d = f"M{fmt(x1)},{fmt(y)} Q{fmt((x1 + x2) / 2)},{fmt(y - 8)} {fmt(x2)},{fmt(y)}"
    for k in range(n, 0, -1):
        xa = x1 + step * k
        xb = xa - step
        dd = depth if k % 2 else depth * 0.55
        d += f" L{fmt(xa - step * 0.2)},{fmt(y + dd - 2)} Q{fmt(xa - step * 0.5)},{fmt(y + dd + 1.5)} {fmt(xa - step * 0.8)},{fmt(y + dd - 2)} L{fmt(xb)},{fmt(y)}"
    return [path(d + " Z", color, 1.3)]


def sundae(n):
    w, h = 43.4, 75.95
    o = [shadow(21.7, 73, 15, 2.5)]
    if n == 1:    # vanilla: one scoop in a plain cup
        o += [circle(21.7, 32, 13, "#fff6d8", SW), path("M8,40 L35.4,40 L31,70 L12.4,70 Z", "#e6f2f8", SW)]
    elif n == 2:  # chocolate: chocolate scoops under chocolate sauce
        o += [circle(14, 30, 11, "#7a4a2a", SW), circle(29.4, 30, 11, "#7a4a2a", SW)]
        o += drip(5, 38.4, 24, "#3e1d0c") + tulip() + cherry(21.7, 16)
    elif n == 3:  # strawberry: pink scoops, red sauce, a strawberry on top
        o += [circle(14, 30, 11, "#f9a8c0", SW), circle(29.4, 30, 11, "#f9a8c0", SW)]
        o += drip(5, 38.4, 24, "#d7263d") + tulip()
        o += [path("M15.7,15 Q21.7,10 27.7,15 Q27,24 21.7,27 Q16.4,24 15.7,15 Z", P["red"], SW),
              path("M16.5,14 L19,10 L21.7,13 L24.4,10 L26.9,14 Q21.7,17 16.5,14 Z", P["green"], 1.2)]
        o += [ellipse(x, y, 0.7, 1, "#fff2a0", 0) for x, y in ((19, 18), (24, 18), (21.7, 22), (18.5, 22.5), (25, 22))]
    elif n == 4:  # banana split: three scoops on a long dish, banana halves along the front
        o += [circle(11, 41, 8.5, "#f9a8c0", SW), circle(32.4, 41, 8.5, "#7a4a2a", SW), circle(21.7, 37, 9, "#fff6d8", SW)]
        o += [path("M1,48 L42.4,48 Q41,60 34,62 L9.4,62 Q2.4,60 1,48 Z", GLASS, SW), rect(15.7, 61, 12, 5, GLASS, SW, 1.5),
              ellipse(21.7, 68, 12, 3, GLASS, SW)]
        o += [path("M0.5,38 Q3,50 21.7,50 Q40.4,50 42.9,38 Q43.5,44 40,47.5 Q33,54 21.7,54 Q10.4,54 3.4,47.5 Q0,44 0.5,38 Z",
                   "#ffe27a", 1.5), sp("M5,47 Q21.7,52 38.4,47", "#e0b84a", 1.1)]
        o += cherry(21.7, 26)
    elif n == 5:  # caramel: vanilla scoops, golden caramel, whipped cream
        o += [circle(14, 30, 11, "#fff6d8", SW), circle(29.4, 30, 11, "#fff6d8", SW)]
        o += drip(5, 38.4, 24, "#c8862a") + tulip()
        o += [path("M14,21 Q13,14 21.7,13 Q30.4,14 29.4,21 Q21.7,24 14,21 Z", "#fffdf5", SW),
              path("M17,13.5 Q21.7,5 26.4,13.5 Z", "#fffdf5", SW), sp("M18,19 Q21.7,16 25.4,19", "#c8862a", 1.6)]
    else:         # rainbow: a scoop of every colour, sprinkles, a gold cup
        o += [circle(11.5, 37, 10, "#f9a8c0", SW), circle(31.9, 37, 10, "#a8e6a1", SW),
              circle(21.7, 26, 10, "#fff08a", SW), circle(21.7, 40, 7, "#a8d8ff", SW)]
        o += [path("M7,44 L36.4,44 L31.4,64 L12,64 Z", GOLD, SW), rect(19.2, 63, 5, 5, GOLD, SW, 1),
              ellipse(21.7, 69, 11, 3, GOLD, SW), sp("M9,49 L34.4,49", "#fff0b0", 2), poly(star(21.7, 56, 4.5, 2), "#fff7c2", 1)]
        o += [rect(9 + (k * 5.3) % 26, 22 + (k * 7) % 20, 3, 1.5, ("#e2412f", "#3a8fd9", "#48b04a", "#f28c28", "#8e44ad")[k % 5], 0, 0.7)
              for k in range(11)]
        o += cherry(21.7, 15) + [sparkle(5, 10, 4), sparkle(39, 22, 3.5)]
    return w, h, o


# ---- table accessories --------------------------------------------------------------------------

def plate(n):
    w, h = 180, 95
    rim = {1: "#f6efdc", 2: P["white"], 3: "#5aa8ea", 4: "#f7f1e3", 5: P["white"], 6: "#fffdf5"}[n]
    well = {1: "#fbf7ec", 2: "#f2f3f4", 3: "#8cc6f2", 4: "#fffaf0", 5: "#fbfcff", 6: "#f4efe4"}[n]
    o = [shadow(90, 84, 80, 9), ellipse(90, 47, 86, 42, rim, 2.4)]
    if n == 1:    # paper: a fluted edge
        o += [line(90 + 62 * math.cos(a), 47 + 29 * math.sin(a), 90 + 83 * math.cos(a), 47 + 39.5 * math.sin(a), "#cbbf9f", 2)
              for a in [math.radians(d) for d in range(0, 360, 10)]]
    o.append(ellipse(90, 50, 58, 26, well, 1.5, darker(rim, 0.22)))
    if n == 4:    # diner: two green bands near the edge
        o += [ellipse(90, 47, 80, 37, "none", 3.2, "#3f8f5a"), ellipse(90, 47, 74.5, 33.5, "none", 1.4, "#3f8f5a")]
    elif n == 5:  # porcelain: blue and white flowers
        o.append(ellipse(90, 47, 82, 39, "none", 1.6, "#2f5fb3"))
        for d in range(0, 360, 30):
            a = math.radians(d)
            o.append(g([ellipse(0, -3.5, 2.6, 4, "#2f5fb3", 0), ellipse(0, 3.5, 2.6, 4, "#2f5fb3", 0),
                        ellipse(-3.5, 0, 4, 2.6, "#2f5fb3", 0), ellipse(3.5, 0, 4, 2.6, "#2f5fb3", 0),
                        circle(0, 0, 1.6, "#ffffff", 0)], 90 + 72 * math.cos(a), 47 + 33.5 * math.sin(a)))
        o += [ellipse(90 + 72 * math.cos(math.radians(d + 15)), 47 + 33.5 * math.sin(math.radians(d + 15)), 2.2, 1.4, "#6d93d6", 0)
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
    metal = {1: "#fdfdfd", 2: "#cfd8dc", 3: "#f2f8fb", 4: "#d8a062", 5: "#dfe5e8", 6: "#ffe07a"}[n]
    handle = {1: "#fdfdfd", 2: "#cfd8dc", 3: "#f2f8fb", 4: "#c4874a", 5: "#dfe5e8", 6: GOLD}[n]
    fork = [rect(-2, 0, 4, 22, metal, SW, 1.5), path("M-6,-16 L-6,-6 Q-6,2 0,2 Q6,2 6,-6 L6,-16", metal, SW),
            line(-2, -16, -2, -6, OUTLINE, 1.4), line(2, -16, 2, -6, OUTLINE, 1.4), rect(-3, 10, 6, 14, handle, SW, 2.5)]
    knife = [path("M-3,-18 Q4,-16 4,-4 L4,4 L-3,4 Z", metal, SW), rect(-3.2, 4, 6.4, 20, handle, SW, 2.5)]
    if n == 3:    # shiny: mirror highlights
        fork += [line(-0.6, 11, -0.6, 22, "#ffffff", 1.4), op(line(-4.4, -14, -4.4, -7, "#9ad0ea", 1), 0.9)]
        knife += [line(-0.9, 6, -0.9, 22, "#ffffff", 1.4), op(sp("M-1,-14 Q2,-12 2,-4", "#9ad0ea", 1.2), 0.9)]
    elif n == 4:  # wooden: grain on every part
        fork += [sp("M-1,13 Q0,17 -1,21", darker(handle, 0.3), 0.9)]
        knife += [sp("M-1,-12 Q1,-8 0,-2", darker(metal, 0.3), 0.9), sp("M-1,8 Q0,14 -1,20", darker(handle, 0.3), 0.9)]
    elif n == 5:  # silver: scrolled, engraved handles
        for part, y0 in ((fork, 24), (knife, 24)):
            part += [circle(0, y0, 3.4, metal, 1.4), circle(0, y0, 1.2, "#8fa4ad", 0),
                     line(0, y0 - 11, 0, y0 - 5, "#8fa4ad", 1)]
    if n == 6:
        fork.append(circle(0, 17, 1.6, "#fff7c2", 0.8))
        knife.append(circle(0, 14, 1.6, "#fff7c2", 0.8))
    o = [shadow(17, 45, 14, 2), g(fork, 11, 20), g(knife, 24, 21)]
    if n in (3, 6):
        glint = "#fff7c2" if n == 6 else "#ffffff"
        o += [poly(star(4, 6, 3.5, 1.1, 4, -90), glint, 1.0), poly(star(31, 30, 3, 1, 4, -90), glint, 1.0)]
    return w, h, o


def mug(n):
    w, h = 70, 69
    body = "M10,14 L56,14 L53,54 Q52,59 46,59 L20,59 Q14,59 13,54 Z"
    col = {1: P["white"], 2: P["white"], 3: P["white"], 4: "#e6f5fc", 5: "#d2ecf7", 6: GOLD}[n]
    o = [shadow(34, 64, 28, 4)]
    o += [path("M50,22 Q66,22 64,38 Q62,50 48,50", "none", 6, OUTLINE), path("M50,22 Q66,22 64,38 Q62,50 48,50", "none", 3, col)]
    if n in (4, 5):  # glass: the drink shows through
        o += [path(body, col, SW), path("M13,22 L53,22 L50.5,52 Q50,55 46,55 L20,55 Q16,55 15.5,52 Z",
                                       "#c9722a" if n == 4 else "#e3a13c", 0),
              op(rect(17, 24, 4, 26, "#ffffff", 0, 2), 0.55), path(body, "none", SW),
              ellipse(33, 14, 23, 5, "#fff6dc" if n == 5 else "#dff3ff", SW)]
        if n == 5:   # frost on the rim and drops down the side
            o += [path("M11,15 Q16,26 20,17 Q24,28 28,18 Q33,27 37,18 Q42,28 46,17 Q50,25 55,15 Z", "#ffffff", 1.2)]
            o += [ellipse(x, y, 1.3, 2.2, "#ffffff", 0.8) for x, y in ((18, 36), (30, 44), (44, 32), (48, 46))]
    else:
        o += [path(body, col, SW), ellipse(33, 14, 23, 5, "#6b3a1f", SW)]
    if n == 2:       # striped
        o += [path(f"M{10.6 + 0.07 * (y - 14)},{y} L{55.4 - 0.07 * (y - 14)},{y}", "none", 4.5, P["blue"]) for y in (24, 34, 44)]
        o.append(path(body, "none", SW))
    elif n == 3:     # polka dots
        o += [circle(x, y, 3.6, P["red"], 0) for x, y in ((21, 25), (34, 27), (46, 24), (26, 38), (41, 39), (22, 50), (34, 51), (45, 49))]
        o.append(path(body, "none", SW))
    elif n == 6:     # gold
        o += [path("M11,20 L55,20", "none", 3, "#fff0b0"), path("M13,52 L53,52", "none", 3, GOLDD),
              poly(star(33, 36, 8, 3.5), "#fff7c2", 1.2), sparkle(8, 8, 5), sparkle(62, 54, 4)]
    if n in (2, 3, 6):
        o += [sp("M27,8 Q24,4 27,0", "#d0d0d0", 1.6), sp("M37,8 Q34,4 37,0", "#d0d0d0", 1.6)]
    if n not in (4, 5):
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
    elif n == 4:  # lace: a white doily with a scalloped, pierced edge
        st = 248 / 16
        lace = ("M6,10" + "".join(f" Q{fmt(6 + st * (i + 0.5))},1 {fmt(6 + st * (i + 1))},10" for i in range(16)) +
                " Q262,46 254,82" + "".join(f" Q{fmt(254 - st * (i + 0.5))},91 {fmt(254 - st * (i + 1))},82" for i in range(16)) +
                " Q-2,46 6,10 Z")
        o += [path(lace, "#fffdf8", SW)]
        o += [circle(6 + st * (i + 0.5), 9, 2, "#e9dfcf", 0) for i in range(16)]
        o += [circle(6 + st * (i + 0.5), 83, 2, "#e9dfcf", 0) for i in range(16)]
        o += [rect(26, 22, 208, 48, "none", 1.4, 20, "#e0d4bf")]
        for x in range(46, 230, 28):
            o += [circle(x, 46, 6, "none", 1.3, "#e0d4bf"), circle(x, 46, 1.8, "#e0d4bf", 0)]
    elif n == 5:  # leather: brown hide with a stitched border
        o += [rect(6, 6, 248, 78, "#8a5226", SW, 8), rect(10, 10, 240, 70, "#9a6232", 0, 6),
              rect(15, 15, 230, 60, "none", 1.6, 5, "#e9c48a").replace("/>", ' stroke-dasharray="5 4"/>'),
              op(sp("M20,22 Q130,14 240,22", "#ffffff", 3), 0.18)]
    else:
        o += [rect(6, 6, 248, 78, P["gold"], SW, 10), rect(11, 11, 238, 68, "#7a1838", 1.5, 7),
              rect(17, 17, 226, 56, "none", 1.5, 5, GOLD)]
        o += [poly([(x, 45 - 7), (x + 7, 45), (x, 45 + 7), (x - 7, 45)], GOLD, 1) for x in range(38, 230, 30)]
        o += [sparkle(20, 10, 7), sparkle(244, 80, 6)]
    return w, h, o


def tissue(n):
    """Napkins, plain to fancy."""
    w, h = 34, 47
    o = [shadow(17, 44, 14, 2)]
    if n == 1:    # paper napkin: a folded square
        o += [poly([(4, 16), (30, 16), (30, 42), (4, 42)], P["white"], SW), line(4, 16, 30, 42, "#d0d0d0", 1.4)]
    elif n == 2:  # soft napkin: a puffy pastel square
        o += [path("M5,17 Q17,13 29,17 Q32,29 29,41 Q17,45 5,41 Q2,29 5,17 Z", "#fde0ea", SW),
              sp("M8,21 Q17,18 26,21", "#f4b7cb", 1.3), sp("M8,36 Q17,39 26,36", "#f4b7cb", 1.3)]
    elif n == 3:  # folded napkin: standing in a crisp fold
        o += [path("M5,42 L5,22 L11,15 L17,4 L23,15 L29,22 L29,42 Z", P["white"], SW),
              sp("M11,15 L12,42 M23,15 L22,42 M17,4 L17,42", "#c9c9c9", 1.2), rect(4, 38, 26, 5, "#eeeeee", SW, 1.5)]
    elif n == 4:  # cotton napkin: blue gingham, folded into a triangle
        o += [poly([(3, 40), (31, 40), (17, 14)], "#a9cdf0", 0)]
        o += [line(x, 40, x, 14 + abs(x - 17) * 26 / 14, "#4a86c4", 2.6) for x in (8, 13, 21, 26)]
        o += [line(17 - (40 - y) * 14 / 26, y, 17 + (40 - y) * 14 / 26, y, "#ffffff", 2.6) for y in (35, 29, 23)]
        o += [poly([(3, 40), (31, 40), (17, 14)], "none", SW)]
    elif n == 5:  # linen napkin: rolled in a ring
        o += [path("M10,14 Q8,4 14,7 Q17,1 20,7 Q26,4 24,14 Z", "#f4ead2", 1.5),
              rect(9, 12, 16, 30, "#f4ead2", SW, 4), sp("M13,16 L13,40 M21,16 L21,40", "#d9cba8", 1.1),
              rect(7, 24, 20, 7, P["wood"], SW, 3)]
    else:         # silk napkin: a glossy fan through a gold ring
        o += [path("M17,30 L4,10 Q10,4 17,8 Q24,4 30,10 Z", "#8e3fb5", SW),
              sp("M17,30 L10,7 M17,30 L17,8 M17,30 L24,7", "#b97ad8", 1.3),
              op(sp("M8,12 Q12,9 15,10", "#ffffff", 1.6), 0.8),
              path("M12,30 L22,30 L24,44 L10,44 Z", "#8e3fb5", SW),
              rect(9, 27, 16, 6, GOLD, SW, 3), sparkle(5, 24, 3.5), sparkle(30, 30, 3)]
    return w, h, o


def shaker(n, grain):
    """Salt (white grains, four holes) and pepper (dark grains, three holes) shakers, plain to gold."""
    w, h = 43, 94
    salt = grain == P["white"]
    o = [shadow(21.5, 91, 17, 2.5)]
    if n <= 2:
        body = "M8,26 L35,26 L35,86 Q35,89 32,89 L11,89 Q8,89 8,86 Z"
    elif n <= 4:
        body = "M10,26 L33,26 Q38,44 36,60 Q34,76 36,86 Q36,89 33,89 L10,89 Q7,89 7,86 Q9,76 7,60 Q5,44 10,26 Z"
    else:
        body = "M14,26 L29,26 Q30,36 36,46 Q40,54 38,70 Q36,86 32,89 L11,89 Q7,86 5,70 Q3,54 7,46 Q13,36 14,26 Z"
    fill = {1: P["white"], 2: "#e8f6ff", 3: "#d49a5c" if salt else "#8a5226", 4: P["white"] if salt else "#2f4f7f",
            5: "#dfe6e9", 6: GOLD}[n]
    cap = {1: P["white"], 2: "#cfd8dc", 3: darker(fill, 0.2), 4: "#cfd8dc", 5: "#eef3f5", 6: "#ffd75e"}[n]
    o.append(path(body, fill, SW))
    if n == 2:    # glass: the grains show
        o += [path("M9,50 L34,50 L35,86 Q35,87 32,87 L11,87 Q8,87 8,86 Z", grain, 0), path(body, "none", SW),
              op(rect(12, 32, 3, 50, "#ffffff", 0, 1.5), 0.7)]
    elif n == 3:  # wooden: turned grain
        o += [sp(f"M{x},32 Q{x + 3},58 {x},84", darker(fill, 0.25), 1.2) for x in (14, 21.5, 29)]
        o.append(path(body, "none", SW))
    elif n == 4:  # ceramic: a painted band of flowers
        paint = "#2f5fb3" if salt else "#ffffff"
        o += [sp("M8,44 Q21.5,48 35,44", paint, 1.6), sp("M8,74 Q21.5,78 35,74", paint, 1.6)]
        o += [g([ellipse(0, -3, 2, 3, paint, 0), ellipse(0, 3, 2, 3, paint, 0), ellipse(-3, 0, 3, 2, paint, 0),
                 ellipse(3, 0, 3, 2, paint, 0), circle(0, 0, 1.2, fill, 0)], x, 60) for x in (14, 29)]
        o += [op(rect(11, 32, 3, 50, "#ffffff", 0, 1.5), 0.45), path(body, "none", SW)]
    elif n in (5, 6):  # metal, with a little window onto the grains
        o += [op(rect(11, 34, 4, 46, "#ffffff", 0, 2), 0.6), circle(21.5, 64, 7, grain, 1.4)]
        if n == 6:
            o += [poly(star(21.5, 80, 4.5, 2), "#fff7c2", 1), sparkle(6, 10, 4.5), sparkle(38, 40, 3.5)]
    else:         # plain: a round window onto the grains
        o.append(circle(21.5, 58, 7, grain, 1.4))
    o += [path("M9,26 Q9,8 21.5,8 Q34,8 34,26 Z", cap, SW)]
    if n >= 4:
        o.append(rect(8, 24, 27, 4, GOLDD if n == 6 else "#9fb0b7", 1.4, 2))
    o += [circle(21.5 + dx, 16 + dy, 1.3, OUTLINE, 0) for dx, dy in
          (((-5, 0), (0, -3), (5, 0), (0, 3)) if salt else ((-4, -2), (4, -2), (0, 3)))]
    return w, h, o


def operation_time(n):
    """Opening time step n of 6: the face fills with green one sixth per step, so every card differs.
    The plus sits at the lower left, clear of the card's in-use tick and buy ribbon."""
    cx, cy, r = 52, 46, 25
    o = [shadow(52, 81, 30, 3.5), circle(32, 20, 8, P["red"], SW), circle(72, 20, 8, P["red"], SW),
         line(36, 68, 29, 78, OUTLINE, 4), line(68, 68, 75, 78, OUTLINE, 4),
         circle(cx, cy, r + 6, P["red"], 2.2), circle(cx, cy, r, P["cream"], 1.6)]
    if n >= 6:
        o.append(circle(cx, cy, r - 1, "#8fdc83", 0))
    else:
        a = math.radians(n * 60)
        ex, ey = cx + (r - 1) * math.sin(a), cy - (r - 1) * math.cos(a)
        o.append(path(f"M{cx},{cy} L{cx},{fmt(cy - r + 1)} A{r - 1},{r - 1} 0 {1 if n > 3 else 0} 1 {fmt(ex)},{fmt(ey)} Z",
                      "#8fdc83", 0))
    for k in range(12):
        a = math.radians(k * 30)
        o.append(line(cx + (r - 5) * math.sin(a), cy - (r - 5) * math.cos(a), cx + (r - 1.5) * math.sin(a),
                      cy - (r - 1.5) * math.cos(a), "#a07c52", 2.4 if k % 2 == 0 else 1.2))
    a = math.radians(n * 60)
    o += [line(cx, cy, cx, cy - r + 7, OUTLINE, 3.2),
          line(cx, cy, cx + (r - 6) * math.sin(a), cy - (r - 6) * math.cos(a), P["red_dark"], 2.6),
          circle(cx, cy, 3, OUTLINE, 0),
          circle(17, 68, 13, P["green"], 2.2), rect(9, 65, 16, 6, "#ffffff", 0, 2), rect(14, 60, 6, 16, "#ffffff", 0, 2)]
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
    for n in range(1, 7):
        w, h, body = operation_time(n)
        write(f"store/operationtime{n}", w, h, "\n".join(body))
    w, h, body = coins()
    write("store/coin1", w, h, "\n".join(body))
    w, h, body = icon()
    write("icons/icon", w, h, "\n".join(body))


if __name__ == "__main__":
    generate()
