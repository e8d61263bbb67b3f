// Photographs an X window into PPM files, quickly enough to catch each 0.1 s
// step of the ripple (ImageMagick's import takes most of that per picture):
//
//   window_grab <window id> <out>             one picture, <out>.ppm
//   window_grab <window id> <out> <seconds>   for that long, each picture that
//                                             differs from the one before as
//                                             <out>-NNN.ppm, each named on
//                                             stdout with its time in ms
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "ppm_image.h"

namespace {

// An X error (the window gone, say) fails the picture instead of ending the
// program, so that the caller can look for the window again.
bool xFailed = false;

int NoteXError(Display*, XErrorEvent*) {
    xFailed = true;
    return 0;
}

// A mask's lowest set bit, and the channel it selects scaled to 8 bits.
int Channel(unsigned long pixel, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    unsigned long max = mask >> shift;
    return (int)(((pixel & mask) >> shift) * 255 / max);
}

bool Grab(Display* display, Window window, RgbImage* image) {
    xFailed = false;
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes) || xFailed) return false;
    XImage* x = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
    if (!x || xFailed) {
        if (x) XDestroyImage(x);
        return false;
    }
    image->width = attributes.width;
    image->height = attributes.height;
    image->rgb.resize((size_t)3 * image->width * image->height);
    uint8_t* out = image->rgb.data();
    for (int y = 0; y < image->height; ++y)
        for (int xx = 0; xx < image->width; ++xx) {
            unsigned long pixel = XGetPixel(x, xx, y);
            *out++ = (uint8_t)Channel(pixel, x->red_mask);
            *out++ = (uint8_t)Channel(pixel, x->green_mask);
            *out++ = (uint8_t)Channel(pixel, x->blue_mask);
        }
    XDestroyImage(x);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: window_grab <window id> <out> [seconds]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "window_grab: cannot open the display\n");
        return 1;
    }
    XSetErrorHandler(NoteXError);
    Window window = (Window)std::strtoul(argv[1], nullptr, 0);
    std::string out = argv[2];
    RgbImage image;
    if (argc == 3) {
        bool ok = Grab(display, window, &image) && WritePpm(out + ".ppm", image);
        XCloseDisplay(display);
        if (!ok) std::fprintf(stderr, "window_grab: cannot photograph window %s\n", argv[1]);
        return ok ? 0 : 1;
    }

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto end = start + std::chrono::duration<double>(std::atof(argv[3]));
    RgbImage last;
    int saved = 0;
    while (Clock::now() < end) {
        if (!Grab(display, window, &image)) {
            std::fprintf(stderr, "window_grab: cannot photograph window %s\n", argv[1]);
            XCloseDisplay(display);
            return 1;
        }
        if (image.rgb != last.rgb) {
            char name[32];
            std::snprintf(name, sizeof name, "-%03d.ppm", saved++);
            WritePpm(out + name, image);
            long ms = (long)std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count();
            std::printf("%s%s %ld\n", out.c_str(), name, ms);
            std::fflush(stdout);
            last = image;
        }
        // Some rest for the game, which shares the machine.
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(display);
    return 0;
}
