"""Drawing helpers for the screens' art (store, menus, rewards, coin shop, tutorial book).

Built on style.py so both artists share one palette and outline. Words are drawn as paths
(the game's rasteriser drops <text>), from free fonts installed by Debian packages:
fonts-dejavu-core (captions), fonts-lobster (the logo), the game's faces (fonts-roboto-unhinted,
fonts-kaushanscript) and fonts-noto-cjk (Japanese); python3-fonttools converts glyphs.
Run with /usr/bin/python3 so Debian's fontTools is found.
"""
import math
import os

from style import OUTLINE, OUTLINE_W, PALETTE as P, svg, stroke, rrect, circle, ellipse, path

FONT_FILES = {
    "bold": "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "cond": "/usr/share/fonts/truetype/dejavu/DejaVuSansCondensed-Bold.ttf",
    "logo": "/usr/share/fonts/opentype/lobster/lobster.otf",
    # the game's own faces, for words that stand for what a screen shows
    "ui": "/usr/share/fonts/truetype/roboto/unhinted/RobotoCondensed-Bold.ttf",
    "edo": "/usr/share/fonts/opentype/kaushanscript/KaushanScript-Regular.otf",
    # Japanese: Noto Sans CJK JP Bold, the first face of the collection (fonts-noto-cjk)
    "ja": ("/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc", 0),
}
_fonts = {}


def _font(name):
    if name not in _fonts:
        from fontTools.ttLib import TTFont
        source = FONT_FILES[name]
        f = TTFont(source[0], fontNumber=source[1]) if isinstance(source, tuple) else TTFont(source)
        _fonts[name] = (f, f.getGlyphSet(), f.getBestCmap(), f["head"].unitsPerEm, f["hmtx"])
    return _fonts[name]


def text_width(s, size, font="bold"):
    f, gs, cmap, upm, hmtx = _font(font)
    return sum(hmtx[cmap.get(ord(c), ".notdef")][0] for c in s) * size / upm


def text_d(s, x, y, size, font="bold", anchor="middle", max_w=None):
    """Path data of s with its baseline at y; anchor is start, middle or end at x.
    A text wider than max_w is squeezed horizontally to fit."""
    from fontTools.pens.svgPathPen import SVGPathPen
    from fontTools.pens.transformPen import TransformPen
    f, gs, cmap, upm, hmtx = _font(font)
    k = size / upm
    w = text_width(s, size, font)
    kx = k
    if max_w and w > max_w:
        kx = k * max_w / w
        w = max_w
    x0 = {"start": x, "middle": x - w / 2, "end": x - w}[anchor]
    pen = SVGPathPen(gs, ntos=lambda v: f"{v:.2f}".rstrip("0").rstrip("."))
    adv = 0.0
    for c in s:
        gname = cmap.get(ord(c), ".notdef")
        tp = TransformPen(pen, (kx, 0, 0, -k, x0 + adv * kx, y))
        gs[gname].draw(tp)
        adv += hmtx[gname][0]
    return pen.getCommands()


def text(s, x, y, size, fill="#ffffff", font="bold", anchor="middle", outline=OUTLINE,
         ow=None, max_w=None, shadow=None):
    """Words as filled paths, with an outline drawn under the fill so letters keep their weight."""
    d = text_d(s, x, y, size, font, anchor, max_w)
    out = []
    if shadow:
        out.append(f'<path d="{d}" fill="{shadow}" transform="translate(0 {size * 0.08:.2f})" '
                   f'{stroke(ow or size * 0.16, shadow)}/>')
    if outline:
        out.append(f'<path d="{d}" fill="{outline}" {stroke(ow or size * 0.16, outline)}/>')
    out.append(f'<path d="{d}" fill="{fill}"/>')
    return "\n".join(out)


def g(body, transform=None, opacity=None):
    t = f' transform="{transform}"' if transform else ""
    o = f' opacity="{opacity:g}"' if opacity is not None else ""
    return f"<g{t}{o}>\n{body}\n</g>"


def poly(points, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return f'<polygon points="{pts}" fill="{fill}" {s}/>'


def line(x1, y1, x2, y2, color=OUTLINE, w=OUTLINE_W):
    return (f'<line x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}" stroke="{color}" '
            f'stroke-width="{w:g}" stroke-linecap="round"/>')


def pline(points, color=OUTLINE, w=OUTLINE_W, fill="none"):
    pts = " ".join(f"{x:.2f},{y:.2f}" for x, y in points)
    return (f'<polyline points="{pts}" fill="{fill}" stroke="{color}" stroke-width="{w:g}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def lingrad(gid, stops, x1, y1, x2, y2):
    """A linear gradient in user space (the rasteriser gets bounding-box units wrong)."""
    st = "".join(f'<stop offset="{o:g}" stop-color="{c}" stop-opacity="{a:g}"/>'
                 for o, c, a in [(s + (1,))[:3] for s in stops])
    return (f'<defs><linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}">'
            f"{st}</linearGradient></defs>")


def radgrad(gid, stops, cx, cy, r):
    """A radial gradient in user space."""
    st = "".join(f'<stop offset="{o:g}" stop-color="{c}" stop-opacity="{a:g}"/>'
                 for o, c, a in [(s + (1,))[:3] for s in stops])
    return (f'<defs><radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{cx:g}" cy="{cy:g}" r="{r:g}">'
            f"{st}</radialGradient></defs>")


def star_pts(cx, cy, r, inner=0.48, n=5, rot=-90):
    pts = []
    for i in range(n * 2):
        rr = r if i % 2 == 0 else r * inner
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return pts


def star(cx, cy, r, fill=None, sw=None):
    return poly(star_pts(cx, cy, r), fill or P["gold"], sw if sw is not None else max(1, r * 0.12))


def rays(cx, cy, r, n, color, opacity=0.35, width_deg=None, rot=0):
    """A sunburst of n wedges, flat and without outline."""
    wd = width_deg or 180 / n
    out = []
    for i in range(n):
        a0 = math.radians(rot + i * 360 / n - wd / 2)
        a1 = math.radians(rot + i * 360 / n + wd / 2)
        out.append(poly([(cx, cy), (cx + r * math.cos(a0), cy + r * math.sin(a0)),
                         (cx + r * math.cos(a1), cy + r * math.sin(a1))], color, 0))
    return g("\n".join(out), opacity=opacity)


def button(x, y, w, h, color, dark, r=None, sw=None, pressed=False, shine=True):
    """A flat candy button: darker lip below, face on top, a soft highlight band."""
    r = h / 2.6 if r is None else r
    sw = max(1.0, min(OUTLINE_W, h / 14)) if sw is None else sw
    lip = max(1.5, h * 0.12)
    out = []
    if pressed:
        out.append(rrect(x + sw / 2, y + sw / 2 + lip * 0.6, w - sw, h - sw - lip * 0.6, r, dark, sw))
        face_y = y + sw / 2 + lip * 0.6
        face_h = h - sw - lip * 0.6
        out.append(rrect(x + sw / 2, face_y, w - sw, face_h, r, _mix(color, "#000000", 0.18), sw))
    else:
        out.append(rrect(x + sw / 2, y + sw / 2, w - sw, h - sw, r, dark, sw))
        out.append(rrect(x + sw / 2, y + sw / 2, w - sw, h - sw - lip, r, color, 0))
        out.append(rrect(x + sw / 2, y + sw / 2, w - sw, h - sw, r, "none", sw))
        if shine:
            out.append(rrect(x + r * 0.6, y + sw + h * 0.09, w - r * 1.2, h * 0.2, h * 0.1,
                             "#ffffff", 0).replace("/>", ' opacity="0.35"/>'))
    return "\n".join(out)


def _mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


mix = _mix


def coin(cx, cy, r, sw=None, mark=True):
    """A gold coin seen face on, with a rim and a star stamp."""
    sw = sw if sw is not None else max(0.8, r * 0.14)
    out = [circle(cx, cy, r, P["gold"], sw),
           circle(cx, cy, r * 0.72, P["yellow"], 0),
           circle(cx, cy, r * 0.72, "none", sw * 0.6, P["gold_dark"])]
    if mark:
        out.append(poly(star_pts(cx, cy, r * 0.45, 0.5), P["gold_dark"], 0))
    out.append(ellipse(cx - r * 0.38, cy - r * 0.42, r * 0.22, r * 0.13, "#ffffff", 0)
               .replace("/>", ' opacity="0.7"/>'))
    return "\n".join(out)


def coin_side(cx, cy, rx, ry, sw=None):
    """A coin lying flat: an edge band and a face ellipse (for stacks)."""
    sw = sw if sw is not None else max(0.7, rx * 0.09)
    th = ry * 0.7
    return "\n".join([
        path(f"M{cx - rx:.2f},{cy:.2f} v{th:.2f} a{rx:.2f},{ry:.2f} 0 0 0 {2 * rx:.2f},0 "
             f"v{-th:.2f} z", P["gold_dark"], sw),
        ellipse(cx, cy, rx, ry, P["gold"], sw),
        ellipse(cx, cy, rx * 0.65, ry * 0.62, P["yellow"], 0),
    ])


def coin_stack(cx, base_y, rx, n, ry=None, sw=None):
    ry = ry or rx * 0.38
    step = ry * 0.75
    return "\n".join(coin_side(cx, base_y - i * step, rx, ry, sw) for i in range(n))


def burger(cx, cy, w, sw=None, layers=("lettuce", "cheese", "patty")):
    """A friendly burger, centred at (cx, cy), w wide (about 0.85 w high)."""
    sw = sw if sw is not None else max(0.8, w * 0.035)
    h = w * 0.85
    top = cy - h / 2
    out = []
    # bottom bun
    bb_y = cy + h * 0.22
    out.append(path(f"M{cx - w * 0.46:.2f},{bb_y:.2f} h{w * 0.92:.2f} v{h * 0.12:.2f} "
                    f"q0,{h * 0.14:.2f} {-w * 0.12:.2f},{h * 0.14:.2f} h{-w * 0.68:.2f} "
                    f"q{-w * 0.12:.2f},0 {-w * 0.12:.2f},{-h * 0.14:.2f} z", P["bun"], sw))
    y = bb_y
    for layer in reversed(layers):
        if layer == "patty":
            y -= h * 0.17
            out.append(rrect(cx - w * 0.48, y, w * 0.96, h * 0.18, h * 0.08, P["patty"], sw))
        elif layer == "cheese":
            y -= h * 0.06
            out.append(poly([(cx - w * 0.5, y), (cx + w * 0.5, y), (cx + w * 0.44, y + h * 0.1),
                             (cx + w * 0.3, y + h * 0.02), (cx + w * 0.12, y + h * 0.16),
                             (cx - w * 0.02, y + h * 0.04), (cx - w * 0.28, y + h * 0.13),
                             (cx - w * 0.4, y + h * 0.03)], P["cheese"], sw))
        elif layer == "lettuce":
            y -= h * 0.08
            pts = []
            n = 7
            for i in range(n + 1):
                px = cx - w * 0.52 + i * w * 1.04 / n
                pts.append((px, y + (h * 0.11 if i % 2 else h * 0.03)))
            pts = [(cx - w * 0.52, y - h * 0.02), (cx + w * 0.52, y - h * 0.02)] + list(reversed(pts))
            out.append(poly(pts, P["lettuce"], sw))
        elif layer == "tomato":
            y -= h * 0.07
            out.append(rrect(cx - w * 0.44, y, w * 0.88, h * 0.09, h * 0.04, P["tomato"], sw))
    # top bun dome
    tb_bottom = y + h * 0.02
    out.append(path(f"M{cx - w * 0.5:.2f},{tb_bottom:.2f} q{-w * 0.02:.2f},{-(tb_bottom - top):.2f} "
                    f"{w * 0.5:.2f},{-(tb_bottom - top):.2f} q{w * 0.52:.2f},0 {w * 0.5:.2f},"
                    f"{tb_bottom - top:.2f} z", P["bun"], sw))
    for sx, sy in ((-0.22, 0.3), (0.0, 0.18), (0.2, 0.3), (-0.08, 0.42), (0.12, 0.46), (-0.32, 0.52),
                   (0.3, 0.52)):
        out.append(ellipse(cx + sx * w, top + sy * (tb_bottom - top), w * 0.035, w * 0.02,
                           P["sesame"], 0))
    return "\n".join(out)


def gift(cx, cy, w, h, color, ribbon, sw=None, bow=True):
    """A wrapped present, its box w x h centred at (cx, cy) with a lid and a bow on top."""
    sw = sw if sw is not None else max(1, w * 0.03)
    lid_h = h * 0.24
    x0, y0 = cx - w / 2, cy - h / 2 + lid_h * 0.6
    out = [rrect(x0 + w * 0.04, y0, w * 0.92, h - lid_h * 0.6, w * 0.04, color, sw),
           rrect(cx - w * 0.09, y0, w * 0.18, h - lid_h * 0.6, 0, ribbon, sw),
           rrect(x0, y0 - lid_h * 0.5, w, lid_h, w * 0.05, _mix(color, "#ffffff", 0.15), sw),
           rrect(cx - w * 0.1, y0 - lid_h * 0.5, w * 0.2, lid_h, 0, ribbon, sw)]
    if bow:
        by = y0 - lid_h * 0.5
        out.append(path(f"M{cx:.2f},{by:.2f} c{-w * 0.1:.2f},{-h * 0.28:.2f} {-w * 0.42:.2f},"
                        f"{-h * 0.12:.2f} {-w * 0.26:.2f},0 z", ribbon, sw))
        out.append(path(f"M{cx:.2f},{by:.2f} c{w * 0.1:.2f},{-h * 0.28:.2f} {w * 0.42:.2f},"
                        f"{-h * 0.12:.2f} {w * 0.26:.2f},0 z", ribbon, sw))
        out.append(circle(cx, by, w * 0.06, _mix(ribbon, "#000000", 0.15), sw))
    return "\n".join(out)


def arrow_shape(cx, cy, length, thick, fill, sw, angle=0):
    """A fat arrow pointing right (then rotated by angle degrees about its centre)."""
    L, T = length, thick
    hx = L * 0.12
    pts = [(-L / 2, -T * 0.25), (hx, -T * 0.25), (hx, -T * 0.5), (L / 2, 0), (hx, T * 0.5),
           (hx, T * 0.25), (-L / 2, T * 0.25)]
    return g(poly(pts, fill, sw), f"translate({cx:g} {cy:g}) rotate({angle:g})")


def check(cx, cy, s, color=None, sw=None):
    """A bold tick mark, s wide."""
    sw = sw if sw is not None else max(1, s * 0.1)
    color = color or P["green"]
    pts = [(-0.5, 0.02), (-0.25, -0.22), (-0.1, -0.05), (0.3, -0.45), (0.52, -0.2), (-0.1, 0.42)]
    return poly([(cx + x * s, cy + y * s) for x, y in pts], color, sw)


def cross(cx, cy, s, color="#ffffff", sw=None):
    sw = sw if sw is not None else max(1, s * 0.1)
    t = 0.17
    pts = []
    for k in range(4):
        a = math.radians(45 + k * 90)
        ca, sa = math.cos(a), math.sin(a)
        for px, py in ((t, t), (0.5, t), (0.5, -t), (t, -t)):
            # arm along +x rotated by a
            pts.append((px * ca - py * sa, px * sa + py * ca))
    # keep the 12 outer corner points in order around the shape
    outer = []
    for k in range(4):
        a0 = math.radians(45 + k * 90)
        for px, py in ((0.5, -t), (0.5, t)):
            outer.append((px * math.cos(a0) - py * math.sin(a0), px * math.sin(a0) + py * math.cos(a0)))
        a1 = math.radians(45 + k * 90 + 45)
        r_in = t * math.sqrt(2)
        outer.append((r_in * math.cos(a1), r_in * math.sin(a1)))
    return poly([(cx + x * s, cy + y * s) for x, y in outer], color, sw)


def write(root, logical, width, height, body, opaque=False):
    """Write the master of a logical image path (".png"/".jpg" becomes ".svg")."""
    rel = os.path.splitext(logical)[0] + ".svg"
    full = os.path.join(root, rel)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(svg(width, height, body))
    return rel
