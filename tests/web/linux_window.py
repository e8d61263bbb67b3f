"""The Linux build of the game in a real window on an Xvfb of its own, played
with xdotool and photographed with ImageMagick's import, for comparing the
page's canvas with it at the same moments."""
import os
import shutil
import subprocess
import tempfile
import time

from PIL import Image


class LinuxWindow:
    def __init__(self, program, out_dir):
        self.dir = tempfile.mkdtemp(prefix="tidemark-web-linux-")
        self.out_dir = out_dir
        read, write = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
            pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as f:
            number = f.readline().strip()
        if not number:
            self.close()
            raise RuntimeError("Xvfb did not start")
        self.env = dict(os.environ, DISPLAY=f":{number}", SDL_AUDIODRIVER="dummy",
                        XDG_RUNTIME_DIR=self.dir)
        self.env.pop("SDL_VIDEODRIVER", None)
        self.game = subprocess.Popen([program], cwd="/tmp", env=self.env,
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = self._wait_window()

    def _run(self, *args):
        return subprocess.run(args, env=self.env, capture_output=True, text=True)

    def _wait_window(self):
        deadline = time.monotonic() + 20
        while time.monotonic() < deadline:
            found = self._run("xdotool", "search", "--pid", str(self.game.pid), "--name",
                              "Tidemark").stdout.split()
            if found:
                return found[0]
            time.sleep(0.1)
        self.close()
        raise RuntimeError("the Linux game's window did not show")

    def shot(self, name):
        path = os.path.join(self.out_dir, f"linux-{name}.png")
        self._run("import", "-window", self.window, path)
        return Image.open(path).convert("RGB")

    def tap(self, key):
        self._run("xdotool", "keydown", key)
        time.sleep(0.06)
        self._run("xdotool", "keyup", key)
        time.sleep(0.06)

    def close(self):
        for process in (getattr(self, "game", None), self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                process.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)
