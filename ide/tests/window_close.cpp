#include "ide/tests/window_close.h"

// Xlib last: its macros (None, Status, Bool...) would clash with the toolkit's names.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

namespace {

// The process id a window's owner put on it; -1 when it says none.
long WindowPid(Display* display, Window window, Atom pidAtom) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    long pid = -1;
    if (XGetWindowProperty(display, window, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &count, &after,
                           &data) == Success &&
        data && format == 32 && count == 1)
        pid = *reinterpret_cast<long*>(data);
    if (data) XFree(data);
    return pid;
}

bool IsShown(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) && attributes.map_state == IsViewable;
}

void SendDelete(Display* display, Window window) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
}

}  // namespace

int AskWindowsOfProcessToClose(int pid) {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return 0;
    const Atom pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    int asked = 0;
    // Without a window manager the top-level windows are the root's own children.
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
        for (unsigned int i = 0; i < count; ++i)
            if (WindowPid(display, children[i], pidAtom) == pid && IsShown(display, children[i])) {
                SendDelete(display, children[i]);
                ++asked;
            }
        if (children) XFree(children);
    }
    XFlush(display);
    XCloseDisplay(display);
    return asked;
}
