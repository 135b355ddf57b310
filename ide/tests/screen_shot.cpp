/*
 * Takes a picture of the root window over a display connection of its own, opened and closed
 * within the call. The pixels are fetched as one image and turned into RGB bytes, row by row, with
 * the channel masks that the image carries.
 */
#include "ide/tests/screen_shot.h"

// Xlib last: its macros (None, Status, Bool...) would clash with the toolkit's names.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// One colour channel of a pixel as 8 bits, from the channel's mask.
unsigned char Channel(unsigned long pixel, unsigned long mask) {
    // A zero mask has no lowest set bit to count and would make top zero, the divisor below.
    // Otherwise the channel is scaled to 0..255: with mask 0xF800 top is 31, so 31 gives 255 and
    // 16 gives 131.
    if (!mask) return 0;
    const unsigned long value = (pixel & mask) >> __builtin_ctzl(mask);
    const unsigned long top = mask >> __builtin_ctzl(mask);
    return static_cast<unsigned char>(value * 255 / top);
}

}  // namespace

wxImage ScreenShot() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return wxImage();
    const Window root = DefaultRootWindow(display);
    XWindowAttributes attributes;
    XGetWindowAttributes(display, root, &attributes);
    XImage* shot = XGetImage(display, root, 0, 0, unsigned(attributes.width), unsigned(attributes.height), AllPlanes,
                             ZPixmap);
    wxImage image;
    if (shot) {
        image.Create(attributes.width, attributes.height, false);
        unsigned char* rgb = image.GetData();
        for (int y = 0; y < attributes.height; ++y)
            for (int x = 0; x < attributes.width; ++x) {
                const unsigned long pixel = XGetPixel(shot, x, y);
                *rgb++ = Channel(pixel, shot->red_mask);
                *rgb++ = Channel(pixel, shot->green_mask);
                *rgb++ = Channel(pixel, shot->blue_mask);
            }
        XDestroyImage(shot);
    }
    XCloseDisplay(display);
    return image;
}
