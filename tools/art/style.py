"""Shared look of every Grubbly picture: one palette, one outline, a few drawing helpers.

Both art generators import this module, so a colour changed here changes it everywhere.
The SVG written here must stay within what the game's rasteriser draws well: paths, rects,
circles, ellipses, polygons, lines, plain fills and strokes, linear/radial gradients.
No <text>, <use>, <image>, filters, clip paths, masks or CSS style sheets.
"""

OUTLINE = "#3b2314"        # dark chocolate outline on every shape
OUTLINE_W = 2.0            # outline width in points at the drawn size (scale down for tiny art)

PALETTE = {
    # warm food colours
    "bun": "#e8a94f", "bun_dark": "#c98233", "sesame": "#fff3d6",
    "patty": "#7a4a2a", "patty_dark": "#5a331b", "chicken": "#d9a15b", "fish": "#e9c889",
    "cheese": "#ffcc33", "lettuce": "#7cc242", "lettuce_dark": "#4f9a2a", "tomato": "#e8432e",
    "onion": "#f2e3f5", "onion_ring": "#e0b66c", "pickle": "#6a9a2f", "bacon": "#c8553d",
    "egg_white": "#fffdf5", "egg_yolk": "#ffb020", "ketchup": "#d7261e", "mustard": "#f2c12e",
    "mayo": "#f7f1dc", "bbq": "#6b2e1b", "green_pepper": "#3fa34d", "jalapeno": "#2e8b3a",
    "pineapple": "#f7d046", "purple": "#6c3483", "avocado": "#9cc94b", "nacho": "#f0b73d",
    # restaurant and UI
    "cream": "#fff6e5", "paper": "#fffdf7", "wood": "#b9773e", "wood_dark": "#8a5226",
    "wood_light": "#d79a5c", "red": "#e2412f", "red_dark": "#a92a1d", "yellow": "#fac52e",
    "orange": "#f28c28", "green": "#48b04a", "green_dark": "#2f7d32", "blue": "#3a8fd9",
    "blue_dark": "#245e96", "sky": "#bfe6ff", "teal": "#2bb3a3", "pink": "#f48fb1",
    "grey": "#9e9e9e", "grey_light": "#e6e6e6", "grey_dark": "#555555", "white": "#ffffff",
    "black": "#222222", "gold": "#f5b81c", "gold_dark": "#c68a0e", "silver": "#cfd8dc",
    "skin1": "#f9d2b0", "skin2": "#e8b48a", "skin3": "#c68a5e", "skin4": "#9a6440", "skin5": "#6e4329",
    "hair1": "#2b1b10", "hair2": "#6b3e1f", "hair3": "#d8a040", "hair4": "#a33a1a", "hair5": "#444444",
}


def svg(width, height, body, view=None):
    """A complete SVG document drawn at width x height points."""
    vb = view or f"0 0 {width:g} {height:g}"
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width:g}" height="{height:g}" '
            f'viewBox="{vb}">\n{body}\n</svg>\n')


def stroke(w=OUTLINE_W, color=OUTLINE):
    return f'stroke="{color}" stroke-width="{w:g}" stroke-linejoin="round" stroke-linecap="round"'


def rrect(x, y, w, h, r, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    return f'<rect x="{x:g}" y="{y:g}" width="{w:g}" height="{h:g}" rx="{r:g}" fill="{fill}" {s}/>'


def circle(cx, cy, r, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    return f'<circle cx="{cx:g}" cy="{cy:g}" r="{r:g}" fill="{fill}" {s}/>'


def ellipse(cx, cy, rx, ry, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    return f'<ellipse cx="{cx:g}" cy="{cy:g}" rx="{rx:g}" ry="{ry:g}" fill="{fill}" {s}/>'


def path(d, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    return f'<path d="{d}" fill="{fill}" {s}/>'
