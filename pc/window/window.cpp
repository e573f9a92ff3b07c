// The window front end: the emulated PC in an SDL window, on the program's
// own thread. Every wait of the machine lands in idle(), which handles
// input, keeps the 70.086 Hz retrace clock on real time, presents the
// display at each tick when it has changed, and otherwise sleeps.
#include <SDL.h>

#include <cerrno>  // program_invocation_short_name
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "pc/display.h"
#include "pc/frontend.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/quiet.h"
#include "pc/window/beep.h"
#include "pc/window/faults.h"
#include "pc/window/keyboard.h"
#include "pc/window/machine.h"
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

// READFILE_LATENCY_LOG: one line per key press, the microseconds from the
// press reaching the program to the end of the next present.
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

void handle(const SDL_Event& e) {
    switch (e.type) {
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
            if (e.type == SDL_KEYDOWN && latencyLog && !keyPressedAt) keyPressedAt = now();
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
    clockStart = now();
    ticksCounted = 0;
    pcSetHost(&kHost);
    return 0;
}
