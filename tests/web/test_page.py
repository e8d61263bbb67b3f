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

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PAGE = os.environ.get("TIDEMARK_WEB_PAGE", os.path.join(ROOT, "build-web", "page"))
OUT = os.environ.get("TIDEMARK_WEB_OUT", os.path.join(ROOT, "build-web", "test-out"))

WHITE = lambda r, g, b: r > 153 and g > 153 and b > 153  # noqa: E731
YELLOW = lambda r, g, b: r > 153 and g > 153 and b < 89  # noqa: E731
CYAN = lambda r, g, b: r < 89 and g > 153 and b > 153  # noqa: E731
LIT = lambda r, g, b: max(r, g, b) > 48  # noqa: E731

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


def share(image, x, y, w, h, test):
    crop = image.crop((x, y, x + w, y + h)).convert("RGB")
    pixels = list(crop.getdata())
    return sum(1 for p in pixels if test(*p)) / len(pixels)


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


def new_browser():
    options = webdriver.ChromeOptions()
    options.binary_location = "/usr/bin/chromium"
    for flag in ("--headless=new", "--no-sandbox", "--window-size=1000,800",
                 "--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                 "--disable-gpu-sandbox", "--mute-audio"):
        options.add_argument(flag)
    options.set_capability("goog:loggingPrefs", {"browser": "ALL"})
    service = Service(executable_path="/usr/bin/chromedriver")
    browser = webdriver.Chrome(options=options, service=service)
    browser.execute_cdp_cmd("Page.addScriptToEvaluateOnNewDocument", {"source": LISTEN_TO_OUTPUT})
    return browser


class PageTest(unittest.TestCase):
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

    def wait_for(self, what, condition, seconds=20):
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            value = condition()
            if value:
                return value
            time.sleep(0.05)
        self.fail(f"{what}: not within {seconds} s; browser log: {self.browser_log()}")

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

    def game_ended(self):
        return self.browser.execute_script("return !!(window.tidemarkPage && tidemarkPage.ended)")

    # --- the checks --------------------------------------------------------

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


if __name__ == "__main__":
    unittest.main(verbosity=2)
