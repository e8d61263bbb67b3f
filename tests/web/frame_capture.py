"""Every distinct frame the page presents, for a short burst: the pictures of
an animation (the prompt's blink, a shot's ripple) caught as drawn, to be
told apart by what they show rather than by when they were taken.

The program waits for the next animation frame after each Present that
shows a new picture (platform/web/frame_pacing.cpp): a wrapped
requestAnimationFrame reads the canvas's WebGL drawing buffer there. A frame
that repeats the picture waits on a timer instead, so the picture on the page
when the burst begins is read at once. A composited buffer is cleared unless
it is preserved: the page's WebGL contexts are made with
preserveDrawingBuffer, which keeps the last picture shown without changing
how any is drawn."""
import base64
import io

from PIL import Image

# Before the page's own scripts. A frame read before any picture was shown
# is transparent: those are left out, as is each frame the same as the one
# before.
CAPTURE_FRAMES = """
(() => {
  const getContext = HTMLCanvasElement.prototype.getContext;
  HTMLCanvasElement.prototype.getContext = function (type, attributes) {
    if (/webgl/.test(type)) attributes = Object.assign({}, attributes, {preserveDrawingBuffer: true});
    return getContext.call(this, type, attributes);
  };
  const request = window.requestAnimationFrame.bind(window);
  const capture = window.tidemarkCapture = {active: false, frames: [], last: null};
  function read() {
    const canvas = document.getElementById('canvas');
    const gl = canvas && (canvas.getContext('webgl2') || canvas.getContext('webgl'));
    if (!gl) return;
    const w = gl.drawingBufferWidth, h = gl.drawingBufferHeight;
    const pixels = new Uint8Array(w * h * 4);
    // The canvas's own buffer, not the target SDL's renderer last drew to.
    const bound = gl.getParameter(gl.FRAMEBUFFER_BINDING);
    gl.bindFramebuffer(gl.FRAMEBUFFER, null);
    gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, pixels);
    gl.bindFramebuffer(gl.FRAMEBUFFER, bound);
    for (let i = 3; i < pixels.length; i += 4) if (pixels[i] !== 255) return;
    const words = new Uint32Array(pixels.buffer);
    const last = capture.last;
    if (last && last.length === words.length && last.every((v, i) => v === words[i])) return;
    capture.last = words;
    capture.frames.push({w, h, pixels, ms: performance.now() - capture.start});
  }
  window.requestAnimationFrame = function (callback) {
    if (capture.active) read();
    return request(callback);
  };
  capture.begin = () => {
    capture.frames = [];
    capture.last = null;
    capture.start = performance.now();
    capture.active = true;
    read();
  };
  // The frames as PNG data URLs, top row first.
  capture.end = () => {
    capture.active = false;
    const out = [];
    for (const f of capture.frames) {
      const canvas = document.createElement('canvas');
      canvas.width = f.w;
      canvas.height = f.h;
      const context = canvas.getContext('2d');
      const image = context.createImageData(f.w, f.h);
      const row = f.w * 4;
      for (let y = 0; y < f.h; ++y)
        image.data.set(f.pixels.subarray((f.h - 1 - y) * row, (f.h - y) * row), y * row);
      context.putImageData(image, 0, 0);
      out.push([f.ms, canvas.toDataURL('image/png')]);
    }
    capture.frames = [];
    capture.last = null;
    return out;
  };
})();
"""


def begin(browser):
    browser.execute_script("tidemarkCapture.begin()")


def end(browser):
    """The frames since begin, as (milliseconds since begin, RGB image)."""
    frames = []
    for ms, url in browser.execute_script("return tidemarkCapture.end()"):
        data = base64.b64decode(url.split(",", 1)[1])
        frames.append((ms, Image.open(io.BytesIO(data)).convert("RGB")))
    return frames
