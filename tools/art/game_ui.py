"""The day's heads-up display, the clock masks and the pause overlay's frame and buttons."""
import math

from game_kit import (P, OUTLINE, write, g, poly, line, pline, sp, rect, op, lgrad, mix, darker, lighter,
                      circle, ellipse, path, rrect, star, fmt)

SW = 2.0


def gdollar(x, y, s, color, w):
    """The currency sign "G$" as strokes, its box 20 x 14 at scale 1 from (x, y)."""
    d = [sp("M8,3.2 A5.5,5.5 0 1 0 8.6,10.4 L8.6,7.4 L5.4,7.4", color, w),
         sp("M18.6,3.6 Q17.6,2 15.4,2 Q12.4,2 12.4,4.4 Q12.4,6.4 15.4,7 Q18.8,7.6 18.8,9.8 Q18.8,12.2 15.6,12.2 "
            "Q13,12.2 12.2,10.4", color, w),
         line(15.6, 0, 15.6, 14.2, color, w * 0.8)]
    return g(d, x, y, s=s)


def round_button(w, h, color, icon, pressed):
    """A round button with a darker lip below; pressed buttons sink onto the lip."""
    r = min(w, h - 3) / 2 - 1.5
    cx = w / 2
    cy = r + 1.5 + (2 if pressed else 0)
    face = darker(color, 0.18) if pressed else color
    out = [circle(cx, h - r - 1.5, r, darker(color, 0.4), SW), circle(cx, cy, r, face, SW),
           op(path(f"M{cx - r * 0.7},{cy - r * 0.2} A{r * 0.75},{r * 0.75} 0 0 1 {cx + r * 0.3},{cy - r * 0.72}", "none", 2.5, "#ffffff"), 0.55)]
    out.append(g(icon, cx, cy))
    return out


def cart():
    return [sp("M-10,-7 L-7,-7 L-4,4 L7,4 L9,-3 L-5.5,-3", "#ffffff", 2.4),
            circle(-2.5, 8, 1.9, "#ffffff", 0), circle(5.5, 8, 1.9, "#ffffff", 0)]


def pause_icon():
    return [rect(-6, -7, 4.5, 14, "#ffffff", 1.2, 1.5), rect(1.5, -7, 4.5, 14, "#ffffff", 1.2, 1.5)]


def speaker(on):
    out = [path("M-9,-3.5 L-5,-3.5 L0,-8.5 L0,8.5 L-5,3.5 L-9,3.5 Z", "#ffffff", 1.4)]
    if on:
        out += [sp("M3,-4 Q6,0 3,4", "#ffffff", 2.2), sp("M6,-7.5 Q11,0 6,7.5", "#ffffff", 2.2)]
    else:
        out += [line(3, -4, 10, 4, P["red"], 2.8), line(10, -4, 3, 4, P["red"], 2.8)]
    return out


def note(on):
    out = [path("M-5,-8 L7,-10 L7,4 L5,4 L5,-6 L-3,-4.5 L-3,6 L-5,6 Z", "#ffffff", 1.2),
           ellipse(-6, 6, 3.4, 2.6, "#ffffff", 1.2), ellipse(4, 4, 3.4, 2.6, "#ffffff", 1.2)]
    if not on:
        out.append(line(-10, 10, 10, -10, P["red"], 3))
    return out


def generate():
    # day banner: a ribbon with folded tails
    day = [poly([(0, 8), (12, 8), (12, 25), (0, 25), (5, 16.5)], P["red_dark"], SW),
           poly([(90, 8), (78, 8), (78, 25), (90, 25), (85, 16.5)], P["red_dark"], SW),
           rect(8, 2, 74, 22, P["red"], SW, 4), op(rect(12, 5, 66, 4, "#ffffff", 0, 2), 0.3)]
    write("game/ui/day", 90, 28, "\n".join(day))
    for pressed in (False, True):
        suf = "_pressed" if pressed else ""
        write(f"game/ui/shop{suf}", 37, 38, "\n".join(round_button(37, 38, P["green"], cart(), pressed)))
        write(f"game/ui/pause{suf}", 37, 39, "\n".join(round_button(37, 39, P["blue"], pause_icon(), pressed)))
    write("game/ui/sfxon", 35, 35, "\n".join(round_button(35, 35, P["orange"], speaker(True), False)))
    write("game/ui/sfxoff", 35, 35, "\n".join(round_button(35, 35, P["grey"], speaker(False), False)))
    write("game/ui/bgmon", 35, 35, "\n".join(round_button(35, 35, P["teal"], note(True), False)))
    write("game/ui/bgmoff", 35, 35, "\n".join(round_button(35, 35, P["grey"], note(False), False)))
    bank = [rect(1, 1, 130, 21, "#2e5d34", SW, 10.5), op(rect(6, 3.5, 120, 4, "#ffffff", 0, 2), 0.18),
            circle(12, 11.5, 8.5, P["gold"], 1.6), circle(12, 11.5, 5.2, "none", 1.4, P["gold_dark"]),
            gdollar(22, 4.5, 1.0, P["yellow"], 2.6)]
    write("game/ui/bank", 132, 23, "\n".join(bank))
    # clock face: dial centred on the picture's centre so the code's mask lines up with it
    cx, cy, R = 17, 18.5, 16
    clock = [circle(6, 4.5, 4.2, P["red"], 1.6), circle(28, 4.5, 4.2, P["red"], 1.6),
             line(9, 33, 6, 36, OUTLINE, 2.4), line(25, 33, 28, 36, OUTLINE, 2.4),
             circle(cx, cy, R, P["red"], SW), circle(cx, cy, 13.5, P["cream"], 1.2)]
    for k in range(12):
        a = math.radians(k * 30)
        r1 = 10.8 if k % 3 else 9.6
        clock.append(line(cx + r1 * math.sin(a), cy - r1 * math.cos(a), cx + 12.6 * math.sin(a), cy - 12.6 * math.cos(a),
                          "#c9a77a", 1.2 if k % 3 else 1.8))
    clock.append(op(sp(f"M{cx - 12},{cy - 6} A13,13 0 0 1 {cx - 4},{cy - 13}", "#ffffff", 2), 0.6))
    write("game/ui/time", 34, 37, "\n".join(clock))
    full = [rect(0, 0, 40, 40, "#000000"), circle(20, 20, 13.5, "#ffffff", 0)]
    write("game/ui/time_mask", 40, 40, "\n".join(full))
    half = [rect(0, 0, 40, 40, "#000000"), path("M20,6.5 A13.5,13.5 0 0 1 20,33.5 Z", "#ffffff", 0)]
    write("game/ui/time_mask_half", 40, 40, "\n".join(half))
    for i, c in enumerate((P["green"], P["orange"], P["red"]), 1):
        bar = [rect(0.75, 0.75, 5.5, 48.5, c, 1.5, 2.75), op(rect(2, 3, 1.6, 40, "#ffffff", 0, 0.8), 0.5)]
        write(f"game/ui/satisfac{i}", 7, 50, "\n".join(bar))
    border = [rect(3, 5, 304, 206, darker(P["wood_dark"], 0.2), 0, 18),
              rect(2, 2, 306, 206, P["wood"], SW, 18), rect(12, 12, 286, 186, P["cream"], SW, 11),
              op(rect(8, 5, 294, 4, "#ffffff", 0, 2), 0.3)]
    border += [circle(x, y, 3, P["wood_dark"], 1.2) for x, y in ((8, 8), (302, 8), (8, 202), (302, 202))]
    border += [sp("M24,40 Q24,24 40,24", P["wood_light"], 2.5), sp("M286,40 Q286,24 270,24", P["wood_light"], 2.5),
               sp("M24,170 Q24,186 40,186", P["wood_light"], 2.5), sp("M286,170 Q286,186 270,186", P["wood_light"], 2.5)]
    write("game/ui/pause_border", 310, 214, "\n".join(border))
    pbtn = [rect(2, 6, 103, 36, P["red_dark"], SW, 12), rect(2, 2, 103, 36, P["orange"], SW, 12),
            op(rect(9, 5, 89, 6, "#ffffff", 0, 3), 0.35)]
    write("game/ui/pause_button", 107, 44, "\n".join(pbtn))


if __name__ == "__main__":
    generate()
