"""What a picture of the game shows, read as a player reads it: colours,
their shares in a rectangle, and which state the board screen is in. Used on
the page's canvas and on the Linux window alike."""

WHITE = lambda r, g, b: r > 153 and g > 153 and b > 153  # noqa: E731
YELLOW = lambda r, g, b: r > 153 and g > 153 and b < 89  # noqa: E731
CYAN = lambda r, g, b: r < 89 and g > 153 and b > 153  # noqa: E731
LIT = lambda r, g, b: max(r, g, b) > 48  # noqa: E731
RED = lambda r, g, b: r > 191 and g < 77 and b < 77  # noqa: E731
BLUE = lambda r, g, b: r < 77 and g < 77 and b > 191  # noqa: E731
LOSER_RED = lambda r, g, b: r > 191 and g < 77 and b < 140  # noqa: E731


def changed_share(a, b, x, y, w, h):
    """The share of the rectangle's pixels that differ by more than 10 %."""
    pa = list(a.crop((x, y, x + w, y + h)).getdata())
    pb = list(b.crop((x, y, x + w, y + h)).getdata())
    differ = sum(1 for p, q in zip(pa, pb) if max(abs(i - j) for i, j in zip(p, q)) > 25)
    return differ / len(pa)


def share(image, x, y, w, h, test):
    crop = image.crop((x, y, x + w, y + h)).convert("RGB")
    pixels = list(crop.getdata())
    return sum(1 for p in pixels if test(*p)) / len(pixels)


def prompt_shown(title):
    """Whether the title's yellow prompt is in the picture (it blinks)."""
    return share(title, 170, 300, 300, 18, YELLOW) > 0.02


def screen_state(shot):
    """What the board screen says (the desktop's game test reads the same
    places): prompt-own, prompt-enemy, enemy, near, clear, sunk, result or
    other."""
    if share(shot, 0, 0, 640, 40, LIT) < 0.001:
        return "result"
    first = share(shot, 423, 271, 112, 16, WHITE)
    second = share(shot, 423, 287, 150, 16, WHITE)
    if first > 0.02 and second > 0.02:
        # The own-sea prompt is ten characters long, the enemy-sea one seven.
        return "prompt-own" if share(shot, 543, 271, 36, 16, WHITE) > 0.02 else "prompt-enemy"
    if first > 0.02 and second < 0.005:
        return "enemy"
    for name, test in (("near", YELLOW), ("clear", BLUE), ("sunk", RED)):
        if share(shot, 423, 287, 150, 16, test) > 0.02:
            return name
    return "other"


def winner(result):
    """Who the result screen names: player (yellow line), enemy (red) or None."""
    if share(result, 205, 200, 240, 18, YELLOW) > 0.02:
        return "player"
    if share(result, 205, 200, 240, 18, LOSER_RED) > 0.02:
        return "enemy"
    return None
