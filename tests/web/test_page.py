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

from PIL import Image, ImageChops
from selenium import webdriver
from selenium.webdriver.common.by import By
from selenium.webdriver.common.keys import Keys
from selenium.webdriver.common.action_chains import ActionChains
from selenium.webdriver.chrome.service import Service

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import frame_capture  # noqa: E402
import page_server  # noqa: E402
from linux_window import LinuxWindow  # noqa: E402
import picture_pairs  # noqa: E402
import two_builds  # noqa: E402
from screen_reading import (CYAN, LIT, LOSER_RED, WHITE, YELLOW, changed_share,  # noqa: E402
                            prompt_shown, screen_state, share, winner)
from two_builds import LinuxSide, PageSide  # noqa: E402

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.environ.get("TIDEMARK_WEB_PAGE", os.path.join(ROOT, "build-web", "page"))
OUT = os.environ.get("TIDEMARK_WEB_OUT", os.path.join(ROOT, "build-web", "test-out"))
LINUX_PROGRAM = os.environ.get("TIDEMARK_LINUX_PROGRAM", os.path.join(ROOT, "build", "app", "tidemark"))
# window_grab, picture_probe and the rand shims, built with the Linux program.
PICTURE_TOOLS = os.environ.get("TIDEMARK_PICTURE_TOOLS", os.path.join(ROOT, "build", "tests", "picture"))
PICTURE_PROBE = os.path.join(PICTURE_TOOLS, "picture_probe")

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
        return screen_state(self.shot("poll"))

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
        self.assertTrue(self.browser.find_element(By.ID, "start").is_displayed())
        self.assertFalse(self.browser.find_element(By.ID, "canvas").is_displayed())
        # The files come while the page waits (as fast as the machine lets
        # them: a resource is listed once it has all come); the program does
        # not run.
        def loaded():
            return self.browser.execute_script(
                "return performance.getEntriesByType('resource').map(e => e.name)")
        for name in ("tidemark.js", "tidemark.wasm", "tidemark.data", "fluidsynth.js"):
            self.wait_for(f"{name} fetched", lambda: [n for n in loaded() if n.endswith(name)])
        self.assertTrue(self.browser.find_element(By.ID, "start").is_displayed())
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
    the cut-down font and another FreeType build), on every screen of one
    game that both builds play alike."""

    # The second both builds' time() gives: the page's Date.now stands still
    # at it (emscripten's time() reads Date.now; the program's clocks read
    # performance.now), and the Linux game's time() is the shim's.
    SECOND = 1797635698
    FIXED_CLOCK = f"(() => {{ const now = {SECOND * 1000 + 500}; Date.now = () => now; }})();"
    # The first shot's cell, (2, 2), and its centre.
    FIRST_TARGET = (2, 2)
    RIPPLE_CENTRE = (56 + 32 * 2, 72 + 32 * 2)

    def setUp(self):
        if not os.access(LINUX_PROGRAM, os.X_OK):
            self.skipTest(f"no Linux build at {LINUX_PROGRAM} to compare with (tools/build.sh "
                          "makes it; TIDEMARK_LINUX_PROGRAM names another)")
        missing = [t for t in ("window_grab", "picture_probe", "libmusl_rand_shim.so")
                   if not os.path.exists(os.path.join(PICTURE_TOOLS, t))]
        if missing:
            self.skipTest(f"no {', '.join(missing)} in {PICTURE_TOOLS} (tools/test_web.sh builds "
                          "them; TIDEMARK_PICTURE_TOOLS names another folder)")

    def open_both(self, same_game):
        """The browser and the Linux game. For the same game the page's clock
        and frame capture go in before its scripts and the Linux game gets
        musl's rand; without, both run as a player's would."""
        if same_game:
            self.browser = new_browser(before_page=self.FIXED_CLOCK + frame_capture.CAPTURE_FRAMES)
        else:
            self.browser = new_browser()
        self.addCleanup(self.browser.quit)
        grab = os.path.join(PICTURE_TOOLS, "window_grab")
        if same_game:
            self.linux = LinuxWindow(LINUX_PROGRAM, OUT, grab,
                                     os.path.join(PICTURE_TOOLS, "libmusl_rand_shim.so"), self.SECOND)
        else:
            self.linux = LinuxWindow(LINUX_PROGRAM, OUT, grab)
        self.addCleanup(self.linux.close)
        self.sides = (PageSide(self), LinuxSide(self.linux))
        self.mismatched = []

    # --- helpers -----------------------------------------------------------

    def check(self, name, web, linux):
        """Compares a pair; a mismatch is noted, and the test goes on to the
        next screen."""
        web.save(os.path.join(OUT, f"web-{name}.png"))
        linux.save(os.path.join(OUT, f"linux-{name}.png"))
        comparison = picture_pairs.Comparison(name, web, linux)
        print(comparison.report())
        if comparison.differ_outside:
            comparison.save_mask(os.path.join(OUT, f"diff-{name}.png"))
            self.mismatched.append(comparison.report())

    def check_shots(self, name):
        pair = [side.shot(name) for side in self.sides]
        self.check(name, *pair)
        return pair

    def tap_both(self, *keys):
        for key in keys:
            for side in self.sides:
                side.tap(key)

    def wait_both(self, seconds, *wanted):
        return [two_builds.wait_state(side, seconds, *wanted) for side in self.sides]

    def bursts(self, seconds, during=lambda: None):
        """Every distinct frame of both for that long, while `during` runs."""
        frame_capture.begin(self.browser)
        self.linux.begin_burst(seconds)
        start = time.monotonic()
        during()
        time.sleep(max(0.0, seconds - (time.monotonic() - start)) + 0.1)
        web = frame_capture.end(self.browser)
        linux = self.linux.end_burst()
        print(f"a burst of {seconds} s: {len(web)} distinct frames on the page, "
              f"{len(linux)} on Linux")
        return web, linux

    def first_frame(self, frames, what, test):
        for _, image in frames:
            if test(image):
                return image
        self.fail(f"{what}: no such frame among {len(frames)}")

    def to_both_titles(self):
        self.start_game()
        self.wait_for_title()
        self.wait_for("the Linux title", lambda: share(self.linux.shot("waiting"), 185, 120, 80, 80,
                                                       LIT) > 0.05)
        time.sleep(0.5)

    # --- the tests -----------------------------------------------------------

    def test_every_screen_as_on_linux(self):
        self.open_both(same_game=True)
        self.to_both_titles()
        # The prompt blinks (shown 1.0 s, hidden 0.5 s): the first frame of
        # each phase.
        web, linux = self.bursts(1.8)
        for name, shown in (("title-shown", True), ("title-hidden", False)):
            self.check(name, self.first_frame(web, f"page {name}", lambda f: prompt_shown(f) == shown),
                       self.first_frame(linux, f"Linux {name}", lambda f: prompt_shown(f) == shown))

        self.tap_both("space")
        time.sleep(0.3)
        self.tap_both("1")
        time.sleep(0.3)
        self.check_shots("fleet")
        self.tap_both("y")
        time.sleep(0.4)
        self.check_shots("placement")

        # The one ship on (1, 1); the time() of this frame seeds the game.
        self.tap_both("v")
        for side in self.sides:
            two_builds.wait_state(side, 10, "prompt-own")
            side.tap("space")
            two_builds.wait_state(side, 5, "prompt-enemy")
        self.tap_both("down", "right")
        time.sleep(0.2)
        sea = self.check_shots("enemy-sea")

        # The first shot's ripple, each step told by what it shows over the
        # frame before the shot.
        web, linux = self.bursts(1.5, lambda: (time.sleep(0.05), self.tap_both("x")))
        self.assertTrue(web and linux, "no frame caught while the ripple spread")
        # What the capture reads is what the page shows: the frame before the
        # shot is the screenshot of the enemy sea, texts and all.
        self.assertIsNone(ImageChops.difference(sea[0], web[0][1]).getbbox(),
                          "the page's captured frame is not its screenshot")
        steps = []
        for frames in (web, linux):
            reader = picture_pairs.RippleSteps(PICTURE_PROBE, frames[0][1], *self.RIPPLE_CENTRE)
            steps.append(reader.first_of_each(frames))
            reader.close()
        print(f"ripple steps caught: the page {sorted(steps[0])}, Linux {sorted(steps[1])}")
        for k in range(picture_pairs.RIPPLE_STEPS):
            if k in steps[0] and k in steps[1]:
                self.check(f"ripple-{k}", steps[0][k], steps[1][k])
            else:
                self.mismatched.append(f"ripple step {k} not caught on "
                                       + " and ".join(s.name for s, got in zip(self.sides, steps)
                                                      if k not in got))

        outcomes = self.wait_both(10, "near", "clear", "sunk")
        self.assertEqual(outcomes[0], outcomes[1], "the first shot's outcome differs: not the same game")
        self.check_shots("outcome")

        winners = self.play_on(outcomes[0])
        self.assertEqual(winners[0], winners[1], "the winner differs: not the same game")
        self.check_shots("result")
        self.assertFalse(self.mismatched, "screens unlike Linux's:\n" + "\n".join(self.mismatched))

    def play_on(self, first_outcome):
        """The rest of the game, shot for shot on both, as the page's whole
        game is played: the centres of the nine 3 x 3 blocks, then the cells
        of the block a near report names. Each outcome must be the same on
        both. The winners, once the result shows."""
        targets = [(r, c) for r in (2, 5, 8) for c in (2, 5, 8)][1:]
        row, col = self.FIRST_TARGET
        outcome, narrowed, shots = first_outcome, False, 1
        while True:
            if outcome == "near" and not narrowed:
                narrowed = True
                targets = [(row + dr, col + dc) for dr in (-1, 0, 1) for dc in (-1, 0, 1)
                           if (dr, dc) != (0, 0) and 1 <= row + dr <= 9 and 1 <= col + dc <= 9]
            if "result" in self.wait_both(30, "enemy", "prompt-own", "result") or not targets:
                break
            states = self.wait_both(30, "prompt-own", "prompt-enemy", "result")
            if "result" in states:
                break
            for side, state in zip(self.sides, states):
                if state == "prompt-own":
                    side.tap("space")
            self.wait_both(5, "prompt-enemy")
            r, c = targets.pop(0)
            self.tap_both(*(["down"] * (r - row) + ["up"] * (row - r)
                            + ["right"] * (c - col) + ["left"] * (col - c)), "x")
            row, col = r, c
            shots += 1
            outcomes = self.wait_both(10, "near", "clear", "sunk")
            print(f"shot {shots} at ({r}, {c}): {outcomes[0]} on the page, {outcomes[1]} on Linux")
            self.assertEqual(outcomes[0], outcomes[1], f"shot {shots}: not the same game")
            outcome = outcomes[0]
        self.wait_both(60, "result")
        time.sleep(0.3)
        return [winner(side.shot("result-poll")) for side in self.sides]

    def test_a_still_board_costs(self):
        self.open_both(same_game=False)
        self.to_both_titles()
        for key in ("space", "3", "y"):
            self.tap_both(key)
            time.sleep(0.4)
        time.sleep(0.5)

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
