"""The Linux build of the game in a real window on an Xvfb of its own, played
with xdotool and photographed with ImageMagick's import (or, given the
picture tests' window_grab, with that: quicker, and able to keep every
distinct frame of a burst), for comparing the page's canvas with it at the
same moments."""
import os
import shutil
import subprocess
import tempfile
import time

from PIL import Image


class LinuxWindow:
    def __init__(self, program, out_dir, window_grab=None, preload=None, fixed_time=None):
        """preload: a library for LD_PRELOAD (a rand shim of tests/picture/);
        fixed_time: the second its time() returns."""
        self.dir = tempfile.mkdtemp(prefix="tidemark-web-linux-")
        self.out_dir = out_dir
        self.window_grab = window_grab
        self.burst = None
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
        game_env = dict(self.env)
        if preload:
            game_env["LD_PRELOAD"] = preload
        if fixed_time is not None:
            game_env["TIDEMARK_PICTURE_TIME"] = str(fixed_time)
        self.game = subprocess.Popen([program], cwd="/tmp", env=game_env,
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
        if not self.window_grab:
            self._run("import", "-window", self.window, path)
            return Image.open(path).convert("RGB")
        grabbed = self._run(self.window_grab, self.window, os.path.join(self.dir, "shot"))
        if grabbed.returncode != 0:
            raise RuntimeError(f"window_grab failed: {grabbed.stderr.strip()}")
        image = Image.open(os.path.join(self.dir, "shot.ppm")).convert("RGB")
        image.save(path)
        return image

    def begin_burst(self, seconds):
        """Starts keeping every distinct frame for that long (window_grab)."""
        folder = tempfile.mkdtemp(prefix="burst-", dir=self.dir)
        self.burst = subprocess.Popen([self.window_grab, self.window, os.path.join(folder, "frame"),
                                       str(seconds)], env=self.env, stdout=subprocess.PIPE,
                                      stderr=subprocess.PIPE, text=True)

    def end_burst(self):
        """The burst's frames, as (milliseconds since its start, RGB image)."""
        out, err = self.burst.communicate(timeout=60)
        if self.burst.returncode != 0:
            raise RuntimeError(f"window_grab failed: {err.strip()}")
        self.burst = None
        frames = []
        for line in out.split("\n"):
            if line.strip():
                path, ms = line.rsplit(" ", 1)
                frames.append((int(ms), Image.open(path).convert("RGB")))
        return frames

    def tap(self, key):
        self._run("xdotool", "keydown", key)
        time.sleep(0.06)
        self._run("xdotool", "keyup", key)
        time.sleep(0.06)

    def close(self):
        for process in (self.burst, getattr(self, "game", None), self.xvfb):
            if process and process.poll() is None:
                process.terminate()
                process.wait(10)
        shutil.rmtree(self.dir, ignore_errors=True)
