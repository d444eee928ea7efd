"""The tutorial book's pages: small pictures of play with a short caption each (369 x 208)."""
import math

from style import OUTLINE, PALETTE as P, rrect, circle, ellipse, path
from ui_common import (g, poly, line, pline, text, button, coin, coin_stack, burger, gift, check, cross,
                       star, mix, rays, arrow_shape)
from ui_store import (FB, TW, f_glyph, bird, soda_cup, fries_box, sundae_cup, plate_top, mug_shape,
                      table_shape, card_frame, buy_ribbon, icon_burger, icon_condiments, icon_soda,
                      icon_fries, icon_plates, icon_mug, icon_table, sauce_bottle, padlock)
from ui_screens import open_box, box_present, cart, coin_pack, PURPLE
from ui_tutorials import chef_head

W, H = 369, 208
CAP_Y = 172          # caption band top
SW = 1.6             # outline at page scale


# ---- burger pieces ----

def piece(kind, cx, y, w):
    """Draws one layer whose bottom is at y; returns (svg, thickness)."""
    if kind == "bottom":
        t = w * 0.2
        return path(f"M{cx - w / 2:.2f},{y - t:.2f} h{w:.2f} v{t * 0.4:.2f} q0,{t * 0.6:.2f} {-w * 0.12:.2f},"
                    f"{t * 0.6:.2f} h{-w * 0.76:.2f} q{-w * 0.12:.2f},0 {-w * 0.12:.2f},{-t * 0.6:.2f} z",
                    P["bun"], SW), t
    if kind == "patty":
        t = w * 0.16
        return rrect(cx - w * 0.48, y - t, w * 0.96, t, t * 0.45, P["patty"], SW), t * 0.9
    if kind == "cheese":
        t = w * 0.08
        return poly([(cx - w * 0.52, y - t), (cx + w * 0.52, y - t), (cx + w * 0.44, y + t * 0.6),
                     (cx + w * 0.3, y - t * 0.2), (cx + w * 0.1, y + t), (cx - w * 0.06, y - t * 0.1),
                     (cx - w * 0.3, y + t * 0.8), (cx - w * 0.42, y - t * 0.2)], P["cheese"], SW), t * 0.8
    if kind == "lettuce":
        t = w * 0.1
        pts = [(cx - w * 0.54, y - t), (cx + w * 0.54, y - t)]
        n = 8
        for i in range(n, -1, -1):
            pts.append((cx - w * 0.54 + i * w * 1.08 / n, y + (t * 0.6 if i % 2 else -t * 0.1)))
        return poly(pts, P["lettuce"], SW), t * 0.8
    if kind == "tomato":
        t = w * 0.09
        return rrect(cx - w * 0.45, y - t, w * 0.9, t, t * 0.4, P["tomato"], SW), t * 0.9
    if kind == "top":
        t = w * 0.42
        out = [path(f"M{cx - w / 2:.2f},{y:.2f} q{-w * 0.02:.2f},{-t:.2f} {w / 2:.2f},{-t:.2f} "
                    f"q{w * 0.52:.2f},0 {w / 2:.2f},{t:.2f} z", P["bun"], SW)]
        for sx, sy in ((-0.2, 0.55), (0.0, 0.75), (0.2, 0.55), (-0.1, 0.35), (0.12, 0.32), (-0.32, 0.3),
                       (0.32, 0.3)):
            out.append(ellipse(cx + sx * w, y - sy * t, w * 0.035, w * 0.02, P["sesame"], 0))
        return "\n".join(out), t
    if kind == "ketchup":
        t = w * 0.02
        d = f"M{cx - w * 0.36:.2f},{y - t:.2f} " + " ".join(
            f"q{w * 0.045:.2f},{w * 0.1 * (1 if i % 2 else -1):.2f} {w * 0.09:.2f},0" for i in range(8))
        return path(d, "none", w * 0.05, P["ketchup"]), 0
    raise ValueError(kind)


def stack(cx, base, w, kinds):
    out, y = [], base
    for k in kinds:
        s, t = piece(k, cx, y, w)
        out.append(s)
        y -= t
    return "\n".join(out)


def food(kind, cx, cy, w):
    """The container-top picture of a piece."""
    if kind == "patty":
        return rrect(cx - w * 0.45, cy - w * 0.14, w * 0.9, w * 0.28, w * 0.12, P["patty"], SW)
    if kind == "cheese":
        return "\n".join([rrect(cx - w * 0.36, cy - w * 0.26, w * 0.72, w * 0.52, w * 0.05, P["cheese"], SW),
                          circle(cx - w * 0.12, cy - w * 0.06, w * 0.07, P["mustard"], 0),
                          circle(cx + w * 0.16, cy + w * 0.1, w * 0.06, P["mustard"], 0)])
    if kind == "lettuce":
        return path(f"M{cx - w * 0.44:.2f},{cy + w * 0.1:.2f} q{w * 0.1:.2f},{-w * 0.42:.2f} {w * 0.44:.2f},"
                    f"{-w * 0.3:.2f} q{w * 0.36:.2f},{-w * 0.1:.2f} {w * 0.44:.2f},{w * 0.3:.2f} "
                    f"q{-w * 0.2:.2f},{w * 0.2:.2f} {-w * 0.44:.2f},{w * 0.1:.2f} "
                    f"q{-w * 0.26:.2f},{w * 0.1:.2f} {-w * 0.44:.2f},{-w * 0.1:.2f} z", P["lettuce"], SW)
    if kind == "tomato":
        return "\n".join([circle(cx - w * 0.14, cy, w * 0.26, P["tomato"], SW),
                          circle(cx + w * 0.18, cy + w * 0.04, w * 0.24, P["tomato"], SW),
                          circle(cx + w * 0.18, cy + w * 0.04, w * 0.12, "#f7826f", 0)])
    if kind == "top":
        return piece("top", cx, cy + w * 0.18, w * 0.9)[0]
    if kind == "bottom":
        return piece("bottom", cx, cy + w * 0.12, w * 0.9)[0]
    raise ValueError(kind)


def container(cx, cy, kind, w=46, glow=False):
    h = w * 0.7
    out = []
    if glow:
        out.append(rrect(cx - w / 2 - 5, cy - h / 2 - 5, w + 10, h + 10, 10, P["yellow"], 0)
                   .replace("/>", ' opacity="0.6"/>'))
    out += [rrect(cx - w / 2, cy - h / 2, w, h, 6, P["silver"], SW),
            rrect(cx - w / 2 + 3, cy - h / 2 + 3, w - 6, h - 6, 4, mix(P["silver"], "#ffffff", 0.5), 0),
            food(kind, cx, cy, w * 0.72)]
    return "\n".join(out)


def hand(x, y, s=1.0, angle=0):
    """A pointing glove whose fingertip is at (x, y), with tap ripples."""
    body = "\n".join([
        circle(0, 0, 9, "none", 2, P["white"]).replace('stroke-width="2"', 'stroke-width="2" opacity="0.9"'),
        circle(0, 0, 14, "none", 1.5, P["white"]).replace('stroke-width="1.5"', 'stroke-width="1.5" opacity="0.6"'),
        path("M-5,2 v-0 q0,-5 5,-5 q5,0 5,5 v18 q5,-3 10,0 q5,-2 9,2 q6,-1 7,5 v12 q0,14 -16,16 h-8 "
             "q-12,0 -16,-10 l-8,-16 q-2,-5 3,-7 q4,-1 7,4 l2,3 z", P["white"], 2),
        path("M15,20 v8 M24,22 v7", "none", 1.4),
    ])
    return g(body, f"translate({x:.1f} {y:.1f}) rotate({angle}) scale({s})")


def person(cx, cy, s, shirt, skin, hair, mood="happy"):
    """A seated customer seen from the front, head centre at (cx, cy)."""
    out = [path(f"M{cx - s * 0.75:.2f},{cy + s * 1.6:.2f} q0,{-s * 0.9:.2f} {s * 0.75:.2f},{-s * 0.9:.2f} "
                f"q{s * 0.75:.2f},0 {s * 0.75:.2f},{s * 0.9:.2f} z", shirt, SW),
           circle(cx, cy, s * 0.52, skin, SW),
           path(f"M{cx - s * 0.52:.2f},{cy - s * 0.02:.2f} q{-s * 0.02:.2f},{-s * 0.6:.2f} {s * 0.52:.2f},"
                f"{-s * 0.58:.2f} q{s * 0.56:.2f},0 {s * 0.52:.2f},{s * 0.56:.2f} q{-s * 0.4:.2f},{-s * 0.16:.2f} "
                f"{-s * 0.7:.2f},{-s * 0.3:.2f} q{-s * 0.2:.2f},{s * 0.2:.2f} {-s * 0.34:.2f},{s * 0.32:.2f} z",
                hair, SW),
           circle(cx - s * 0.18, cy + s * 0.04, s * 0.06, OUTLINE, 0),
           circle(cx + s * 0.18, cy + s * 0.04, s * 0.06, OUTLINE, 0)]
    if mood == "happy":
        out.append(path(f"M{cx - s * 0.18:.2f},{cy + s * 0.22:.2f} q{s * 0.18:.2f},{s * 0.18:.2f} "
                        f"{s * 0.36:.2f},0", "none", SW))
    elif mood == "angry":
        out += [path(f"M{cx - s * 0.16:.2f},{cy + s * 0.32:.2f} q{s * 0.16:.2f},{-s * 0.14:.2f} "
                     f"{s * 0.32:.2f},0", "none", SW),
                line(cx - s * 0.3, cy - s * 0.12, cx - s * 0.08, cy - s * 0.04, OUTLINE, SW),
                line(cx + s * 0.3, cy - s * 0.12, cx + s * 0.08, cy - s * 0.04, OUTLINE, SW)]
    else:
        out.append(line(cx - s * 0.14, cy + s * 0.26, cx + s * 0.14, cy + s * 0.26, OUTLINE, SW))
    return "\n".join(out)


def balloon(cx, cy, w, h, inner, tail="left"):
    tx = cx - w * 0.3 if tail == "left" else cx + w * 0.3
    d = tail == "left" and -1 or 1
    return "\n".join([
        poly([(tx - 6, cy + h / 2 - 2), (tx + 6, cy + h / 2 - 2), (tx + d * 10, cy + h / 2 + 12)], P["white"], SW),
        rrect(cx - w / 2, cy - h / 2, w, h, 12, P["white"], SW),
        rrect(cx - w / 2 + 4, cy + h / 2 - 6, w - 8, 5, 0, P["white"], 0),
        inner])


def patience(x, y, level, h=46):
    """A vertical satisfaction bar: full green, then orange, then red."""
    col = {3: P["green"], 2: P["orange"], 1: P["red"]}[level]
    fill = h * level / 3
    return "\n".join([rrect(x - 4.5, y, 9, h, 4, P["grey_light"], SW),
                      rrect(x - 3, y + h - fill + 1.5, 6, fill - 3, 3, col, 0)])


def dustbin(cx, cy, s, open_lid=False):
    out = [poly([(cx - s * 0.42, cy - s * 0.3), (cx + s * 0.42, cy - s * 0.3), (cx + s * 0.34, cy + s * 0.55),
                 (cx - s * 0.34, cy + s * 0.55)], P["grey"], SW)]
    for dx in (-0.18, 0, 0.18):
        out.append(line(cx + dx * s, cy - s * 0.18, cx + dx * s * 0.85, cy + s * 0.45, P["grey_dark"], SW))
    lid = "\n".join([rrect(-s * 0.5, -s * 0.1, s, s * 0.14, s * 0.05, P["grey_dark"], SW),
                     rrect(-s * 0.12, -s * 0.2, s * 0.24, s * 0.1, s * 0.04, P["grey_dark"], SW)])
    if open_lid:
        out.append(g(lid, f"translate({cx - s * 0.1:.1f} {cy - s * 0.62:.1f}) rotate(-20)"))
    else:
        out.append(g(lid, f"translate({cx:.1f} {cy - s * 0.3:.1f})"))
    return "\n".join(out)


def counter(y, x0=0, x1=W, color=None):
    color = color or P["wood"]
    return "\n".join([rrect(x0 - 4, y, x1 - x0 + 8, CAP_Y - y + 4, 0, color, SW),
                      rrect(x0 - 4, y, x1 - x0 + 8, 8, 0, mix(color, "#ffffff", 0.2), SW)])


def board(cx, y, w=96):
    return "\n".join([rrect(cx - w / 2, y, w, 14, 6, P["wood_light"], SW),
                      circle(cx + w / 2 - 9, y + 7, 2.5, P["wood_dark"], 0)])


def dashed_arrow(x1, y1, x2, y2, color=None):
    color = color or P["red"]
    a = math.degrees(math.atan2(y2 - y1, x2 - x1))
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2 - 24
    d = f"M{x1:.1f},{y1:.1f} Q{mx:.1f},{my:.1f} {x2:.1f},{y2:.1f}"
    a = math.degrees(math.atan2(y2 - my, x2 - mx))
    head = g(poly([(-2, -8), (12, 0), (-2, 8)], color, SW), f"translate({x2:.1f} {y2:.1f}) rotate({a:.1f})")
    return "\n".join([f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="6" stroke-linecap="round" '
                      f'stroke-dasharray="9 7"/>',
                      f'<path d="{d}" fill="none" stroke="{color}" stroke-width="3.4" stroke-linecap="round" '
                      f'stroke-dasharray="9 7"/>', head])


# ---- page frame ----

def page(n, color, caption, body, sky=None):
    bg = sky or mix(P["sky"], "#ffffff", 0.45)
    return "\n".join([
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="{bg}"/>',
        body,
        rrect(-2, CAP_Y, W + 4, H - CAP_Y + 2, 0, P["cream"], 0),
        line(0, CAP_Y, W, CAP_Y, OUTLINE, 2),
        text(caption, W / 2 + 14, CAP_Y + 24, 17, mix(P["wood_dark"], "#000000", 0.3), "bold", outline=None,
             max_w=W - 64),
        circle(22, CAP_Y + 18, 13, color, 2),
        text(str(n), 22, CAP_Y + 24.5, 16, P["white"], "bold", outline=OUTLINE, ow=3),
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>',
    ])


def desk(highlight=None, stack_kinds=("bottom",), bottles=True):
    """The burger desk: ingredient containers on the left, the board, bun boxes on the right."""
    out = [counter(96)]
    kinds = [("lettuce", 36, 122), ("cheese", 88, 122), ("patty", 140, 122),
             ("tomato", 36, 154), ("top", 316, 112), ("bottom", 316, 150)]
    # second row sits lower on the counter
    for kind, x, y in kinds:
        if kind == "tomato":
            continue
        out.append(container(x, y, kind, 46 if kind not in ("top", "bottom") else 52, glow=(kind == highlight)))
    out.append(board(230, 150))
    if stack_kinds:
        out.append(stack(230, 150, 70, stack_kinds))
    if bottles:
        out.append(sauce_bottle(250, 72, 44, P["ketchup"], P["white"], SW) if highlight != "ketchup" else "")
        out.append(sauce_bottle(280, 74, 40, P["mustard"], P["red"], SW))
    # the waiting customer and the order to build
    inner = stack(136, 62, 40, ("bottom", "patty", "cheese", "lettuce", "top")) + "\n" + text(
        "3", 172, 54, 18, P["red"], "bold", outline=OUTLINE, ow=3)
    out += [person(52, 54, 26, P["purple"], P["skin2"], P["hair1"]), patience(18, 34, 3),
            balloon(146, 40, 76, 52, inner)]
    return "\n".join(out)


def customer_row(order_kinds, count, level=3, mood="happy", x=70):
    """A customer seated behind the counter with an order balloon."""
    out = [person(x, 52, 30, P["blue"], P["skin2"], P["hair2"], mood), patience(x - 40, 34, level)]
    inner = stack(x + 80, 56, 40, order_kinds) + "\n" + text(str(count), x + 116, 50, 18, P["red"], "bold",
                                                              outline=OUTLINE, ow=3)
    out.append(balloon(x + 90, 38, 76, 50, inner))
    return "\n".join(out)


def make_burger_pages():
    c = P["orange"]
    pages = []
    pages.append(page(1, c, "Tap the bottom bun first", "\n".join([
        desk("bottom", ()), dashed_arrow(300, 136, 248, 140), hand(318, 150, 1.0, -10)])))
    pages.append(page(2, c, "Tap a patty to add it", "\n".join([
        desk("patty", ("bottom",)), dashed_arrow(150, 108, 214, 132), hand(140, 124, 1.0, -10)])))
    pages.append(page(3, c, "Add the fillings you like", "\n".join([
        desk("cheese", ("bottom", "patty")), dashed_arrow(98, 108, 212, 124), hand(88, 124, 1.0, -10)])))
    pages.append(page(4, c, "Top bun on, then a sauce", "\n".join([
        desk("ketchup", ("bottom", "patty", "cheese", "lettuce", "top")),
        g(sauce_bottle(0, 0, 46, P["ketchup"], P["white"], SW), "translate(232 50) rotate(160)"),
        f'<path d="M232,82 q-4,10 2,18" fill="none" stroke="{P["ketchup"]}" stroke-width="4" '
        f'stroke-linecap="round"/>', hand(262, 64, 0.9, -30)])))
    # page 5: drag the burger to the customer
    pages.append(page(5, c, "Drag the burger to the customer", "\n".join([
        counter(110), person(70, 60, 32, P["green"], P["skin1"], P["hair3"]),
        board(270, 150), stack(270, 150, 66, ("bottom", "patty", "cheese", "lettuce", "top")),
        dashed_arrow(250, 112, 110, 92), hand(300, 132, 1.0, -20)])))
    # page 6: match the balloon and the number
    order = stack(228, 86, 60, ("bottom", "patty", "cheese", "lettuce", "top"))
    pages.append(page(6, c, "Match the picture and the number", "\n".join([
        counter(120), person(70, 70, 34, P["red"], P["skin3"], P["hair1"]),
        balloon(220, 62, 150, 74, order + "\n" + text("3", 280, 78, 30, P["red"], "bold", outline=OUTLINE, ow=4)),
        text("= fillings between the buns", 236, 146, 12, P["white"], "bold", outline=OUTLINE, ow=3)])))
    # page 7: patience
    bars = []
    for i, (lvl, mood) in enumerate(((3, "happy"), (2, "plain"), (1, "angry"))):
        x = 76 + i * 110
        bars += [person(x, 70, 30, [P["blue"], P["teal"], P["purple"]][i], P["skin2"], P["hair4"], mood),
                 patience(x - 42, 50, lvl)]
    pages.append(page(7, c, "Serve fast before patience runs out", "\n".join(
        [counter(126)] + bars + [arrow_shape(130, 150, 40, 18, P["yellow"], SW), arrow_shape(240, 150, 40, 18,
                                                                                          P["yellow"], SW)])))
    # page 8: sides and the dustbin
    pages.append(page(8, c, "Drag sides too; bin a wrong burger", "\n".join([
        counter(110), person(70, 56, 30, P["orange"], P["skin4"], P["hair1"]),
        soda_cup(150, 132, 40, SW), fries_box(192, 134, 40, SW),
        dashed_arrow(150, 104, 104, 84, P["blue"]),
        board(250, 150), stack(250, 150, 60, ("bottom", "tomato", "top")),
        circle(222, 104, 10, P["red"], SW), cross(222, 104, 12, P["white"], 1),
        dustbin(336, 130, 44, True), arrow_shape(300, 118, 26, 16, P["yellow"], SW, 20)])))
    return pages


# ---- store pages ----

def mini_card(cx, cy, inner, state="price", s=0.8):
    body = "\n".join([rrect(-45, -38.5, 90, 77, 6, P["grey_light"], 0), inner, card_frame()
                      .replace("<rect", "<rect transform=\"translate(-48.5 -41.5)\"")
                      .replace("<circle", "<circle transform=\"translate(-48.5 -41.5)\"")])
    if state == "price":
        body += "\n" + g(buy_ribbon(), "translate(-1 -1)")
    elif state == "inUse":
        body += "\n" + check(34, 27, 18, P["green"], 1.4)
    elif state == "lock":
        body += "\n" + g(padlock(), "translate(-53.4 -31.9)")
    return g(body, f"translate({cx} {cy}) scale({s})")


def store_frame():
    return "\n".join([f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{P["cream"]}"/>',
                      f'<rect x="0" y="0" width="{W}" height="30" fill="{P["red"]}"/>',
                      line(0, 30, W, 30, OUTLINE, 2)])


def tab(cx, cy, icon, w_, h_, active=False, s=0.7):
    col = P["yellow"] if active else P["red"]
    body = "\n".join([
        path("M2,2 h112 q3,0 5,3 l9,20 l-9,20 q-2,3 -5,3 h-112 q-1,0 -1,-1 v-44 q0,-1 1,-1 z", col, 1.8),
        circle(34, 24, 17, P["cream"], 1.6),
        g(icon, f"translate({34 - w_ / 2} {24 - h_ / 2})"),
        rrect(62, 20, 40, 8, 4, P["white"] if not active else P["red"], 0)])
    return g(body, f"translate({cx - 64 * s} {cy - 25 * s}) scale({s})")


def shopping_pages():
    c = P["blue"]
    pages = []
    # 1: the store button of the day screen
    pages.append(page(1, c, "Tap the store button", "\n".join([
        f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{mix(P["sky"], "#ffffff", 0.2)}"/>',
        counter(120), person(90, 84, 30, P["green"], P["skin1"], P["hair2"]),
        rrect(236, 20, 66, 66, 14, P["orange"], 2.2), cart(269, 52, 40),
        circle(300, 24, 10, "#e60000", 1.6), text("!", 300, 29, 14, P["white"], "bold", outline=None),
        hand(272, 72, 1.0, -10)])))
    # 2: tabs
    tabs = [(icon_burger(), 33, 27), (icon_condiments(), 17.5, 17.5), (icon_soda(), 14.75, 14.75),
            (icon_fries(), 23.25, 23.25)]
    body = [store_frame()]
    for i, (ic, w_, h_) in enumerate(tabs):
        body.append(tab(60, 54 + i * 36, ic, w_, h_, active=(i == 2)))
    body += [mini_card(190, 100, soda_cup(0, 4, 48, SW), "inUse", 0.7),
             mini_card(268, 100, soda_cup(0, 4, 48, SW, P["blue"]), "price", 0.7),
             hand(96, 134, 0.9, -10),
             text("Pick a tab", 230, 22, 16, P["white"], "bold", outline=OUTLINE, ow=3)]
    pages.append(page(2, c, "Each tab holds one kind of item", "\n".join(body)))
    # 3: buy
    body = [store_frame()]
    items = [plate_top(0, 8, 30, 18, SW), plate_top(0, 8, 30, 18, SW, trim=P["blue"]),
             plate_top(0, 8, 30, 18, SW, trim=P["gold"], inner=P["cream"])]
    for i, it in enumerate(items):
        body.append(mini_card(80 + i * 106, 96, it, "inUse" if i == 0 else "price", 0.95))
    body += [hand(205, 112, 1.0, -10),
             text("G$500", 210, 66, 12, P["white"], "bold", outline=OUTLINE, ow=3)]
    pages.append(page(3, c, "Tap an item to see its price and buy", "\n".join(body)))
    # 4: use or not use
    pop = "\n".join([rrect(60, 16, 250, 150, 16, P["wood"], 2.2), rrect(68, 24, 234, 134, 11, P["paper"], 1.6),
                     mug_shape(130, 86, 60, SW, band=P["gold"]),
                     button(196, 56, 90, 28, P["red"], P["red_dark"], r=10, sw=1.6),
                     text("NOT USE", 241, 76, 14, P["white"], "bold", outline=OUTLINE, ow=3),
                     button(196, 100, 90, 28, P["green"], P["green_dark"], r=10, sw=1.6),
                     text("USE", 241, 120, 16, P["white"], "bold", outline=OUTLINE, ow=3)])
    pages.append(page(4, c, "Owned items: choose USE or NOT USE", "\n".join(
        [store_frame(), pop, hand(252, 122, 0.9, -10)])))
    # 5: limits of fillings and sauces
    body = [counter(104)]
    kinds = ["lettuce", "cheese", "patty", "tomato", "lettuce", "cheese", "patty", "tomato", "cheese"]
    for i, k in enumerate(kinds):
        row, col = divmod(i, 5)
        body.append(container(40 + col * 48 + row * 24, 126 + row * 29, k, 38))
    body += [rrect(20, 20, 150, 70, 12, P["white"], SW),
             text("9", 60, 72, 44, P["orange"], "bold", outline=OUTLINE, ow=5),
             text("fillings", 118, 52, 14, OUTLINE, "bold", outline=None),
             text("at most", 118, 72, 12, P["grey_dark"], "bold", outline=None),
             rrect(200, 20, 150, 70, 12, P["white"], SW),
             sauce_bottle(232, 56, 50, P["ketchup"], P["white"], SW),
             sauce_bottle(256, 60, 44, P["mustard"], P["red"], SW),
             text("2-3", 310, 62, 24, P["red"], "bold", outline=OUTLINE, ow=4),
             text("sauces", 310, 82, 12, OUTLINE, "bold", outline=None)]
    pages.append(page(5, c, "Up to 9 fillings, 2 or 3 sauces", "\n".join(body)))
    # 6: one of each type
    body = [counter(120),
            table_shape(110, 112, 120, SW, P["wood_light"], P["wood_dark"]),
            plate_top(96, 96, 30, 9, SW, trim=P["gold"]),
            mug_shape(140, 86, 28, SW, band=P["red"], steam=False),
            check(110, 40, 34, P["green"], SW),
            g("\n".join([plate_top(0, 0, 24, 14, SW, trim=P["blue"]),
                         line(-26, -18, 26, 18, P["red"], 4)]), "translate(260 70)"),
            g("\n".join([plate_top(0, 0, 24, 14, SW), line(-26, -18, 26, 18, P["red"], 4)]),
              "translate(300 118)"),
            text("One of each in use", 250, 30, 14, OUTLINE, "bold", outline=None)]
    pages.append(page(6, c, "Plates, mugs, tables: one of each", "\n".join(body)))
    return pages


def coins_pages():
    c = P["green"]
    pages = []
    # 1: daily reward boxes
    body = [rays(W / 2, 70, 260, 16, P["yellow"], 0.4)]
    for i in range(4):
        x = 14 + i * 66
        if i < 2:
            body.append(g(open_box(94, 84, P["red"], P["yellow"]) + "\n" + coin(47, 40, 12, 1.4),
                          f"translate({x} 64) scale(0.62)"))
        else:
            body.append(g(box_present(94, 84, P["red"], P["yellow"]), f"translate({x} 64) scale(0.62)"))
    body += [g(box_present(134, 94, PURPLE, P["gold"]), "translate(282 56) scale(0.6)"),
             text("Day 1", 43, 132, 12, OUTLINE, "bold", outline=None),
             text("Day 5", 322, 132, 12, OUTLINE, "bold", outline=None),
             text("Play every day!", W / 2, 36, 20, P["yellow"], "bold", outline=OUTLINE, ow=4)]
    pages.append(page(1, c, "Start the game daily for a reward", "\n".join(body)))
    # 2: posting
    body = [rrect(40, 20, 200, 140, 14, FB, 2.2), rrect(48, 46, 184, 106, 9, P["paper"], 1.6),
            f_glyph(62, 33, 16, FB), rrect(58, 56, 164, 50, 6, P["white"], 1.2, P["grey"]),
            line(66, 70, 200, 70, P["grey"], 2), line(66, 84, 170, 84, P["grey"], 2),
            button(90, 114, 100, 30, FB, "#2a4273", r=10, sw=1.6),
            text("POST", 140, 135, 15, P["white"], "bold", outline=None),
            hand(150, 136, 0.9, -10),
            coin_stack(300, 140, 26, 5, 9, 1.6), coin(300, 62, 24, 2),
            text("G$1,000", 300, 112, 18, P["yellow"], "bold", outline=OUTLINE, ow=4),
            text("once a day", 300, 164, 11, OUTLINE, "bold", outline=None)]
    pages.append(page(2, c, "Post or tweet once a day: G$1,000", "\n".join(body)))
    # 3: like and follow
    body = [circle(70, 80, 46, FB, 2.2), f_glyph(70, 80, 42, FB),
            circle(200, 80, 46, TW, 2.2), bird(200, 82, 62, P["white"]),
            text("+", 135, 92, 34, P["white"], "bold", outline=OUTLINE, ow=4),
            coin(300, 66, 26, 2), coin_stack(300, 146, 24, 4, 8, 1.6),
            text("G$2,000", 300, 118, 18, P["yellow"], "bold", outline=OUTLINE, ow=4),
            text("each, only once", 135, 152, 13, OUTLINE, "bold", outline=None)]
    pages.append(page(3, c, "Like and follow us: G$2,000 each", "\n".join(body)))
    # 4: coin packs
    body = [rays(W / 2, 80, 260, 16, P["yellow"], 0.35)]
    for i, n in enumerate((1, 3, 6)):
        x = 70 + i * 114
        body += [rrect(x - 46, 18, 92, 148, 10, P["wood"], 2), rrect(x - 40, 24, 80, 136, 7, P["paper"], 1.4),
                 g(coin_pack(n), f"translate({x - 42} 28) scale(0.6)"),
                 button(x - 32, 132, 64, 22, P["green"], P["green_dark"], r=8, sw=1.4)]
    body.append(hand(190, 146, 0.8, -10))
    pages.append(page(4, c, "Need more? Buy a coin pack", "\n".join(body)))
    return pages


def assets():
    out = []
    for i, body in enumerate(make_burger_pages(), 1):
        out.append((f"media/tutorials/page/1_making_burger/tutorial1_{i}.png", W, H, body))
    for i, body in enumerate(shopping_pages(), 1):
        out.append((f"media/tutorials/page/2_store_buy/tutorial2_{i}.png", W, H, body))
    for i, body in enumerate(coins_pages(), 1):
        out.append((f"media/tutorials/page/4_free_coins/tutorial4_{i}.png", W, H, body))
    return out
