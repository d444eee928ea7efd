"""The tutorial book's pages: pictures of the real game with a numbered caption, in English and Japanese.

A page is 369 x 208 and is shown at 65% of the screen, so as small as 312 x 208 points on a
480 x 320 screen (squeezed to 85% across): captions are at least 15 points and bold, labels in
the pictures at least 12. The pictures are built from the game's own masters under media/ (the
desk, containers, buns, bottles, customers, store parts), placed where the game puts them on a
568 x 320 screen and then framed, so they show the game as it is. Run gen_game.py first when the
game's art changes, then this (through gen_ui.py).

Japanese pages go to a "ja" folder beside the English ones; the asset resolver picks them while
the game runs in Japanese. Words the game itself shows (tab names, button labels, titles) come from
game/i18n/translateTable.cpp, so a page says what the screen says.
"""
import math
import os
import re

from style import OUTLINE, PALETTE as P, rrect, circle, ellipse, path
from ui_common import g, poly, line, text, text_width, check, mix, arrow_shape

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
W, H = 369, 208
CAP_Y = 166          # top of the caption band
PIC = (0, 0, W, CAP_Y)
LANGS = ("en", "ja")
LABEL = "#3b2314"


# ---- words ----

def _table():
    src = open(os.path.join(ROOT, "game", "i18n", "translateTable.cpp"), encoding="utf-8").read()
    lit = r'"((?:[^"\\]|\\.)*)"'
    rows = {}
    for m in re.finditer(r"\{\s*" + lit + r",\s*" + lit + r",\s*" + lit + r"\s*\}", src):
        rows[m.group(1)] = {"en": m.group(2), "ja": m.group(3)}
    return rows


TABLE = _table()


def game_text(key, lang):
    """What the game shows for a translation key."""
    return TABLE[key][lang]


def face(s, lang, ui=True):
    """The face a text is drawn in: Japanese needs the CJK face; game labels use the game's condensed
    bold, captions a wide bold that stays readable when the page is squeezed."""
    if lang == "ja" and any(ord(c) > 0x7F for c in s):
        return "ja"
    return "ui" if ui else "bold"


def label(s, x, y, size, lang, fill=LABEL, outline=None, ow=None, anchor="middle", max_w=None, ui=True):
    return text(s, x, y, size, fill, face(s, lang, ui), anchor, outline=outline, ow=ow, max_w=max_w)


def callout(s, x, y, size, lang, anchor="middle", color=None):
    """A label on a white tag, readable on any background."""
    f = face(s, lang, ui=False)
    w = text_width(s, size, f) + size * 0.9
    x0 = {"start": x - size * 0.45, "middle": x - w / 2, "end": x - w + size * 0.45}[anchor]
    return "\n".join([rrect(x0, y - size * 1.05, w, size * 1.45, size * 0.4, "#ffffff", 1.6),
                      text(s, x, y, size, color or LABEL, f, anchor, outline=None)])


# ---- the game's own pictures ----

_cache = {}


def embed(rel, cx, cy, w=None, h=None, uid=None):
    """The master media/<rel>.svg drawn centred at (cx, cy) at w x h (its own size by default)."""
    if rel not in _cache:
        src = open(os.path.join(ROOT, "media", rel + ".svg"), encoding="utf-8").read()
        head = re.search(r"<svg[^>]*>", src).group(0)
        vb = [float(v) for v in re.search(r'viewBox="([^"]+)"', head).group(1).split()]
        ow_ = float(re.search(r'width="([^"]+)"', head).group(1))
        oh_ = float(re.search(r'height="([^"]+)"', head).group(1))
        body = src[src.index(head) + len(head):src.rindex("</svg>")]
        _cache[rel] = (vb, ow_, oh_, body)
    vb, ow_, oh_, body = _cache[rel]
    w = ow_ if w is None else w
    h = oh_ if h is None else h
    # gradient ids stay unique when one page holds several pictures
    uid = uid or re.sub(r"\W", "_", rel)
    ids = set(re.findall(r'id="([^"]+)"', body))
    for i in ids:
        body = body.replace(f'id="{i}"', f'id="{uid}_{i}"').replace(f"url(#{i})", f"url(#{uid}_{i})")
    sx, sy = w / vb[2], h / vb[3]
    return (f'<g transform="translate({cx - w / 2:.2f} {cy - h / 2:.2f}) scale({sx:.4f} {sy:.4f}) '
            f'translate({-vb[0]:g} {-vb[1]:g})">{body}</g>')


def hand(x, y, s=1.0, angle=-10):
    """A pointing glove whose fingertip is at (x, y), with tap ripples."""
    body = "\n".join([
        circle(0, 0, 9, "none", 2.4, P["white"]),
        circle(0, 0, 14, "none", 1.8, P["white"]).replace('stroke-width="1.8"', 'stroke-width="1.8" opacity="0.7"'),
        path("M-5,2 v-0 q0,-5 5,-5 q5,0 5,5 v18 q5,-3 10,0 q5,-2 9,2 q6,-1 7,5 v12 q0,14 -16,16 h-8 "
             "q-12,0 -16,-10 l-8,-16 q-2,-5 3,-7 q4,-1 7,4 l2,3 z", P["white"], 2),
        path("M15,20 v8 M24,22 v7", "none", 1.4),
    ])
    return g(body, f"translate({x:.1f} {y:.1f}) rotate({angle}) scale({s})")


def drag_arrow(x1, y1, x2, y2, color=None, lift=24):
    color = color or P["red"]
    mx, my = (x1 + x2) / 2, (y1 + y2) / 2 - lift
    d = f"M{x1:.1f},{y1:.1f} Q{mx:.1f},{my:.1f} {x2:.1f},{y2:.1f}"
    a = math.degrees(math.atan2(y2 - my, x2 - mx))
    head = g(poly([(-3, -9), (13, 0), (-3, 9)], color, 1.8), f"translate({x2:.1f} {y2:.1f}) rotate({a:.1f})")
    return "\n".join([f'<path d="{d}" fill="none" stroke="{OUTLINE}" stroke-width="7" stroke-linecap="round" '
                      f'stroke-dasharray="10 7"/>',
                      f'<path d="{d}" fill="none" stroke="{color}" stroke-width="4" stroke-linecap="round" '
                      f'stroke-dasharray="10 7"/>', head])


def marker(n, x, y, r=11, color=None):
    """A numbered disc marking a step inside a picture."""
    return "\n".join([circle(x, y, r, color or P["red"], 2),
                      text(str(n), x, y + r * 0.5, r * 1.35, P["white"], "bold", outline=None)])


def badge(n, x, y, r=9):
    """The store's red count badge."""
    return "\n".join([circle(x, y, r, "#e60000", 1.6), text(str(n), x, y + r * 0.45, r * 1.2, P["white"], "ui", outline=None)])


class Frame:
    """Shows the part (x, y, w, h) of a 568 x 320 game screen in the picture area, scaled to fit
    and centred; `at` maps a screen point into page coordinates for arrows and labels."""

    def __init__(self, x, y, w, h, area=PIC):
        ax, ay, aw, ah = area
        self.s = min(aw / w, ah / h)
        self.ox = ax + (aw - w * self.s) / 2 - x * self.s
        self.oy = ay + (ah - h * self.s) / 2 - y * self.s

    def at(self, x, y):
        return self.ox + x * self.s, self.oy + y * self.s

    def wrap(self, body):
        return f'<g transform="translate({self.ox:.2f} {self.oy:.2f}) scale({self.s:.4f})">{body}</g>'


# ---- the day, laid out as on a 568 x 320 screen ----

CUSTOMER = (68, 62)
BALLOON = (118, 67)
BOARD = (387, 229)
TOP_BOX, BOTTOM_BOX = (531, 192), (530, 250)
MAT = (387, 306)
BOTTLES = [(338, 297), (386, 297)]
DUSTBIN = (536, 301)
SODA, FRIES = (268, 170), (268, 225)
CONTAINERS = [(29 + 56 * c, 206 + 50 * r) for r in range(3) for c in range(4)]
STOCKED = ["salad", "cheese", "patty"]


def fillet(name, cx, cy, s=1.0):
    return embed(f"game/ingredients/fillets/{name}", cx, cy, 128 * s, 68 * s)


def board_burger(pieces, sauces=(), at=BOARD, s=1.0):
    """The burger on the board, placed as the desk places it (y 20, 0, then 15 higher each)."""
    x, y = at
    out = []
    top = 0
    for n, name in enumerate(pieces):
        dy = 20 if n == 0 else 0 if n == 1 else (-20 if (n == 2 and name == "bun_top") else 20 - 15 * n)
        out.append(fillet(name, x, y + dy * s, s))
        top = dy
    for k, sauce in enumerate(sauces):
        out.append(embed(f"game/ui/{sauce}", x + ((k) * 35 - 20 + 20) * s, y + (top - 20) * s, 36 * s, 37 * s))
    return "\n".join(out)


def order_picture(pieces, sauces, cx, cy, s=0.23):
    """An order as the balloon draws it: the game's order layout, scaled down."""
    L = len(pieces) + len(sauces)
    out = []
    top = 0
    for i, name in enumerate(pieces, 1):
        if i == 1:
            y = 11 * L
        elif i < len(pieces):
            y = 10 * L - 15 * (i - 1)
        else:
            y = 9 * L - 15 * (i - 1)
        top = y
        out.append(embed(f"game/ingredients/fillets/{name}", 0, y, 156, 98))
    for j, sauce in enumerate(sauces, 1):
        out.append(embed(f"game/ui/{sauce}", (j - 1) * 40 - 25, top - 30, 43.2, 44.4))
    return g("\n".join(out), f"translate({cx:.2f} {cy:.2f}) scale({s})")


def balloon(order=None, count=None, side=None, at=BALLOON, lang="en"):
    x, y = at
    out = [embed("game/friendsBody/balloon_normal", x, y, 61, 79)]
    if side:
        out.append(embed(f"store/{side}", x, y - 6, 35.4 * 0.6, 75 * 0.6) if side.startswith("soda") else
                   embed(f"store/{side}", x, y - 6, 37.2 * 0.6, 57.6 * 0.6))
    if order:
        pieces, sauces = order
        out.append(order_picture(pieces, sauces, x - 6, y - 14 + (5 if not sauces else 0)))
        out.append(text(str(count), x + 17, y - 8 + 6, 16, "#3c2814", "ui", outline=None))
    return "\n".join(out)


def customer(at=CUSTOMER, head="game/friendsBody/head/female1", body="game/friendsBody/body/female2", bar=1):
    x, y = at
    return "\n".join([embed(body, x, y + 90, 80, 114), embed(head, x, y, 80, 80),
                      embed(f"game/ui/satisfac{bar}", x - 35, y, 7, 50)])


ORDER = (["bun_bottom", "patty", "cheese", "salad", "bun_top"], ["sauce1"])


def day(pieces=(), sauces=(), order=ORDER, side=None, show_customer=True, soda=True, head=None, bar=1,
        burger_at=None):
    """The day screen: backdrop, the customer and the order, the counter and the desk."""
    out = [embed("game/backgrounds/bg1", 284, 192, 682, 384)]
    if show_customer:
        out.append(customer(head=head or "game/friendsBody/head/female1", bar=bar))
    out.append(embed("game/cheftables/table1", 284, 154, 568, 47))
    out += [embed("store/plate1", 68, 152, 56, 29.5), embed("store/mug1", 116, 150, 20, 20)]
    if show_customer and (order or side):
        out.append(balloon(order if not side else None, len(order[0]) - 2 if order else None, side))
    out.append(embed("game/cheftables/cheftable1", 284, 247.5, 568, 151))
    for i, (cx, cy) in enumerate(CONTAINERS):
        name = STOCKED[i] if i < len(STOCKED) else None
        out.append(embed(f"game/ingredients/container/container_{name}" if name else
                         "game/ingredients/container/container_empty", cx, cy, 58, 45.5))
    if soda:
        out.append(embed("store/soda1", SODA[0], SODA[1], 35.4, 75))
    out.append(embed("store/fries1", FRIES[0], FRIES[1], 37.2, 57.6))
    out.append(embed("game/ingredients/prepare_board", BOARD[0], BOARD[1], 152, 112))
    out.append(embed("game/condiments/condiment_place", MAT[0], MAT[1], 161, 34))
    out.append(embed("game/condiments/hole", MAT[0], MAT[1], 134, 25))
    out += [embed("game/condiments/sauce1", *BOTTLES[0], 35, 62), embed("game/condiments/sauce2", *BOTTLES[1], 35, 62)]
    out += [embed("game/ingredients/container_topbun", *TOP_BOX, 74, 68),
            embed("game/ingredients/container_bottbun", *BOTTOM_BOX, 76, 71),
            embed("game/ingredients/dustbin", *DUSTBIN, 71, 46),
            embed("game/ingredients/dustbin_cover", DUSTBIN[0] - 30 + 28, DUSTBIN[1] + 17 - 23, 56, 46)]
    if pieces:
        out.append(board_burger(pieces, sauces, burger_at or BOARD))
    return "\n".join(out)


# ---- the store, laid out as on a 568 x 320 screen ----

TABS = [("ingredient", "burger", 33, 27), ("condiment", "condiments", 17.5, 17.5), ("soda", "soda", 14.75, 14.75),
        ("fries", "fries", 23.25, 23.25)]
CARD_X = [252, 352, 452]
CARD_Y = [152, 242]


def tab(key, icon, iw, ih, cy, lang, count=None):
    out = [embed("store/ui/category", 64, cy, 128, 50), embed(f"store/ui/icons/{icon}", 34, cy, iw, ih)]
    name = game_text(key, lang)
    f = "ja" if lang == "ja" else "edo"
    out.append(text(name, 59, cy + 4, 11, P["white"], f, "start", outline=None, max_w=62))
    if count:
        out.append(badge(count, 118, cy - 15))
    return "\n".join(out)


def card(picture, price=None, state="price", lang="en"):
    """A store card at the origin (97 x 83), as ICard draws it: for sale (price on its tag and the
    ribbon), locked (padlock), owned (grey, "owned") or in use (green, tick, "in use")."""
    out = [rrect(-45, -38.5, 90, 77, 0, "#d6eec4" if state == "inUse" else "#e1e1e1", 0), picture,
           embed("store/ui/itemwindowframe", 0, 0, 97, 83)]
    if price and state in ("price", "inUse", "lock"):
        w = text_width(price, 10, face(price, lang)) + 4
        out += [rrect(39.5 - w, -33.5, w + 1, 13, 3, "#ffffff", 0).replace("/>", ' opacity="0.75"/>'),
                text(price, 39.5, -23.5, 10, "#000000" if state != "inUse" else "#505050", face(price, lang), "end",
                     outline=None, max_w=79)]
    if state == "price":
        out.append(embed("store/ui/buy_ribbon", 24.5, 20.5, 48, 42))
    elif state == "inUse":
        out.append(embed("store/ui/tick", 34.5, 29.5, 19, 16))
    elif state == "lock":
        out.append(embed("store/ui/padlock", 0, 0, 106.8, 63.75))
    if state in ("inUse", "notUse"):
        s_ = game_text("inuse" if state == "inUse" else "owned", lang)
        out.append(text(s_, -39.5, 32, 9, "#287828" if state == "inUse" else "#5a5a5a", face(s_, lang), "start",
                        outline=None, max_w=59))
    return "\n".join(out)


def side_picture(name, kind):
    w, h = {"soda": (35.4, 75), "fries": (37.2, 57.6), "plate": (180, 95), "mug": (70, 69)}[kind]
    s = 50 / max(w, h)
    dy = 5 if kind in ("soda", "fries") else 0
    return embed(f"store/{name}", 0, dy, w * s, h * s)


def store(lang, title_key="soda", active="soda", cards=(), counts=(2, 3, 2, 2)):
    out = [embed("store/ui/store_bg", 284, 160, 568, 320), embed("store/ui/back", 30, 26, 50, 42),
           text(game_text(title_key, lang), 250, 36, 20, "#fac52e", face(game_text(title_key, lang), lang),
                outline=OUTLINE, ow=3),
           embed("store/ui/bank", 500, 26, 130, 30),
           text("4,100", 555, 32, 14, P["white"], "ui", "end", outline=None)]
    out += coin_buttons(lang)
    for i, (key, icon, iw, ih) in enumerate(TABS):
        out.append(tab(key, icon, iw, ih, 150 + 50 * i, lang, counts[i] if i < len(counts) else None))
    out += [embed("store/ui/arrow_left", 190, 197, 20, 65), embed("store/ui/arrow_right", 514, 197, 20, 65)]
    for i, c in enumerate(cards):
        out.append(g(c, f"translate({CARD_X[i % 3]} {CARD_Y[i // 3]})"))
    return "\n".join(out)


def coin_buttons(lang):
    out = []
    for key, icon, iw, ih, y in (("buycoin", "coins", 47, 33, 75), ("getfree", "coins_free", 42, 31, 101)):
        s = game_text(key, lang)
        out += [embed(f"store/ui/{icon}", 36, y, iw * 0.8, ih * 0.8), embed("store/ui/coinsbutton", 95, y, 73, 25),
                text(s, 95, y + 4.5, 11, P["white"], face(s, lang), outline=OUTLINE, ow=2.2, max_w=64)]
    return out


COIN_PILLS = (284 - 98, 284 + 98)  # the pop-up's two coin pills, as the confirmation overlay places them


def popup(lang, name_key=None, name=None, picture="", desc_key=None, button=None, button_img="buybutton",
          coins=False, price=None):
    """The purchase pop-up as the confirmation overlay draws it, centred on the screen."""
    title = name or game_text(name_key, lang)
    out = [f'<rect x="-300" y="-300" width="1200" height="1000" fill="#000000" opacity="0.45"/>',
           embed("store/ui/popout", 284, 160, 327, 213),
           text(title, 284, 90, 17, "#222222", face(title, lang), outline=None, max_w=250), picture]
    if desc_key:
        d = game_text(desc_key, lang)
        out.append(text(d, 380, 158, 12, "#555555", face(d, lang), outline=None, max_w=130))
    if coins:
        # the price out of reach between the two pills, each icon inside its pill
        for x, lab, icon, iw, ih in ((COIN_PILLS[0], "BUY COIN", "coins", 47, 33),
                                     (COIN_PILLS[1], "GET FREE", "coins_free", 42, 31)):
            icon_h = 19
            icon_w = iw * icon_h / ih
            out += [embed("store/ui/coinsarea", x, 243, 88, 25),
                    embed(f"store/ui/{icon}", x - 44 + 4 + icon_w / 2, 243, icon_w, icon_h),
                    text(lab, x + icon_w / 2 + 1, 247, 11, "#fff096", "ui", outline=None, max_w=88 - icon_w - 12)]
        if price:
            out.append(text(price, 284, 248.5, 15, "#aa281e", "ui", outline=None, max_w=96))
    elif button:
        out += [embed(f"store/ui/{button_img}", 284, 243, 114, 25),
                text(button, 284, 248, 13, P["white"], face(button, lang), outline=OUTLINE, ow=2)]
    return "\n".join(out)


# ---- page frame ----

CHAPTER_COLOR = {1: P["orange"], 2: P["blue"], 3: P["green"]}


def caption_d(s, lang):
    """Caption text fitted to the band: 18 points, down to 15, then squeezed a little."""
    f = face(s, lang, ui=False)
    room = W - 56
    size = 18
    while size > 15 and text_width(s, size, f) > room:
        size -= 0.5
    return text(s, 44 + room / 2, CAP_Y + 27, size, mix(P["wood_dark"], "#000000", 0.35), f, outline=None,
                max_w=room)


def page(chapter, n, lang, caption, body, sky=None):
    return "\n".join([
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="{sky or mix(P["sky"], "#ffffff", 0.45)}"/>',
        body,
        rrect(-2, CAP_Y, W + 4, H - CAP_Y + 2, 0, P["cream"], 0),
        line(0, CAP_Y, W, CAP_Y, OUTLINE, 2),
        caption_d(caption, lang),
        circle(22, CAP_Y + 21, 14, CHAPTER_COLOR[chapter], 2),
        text(str(n), 22, CAP_Y + 27.5, 17, P["white"], "bold", outline=OUTLINE, ow=3),
        f'<rect x="0" y="0" width="{W}" height="{H}" fill="none" stroke="{OUTLINE}" stroke-width="3"/>',
    ])


def T(en, ja):
    return {"en": en, "ja": ja}


# ---- chapter 1: making a burger ----

FULL = ["bun_bottom", "patty", "cheese", "salad", "bun_top"]


def burger_pages(lang):
    pages = []
    L = lambda t: t[lang]  # noqa: E731

    # 1: the order: its picture and its number
    f = Frame(0, 18, 230, 104)
    nx, ny = f.at(BALLOON[0] + 17, BALLOON[1] - 8)
    body = [f.wrap(day()), circle(nx, ny, 19, "none", 3.5, P["red"]),
            drag_arrow(nx + 74, ny + 58, nx + 20, ny + 14, P["red"], lift=4),
            callout(L(T("pieces between the buns", "バンズの間の具の数")), W - 10, ny + 80, 14, lang, anchor="end")]
    pages.append(page(1, 1, lang, L(T("Each customer shows an order", "お客さんの注文を見よう")), "\n".join(body)))

    # 2: the bottom bun first
    f = Frame(292, 150, 280, 126)
    bx, by = f.at(*BOTTOM_BOX)
    tx, ty = f.at(BOARD[0], BOARD[1] + 15)
    body = [f.wrap(day_desk_only()), ring(f, BOTTOM_BOX[0] - 4, BOTTOM_BOX[1], 68, 68),
            drag_arrow(bx - 36, by - 8, tx + 40, ty, P["red"], lift=30), hand(bx + 10, by + 12)]
    pages.append(page(1, 2, lang, L(T("Tap the bottom bun first", "まず下のバンズをタップ")), "\n".join(body)))

    # 3: then a patty
    f = Frame(0, 150, 470, 170)
    px, py = f.at(*CONTAINERS[2])
    tx, ty = f.at(BOARD[0], BOARD[1])
    body = [f.wrap(day_desk_only(["bun_bottom"])), ring(f, *CONTAINERS[2], 58, 45.5),
            drag_arrow(px + 10, py - 18, tx - 20, ty - 10, P["red"], lift=30), hand(px + 6, py + 8)]
    pages.append(page(1, 3, lang, L(T("Next, tap a patty", "次にパティをタップ")), "\n".join(body)))

    # 4: the other pieces, in the order of the picture, bottom first
    f = Frame(0, 22, 470, 212)
    cx_, cy_ = f.at(*CONTAINERS[1])
    sx_, sy_ = f.at(*CONTAINERS[0])
    tx, ty = f.at(BOARD[0], BOARD[1] - 10)
    bx_, by_ = f.at(BALLOON[0] + 30, BALLOON[1] - 12)
    body = [f.wrap(day(["bun_bottom", "patty"])),
            drag_arrow(cx_ + 6, cy_ - 14, tx - 24, ty - 4, P["red"], lift=26),
            drag_arrow(sx_ + 6, sy_ - 14, tx - 30, ty - 14, P["blue"], lift=44),
            marker(1, cx_ + 18, cy_ - 22), marker(2, sx_ + 18, sy_ - 22, color=P["blue"]),
            callout(L(T("as in the picture, bottom first", "絵と同じ順に下から")), bx_ + 8, by_ + 6, 13, lang,
                    anchor="start")]
    pages.append(page(1, 4, lang, L(T("Add the pieces as shown", "注文の順に具をのせよう")), "\n".join(body)))

    # 5: top bun, then up to two sauces
    f = Frame(296, 146, 272, 174)
    tbx, tby = f.at(*TOP_BOX)
    kx, ky = f.at(*BOTTLES[0])
    body = [f.wrap(day_desk_only(FULL, ["sauce1"])),
            ring(f, *TOP_BOX, 74, 68), ring(f, *BOTTLES[0], 35, 62),
            marker(1, tbx - 44, tby - 30), marker(2, kx - 28, ky - 32), hand(kx + 6, ky + 8),
            callout(L(T("up to 2 sauces", "ソースは2つまで")), 64, 92, 13, lang)]
    pages.append(page(1, 5, lang, L(T("Top bun on, then the sauce", "上のバンズ、最後にソース")), "\n".join(body)))

    # 6: drag the burger to the customer
    f = Frame(0, 14, 568, 256)
    bx, by = f.at(BOARD[0], BOARD[1] - 10)
    cx2, cy2 = f.at(CUSTOMER[0] + 10, CUSTOMER[1] + 30)
    body = [f.wrap(day(FULL, ["sauce1"])),
            drag_arrow(bx - 20, by - 20, cx2 + 24, cy2, P["red"], lift=40), hand(bx + 10, by + 8, 1.0, -20)]
    pages.append(page(1, 6, lang, L(T("Drag the burger to the customer", "バーガーをお客さんへドラッグ")),
                      "\n".join(body)))

    # 7: sides the same way
    f = Frame(0, 18, 422, 190)
    sx, sy = f.at(SODA[0], SODA[1] - 10)
    cx2, cy2 = f.at(CUSTOMER[0] + 14, CUSTOMER[1] + 34)
    body = [f.wrap(day(side="soda1")),
            drag_arrow(sx - 6, sy - 20, cx2 + 20, cy2, P["blue"], lift=30), hand(sx + 8, sy + 10, 1.0, -15)]
    pages.append(page(1, 7, lang, L(T("Drag the sides there too", "サイドメニューもドラッグ")), "\n".join(body)))

    # 8: patience runs down; a wrong burger goes in the bin
    f = Frame(290, 150, 282, 170, area=(150, 0, W - 150, CAP_Y))
    bx, by = f.at(BOARD[0], BOARD[1] - 10)
    dx, dy = f.at(*DUSTBIN)
    body = [f.wrap(day_desk_only(["bun_bottom", "patty", "salad", "bun_top"])),
            drag_arrow(bx, by - 26, dx - 4, dy - 14, P["red"], lift=26), hand(bx + 10, by + 6, 1.0, -20),
            f'<rect x="0" y="0" width="150" height="{CAP_Y}" fill="{P["cream"]}"/>',
            line(150, 0, 150, CAP_Y, OUTLINE, 2)]
    for i, (bar, head) in enumerate(((1, "head/female1"), (2, "head/female1"), (3, "angryHead/angryfemale1"))):
        x = 32 + i * 44
        body += [embed(f"game/friendsBody/{head}", x, 62, 48, 48), embed(f"game/ui/satisfac{bar}", x - 22, 64, 6, 40)]
    body += [arrow_shape(54, 104, 24, 12, P["yellow"], 1.6), arrow_shape(98, 104, 24, 12, P["yellow"], 1.6),
             callout(L(T("patience", "がまん")), 75, 142, 14, lang)]
    pages.append(page(1, 8, lang, L(T("Be quick; bin a wrong burger", "急いで！失敗はゴミ箱へ")), "\n".join(body)))
    return pages


def day_desk_only(pieces=(), sauces=()):
    """The desk part of the day screen, without the customer (pages that frame the desk)."""
    return day(pieces, sauces, show_customer=False)


def ring(f, cx, cy, w, h):
    """A yellow ring around a thing on a framed screen: what to touch."""
    x, y = f.at(cx - w / 2, cy - h / 2)
    ww, hh = w * f.s, h * f.s
    return "\n".join([rrect(x - 4, y - 4, ww + 8, hh + 8, 9, "none", 6.5, OUTLINE),
                      rrect(x - 4, y - 4, ww + 8, hh + 8, 9, "none", 3.6, P["yellow"])])


def panel(x, y, w, h, fill="#ffffff"):
    return rrect(x, y, w, h, 10, fill, 1.8)


# ---- chapter 2: the store ----

def soda_cards():
    return [card(side_picture("soda1", "soda"), "G$0", "inUse"), card(side_picture("soda2", "soda"), "G$800"),
            card(side_picture("soda3", "soda"), "G$2,500"), card(side_picture("soda4", "soda"), "G$5,000"),
            card(side_picture("soda5", "soda"), "G$6,500"), card(side_picture("soda6", "soda"), "G$10,000")]


def popup_page(lang, name_key, soda, desc_key, button, inset_state, inset_price, inset_label):
    """A card (inset, left) and the pop-up it opens, framed on its lower part so the button reads."""
    f = Frame(150, 112, 300, 154, area=(112, 0, W - 112, CAP_Y))
    pic = embed(f"store/{soda}", 225, 162, 35.4 * 1.1, 75 * 1.1)
    bx, by = f.at(284 + 54, 243 + 10)
    body = [f.wrap(store(lang, "soda", cards=soda_cards()) + popup(lang, name_key, picture=pic, desc_key=desc_key,
                                                                   button=button)),
            hand(bx, by, 0.9, -15),
            f'<rect x="0" y="0" width="112" height="{CAP_Y}" fill="{P["cream"]}"/>', line(112, 0, 112, CAP_Y, OUTLINE, 2),
            g(card(side_picture(soda, "soda"), inset_price, inset_state), "translate(56 64) scale(0.98)"),
            callout(inset_label, 56, 134, 13, lang)]
    return body


def shopping_pages(lang):
    pages = []
    L = lambda t: t[lang]  # noqa: E731

    # 1: where the store is: the menu's button and the day's cart
    body = [f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{mix(P["sky"], "#ffffff", 0.2)}"/>']
    store_label = game_text("store", lang)
    menu = "\n".join([embed("main_menu/menubutton", 0, 0, 135, 37),
                      text(store_label, 0, 7, 19, P["white"], face(store_label, lang), outline=OUTLINE, ow=3)])
    m_t, d_t = L(T("Main menu", "メニュー画面")), L(T("During a day", "営業中"))
    body += [text(m_t, 100, 28, 15, LABEL, face(m_t, lang, False), outline=None),
             g(menu, "translate(100 66) scale(1.3)"), badge(22, 182, 44, 12),
             label(L(T("or", "または")), 214, 74, 15, lang, ui=False),
             text(d_t, 290, 28, 15, LABEL, face(d_t, lang, False), outline=None),
             embed("game/ui/shop", 290, 68, 58, 60), badge(22, 314, 44, 12),
             hand(130, 78, 0.9), hand(300, 86, 0.9),
             callout(L(T("red number: what you can afford", "赤い数字＝買えるアイテムの数")), W / 2, 154, 13, lang)]
    pages.append(page(2, 1, lang, L(T("Open the store", "ストアを開こう")), "\n".join(body)))

    # 2: tabs on the left
    f = Frame(0, 118, 352, 158)
    tx, ty = f.at(64, 250)
    body = [f.wrap(store(lang, "soda", cards=soda_cards())), ring(f, 64, 250, 128, 50), hand(*f.at(34, 256), 0.9)]
    pages.append(page(2, 2, lang, L(T("Pick a tab on the left", "左のタブで種類を選ぶ")), "\n".join(body)))

    # 3: a card, then its price
    body = popup_page(lang, "soda2_name", "soda2", "soda2_desc", "G$800", "price", "G$800",
                      L(T("not owned", "未購入")))
    pages.append(page(2, 3, lang, L(T("Tap a card, then its price", "カードをタップして価格で購入")), "\n".join(body)))

    # 4: owned items: USE or NOT USE
    body = popup_page(lang, "soda1_name", "soda1", "soda1_desc", "NOT USE", "inUse", "G$0", L(T("in use", "使用中")))
    pages.append(page(2, 4, lang, L(T("Owned: choose USE or NOT USE", "持ち物は使う・使わないを選ぶ")),
                      "\n".join(body)))

    # 5: how many pieces and sauces can be in use
    body = [f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{P["cream"]}"/>']
    names = ["salad", "cheese", "patty", "tomato", "pickle", "bacon", "onions", "mushroom", "sunnyside"]
    for i, nm in enumerate(names):
        r, c = divmod(i, 3)
        body.append(embed(f"game/ingredients/container/container_{nm}", 32 + c * 46, 30 + r * 38, 44, 34.5))
    pc = L(T("pieces", "具"))
    body += [text("9", 178, 76, 44, P["orange"], "bold", outline=OUTLINE, ow=5),
             text(pc, 178, 100, 15, LABEL, face(pc, lang, False), outline=None),
             callout(L(T("12 on wide screens", "横長の画面は12個")), 104, 150, 13, lang),
             line(212, 10, 212, CAP_Y - 10, "#d8c8a8", 2),
             embed("game/condiments/sauce1", 252, 58, 35, 62), embed("game/condiments/sauce2", 290, 58, 35, 62),
             embed("game/condiments/sauce3", 328, 58, 35, 62),
             text("2–3", 290, 122, 28, P["red"], "bold", outline=OUTLINE, ow=4),
             callout(L(T("sauces", "ソース")), 290, 150, 13, lang)]
    pages.append(page(2, 5, lang, L(T("How many can be in use", "同時に使える数")), "\n".join(body)))

    # 6: one plate, mug, table... in use at a time; every Open Time clock counts
    body = [f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{P["cream"]}"/>']
    plates = [card(side_picture("plate1", "plate"), "G$0", "notUse"), card(side_picture("plate2", "plate"), "G$500", "inUse")]
    body += [g(plates[0], "translate(56 60) scale(0.92)"), g(plates[1], "translate(166 60) scale(0.92)"),
             arrow_shape(111, 60, 22, 14, P["yellow"], 1.6),
             callout(L(T("one of each kind", "各種類1つだけ")), 111, 130, 13, lang),
             line(236, 10, 236, CAP_Y - 10, "#d8c8a8", 2),
             g(card(embed("store/operationtime1", 0, -2, 90, 76.5), None, "inUse"), "translate(302 56) scale(0.9)"),
             callout(L(T("Open Time", "営業時間")), 302, 116, 13, lang),
             callout(L(T("each +10 s", "1つで+10秒")), 302, 146, 13, lang)]
    pages.append(page(2, 6, lang, L(T("Plates, mugs, tables: one each", "お皿やマグは1種類ずつ")), "\n".join(body)))
    return pages


# ---- chapter 3: coins ----

def coins_pages(lang):
    pages = []
    L = lambda t: t[lang]  # noqa: E731

    # 1: the daily bonus, drawn large enough to read
    body = [embed("dailyRewards/rew_bg", W / 2, CAP_Y / 2, 369, 208)]
    title = game_text("dailybonusreward", lang)
    get = game_text("todayyouget", lang) + " G$ 100"
    body += [text(title, W / 2, 30, 22, P["white"], face(title, lang), outline=OUTLINE, ow=3.5),
             embed("dailyRewards/long_window", W / 2, 64, 290, 50),
             embed("store/coin1", 108, 64, 50, 33),
             text(get, 214, 70, 15, "#5a3a1a", face(get, lang), outline=None)]
    labels = [game_text("today", lang), game_text("tomorrow", lang)] + [
        game_text("day", lang).replace("%d", str(d)) for d in (3, 4, 5)]
    for i in range(5):
        x = 40 + i * 64 + (8 if i == 4 else 0)
        art = "dailyRewards/small_box" if i == 0 else "dailyRewards/big_boxpresent" if i == 4 else "dailyRewards/small_boxpresent"
        w_, h_ = (70, 50) if i == 4 else (54, 48)
        body += [embed(art, x, 118, w_, h_),
                 text(labels[i], x, 156, 13, P["white"], face(labels[i], lang), outline=OUTLINE, ow=2.6, max_w=62)]
    pages.append(page(3, 1, lang, L(T("Play every day for a bigger bonus", "毎日遊ぶとボーナスが増える")),
                      "\n".join(body)))

    # 2: the store's Get Free page: post once a day
    free = "\n".join([embed("store/ui/store_bg", 284, 160, 568, 320)] + [
        text(game_text("posteveryday", lang), 352, 134, 14, "#3c2814", face(game_text("posteveryday", lang), lang),
             outline=None),
        embed("store/ui/facebookbutton", 352, 164, 125, 39),
        text(game_text("posttofacebook", lang), 362, 169, 13, P["white"], face(game_text("posttofacebook", lang), lang),
             outline=None, max_w=90),
        text(game_text("tweeteveryday", lang), 352, 214, 14, "#3c2814", face(game_text("tweeteveryday", lang), lang),
             outline=None),
        embed("store/ui/tweetbutton", 352, 246, 125, 45),
        text(game_text("tweettotwitter", lang), 362, 251, 13, P["white"], face(game_text("tweettotwitter", lang), lang),
             outline=None, max_w=90)])
    f = Frame(237, 112, 230, 160, area=(130, 0, W - 130, CAP_Y))
    fx, fy = f.at(352 + 52, 246 + 14)
    buttons = "\n".join(coin_buttons(lang))
    fb = Frame(10, 58, 124, 60, area=(0, 20, 130, 80))
    gx, gy = fb.at(95 + 32, 101 + 10)
    body = [f.wrap(free), hand(fx, fy, 0.9, -15),
            f'<rect x="0" y="0" width="130" height="{CAP_Y}" fill="{P["cream"]}"/>', line(130, 0, 130, CAP_Y, OUTLINE, 2),
            fb.wrap(buttons), ring(fb, 95, 101, 76, 28), hand(gx, gy, 0.9, -15),
            arrow_shape(112, 140, 26, 14, P["yellow"], 1.6)]
    pages.append(page(3, 2, lang, L(T("Get Free: post once a day", "「無料で入手」で毎日投稿")), "\n".join(body)))

    # 3: like and follow, once each
    body = [f'<rect x="0" y="0" width="{W}" height="{CAP_Y}" fill="{P["cream"]}"/>',
            embed("store/ui/social/large_fb_like", 100, 60, 192, 82.5),
            embed("store/ui/social/large_tw_follow", 268, 110, 192, 82.5),
            hand(46, 74, 0.9),
            callout(L(T("G$2,000 each, once", "各G$2,000（1回だけ）")), 92, 142, 13, lang),
            callout(L(T("shown on the menu", "メニュー画面に出る")), 274, 26, 13, lang)]
    pages.append(page(3, 3, lang, L(T("Like and follow us once", "いいね・フォローは各1回")), "\n".join(body)))

    # 4: short of coins: the pop-up offers both ways
    f = Frame(122, 124, 324, 146)
    pic = embed("game/ingredients/fillets/mushroom", 284, 166, 128 * 0.66, 68 * 0.66)
    body = [f.wrap(store(lang, "ingredient", cards=[]) +
                   popup(lang, name="Mushroom", picture=pic, coins=True, price="G$5,000")),
            hand(*f.at(COIN_PILLS[0] + 34, 243 + 10), 0.8, -15), hand(*f.at(COIN_PILLS[1] + 34, 243 + 10), 0.8, -15)]
    body.append(callout(L(T("when an item costs more than you have", "お金が足りないアイテムを選ぶと")), W / 2, 24, 13,
                        lang))
    pages.append(page(3, 4, lang, L(T("Short of coins? Buy or get free", "コイン不足なら購入か無料で")),
                      "\n".join(body)))
    return pages


def assets():
    out = []
    for lang in LANGS:
        sub = "" if lang == "en" else lang + "/"
        for i, body in enumerate(burger_pages(lang), 1):
            out.append((f"media/tutorials/page/1_making_burger/{sub}tutorial1_{i}.png", W, H, body))
        for i, body in enumerate(shopping_pages(lang), 1):
            out.append((f"media/tutorials/page/2_store_buy/{sub}tutorial2_{i}.png", W, H, body))
        for i, body in enumerate(coins_pages(lang), 1):
            out.append((f"media/tutorials/page/4_free_coins/{sub}tutorial4_{i}.png", W, H, body))
    return out
