// The window front end: the emulated PC in an SDL window, on the program's
// own thread. Every wait of the machine lands in idle(), which handles
// input, keeps the 70.086 Hz retrace clock on real time, presents the
// display at each tick when it has changed, and otherwise sleeps.
#include <SDL.h>

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <initializer_list>
#include <string>

#include "pc/display.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/quiet.h"
#include "pc/window/answer.h"
#include "pc/window/beep.h"
#include "pc/window/faults.h"
#include "pc/window/gesture.h"
#include "pc/window/keyboard.h"
#include "pc/window/screen.h"

namespace {

// ---- the retrace clock

Uint64 clockStart, clockRate;
uint64_t ticksCounted;  // ticks given to the machine so far

Uint64 now() { return SDL_GetPerformanceCounter(); }
uint64_t ticksBy(Uint64 t) { return uint64_t(double(t - clockStart) * PC_FRAME_HZ / double(clockRate)); }
// Rounded up and one count late, so that ticksBy(tickTime(n)) is n despite rounding.
Uint64 tickTime(uint64_t tick) {
    return clockStart + Uint64(std::ceil(double(tick) * double(clockRate) / PC_FRAME_HZ)) + 1;
}

// ---- the image: the display as last presented

PcImage image;
bool mustPresent = true;  // the window needs drawing whatever the picture

// READFILE_LATENCY_LOG: one line per key press (or click, or wheel notch),
// the microseconds from the press reaching the program to the end of the
// next present.
FILE* latencyLog;
Uint64 keyPressedAt;

void logLatency() {
    if (!latencyLog || !keyPressedAt) return;
    std::fprintf(latencyLog, "%.0f\n", double(now() - keyPressedAt) * 1e6 / double(clockRate));
    std::fflush(latencyLog);
    keyPressedAt = 0;
}

PcQuiet quiet;

// Renders the machine's display when it changed and shows the rows that
// changed: a blinking cursor costs a few rows, not a whole image.
void present() {
    bool all = mustPresent;
    int top, bottom;
    if (!pcImageUpdate(&image, &all, &top, &bottom)) return;
    windowScreenPresent(image.shown.data(), image.width, image.height, top, bottom, all);
    mustPresent = false;
    logLatency();
}

// Gives the machine the ticks that have passed; returns whether there were any.
bool catchUp() {
    if (!pcAdvanceFramesTo(&ticksCounted, ticksBy(now()))) return false;
    present();
    return true;
}

// ---- events

bool breakSeen;  // Ctrl+Break during this idle
// A key event during this idle: input for the program even when the keyboard
// trap takes it and nothing reaches the queue, so it ends a rest.
bool keySeen;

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
            pcQuietKeyEvent(&quiet);
            if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID) tapAt(e.button.x, e.button.y);
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which == SDL_TOUCH_MOUSEID || !e.wheel.y) break;
            pcQuietKeyEvent(&quiet);
            noteInput();
            // Up (away from the user) is negative lines: towards the start.
            pcPointerScroll((e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? e.wheel.y : -e.wheel.y) * kWheelLines);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            pcQuietKeyEvent(&quiet);
            touch(e.tfinger);
            break;
        case SDL_QUIT:  // the window closed (or SIGINT, SIGTERM)
            pcExit(windowQuitStatus());
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            pcQuietKeyEvent(&quiet);  // the cursor blinks again at once
            if (isFullscreenToggle(e.key)) {
                if (!e.key.repeat) windowScreenToggleFullscreen();
                mustPresent = true;
                break;
            }
            keySeen = true;
            if (e.type == SDL_KEYDOWN) noteInput();
            if (windowKeyEvent(e.key)) breakSeen = true;
            if (isCtrlC(e.key)) {  // at once, whatever keys are queued before it
                pcCtrlBreak();
                breakSeen = true;
            }
            break;
        case SDL_TEXTINPUT:
            windowTextEvent(e.text);
            break;
        case SDL_WINDOWEVENT:
            mustPresent = true;  // exposed, resized, moved to another display...
            break;
        default:
            break;
    }
}

void handlePending() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    windowKeyboardFlush();
}

bool programHasInput() { return pcKeysQueued() > 0 || breakSeen || keySeen; }

// ---- the host

void idle(int reason) {
    const bool forKey = reason == PC_IDLE_KEY;
    if (!forKey) pcQuietFrameWait(&quiet);
    breakSeen = keySeen = false;
    handlePending();
    if (forKey && (programHasInput() || catchUp())) return;
    // Sleep to the next tick of real time, or through the frames of a rest
    // (catchUp gives the machine every tick that passed), waking for input.
    const uint32_t rest = forKey ? pcQuietRestFrames(&quiet, 1) : 0;
    // The program has drawn what a key asked for and waits for the next one
    // (or the rest holds the cursor steady from now): show it now rather
    // than at the next tick.
    if (forKey) present();
    const Uint64 deadline = tickTime(ticksBy(now()) + (rest ? rest : 1));
    for (Uint64 t = now(); t < deadline; t = now()) {
        const int ms = int((deadline - t) * 1000 / clockRate) + 1;
        SDL_Event e;
        if (!SDL_WaitEventTimeout(&e, ms)) continue;
        handle(e);
        handlePending();
        if (forKey && programHasInput()) return;
    }
    catchUp();
}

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

int pcWindowModuleStart(std::string* why, int visibleOnly) {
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
    clockStart = now();
    ticksCounted = 0;
    pcSetHost(&kHost);
    return 0;
}
