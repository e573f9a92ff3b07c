// SPDX-License-Identifier: MIT
// The window front end: the emulated PC in an SDL window, on the program's
// own thread. Every wait of the machine lands in the pacer (pc/pacer.h),
// which this file gives SDL's clock, its events and the window to show the
// display in.
#include <SDL.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "pc/display.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
#include "pc/window/answer.h"
#include "pc/window/beep.h"
#include "pc/window/faults.h"
#include "pc/window/gesture.h"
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

// READFILE_LATENCY_LOG: one line per key press (or click, or wheel notch),
// the microseconds from the press reaching the program to the end of the
// next present.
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

// ---- the pointer: mouse and touch

constexpr int kWheelLines = 3;  // lines a notch of the wheel scrolls
WindowFinger finger;

// An input the latency log times, from here to the end of the next present.
void noteInput() {
    if (latencyLog && !keyPressedAt) keyPressedAt = now();
}

void tapAt(int x, int y) {
    noteInput();
    int col, row;
    windowScreenCellAt(x, y, &col, &row);
    pcPointerTap(col, row);
}

// Touch: SDL's mouse events made from touches are left aside, so that a
// swipe does not also tap where it began.
void touch(const SDL_TouchFingerEvent& t) {
    int w, h;
    SDL_GetWindowSize(SDL_GetWindowFromID(t.windowID), &w, &h);
    if (t.type == SDL_FINGERDOWN) {
        windowFingerDown(&finger, t.fingerId, t.y);
    } else if (t.type == SDL_FINGERMOTION) {
        const float rowHeight = float(windowScreenPictureHeight()) / float(PC_TEXT_ROWS) / float(std::max(1, h));
        if (int lines = windowFingerMove(&finger, t.fingerId, t.y, rowHeight)) pcPointerScroll(lines);
    } else if (windowFingerUp(&finger, t.fingerId)) {
        tapAt(int(t.x * float(w)), int(t.y * float(h)));
    }
}

void handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:  // the primary button only: a right click does nothing
            pcPacerKeyEvent(&pacer);
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) tapAt(e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID || !e.wheel.y) break;
            pcPacerKeyEvent(&pacer);
            noteInput();
            // Up (away from the user) is negative lines: towards the start.
            pcPointerScroll((e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y) * kWheelLines);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pcPacerKeyEvent(&pacer);
            touch(e.tfinger);
            break;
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
            if (e.type == SDL_KEYDOWN) noteInput();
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

// ---- the start

// How long a display may take to answer before the terminal stands in; a
// display over a slow network answers in well under a second.
constexpr int kAnswerWithinMs = 5000;

// SDL's video drivers that show nothing on any screen.
bool showsNothing(const char* driver) {
    for (const char* invisible : {"dummy", "offscreen", "evdev"}) {
        if (!SDL_strcasecmp(driver, invisible)) return true;
    }
    return false;
}

// Whether every driver of a comma-separated list is one of `names`.
bool driversAmong(const std::string& drivers, std::initializer_list<const char*> names) {
    size_t at = 0;
    do {
        const size_t end = std::min(drivers.find(',', at), drivers.size());
        const std::string driver = drivers.substr(at, end - at);
        if (std::none_of(names.begin(), names.end(), [&](const char* n) { return !SDL_strcasecmp(driver.c_str(), n); })) {
            return false;
        }
        at = end + 1;
    } while (at <= drivers.size());
    return !drivers.empty();
}

}  // namespace

int pcWindowModuleStart(const PcWindowMachine* machine, std::string* why, int visibleOnly) {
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
    const char* forced = std::getenv("SDL_VIDEODRIVER");
    if (forced && where.empty()) where = std::string("SDL_VIDEODRIVER=") + forced;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    const std::string wanted = forced ? forced : drivers;
    if (driversAmong(wanted, {"x11", "wayland"}) &&
        windowDisplayAnswers(kAnswerWithinMs, driversAmong(wanted, {"x11"})) == WINDOW_SILENT) {
        *why = "the display (" + where + ") did not answer within " + std::to_string(kAnswerWithinMs / 1000) + " s";
        return PC_DISPLAY_SILENT;
    }
    // SDL's events first, whose signal handlers ours take over, then its
    // video, which may still wait on a display that stopped answering.
    if (SDL_Init(SDL_INIT_EVENTS) != 0) {
        *why = std::string("cannot start SDL: ") + SDL_GetError();
        return PC_NO_WINDOW;
    }
    windowCatchStartSignals();
    // SDL's own words here ("x11 not available") say less than this does.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        *why = "cannot open a window on " + where;
        SDL_Quit();
        return PC_NO_WINDOW;
    }
    if (visibleOnly && showsNothing(SDL_GetCurrentVideoDriver())) {
        *why = std::string("SDL's video driver ") + SDL_GetCurrentVideoDriver() + " shows no window";
        SDL_Quit();
        return PC_NO_WINDOW;
    }
    if (windowScreenOpen(name) != 0) {
        *why = "cannot open a window on " + where + ": " + SDL_GetError();
        SDL_Quit();
        return PC_NO_WINDOW;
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
