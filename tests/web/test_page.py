#!/usr/bin/python3
"""The page in a real Chromium (headless, through Selenium and chromedriver),
served on 127.0.0.1 by the test itself: the same checks as the desktop's
end-to-end tests, made on the canvas's pixels, and what only the page does
(the first screen, the second tab, the end).

usage: test_page.py [unittest options]; TIDEMARK_WEB_PAGE names the page's
folder (build-web/page by default), TIDEMARK_WEB_OUT where the screenshots
go (build-web/test-out).
"""
import functools
import http.server
import io
import os
import sys
import threading
import time
import unittest

from PIL import Image
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import page_server  # noqa: E402
from linux_window import LinuxWindow  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.environ.get("TIDEMARK_WEB_PAGE", os.path.join(ROOT, "build-web", "page"))
OUT = os.environ.get("TIDEMARK_WEB_OUT", os.path.join(ROOT, "build-web", "test-out"))
LINUX_PROGRAM = os.environ.get("TIDEMARK_LINUX_PROGRAM", os.path.join(ROOT, "build", "app", "tidemark"))

WHITE = lambda r, g, b: r > 153 and g > 153 and b > 153  # noqa: E731
YELLOW = lambda r, g, b: r > 153 and g > 153 and b < 89  # noqa: E731
CYAN = lambda r, g, b: r < 89 and g > 153 and b > 153  # noqa: E731
LIT = lambda r, g, b: max(r, g, b) > 48  # noqa: E731
RED = lambda r, g, b: r > 191 and g < 77 and b < 77  # noqa: E731
BLUE = lambda r, g, b: r < 77 and g < 77 and b > 191  # noqa: E731
LOSER_RED = lambda r, g, b: r > 191 and g < 77 and b < 140  # noqa: E731

# Before the page's own scripts: every node that plays to a context's output
# plays to an analyser too, whose level the test reads back.
LISTEN_TO_OUTPUT = """
(() => {
  const connect = AudioNode.prototype.connect;
  window.tidemarkTestLevels = [];
  AudioNode.prototype.connect = function (target, ...rest) {
    if (target instanceof AudioDestinationNode && !this.context.tidemarkAnalyser) {
      const analyser = this.context.createAnalyser();
      analyser.fftSize = 2048;
      this.context.tidemarkAnalyser = analyser;
      window.tidemarkTestAnalyser = analyser;
      connect.call(this, analyser);
    }
    return connect.call(this, target, ...rest);
  };
  window.tidemarkTestPeak = () => {
    const a = window.tidemarkTestAnalyser;
    if (!a) return -1;
    const data = new Float32Array(a.fftSize);
    a.getFloatTimeDomainData(data);
    let peak = 0;
    for (const v of data) peak = Math.max(peak, Math.abs(v));
    return peak;
  };
})();
"""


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


def cpu_seconds(root_pid):
    """The processor time so far of a process and all its descendants."""
    children, ticks = {}, {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open(f"/proc/{entry}/stat") as f:
                fields = f.read().rsplit(")", 1)[1].split()
        except OSError:
            continue
        pid = int(entry)
        children.setdefault(int(fields[1]), []).append(pid)
        ticks[pid] = int(fields[11]) + int(fields[12])
    total, todo = 0, [root_pid]
    while todo:
        pid = todo.pop()
        total += ticks.get(pid, 0)
        todo += children.get(pid, [])
    return total / os.sysconf("SC_CLK_TCK")


class PageServer:
    """The page's folder on a free port of 127.0.0.1, for the whole run."""

    def __init__(self, folder):
        handler = functools.partial(page_server.PageHandler, directory=folder)
        self.server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.url = f"http://127.0.0.1:{self.server.server_address[1]}/"
        self.thread = threading.Thread(target=self.server.serve_forever, daemon=True)
        self.thread.start()

    def close(self):
        self.server.shutdown()
        self.server.server_close()


def new_browser(size=(1000, 800), before_page=None):
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", f"--window-size={size[0]},{size[1]}",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-gpu-sandbox", "--mute-audio"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path="/usr/bin/chromedriver")
    browser = webdriver.Chrome(options=options, service=service)
    for script in (LISTEN_TO_OUTPUT, before_page):
        if script:
            browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": script})
    return browser


class PageCase(unittest.TestCase):
    """The page served for the class's tests, a browser of its own for each
    test, and what the tests read and press."""

    @classmethod
    def setUpClass(cls):
        if not os.path.isfile(os.path.join(PAGE, "index.html")):
            raise unittest.SkipTest(f"no page at {PAGE}: run tools/build_web.sh")
        os.makedirs(OUT, exist_ok=True)
        cls.server = PageServer(PAGE)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def setUp(self):
        self.browser = new_browser()
        self.addCleanup(self.browser.quit)

    # --- helpers -----------------------------------------------------------

    def shot(self, name):
        canvas = self.browser.find_element(By.ID, "canvas")
        image = Image.open(io.BytesIO(canvas.screenshot_as_png)).convert("RGB")
        if image.size != (640, 480):
            image = image.resize((640, 480), Image.NEAREST)
        image.save(os.path.join(OUT, f"{self._testMethodName}-{name}.png"))
        return image

    def start_game(self):
        self.browser.get(self.server.url)
        self.loaded_at = time.monotonic()
        self.browser.find_element(By.ID, "start").click()

    def wait_for(self, what, condition, seconds=20, detail=lambda: ""):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"{what}: not within {seconds} s{detail()}; browser log: {self.browser_log()}")

    def browser_log(self):
        try:
            return [entry["message"] for entry in self.browser.get_log("browser")][-10:]
        except Exception as e:  # the log is a help, not a check
            return [f"(no log: {e})"]

    def wait_for_title(self):
        def title_drawn():
            image = self.shot("waiting")
            return image if share(image, 185, 120, 80, 80, LIT) > 0.05 else None
        return self.wait_for("the title", title_drawn)

    def press(self, key, hold=0.15):
        actions = ActionChains(self.browser)
        actions.key_down(key).pause(hold).key_up(key).perform()

    def expect_share(self, what, image, rect, test, low, high=1.0):
        value = share(image, *rect, test)
        print(f"{self._testMethodName}: {what}: {value:.4f} in {rect} (expected {low}..{high})")
        self.assertTrue(low <= value <= high, f"{what}: share {value:.4f} outside {low}..{high}")

    def tap(self, key):
        """A game key held for a few frames but less than the cursor's 0.1 s
        repeat, so that the once-per-frame poll sees exactly one press."""
        self.press(key, 0.06)
        time.sleep(0.06)

    def to_placement(self, fleet="1"):
        self.start_game()
        self.wait_for_title()
        self.tap(Keys.SPACE)
        time.sleep(0.3)
        self.tap(fleet)
        time.sleep(0.2)
        self.tap("y")
        time.sleep(0.4)

    def screen_state(self):
        """What the board screen says now, read as a player reads it (the
        desktop's game test reads the same places): prompt-own,
        prompt-enemy, enemy, near, clear, sunk, result or other."""
        shot = self.shot("poll")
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

    def wait_state(self, seconds, *wanted):
        last = []
        def reached():
            self.assertFalse(self.game_ended(), f"the game ended while waiting for {wanted}")
            last[:] = [self.screen_state()]
            return last[0] if last[0] in wanted else None
        return self.wait_for(f"the screen showing {wanted}", reached, seconds,
                             lambda: f" (last: {last})")

    def cursor_column(self, image):
        """The column (1-9) of the yellow cursor frame in the board's first
        row, None when it is not there."""
        shares = [share(image, 72 + 32 * c, 88, 32, 32, YELLOW) for c in range(9)]
        best = max(range(9), key=lambda c: shares[c])
        return best + 1 if shares[best] > 0.05 else None

    def game_ended(self):
        return self.browser.execute_script("return !!(window.tidemarkPage && tidemarkPage.ended)")



class PageTest(PageCase):
    """The desktop's end-to-end checks through the page, and the page's own."""


    def test_title_and_fleet_size(self):
        self.start_game()
        self.wait_for_title()
        print(f"title drawn {time.monotonic() - self.loaded_at:.2f} s after the page's load "
              "(the start click included)")
        shown = hidden = None
        for i in range(12):
            image = self.shot(f"title-{i}")
            prompt = share(image, 170, 300, 300, 18, YELLOW)
            if prompt > 0.02 and shown is None:
                shown = image
            elif prompt == 0 and hidden is None:
                hidden = image
            time.sleep(0.2)
        self.assertIsNotNone(shown, "the yellow prompt never showed at (170, 300)")
        self.assertIsNotNone(hidden, "the prompt never blinked off")
        title = shown
        for left in (185, 285, 385):
            self.expect_share(f"title cell at {left}", title, (left, 120, 80, 80), LIT, 0.05)
        self.expect_share("gap between the cells", title, (266, 120, 18, 80), LIT, 0, 0.01)
        self.expect_share("version at (270, 230)", title, (270, 230, 120, 18), CYAN, 0.01)
        self.expect_share("notice line at (110, 380)", title, (110, 380, 300, 18), WHITE, 0.01)
        self.expect_share("nothing above the title", title, (0, 0, 640, 110), LIT, 0, 0.001)
        self.expect_share("nothing below the notice", title, (0, 400, 640, 80), LIT, 0, 0.001)

        self.press(Keys.SPACE)
        time.sleep(0.4)
        fleet = self.shot("fleet-size")
        self.expect_share("question at (140, 200)", fleet, (140, 200, 300, 18), WHITE, 0.02)
        self.expect_share("no confirmation line yet", fleet, (150, 240, 400, 80), LIT, 0, 0.001)
        self.expect_share("the title is gone", fleet, (185, 120, 280, 70), LIT, 0, 0.001)
        self.press("3")
        time.sleep(0.4)
        three = self.shot("fleet-size-3")
        self.expect_share("confirmation at (190, 250)", three, (190, 250, 200, 18), WHITE, 0.02)
        self.expect_share("yes/no prompt at (190, 300)", three, (190, 300, 200, 18), CYAN, 0.02)
        self.assertGreater(share(three, 140, 200, 480, 18, LIT), share(fleet, 140, 200, 480, 18, LIT),
                           "no number after the question")
        self.press("y")
        time.sleep(0.5)
        self.shot("placement")
        self.assertFalse(self.game_ended(), "the game ended after Y")

    def test_music_sounds_on_the_title_and_stops_after_y(self):
        self.start_game()
        self.wait_for_title()
        peak = self.wait_for("sound on the title", lambda: max(
            self.browser.execute_script("return tidemarkTestPeak()"), 0) > 0.001 or None, 10)
        self.assertTrue(peak)
        if self.browser.execute_script("return tidemarkTestPeak()") < 0:
            self.fail("the page's audio output was never connected")
        self.press(Keys.SPACE)
        time.sleep(0.3)
        self.press("3")
        time.sleep(0.3)
        self.press("y")
        # The title piece stops with a short fade; the reverb dies soon after.
        def silent():
            peaks = []
            for _ in range(5):
                peaks.append(self.browser.execute_script("return tidemarkTestPeak()"))
                time.sleep(0.05)
            return max(peaks) < 1e-4 or None
        self.wait_for("silence after Y", silent, 5)
        # Silent for good, the page's sound output is closed, so that a
        # still board costs the tab nothing for it.
        silent_at = time.monotonic()
        self.wait_for("the sound output closed after the silence", lambda: self.browser.execute_script(
            "return tidemarkTestAnalyser.context.state") == "closed", 5)
        print(f"the sound output closed {time.monotonic() - silent_at:.2f} s after the silence")

    def test_a_whole_game_to_the_result_and_back_to_the_title(self):
        self.to_placement("1")
        placement = self.shot("placement")
        self.expect_share("main board", placement, (72, 88, 288, 288), LIT, 0.05)
        self.expect_share("radar", placement, (419, 75, 144, 144), LIT, 0.05)
        self.expect_share("placement texts", placement, (423, 271, 100, 60), WHITE, 0.02)
        self.tap("v")
        self.wait_state(10, "prompt-own")
        start = self.shot("battle-start")
        self.assertGreater(changed_share(placement, start, 72, 88, 32, 32), 0.2,
                           "no own ship on cell (1, 1)")
        # The centres of the nine 3 x 3 blocks first, then the cells of the
        # block a near report names.
        targets = [(r, c) for r in (2, 5, 8) for c in (2, 5, 8)]
        row, col = 1, 1
        shots, narrowed, outcome_seen, result = 0, False, False, False
        while targets and not result:
            r, c = targets.pop(0)
            state = self.wait_state(30, "prompt-own", "prompt-enemy", "result")
            if state == "result":
                break
            if state == "prompt-own":
                self.tap(Keys.SPACE)
            self.wait_state(5, "prompt-enemy")
            while row < r:
                self.tap(Keys.ARROW_DOWN)
                row += 1
            while row > r:
                self.tap(Keys.ARROW_UP)
                row -= 1
            while col < c:
                self.tap(Keys.ARROW_RIGHT)
                col += 1
            while col > c:
                self.tap(Keys.ARROW_LEFT)
                col -= 1
            self.tap("x")
            shots += 1
            outcome = self.wait_state(10, "near", "clear", "sunk")
            print(f"shot {shots} at ({r}, {c}): {outcome}")
            outcome_seen = outcome_seen or outcome != "sunk"
            if outcome == "near" and not narrowed:
                narrowed = True
                targets = [(r + dr, c + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                           if (dr, dc) != (0, 0) and 1 <= r + dr <= 9 and 1 <= c + dc <= 9]
            result = self.wait_state(30, "enemy", "prompt-own", "result") == "result"
        self.assertTrue(outcome_seen, "no near or clear outcome was seen")
        self.wait_state(60, "result")
        time.sleep(0.3)
        final = self.shot("result")
        self.expect_share("the board is gone", final, (64, 80, 304, 304), WHITE, 0, 0.001)
        won = share(final, 205, 200, 240, 18, YELLOW)
        lost = share(final, 205, 200, 240, 18, LOSER_RED)
        print(f"winner line: yellow {won:.3f}, red {lost:.3f}")
        self.assertTrue(won > 0.02 or lost > 0.02, "no winner line")
        self.expect_share("key help", final, (66, 416, 200, 40), WHITE, 0.01)
        self.tap("q")
        time.sleep(0.5)
        again = self.shot("title-again")
        for left in (185, 285, 385):
            self.expect_share(f"title cell at {left}", again, (left, 120, 80, 80), LIT, 0.05)
        # The sound output, closed through the silent game, opens again for
        # the title's music.
        self.wait_for("the title's music again", lambda: self.browser.execute_script(
            "return tidemarkTestAnalyser.context.state == 'running' && tidemarkTestPeak() > 0.001"),
            10)

    def test_a_held_arrow_key_repeats_every_tenth_of_a_second(self):
        self.to_placement("3")
        self.assertEqual(self.cursor_column(self.shot("before")), 1)
        # Held 0.45 s: the first step at once, then one each 0.1 s.
        self.press(Keys.ARROW_RIGHT, 0.45)
        time.sleep(0.2)
        column = self.cursor_column(self.shot("after"))
        print(f"held 0.45 s: the cursor went from column 1 to {column}")
        self.assertIsNotNone(column, "the cursor is gone")
        self.assertTrue(4 <= column - 1 <= 6, f"{column - 1} steps for a 0.45 s hold")
        self.tap(Keys.ARROW_RIGHT)
        time.sleep(0.1)
        self.assertEqual(self.cursor_column(self.shot("tapped")), column + 1,
                         "a short press is one step")

    def test_the_first_screen_waits_for_a_gesture(self):
        self.browser.get(self.server.url)
        time.sleep(1)
        self.assertTrue(self.browser.find_element(By.ID, "start").is_displayed())
        self.assertFalse(self.browser.find_element(By.ID, "canvas").is_displayed())
        # The files come while the page waits; the program does not run.
        loaded = self.browser.execute_script(
            "return performance.getEntriesByType('resource').map(e => e.name)")
        for name in ("tidemark.js", "tidemark.wasm", "tidemark.data", "fluidsynth.js"):
            self.assertTrue([n for n in loaded if n.endswith(name)], f"{name} was not fetched")
        self.assertTrue(self.browser.execute_script(
            "return typeof Module === 'undefined' && typeof tidemarkTestAnalyser === 'undefined'"),
            "the program or its sound started before the player touched the page")
        self.press("a")
        self.wait_for_title()

    def test_transfer_and_start_figures(self):
        self.start_game()
        self.wait_for_title()
        drawn = time.monotonic() - self.loaded_at
        entries = self.browser.execute_script(
            "return performance.getEntriesByType('resource').concat("
            "performance.getEntriesByType('navigation'))"
            ".map(e => [e.name, e.transferSize, e.decodedBodySize])")
        total = sum(t for _, t, _ in entries)
        program = sum(t for n, t, _ in entries if n.endswith(("tidemark.js", "tidemark.wasm")))
        for name, transferred, decoded in entries:
            print(f"  {name.rsplit('/', 1)[-1] or 'index.html'}: {transferred} bytes sent "
                  f"({decoded} unpacked)")
        print(f"transfer: the whole page {total / 1e6:.2f} MB (aim 8 MB), tidemark.js and "
              f"tidemark.wasm {program / 1e6:.2f} MB (aim 1.5 MB), gzip-compressed")
        print(f"the title drawn {drawn:.2f} s after the page's load, the start click included "
              "(aim 1.5 s)")
        self.assertTrue(all(t > 0 for _, t, _ in entries), "a transfer size was not reported")

    def test_f4_goes_to_full_screen_and_back(self):
        self.start_game()
        self.wait_for_title()
        state = ("return [document.fullscreenElement ? document.fullscreenElement.id : null,"
                 " canvas.width, canvas.height, screen.width, screen.height]")
        self.press(Keys.F4)
        full = self.wait_for("full screen", lambda: (lambda s: s if s[0] else None)(
            self.browser.execute_script(state)), 5)
        print(f"full screen: {full}")
        self.assertEqual(full[0], "canvas")
        self.assertEqual(full[1:3], full[3:5], "the picture does not cover the screen")
        time.sleep(0.5)
        self.press(Keys.F4)
        back = self.wait_for("the window again", lambda: (lambda s: s if not s[0] else None)(
            self.browser.execute_script(state)), 5)
        self.assertEqual(back[1:3], [640, 480])
        time.sleep(0.3)
        self.expect_share("title cell after full screen", self.shot("back"), (185, 120, 80, 80),
                          LIT, 0.05)

    def test_escape_ends_the_game(self):
        self.start_game()
        self.wait_for_title()
        self.press(Keys.ESCAPE)
        self.wait_for("the end of the game", self.game_ended, 10)
        ended = self.browser.find_element(By.ID, "ended")
        self.assertTrue(ended.is_displayed(), "the page does not say that the game has ended")
        self.assertFalse(self.browser.find_element(By.ID, "canvas").is_displayed())

    def test_a_second_tab_steps_aside(self):
        self.start_game()
        self.wait_for_title()
        first = self.browser.current_window_handle
        self.browser.switch_to.new_window("tab")
        self.browser.get(self.server.url)
        self.browser.find_element(By.ID, "start").click()
        busy = self.browser.find_element(By.ID, "busy")
        self.wait_for("the second tab's note", busy.is_displayed, 5)
        self.assertFalse(self.browser.find_element(By.ID, "canvas").is_displayed(),
                         "a second game was started")
        self.browser.switch_to.window(first)
        self.assertFalse(self.game_ended(), "the first tab's game ended")



class PageSizeTest(unittest.TestCase):
    """The canvas shown larger by whole multiples where the page has room."""

    @classmethod
    def setUpClass(cls):
        PageCase.setUpClass.__func__(cls)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def test_whole_multiples(self):
        for size, factor in (((1000, 800), 1), ((1500, 1200), 2), ((700, 500), 1)):
            with self.subTest(size=size):
                browser = new_browser(size)
                try:
                    browser.get(self.server.url)
                    browser.find_element(By.ID, "start").click()
                    # Measured once the game draws: SDL's window is made by then.
                    deadline = time.monotonic() + 20
                    while time.monotonic() < deadline and not browser.execute_script(
                            "return document.getElementById('canvas').clientWidth > 0"):
                        time.sleep(0.1)
                    time.sleep(1)
                    inner = browser.execute_script("return [innerWidth, innerHeight]")
                    expected = max(1, min(inner[0] // 640, inner[1] // 480))
                    shown = browser.execute_script(
                        "const c = document.getElementById('canvas');"
                        "return [c.clientWidth, c.clientHeight, getComputedStyle(c).imageRendering]")
                    print(f"page {inner}: canvas shown {shown}")
                    self.assertEqual(shown[:2], [640 * expected, 480 * expected])
                    self.assertEqual(expected, factor, f"the page {inner} was not as planned")
                    self.assertEqual(shown[2], "pixelated")
                finally:
                    browser.quit()


class StartFailureTest(unittest.TestCase):
    """A start-up failure: ShowError's text in the page's dialog, readable,
    and the end as on the desktop."""

    @classmethod
    def setUpClass(cls):
        PageCase.setUpClass.__func__(cls)

    @classmethod
    def tearDownClass(cls):
        cls.server.close()

    def test_no_audio_output(self):
        # A browser without Web Audio: SDL cannot open the sound output.
        browser = new_browser(before_page="delete window.AudioContext; "
                                          "delete window.webkitAudioContext;")
        self.addCleanup(browser.quit)
        browser.get(self.server.url)
        browser.find_element(By.ID, "start").click()
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline and not browser.execute_script(
                "return document.getElementById('message').open"):
            time.sleep(0.1)
        text = browser.find_element(By.ID, "message-text").text
        print(f"the dialog says: {text}")
        self.assertEqual(text, "ダイレクトオーディオの初期化に失敗しました")
        deadline = time.monotonic() + 10
        while time.monotonic() < deadline and not browser.execute_script(
                "return tidemarkPage.ended"):
            time.sleep(0.1)
        self.assertEqual(browser.execute_script("return tidemarkPage.exitStatus"), 1)


class LinuxPictureTest(PageCase):
    """The canvas beside the Linux build's window at the same moments: the
    same picture pixel for pixel outside the texts (whose glyphs come from
    the cut-down font and another FreeType build)."""

    # Bands (x, y, w, h) where each screen draws its texts.
    TEXTS = {
        "title": [(0, 222, 640, 30), (0, 292, 640, 30), (0, 372, 640, 30)],
        "placement": [(0, 38, 640, 30), (415, 262, 225, 90), (0, 408, 640, 56)],
    }

    def setUp(self):
        if not os.access(LINUX_PROGRAM, os.X_OK):
            self.skipTest(f"no Linux build at {LINUX_PROGRAM} to compare with (tools/build.sh "
                          "makes it; TIDEMARK_LINUX_PROGRAM names another)")
        super().setUp()
        self.linux = LinuxWindow(LINUX_PROGRAM, OUT)
        self.addCleanup(self.linux.close)

    def compare(self, name, web, linux):
        pw, pl = web.load(), linux.load()
        outside = [(x, y) for y in range(480) for x in range(640)
                   if not any(tx <= x < tx + tw and ty <= y < ty + th
                              for tx, ty, tw, th in self.TEXTS[name])]
        differ = [(x, y) for x, y in outside if pw[x, y] != pl[x, y]]
        equal_all = sum(1 for y in range(480) for x in range(640) if pw[x, y] == pl[x, y])
        print(f"{name}: {equal_all / (640 * 480):.4f} of the frame the same as on Linux; "
              f"outside the texts {len(differ)} of {len(outside)} pixels differ")
        self.assertFalse(differ, f"{name}: pixels outside the texts differ, e.g. {differ[:5]}")

    def test_title_and_placement_as_on_linux(self):
        self.start_game()
        self.wait_for_title()
        time.sleep(1.5)
        # The prompt blinks: each picture is taken while it shows.
        def with_prompt(take):
            for _ in range(20):
                image = take()
                if share(image, 170, 300, 300, 18, YELLOW) > 0.02:
                    return image
                time.sleep(0.1)
            self.fail("the prompt never showed")
        web = with_prompt(lambda: self.shot("title"))
        linux = with_prompt(lambda: self.linux.shot("title"))
        self.compare("title", web, linux)
        for key, linux_key in ((Keys.SPACE, "space"), ("3", "3"), ("y", "y")):
            self.tap(key)
            self.linux.tap(linux_key)
            time.sleep(0.4)
        time.sleep(0.5)
        self.compare("placement", self.shot("placement"), self.linux.shot("placement"))

        # A still board: what the tab's processes (all of the browser's) and
        # the Linux game cost meanwhile, in shares of one core.
        time.sleep(1)
        seconds = 10
        browser_pid = self.browser.service.process.pid
        start = time.monotonic()
        web_before, linux_before = cpu_seconds(browser_pid), cpu_seconds(self.linux.game.pid)
        time.sleep(seconds)
        spent = time.monotonic() - start
        web_cost = (cpu_seconds(browser_pid) - web_before) / spent
        linux_cost = (cpu_seconds(self.linux.game.pid) - linux_before) / spent
        self.assertFalse(self.game_ended())
        # The least a page paced to the display costs the same browser: one
        # that only asks for every animation frame.
        self.browser.get("data:text/html,<script>(function f(){requestAnimationFrame(f)})()"
                         "</script>")
        time.sleep(1)
        start = time.monotonic()
        floor_before = cpu_seconds(browser_pid)
        time.sleep(seconds)
        floor = (cpu_seconds(browser_pid) - floor_before) / (time.monotonic() - start)
        print(f"a still board for {spent:.1f} s: the browser's processes {100 * web_cost:.1f} % "
              f"of a core (aim 2 %; a page doing nothing but ask for each animation frame "
              f"costs this browser {100 * floor:.1f} %), the Linux game on Xvfb "
              f"{100 * linux_cost:.1f} %")


if __name__ == "__main__":
    unittest.main(verbosity=2)
