"""Small drawing kit for the game-world pictures, on top of style.py."""
import math
import os

from style import OUTLINE, OUTLINE_W, PALETTE as P, svg, stroke, rrect, circle, ellipse, path  # noqa: F401

ROOT = os.path.normpath(os.path.join(os.path.dirname(__file__), "..", ".."))
written = []


def write(rel, width, height, body, view=None):
    """Write media/<rel>.svg drawn at width x height points."""
    full = os.path.join(ROOT, "media", rel + ".svg")
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "w") as f:
        f.write(svg(width, height, body, view))
    written.append(rel)


def g(body, tx=0, ty=0, s=1, rot=None, sx=None, sy=None, extra=""):
    t = []
    if tx or ty:
        t.append(f"translate({tx:g} {ty:g})")
    if rot:
        t.append(f"rotate({rot:g})")
    if sx is not None or sy is not None:
        t.append(f"scale({(sx if sx is not None else s):g} {(sy if sy is not None else s):g})")
    elif s != 1:
        t.append(f"scale({s:g})")
    tr = f' transform="{" ".join(t)}"' if t else ""
    body = "\n".join(body) if isinstance(body, (list, tuple)) else body
    return f"<g{tr}{extra}>{body}</g>"


def fmt(v):
    return f"{v:.2f}".rstrip("0").rstrip(".")


def poly(pts, fill, sw=OUTLINE_W, outline=OUTLINE):
    s = stroke(sw, outline) if sw else 'stroke="none"'
    p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return f'<polygon points="{p}" fill="{fill}" {s}/>'


def line(x1, y1, x2, y2, color=OUTLINE, w=OUTLINE_W):
    return (f'<line x1="{fmt(x1)}" y1="{fmt(y1)}" x2="{fmt(x2)}" y2="{fmt(y2)}" stroke="{color}" '
            f'stroke-width="{w:g}" stroke-linecap="round"/>')


def pline(pts, color=OUTLINE, w=OUTLINE_W, fill="none"):
    p = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in pts)
    return (f'<polyline points="{p}" fill="{fill}" stroke="{color}" stroke-width="{w:g}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def sp(d, color=OUTLINE, w=OUTLINE_W):
    """An open stroked path without fill."""
    return (f'<path d="{d}" fill="none" stroke="{color}" stroke-width="{w:g}" '
            f'stroke-linejoin="round" stroke-linecap="round"/>')


def rect(x, y, w, h, fill, sw=0, r=0, outline=OUTLINE, op=None):
    o = f' opacity="{op:g}"' if op is not None else ""
    return rrect(x, y, w, h, r, fill, sw, outline).replace("/>", f"{o}/>")


def op(el, a):
    """Give one element an opacity."""
    return el.replace("/>", f' opacity="{a:g}"/>', 1)


def lgrad(gid, stops, x1=0, y1=0, x2=0, y2=1):
    st = "".join(f'<stop offset="{o:g}" stop-color="{c}"/>' for o, c in stops)
    return (f'<defs><linearGradient id="{gid}" x1="{x1:g}" y1="{y1:g}" x2="{x2:g}" y2="{y2:g}">'
            f'{st}</linearGradient></defs>')


def rgrad(gid, stops, cx=0.5, cy=0.5, r=0.5):
    st = "".join(f'<stop offset="{o:g}" stop-color="{c}"/>' for o, c in stops)
    return (f'<defs><radialGradient id="{gid}" cx="{cx:g}" cy="{cy:g}" r="{r:g}">'
            f'{st}</radialGradient></defs>')


def mix(c1, c2, t):
    a = [int(c1[i:i + 2], 16) for i in (1, 3, 5)]
    b = [int(c2[i:i + 2], 16) for i in (1, 3, 5)]
    return "#" + "".join(f"{round(x + (y - x) * t):02x}" for x, y in zip(a, b))


def darker(c, t=0.25):
    return mix(c, "#000000", t)


def lighter(c, t=0.35):
    return mix(c, "#ffffff", t)


def star(cx, cy, r1, r2, n=5, rot=-90):
    pts = []
    for i in range(2 * n):
        r = r1 if i % 2 == 0 else r2
        a = math.radians(rot + i * 180 / n)
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def wavy_top(x1, x2, y, amp, n):
    """Path commands for a wavy edge from x1 to x2 (already at x1,y)."""
    d = ""
    step = (x2 - x1) / n
    for i in range(n):
        xa = x1 + step * i
        d += f" Q{fmt(xa + step / 2)},{fmt(y - amp)} {fmt(xa + step)},{fmt(y)}"
    return d


def scallop(x1, x2, y, amp, n):
    """Bumps below a line (from x2 back to x1), for drooping edges."""
    d = ""
    step = (x1 - x2) / n
    for i in range(n):
        xa = x2 + step * i
        d += f" Q{fmt(xa + step / 2)},{fmt(y + amp)} {fmt(xa + step)},{fmt(y)}"
    return d
