"""First-time hints (box, arrow, skip button) and the tutorial book's frame and chapter buttons."""
from style import OUTLINE, PALETTE as P, rrect, circle, ellipse, path
from ui_common import g, poly, line, pline, text, button, coin, coin_stack, burger, gift, star, mix, arrow_shape
from ui_store import back_button, shop_front
from ui_screens import cart

CHAPTER = {1: (P["orange"], mix(P["orange"], "#000000", 0.35)),
           2: (P["blue"], P["blue_dark"]),
           3: (P["green"], P["green_dark"])}


def chef_head(cx, cy, s):
    """Our little chef: round face, tall hat, moustache."""
    sw = max(1, s * 0.05)
    return "\n".join([
        rrect(cx - s * 0.3, cy - s * 0.78, s * 0.6, s * 0.42, s * 0.06, P["white"], sw),
        circle(cx - s * 0.22, cy - s * 0.8, s * 0.2, P["white"], sw),
        circle(cx + s * 0.22, cy - s * 0.8, s * 0.2, P["white"], sw),
        circle(cx, cy - s * 0.92, s * 0.24, P["white"], sw),
        rrect(cx - s * 0.3, cy - s * 0.66, s * 0.6, s * 0.3, 0, P["white"], 0),
        circle(cx, cy, s * 0.4, P["skin1"], sw),
        rrect(cx - s * 0.34, cy - s * 0.44, s * 0.68, s * 0.12, s * 0.04, P["white"], sw),
        circle(cx - s * 0.14, cy - s * 0.06, s * 0.05, OUTLINE, 0),
        circle(cx + s * 0.14, cy - s * 0.06, s * 0.05, OUTLINE, 0),
        path(f"M{cx - s * 0.2:.2f},{cy + s * 0.1:.2f} q{s * 0.1:.2f},{-s * 0.08:.2f} {s * 0.2:.2f},0 "
             f"q{s * 0.1:.2f},{-s * 0.08:.2f} {s * 0.2:.2f},0 q{-s * 0.1:.2f},{s * 0.12:.2f} {-s * 0.2:.2f},"
             f"{s * 0.04:.2f} q{-s * 0.1:.2f},{s * 0.08:.2f} {-s * 0.2:.2f},{-s * 0.04:.2f} z",
             P["hair2"], sw * 0.6),
        path(f"M{cx - s * 0.1:.2f},{cy + s * 0.2:.2f} q{s * 0.1:.2f},{s * 0.08:.2f} {s * 0.2:.2f},0",
             "none", sw, OUTLINE),
        circle(cx - s * 0.26, cy + s * 0.1, s * 0.06, P["pink"], 0),
        circle(cx + s * 0.26, cy + s * 0.1, s * 0.06, P["pink"], 0),
    ])


def hint_box(w=255, h=105):
    return "\n".join([
        rrect(4, 6, w - 8, h - 8, 16, "#000000", 0).replace("/>", ' opacity="0.25"/>'),
        rrect(3, 3, w - 8, h - 8, 16, P["wood"], 2.2),
        rrect(9, 9, w - 20, h - 20, 11, P["paper"], 1.6),
        circle(32, 62, 20, P["yellow"], 0).replace("/>", ' opacity="0.45"/>'),
        chef_head(31, 62, 40),
    ])


def hint_arrow(w=36, h=36.67):
    return "\n".join([arrow_shape(w / 2, h / 2, 33, 32, P["yellow"], 2.2)])


def book_bg(w=568, h=320):
    out = [f'<rect x="0" y="0" width="{w}" height="{h}" fill="{P["cream"]}"/>']
    s = 32
    for yi in range(0, h // s + 1):
        for xi in range(0, w // s + 1):
            if (xi + yi) % 2 == 0:
                out.append(f'<rect x="{xi * s}" y="{yi * s}" width="{s}" height="{s}" fill="#fbe3c0"/>')
    out.append(f'<rect x="0" y="{h - 10}" width="{w}" height="10" fill="{P["wood"]}"/>')
    return "\n".join(out)


def book_header(w=568, h=60):
    n = 24
    st = w / n
    scallop = "".join(f"a{st / 2:.2f},{st / 3:.2f} 0 0 1 {-st:.2f},0 " for _ in range(n))
    return "\n".join([
        path(f"M0,0 h{w} v{h - 8} {scallop}z", P["red_dark"], 0),
        path(f"M0,0 h{w} v{h - 12} {scallop}z", P["red"], 0),
        path(f"M0,{h - 12} h{w} {scallop}", "none", 2),
        f'<rect x="0" y="6" width="{w}" height="6" fill="#ffffff" opacity="0.2"/>',
    ])


def chapter_button(n, pressed, w=160, h=99):
    color, dark = CHAPTER[n]
    dy = 2 if pressed else 0
    face = mix(color, "#000000", 0.15) if pressed else color
    out = [rrect(2, 4, w - 4, h - 6, 14, dark, 2),
           rrect(2, 2 + dy, w - 4, h - 6, 14, face, 2),
           rrect(9, 9 + dy, w - 18, h - 22, 9, mix(P["cream"], color, 0.1) if not pressed else P["grey_light"], 1.6)]
    px, py = 56, 44 + dy
    if n == 1:
        out.append(burger(px, py, 62, 2))
    elif n == 2:
        out.append(shop_front(px - 4, py, 50, 1.6))
        out.append(g(cart(0, 0, 30, P["white"]).replace(f'fill="{P["white"]}"', f'fill="{P["yellow"]}"'),
                     f"translate({px + 30} {py + 12})"))
    else:
        out += [coin_stack(px - 14, py + 24, 14, 4, 5.5, 1.4), coin_stack(px + 14, py + 26, 14, 3, 5.5, 1.4),
                coin(px + 2, py - 6, 16, 1.8), gift(px + 40, py + 8, 26, 26, P["red"], P["yellow"], 1.4)]
    # the sash the chapter title sits on (code writes it at +29, +25.3, turned -20 degrees)
    # a ribbon with swallowtail ends, kept short enough to stay on the button; its stitches run
    # along the edges, clear of the 10-point title (Japanese glyphs fill the whole em)
    ribbon = [(-40, -9), (40, -9), (35, 0), (40, 9), (-40, 9), (-35, 0)]
    band = mix(P["red"], P["red_dark"], 0.35) if n == 1 else dark   # brown on orange read as wood
    stitch = mix(band, "#ffffff", 0.45)
    sash = "\n".join([poly([(x + 0.8, y + 1.6) for x, y in ribbon], "#000000", 0).replace("/>", ' opacity="0.25"/>'),
                      poly(ribbon, band, 1.6),
                      line(-33, -7.2, 33, -7.2, stitch, 0.8).replace("/>", ' stroke-dasharray="2.4 1.8"/>'),
                      line(-33, 7.2, 33, 7.2, stitch, 0.8).replace("/>", ' stroke-dasharray="2.4 1.8"/>')])
    out.append(g(sash, f"translate({w / 2 + 29} {h / 2 + 25.3 + dy}) rotate(-20)"))
    return "\n".join(out)


def assets():
    out = [
        ("media/tutorials/box.png", 255, 105, hint_box()),
        ("media/tutorials/arrow.png", 36, 36.67, hint_arrow()),
        ("media/tutorials/button.png", 70, 25, button(0, 0, 70, 25, P["red"], P["red_dark"], r=10, sw=1.4)),
        ("media/tutorials/page/bg.png", 568, 320, book_bg()),
        ("media/tutorials/page/header.png", 568, 60, book_header()),
        ("media/tutorials/page/back.png", 59, 49, back_button(59, 49)),
        ("media/tutorials/page/backpressed.png", 59, 49,
         back_button(59, 49).replace(P["red"], mix(P["red"], "#000000", 0.2))),
    ]
    for n in (1, 2, 3):
        out.append((f"media/tutorials/page/tutorial{n}_a.png", 160, 99, chapter_button(n, False)))
        out.append((f"media/tutorials/page/tutorial{n}_b.png", 160, 99, chapter_button(n, True)))
    return out
