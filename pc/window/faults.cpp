// SPDX-License-Identifier: MIT
#include "pc/window/faults.h"

#include <SDL.h>
#include <X11/Xlib.h>
#include <unistd.h>

#include <cerrno>  // program_invocation_short_name
#include <csignal>
#include <cstdio>
#include <cstring>

#include "pc/machine.h"

namespace {

volatile sig_atomic_t displayGone;
volatile sig_atomic_t quitSignal;
volatile sig_atomic_t starting;  // the window is not up yet
struct sigaction sdlOnTerm, sdlOnInt;

// Xlib calls this when the connection to the server breaks, and exits if it
// returns. Say so plainly rather than in Xlib's words, and leave through the
// machine's exit so that the rest of the host is put back.
int onDisplayGone(Display*) {
    if (displayGone) return 0;  // a second break while leaving: let Xlib end it
    displayGone = 1;
    std::fprintf(stderr, "%s: the display went away\n", program_invocation_short_name);
    pcExit(PC_EXIT_DISPLAY_GONE);
}

// An X error nobody expected: here that is our window destroyed by another
// client, after which nothing more can be shown. Xlib's own handler would
// print the request and exit with 1.
int onXError(Display* display, XErrorEvent* e) {
    if (displayGone) return 0;  // more of the same while leaving
    displayGone = 1;
    if (e->error_code == BadWindow || e->error_code == BadDrawable) {
        std::fprintf(stderr, "%s: the window went away\n", program_invocation_short_name);
    } else {
        char text[160];
        XGetErrorText(display, e->error_code, text, sizeof text);
        std::fprintf(stderr, "%s: the display refused a request (%s)\n", program_invocation_short_name, text);
    }
    pcExit(PC_EXIT_DISPLAY_GONE);
}

// SDL turns SIGINT and SIGTERM into its quit event; note which it was.
// Before the window is up nothing would read that event (SDL may be waiting
// on a display that does not answer): end at once, with nothing to put back.
void onQuitSignal(int sig) {
    if (starting) _exit(sig == SIGTERM ? PC_EXIT_TERMINATED : PC_EXIT_BREAK);
    quitSignal = sig;
    const struct sigaction& next = sig == SIGTERM ? sdlOnTerm : sdlOnInt;
    if (next.sa_handler != SIG_DFL && next.sa_handler != SIG_IGN) next.sa_handler(sig);
}

void chain(int sig, struct sigaction& previous) {
    struct sigaction sa = {};
    sa.sa_handler = onQuitSignal;
    sigemptyset(&sa.sa_mask);
    sigaction(sig, &sa, &previous);
}

}  // namespace

void windowCatchStartSignals() {
    starting = 1;
    chain(SIGTERM, sdlOnTerm);
    chain(SIGINT, sdlOnInt);
}

void windowCatchHostFaults() {
    if (!std::strcmp(SDL_GetCurrentVideoDriver(), "x11")) {
        XSetIOErrorHandler(onDisplayGone);
        XSetErrorHandler(onXError);  // SDL sets its own around the errors it expects
    }
    starting = 0;
}

bool windowDisplayGone() { return displayGone; }

int windowQuitStatus() { return quitSignal == SIGTERM ? PC_EXIT_TERMINATED : PC_EXIT_BREAK; }
