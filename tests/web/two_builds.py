"""The page and the Linux window played alike: the same key names for both,
a picture of each, and the wait for a board screen's state on either."""
import time

from selenium.webdriver.common.keys import Keys

from screen_reading import screen_state

# A key as Selenium sends it to the page and as xdotool names it.
KEYS = {
    "space": (Keys.SPACE, "space"),
    "up": (Keys.ARROW_UP, "Up"),
    "down": (Keys.ARROW_DOWN, "Down"),
    "left": (Keys.ARROW_LEFT, "Left"),
    "right": (Keys.ARROW_RIGHT, "Right"),
}


class PageSide:
    name = "page"

    def __init__(self, case):
        self.case = case

    def shot(self, name):
        return self.case.shot(name)

    def tap(self, key):
        self.case.tap(KEYS.get(key, (key, key))[0])

    def alive(self):
        return not self.case.game_ended()


class LinuxSide:
    name = "Linux"

    def __init__(self, window):
        self.window = window

    def shot(self, name):
        return self.window.shot(name)

    def tap(self, key):
        self.window.tap(KEYS.get(key, (key, key))[1])

    def alive(self):
        return self.window.game.poll() is None


def wait_state(side, seconds, *wanted):
    """Polls the side's board screen until it shows one of the states; the
    state, or an AssertionError that says what was last seen."""
    deadline = time.monotonic() + seconds
    last = None
    while time.monotonic() < deadline:
        if not side.alive():
            raise AssertionError(f"{side.name}: the game ended while waiting for {wanted}")
        last = screen_state(side.shot("poll"))
        if last in wanted:
            return last
        time.sleep(0.05)
    raise AssertionError(f"{side.name}: the screen never showed {wanted} within {seconds} s "
                         f"(last: {last})")
