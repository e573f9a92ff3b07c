// The window front end: the emulated PC in an SDL window, on the program's
// own thread. Every wait of the machine lands in the pacer (pc/pacer.h),
// which this file gives SDL's clock, its events and the window to show the
// display in.
#include <SDL.h>

#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/display.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
#include "pc/window/beep.h"
#include "pc/window/faults.h"
#include "pc/window/keyboard.h"
#include "pc/window/machine.h"
#include "pc/window/screen.h"

namespace {

// ---- the clock, the image and the pacer

Uint64 clockRate;  // counts of SDL's performance counter a second

int64_t now() {
    const Uint64 c = SDL_GetPerformanceCounter();
    return int64_t(c / clockRate * 1'000'000 + c % clockRate * 1'000'000 / clockRate);
}

PcImage image;  // the display as last presented
PcPacer pacer;

// READFILE_LATENCY_LOG: one line per key press, the microseconds from the
// press reaching the program to the end of the next present.
FILE* latencyLog;
int64_t keyPressedAt;

void logLatency() {
    if (!latencyLog || !keyPressedAt) return;
    std::fprintf(latencyLog, "%lld\n", (long long)(now() - keyPressedAt));
    std::fflush(latencyLog);
    keyPressedAt = 0;
}

// Renders the machine's display when it changed and shows the rows that
// changed: a blinking cursor costs a few rows, not a whole image.
int present(int all) {
    bool whole = all;
    int top, bottom;
    if (!pcImageUpdate(&image, &whole, &top, &bottom)) return 1;
    windowScreenPresent(image.shown.data(), image.width, image.height, top, bottom, whole);
    logLatency();
    return 1;
}

// ---- events

bool isFullscreenToggle(const SDL_KeyboardEvent& k) {
    return k.type == SDL_KEYDOWN && (k.keysym.mod & KMOD_ALT) &&
           (k.keysym.scancode == SDL_SCANCODE_RETURN || k.keysym.scancode == SDL_SCANCODE_KP_ENTER);
}

bool isCtrlC(const SDL_KeyboardEvent& k) {
    return k.type == SDL_KEYDOWN && k.keysym.sym == SDLK_c && (k.keysym.mod & KMOD_CTRL) &&
           !(k.keysym.mod & (KMOD_ALT | KMOD_SHIFT));
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:  // the window closed (or SIGINT, SIGTERM)
            pcExit(windowQuitStatus());
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (isFullscreenToggle(e.key)) {
                pcQuietKeyEvent(&pacer.quiet);  // the cursor blinks again at once
                if (!e.key.repeat) windowScreenToggleFullscreen();
                pcPacerPresentAll(&pacer);
                break;
            }
            // Input for the program even when the keyboard trap takes it
            // and nothing reaches the queue, so it ends a rest.
            pcPacerKeyEvent(&pacer);
            if (e.type == SDL_KEYDOWN && latencyLog && !keyPressedAt) keyPressedAt = now();
            windowKeyEvent(e.key);
            if (isCtrlC(e.key)) pcCtrlBreak();  // at once, whatever keys are queued before it
            break;
        case SDL_TEXTINPUT:
            windowTextEvent(e.text);
            break;
        case SDL_WINDOWEVENT:
            pcPacerPresentAll(&pacer);  // exposed, resized, moved to another display...
            break;
        default:
            break;
    }
}

void poll() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    windowKeyboardFlush();
}

// Sleeps until `until` or the first event. SDL counts in milliseconds: one
// more than the time left wakes after the tick rather than just before it.
void wait(int64_t until, int) {
    const int ms = int((until - now()) / 1000) + 1;
    SDL_Event e;
    if (SDL_WaitEventTimeout(&e, ms)) handle(e);
}

// ---- the host

void idle(int reason) { pcPacerIdle(&pacer, reason); }

void bell() { windowBeep(); }

void shutdown(int) {
    windowBeepClose();
    if (!windowDisplayGone()) {  // else every call would wait on a dead connection
        windowScreenClose();
        SDL_Quit();
    }
    if (latencyLog) std::fclose(latencyLog);
    latencyLog = nullptr;
}

const PcHost kHost = {idle, bell, nullptr, shutdown};

}  // namespace

int pcWindowModuleStart(const PcWindowMachine* machine, std::string* why) {
    windowTakeMachine(machine);
    const char* name = program_invocation_short_name;
    // Only a desktop's display will do: SDL would otherwise go on to the
    // console's graphics devices or to drawing off screen, where nobody sees
    // the window. SDL_VIDEODRIVER, when set, still has the last word.
    std::string drivers, where;
    if (const char* x = std::getenv("DISPLAY")) {
        drivers = "x11";
        where = std::string("DISPLAY=") + x;
    }
    if (const char* w = std::getenv("WAYLAND_DISPLAY")) {
        drivers += drivers.empty() ? "wayland" : ",wayland";
        where += (where.empty() ? "WAYLAND_DISPLAY=" : " or WAYLAND_DISPLAY=") + std::string(w);
    }
    if (const char* forced = std::getenv("SDL_VIDEODRIVER"); forced && where.empty()) {
        where = std::string("SDL_VIDEODRIVER=") + forced;
    }
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    // SDL's own words here ("x11 not available") say less than this does.
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        *why = "cannot open a window on " + where;
        return 1;
    }
    if (windowScreenOpen(name) != 0) {
        *why = "cannot open a window on " + where + ": " + SDL_GetError();
        SDL_Quit();
        return 1;
    }
    windowCatchHostFaults();
    SDL_StartTextInput();
    windowKeyboardStart(SDL_GetModState());
    if (const char* path = std::getenv("READFILE_LATENCY_LOG"); path && *path) latencyLog = std::fopen(path, "w");
    clockRate = SDL_GetPerformanceFrequency();
    pcPacerStart(&pacer, PcPacerOps{now, wait, poll, present, 1, 0});
    pcSetHost(&kHost);
    return 0;
}
