#!/usr/bin/python3
"""Makes the HUD's icons in content/sprites/ (white glyphs on a clear ground, hud_*.png).

    /usr/bin/python3 tools/make_hud_icons.py           # remakes every icon
    /usr/bin/python3 tools/make_hud_icons.py run bomb  # only these (names without hud_)

Each glyph is drawn in a unit square (x right, y down) on a mask four times the file's
size and scaled down, so its edges are smooth. The files are twice the size the HUD draws
them at the 650-line reference height, so they stay crisp on a phone's screen. They are
white: the HUD tints them (the counters' colours) and lays them on its own button shapes.

Needs Debian's python3-pil (scripts/install-deps). The made files are committed: a build
never runs this.
"""
import math
import os
import sys

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUT_DIR = os.path.join(ROOT, "content", "sprites")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SUPERSAMPLE = 4
BUTTON = 128  # file size of a button icon (drawn at 64 canvas units or less)
COUNTER = 64  # file size of a counter icon (drawn at 32)
WHEEL = 448   # file size of the on-screen steering wheel (drawn at 220)


class Pen:
    """Draws on a coverage mask in unit coordinates; `cut` erases instead of painting."""

    def __init__(self, size):
        self.n = size * SUPERSAMPLE
        self.mask = Image.new("L", (self.n, self.n), 0)
        self.draw = ImageDraw.Draw(self.mask)
        self.cut = False

    def _ink(self):
        return 0 if self.cut else 255

    def p(self, x, y):
        return (x * self.n, y * self.n)

    def circle(self, cx, cy, r):
        self.draw.ellipse([self.p(cx - r, cy - r), self.p(cx + r, cy + r)], fill=self._ink())

    def ellipse(self, x0, y0, x1, y1):
        self.draw.ellipse([self.p(x0, y0), self.p(x1, y1)], fill=self._ink())

    def rect(self, x0, y0, x1, y1, r=0.0):
        self.draw.rounded_rectangle([self.p(x0, y0), self.p(x1, y1)], radius=r * self.n, fill=self._ink())

    def poly(self, *pts):
        self.draw.polygon([self.p(x, y) for x, y in pts], fill=self._ink())

    def line(self, pts, w):
        """A thick polyline with round ends and joints."""
        px = [self.p(x, y) for x, y in pts]
        self.draw.line(px, fill=self._ink(), width=max(1, round(w * self.n)))
        for x, y in pts:
            self.circle(x, y, w / 2)

    def arc(self, cx, cy, r, start, end, w):
        """An arc of a ring (degrees, clockwise from three o'clock) with round ends."""
        steps = max(8, int(abs(end - start) / 4))
        pts = [(cx + r * math.cos(math.radians(start + (end - start) * i / steps)),
                cy + r * math.sin(math.radians(start + (end - start) * i / steps))) for i in range(steps + 1)]
        self.line(pts, w)

    def ring(self, cx, cy, r, w):
        self.draw.ellipse([self.p(cx - r, cy - r), self.p(cx + r, cy + r)], outline=self._ink(),
                          width=max(1, round(w * self.n)))

    def text(self, cx, cy, s, height):
        font = ImageFont.truetype(FONT, max(4, round(height * self.n)))
        self.draw.text(self.p(cx, cy), s, font=font, fill=self._ink(), anchor="mm")

    def rotate(self, degrees):
        """Turns everything drawn so far about the centre (counter-clockwise)."""
        self.mask = self.mask.rotate(degrees, resample=Image.BICUBIC, center=(self.n / 2, self.n / 2))
        self.draw = ImageDraw.Draw(self.mask)

    def image(self, size):
        alpha = self.mask.resize((size, size), Image.LANCZOS)
        out = Image.new("RGBA", (size, size), (255, 255, 255, 0))
        out.putalpha(alpha)
        return out


def arrow_head(pen, tip, direction, length, width):
    """A filled triangle whose point is `tip`, pointing along `direction` (degrees)."""
    a = math.radians(direction)
    dx, dy = math.cos(a), math.sin(a)
    bx, by = tip[0] - dx * length, tip[1] - dy * length
    pen.poly(tip, (bx - dy * width / 2, by + dx * width / 2), (bx + dy * width / 2, by - dx * width / 2))


# --- the glyphs ------------------------------------------------------------------------

def heart(pen):
    pen.circle(0.32, 0.38, 0.2)
    pen.circle(0.68, 0.38, 0.2)
    pen.poly((0.135, 0.45), (0.5, 0.88), (0.865, 0.45), (0.5, 0.34))


def skull(pen):
    pen.ellipse(0.16, 0.08, 0.84, 0.68)
    pen.rect(0.3, 0.5, 0.7, 0.9, 0.08)
    pen.cut = True
    pen.ellipse(0.27, 0.36, 0.46, 0.56)
    pen.ellipse(0.54, 0.36, 0.73, 0.56)
    pen.poly((0.5, 0.58), (0.44, 0.7), (0.56, 0.7))
    for x in (0.41, 0.5, 0.59):
        pen.rect(x - 0.018, 0.76, x + 0.018, 0.92)


def car(pen):
    pen.poly((0.22, 0.5), (0.34, 0.26), (0.68, 0.26), (0.8, 0.5))
    pen.rect(0.04, 0.44, 0.96, 0.72, 0.09)
    pen.cut = True
    pen.poly((0.31, 0.47), (0.39, 0.32), (0.485, 0.32), (0.485, 0.47))
    pen.poly((0.525, 0.47), (0.525, 0.32), (0.64, 0.32), (0.72, 0.47))
    for x in (0.27, 0.73):
        pen.circle(x, 0.72, 0.15)
    pen.cut = False
    for x in (0.27, 0.73):
        pen.circle(x, 0.72, 0.115)
    pen.cut = True
    for x in (0.27, 0.73):
        pen.circle(x, 0.72, 0.045)


def cash(pen):
    pen.rect(0.14, 0.16, 0.96, 0.62, 0.06)  # the note behind
    pen.cut = True
    pen.rect(0.08, 0.28, 0.88, 0.84, 0.08)
    pen.cut = False
    pen.rect(0.04, 0.34, 0.86, 0.8, 0.06)
    pen.cut = True
    pen.circle(0.45, 0.57, 0.17)
    pen.circle(0.14, 0.44, 0.035)
    pen.circle(0.76, 0.7, 0.035)
    pen.cut = False
    pen.text(0.45, 0.575, "$", 0.3)


def fist(pen):
    # Four knuckles over the palm, the thumb folded across them, the wrist below.
    for i in range(4):
        x0 = 0.2 + i * 0.15
        pen.rect(x0, 0.2, x0 + 0.14, 0.52, 0.07)
    pen.rect(0.2, 0.36, 0.8, 0.78, 0.12)
    pen.rect(0.36, 0.76, 0.72, 0.92, 0.03)
    pen.cut = True
    for i in range(1, 4):
        x = 0.2 + i * 0.15 - 0.005
        pen.rect(x - 0.012, 0.26, x + 0.012, 0.44)
    pen.rect(0.14, 0.47, 0.64, 0.63, 0.08)
    pen.cut = False
    pen.rect(0.17, 0.5, 0.61, 0.6, 0.05)


def hammer(pen):
    pen.rect(0.455, 0.3, 0.545, 0.92, 0.04)
    pen.rect(0.2, 0.1, 0.8, 0.34, 0.05)
    pen.cut = True
    pen.rect(0.2, 0.19, 0.27, 0.25)  # the face's rim
    pen.cut = False
    pen.rotate(-35)


def pistol(pen):
    pen.rect(0.08, 0.26, 0.9, 0.44, 0.04)  # slide and barrel, muzzle to the left
    pen.poly((0.58, 0.42), (0.88, 0.42), (0.92, 0.84), (0.66, 0.86))
    pen.rect(0.42, 0.4, 0.62, 0.62, 0.08)
    pen.cut = True
    pen.rect(0.46, 0.44, 0.57, 0.57, 0.04)
    pen.rect(0.08, 0.3, 0.12, 0.4)
    pen.cut = False
    pen.rect(0.82, 0.2, 0.88, 0.28, 0.01)  # rear sight


def crosshair(pen):
    pen.ring(0.5, 0.5, 0.31, 0.075)
    for a in range(0, 360, 90):
        dx, dy = math.cos(math.radians(a)), math.sin(math.radians(a))
        pen.line([(0.5 + dx * 0.16, 0.5 + dy * 0.16), (0.5 + dx * 0.44, 0.5 + dy * 0.44)], 0.08)
    pen.circle(0.5, 0.5, 0.055)


def zoom(pen):
    pen.ring(0.42, 0.42, 0.3, 0.09)
    pen.line([(0.64, 0.64), (0.86, 0.86)], 0.14)
    pen.line([(0.3, 0.42), (0.54, 0.42)], 0.07)
    pen.line([(0.42, 0.3), (0.42, 0.54)], 0.07)


def reload(pen):
    # Clockwise from the upper right round to the top, the head carrying on along the ring.
    pen.arc(0.5, 0.54, 0.3, -30, 245, 0.1)
    end = math.radians(245)
    tangent = math.degrees(math.atan2(math.cos(end), -math.sin(end)))
    base = (0.5 + 0.3 * math.cos(end), 0.54 + 0.3 * math.sin(end))
    tip = (base[0] + 0.22 * math.cos(math.radians(tangent)), base[1] + 0.22 * math.sin(math.radians(tangent)))
    arrow_head(pen, tip, tangent, 0.24, 0.3)


def swap(pen):
    pen.line([(0.14, 0.34), (0.7, 0.34)], 0.1)
    arrow_head(pen, (0.9, 0.34), 0, 0.24, 0.3)
    pen.line([(0.3, 0.68), (0.86, 0.68)], 0.1)
    arrow_head(pen, (0.1, 0.68), 180, 0.24, 0.3)


def burst(pen):
    pts = []
    for i in range(24):
        a = math.radians(i * 15 - 90)
        r = 0.47 if i % 2 == 0 else 0.3
        pts.append((0.5 + r * math.cos(a), 0.5 + r * math.sin(a)))
    pen.poly(*pts)
    pen.cut = True
    pen.poly((0.54, 0.2), (0.33, 0.54), (0.48, 0.54), (0.42, 0.8), (0.67, 0.44), (0.52, 0.44), (0.6, 0.2))


def laugh(pen):
    pen.circle(0.5, 0.5, 0.42)
    pen.cut = True
    pen.arc(0.34, 0.42, 0.08, 200, 340, 0.055)
    pen.arc(0.66, 0.42, 0.08, 200, 340, 0.055)
    pen.draw.pieslice([pen.p(0.24, 0.34), pen.p(0.76, 0.82)], 0, 180, fill=0)
    pen.cut = False
    pen.rect(0.3, 0.575, 0.7, 0.63)  # the upper teeth


def runner(pen):
    w = 0.105
    pen.circle(0.63, 0.15, 0.095)
    pen.line([(0.57, 0.31), (0.46, 0.56)], 0.13)
    pen.line([(0.56, 0.33), (0.38, 0.42), (0.26, 0.33)], w)
    pen.line([(0.56, 0.33), (0.7, 0.47), (0.84, 0.38)], w)
    pen.line([(0.46, 0.56), (0.66, 0.67), (0.62, 0.9)], w)
    pen.line([(0.46, 0.56), (0.36, 0.76), (0.16, 0.8)], w)


def croucher(pen):
    # Down on one knee, leaning forward.
    w = 0.105
    pen.circle(0.58, 0.22, 0.095)
    pen.line([(0.52, 0.37), (0.42, 0.62)], 0.13)
    pen.line([(0.52, 0.39), (0.64, 0.52), (0.78, 0.46)], w)
    pen.line([(0.42, 0.62), (0.64, 0.64), (0.66, 0.88)], w)
    pen.line([(0.42, 0.62), (0.36, 0.88), (0.14, 0.88)], w)


def pause(pen):
    pen.rect(0.26, 0.2, 0.42, 0.8, 0.04)
    pen.rect(0.58, 0.2, 0.74, 0.8, 0.04)


def door(pen):
    pen.poly((0.44, 0.5), (0.56, 0.16), (0.92, 0.16), (0.92, 0.88), (0.44, 0.88))
    pen.cut = True
    pen.poly((0.54, 0.46), (0.61, 0.25), (0.84, 0.25), (0.84, 0.46))
    pen.rect(0.7, 0.55, 0.84, 0.61, 0.02)


def door_in(pen):
    door(pen)
    pen.cut = False
    pen.line([(0.04, 0.7), (0.26, 0.7)], 0.1)
    arrow_head(pen, (0.42, 0.7), 0, 0.2, 0.28)


def door_out(pen):
    door(pen)
    pen.cut = False
    pen.line([(0.2, 0.7), (0.4, 0.7)], 0.1)
    arrow_head(pen, (0.02, 0.7), 180, 0.2, 0.28)


def bomb(pen):
    pen.circle(0.44, 0.6, 0.32)
    pen.poly((0.56, 0.25), (0.68, 0.18), (0.77, 0.33), (0.65, 0.4))
    pen.cut = True
    pen.arc(0.44, 0.6, 0.21, 195, 245, 0.06)
    pen.cut = False
    pen.line([(0.72, 0.25), (0.78, 0.14), (0.86, 0.12)], 0.05)
    pts = []
    for i in range(16):
        a = math.radians(i * 22.5)
        r = 0.11 if i % 2 == 0 else 0.045
        pts.append((0.88 + r * math.cos(a), 0.1 + r * math.sin(a)))
    pen.poly(*pts)


def pedal(pen, x0, y0, x1, y1):
    pen.rect(x0, y0, x1, y1, 0.08)
    pen.cut = True
    rows = 4
    for i in range(rows):
        y = y0 + (y1 - y0) * (i + 1) / (rows + 1)
        pen.rect(x0 + 0.08, y - 0.02, x1 - 0.08, y + 0.02, 0.02)
    pen.cut = False


def gas(pen):
    pedal(pen, 0.3, 0.08, 0.7, 0.92)


def brake(pen):
    pedal(pen, 0.12, 0.26, 0.88, 0.76)


def left(pen):
    pen.line([(0.64, 0.18), (0.32, 0.5), (0.64, 0.82)], 0.16)


def right(pen):
    pen.line([(0.36, 0.18), (0.68, 0.5), (0.36, 0.82)], 0.16)


def wheel(pen):
    pen.ring(0.5, 0.5, 0.4, 0.1)
    pen.circle(0.5, 0.5, 0.11)
    pen.line([(0.14, 0.46), (0.86, 0.46)], 0.09)
    pen.line([(0.5, 0.5), (0.5, 0.88)], 0.09)


def steering_wheel(pen):
    # The rim with finger grips, three spokes and the hub: it turns with the steering.
    pen.ring(0.5, 0.5, 0.46, 0.075)
    pen.ring(0.5, 0.5, 0.405, 0.02)
    pen.circle(0.5, 0.5, 0.12)
    pen.line([(0.09, 0.47), (0.91, 0.47)], 0.07)
    pen.line([(0.5, 0.5), (0.5, 0.92)], 0.07)
    pen.cut = True
    pen.circle(0.5, 0.5, 0.05)
    pen.rect(0.485, 0.02, 0.515, 0.13)  # a notch at the top, to see it turn


def arrows(pen):
    arrow_head(pen, (0.06, 0.5), 180, 0.34, 0.5)
    arrow_head(pen, (0.94, 0.5), 0, 0.34, 0.5)


# name (file hud_NAME.png) -> (glyph, file size)
ICONS = {
    "health": (heart, COUNTER),
    "kills": (skull, COUNTER),
    "cars": (car, COUNTER),
    "cash": (cash, COUNTER),
    "punch": (fist, BUTTON),
    "hammer": (hammer, BUTTON),
    "gun": (pistol, BUTTON),
    "fire": (crosshair, BUTTON),
    "zoom": (zoom, BUTTON),
    "reload": (reload, BUTTON),
    "swap": (swap, BUTTON),
    "ko": (burst, BUTTON),
    "taunt": (laugh, BUTTON),
    "run": (runner, BUTTON),
    "crouch": (croucher, BUTTON),
    "pause": (pause, BUTTON),
    "enter_car": (door_in, BUTTON),
    "exit_car": (door_out, BUTTON),
    "bomb": (bomb, BUTTON),
    "gas": (gas, BUTTON),
    "brake": (brake, BUTTON),
    "left": (left, BUTTON),
    "right": (right, BUTTON),
    "wheel": (wheel, BUTTON),
    "arrows": (arrows, BUTTON),
    "steering_wheel": (steering_wheel, WHEEL),
}


def bar_fill():
    """The health bar's fill: a tintable band, lighter at the top, with a gloss line."""
    w, h = 8, 32
    img = Image.new("RGBA", (w, h))
    for y in range(h):
        t = y / (h - 1)
        v = 255 if t < 0.12 else round(255 - 90 * (t - 0.12) / 0.88)
        if 0.16 <= t < 0.28:
            v = 255
        for x in range(w):
            img.putpixel((x, y), (v, v, v, 255))
    return img


def main(names):
    unknown = [n for n in names if n not in ICONS and n != "bar_fill"]
    if unknown:
        sys.exit("unknown icons: " + ", ".join(unknown) + " (known: " + ", ".join(sorted(ICONS)) + ", bar_fill)")
    os.makedirs(OUT_DIR, exist_ok=True)
    for name, (glyph, size) in ICONS.items():
        if names and name not in names:
            continue
        pen = Pen(size)
        glyph(pen)
        pen.image(size).save(os.path.join(OUT_DIR, "hud_" + name + ".png"), optimize=True)
    if not names or "bar_fill" in names:
        bar_fill().save(os.path.join(OUT_DIR, "hud_bar_fill.png"), optimize=True)


if __name__ == "__main__":
    main(sys.argv[1:])
