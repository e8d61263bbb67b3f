"""The page's picture of a screen beside the Linux window's: where each screen
draws its texts (whose glyphs come from the cut-down font and another
FreeType build, so are not compared), how much of the two pictures is equal,
and which step of a shot's ripple a frame shows."""
import os
import subprocess
import tempfile

from PIL import Image, ImageChops, ImageDraw

# Bands (x, y, w, h) around each screen's DrawTextAt calls, 16-pixel glyphs
# with room for their rims.
_TITLE = [(0, 222, 640, 30), (0, 292, 640, 30), (0, 372, 640, 30)]
_KEY_HELP = [(0, 408, 640, 56)]
_BOARD_CAPTIONS = [(0, 38, 640, 30)]
# The side panel's lines from y 271 to 341 on the board screens.
_BATTLE = _BOARD_CAPTIONS + [(415, 262, 225, 100)] + _KEY_HELP
TEXTS = {
    "title-shown": _TITLE,
    "title-hidden": _TITLE,
    "fleet": [(0, 192, 640, 30), (0, 242, 640, 30), (0, 292, 640, 30)] + _KEY_HELP,
    "placement": _BOARD_CAPTIONS + [(415, 262, 225, 90)] + _KEY_HELP,
    "enemy-sea": _BATTLE,
    "outcome": _BATTLE,
    "result": [(0, 192, 640, 30)] + _KEY_HELP,
}
RIPPLE_STEPS = 6
for _step in range(RIPPLE_STEPS):
    TEXTS[f"ripple-{_step}"] = _BATTLE


class Comparison:
    """Two pictures of one screen, pixel by pixel."""

    def __init__(self, name, web, linux):
        self.name = name
        if web.size != linux.size:
            raise AssertionError(f"{name}: the page's picture is {web.size}, Linux's {linux.size}")
        channels = ImageChops.difference(web.convert("RGB"), linux.convert("RGB")).split()
        largest = ImageChops.lighter(ImageChops.lighter(channels[0], channels[1]), channels[2])
        # 255 wherever any channel differs at all.
        self.mask = largest.point(lambda v: 255 if v else 0)
        width, height = web.size
        self.pixels = width * height
        self.equal = self.pixels - self.mask.histogram()[255]
        outside = self.mask.copy()
        draw = ImageDraw.Draw(outside)
        bands = TEXTS[name]
        for x, y, w, h in bands:
            draw.rectangle((x, y, x + w - 1, y + h - 1), fill=0)
        self.differ_outside = outside.histogram()[255]
        self.outside = self.pixels - _band_area(bands, width, height)
        self.examples = []
        if self.differ_outside:
            data = outside.getdata()
            self.examples = [(i % width, i // width) for i, v in enumerate(data) if v][:5]

    def report(self):
        return (f"{self.name}: {self.equal / self.pixels:.4f} of the frame the same as on Linux; "
                f"outside the texts {self.differ_outside} of {self.outside} pixels differ"
                + (f", e.g. at {self.examples}" if self.examples else ""))

    def save_mask(self, path):
        """White where the pictures differ, the text bands outlined in grey."""
        picture = self.mask.convert("RGB")
        draw = ImageDraw.Draw(picture)
        for x, y, w, h in TEXTS[self.name]:
            draw.rectangle((x, y, x + w - 1, y + h - 1), outline=(96, 96, 96))
        picture.save(path)


def _band_area(bands, width, height):
    mask = Image.new("L", (width, height), 0)
    draw = ImageDraw.Draw(mask)
    for x, y, w, h in bands:
        draw.rectangle((x, y, x + w - 1, y + h - 1), fill=255)
    return mask.histogram()[255]


class RippleSteps:
    """Which step (0-5) of the ripple about a cell's centre each frame shows
    over the screen before the shot: picture_probe's reading, the one the
    Windows picture test uses."""

    def __init__(self, probe, before, cx, cy):
        self.probe, self.cx, self.cy = probe, cx, cy
        self.dir = tempfile.mkdtemp(prefix="tidemark-ripple-")
        self.before = os.path.join(self.dir, "before.ppm")
        before.save(self.before)

    def step(self, frame):
        path = os.path.join(self.dir, "frame.ppm")
        frame.save(path)
        out = subprocess.run([self.probe, "ripple", self.before, path, str(self.cx), str(self.cy)],
                             capture_output=True, text=True, check=True).stdout
        return int(out)

    def first_of_each(self, frames):
        """{step: the first frame showing it} of (ms, image) frames."""
        steps = {}
        for _, image in frames:
            k = self.step(image)
            if k >= 0 and k not in steps:
                steps[k] = image
        return steps

    def close(self):
        for name in os.listdir(self.dir):
            os.remove(os.path.join(self.dir, name))
        os.rmdir(self.dir)
