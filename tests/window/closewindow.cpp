// SPDX-License-Identifier: MIT
// Does to a window what another client can do to it:
//
//   closewindow WINDOW_ID            asks it to close, as a window manager's
//                                    close button does (WM_DELETE_WINDOW)
//   closewindow --destroy WINDOW_ID  destroys it
//   closewindow --kill WINDOW_ID     cuts its client's connection (XKillClient)
#include <X11/Xlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char** argv) {
    const char* mode = argc == 3 ? argv[1] : "";
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(mode, "--destroy") && std::strcmp(mode, "--kill"))) {
        std::fprintf(stderr, "usage: closewindow [--destroy|--kill] WINDOW_ID\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "closewindow: no display\n");
        return 1;
    }
    const Window window = Window(std::strtoul(argv[argc - 1], nullptr, 0));
    if (!std::strcmp(mode, "--destroy")) {
        XDestroyWindow(display, window);
    } else if (!std::strcmp(mode, "--kill")) {
        XKillClient(display, window);
    } else {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = window;
        e.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
        e.xclient.format = 32;
        e.xclient.data.l[0] = long(XInternAtom(display, "WM_DELETE_WINDOW", False));
        e.xclient.data.l[1] = CurrentTime;
        XSendEvent(display, window, False, NoEventMask, &e);
    }
    XCloseDisplay(display);  // flushes the request
    return 0;
}
