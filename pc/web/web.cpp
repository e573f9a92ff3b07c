// The web front end: the program runs on the page's own thread, and every
// wait of the machine lands in idle(), which gives the browser back control
// (the build's asyncify turns the wait into a return to the event loop and a
// resumption later). The 70.086 Hz retrace clock runs on performance.now().
// Between frames the page does nothing: it sleeps to the next tick, or until
// a key; at a tick it draws the display only if it changed; and while the
// program does nothing but poll for a key, it sleeps through frames.
#include "pc/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/bell.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/quiet.h"
#include "pc/web/keyboard.h"
#include "pc/scale.h"

// The page's side, in page.js.
extern "C" {
void webWait(int ms);
void webWake();
void webFilesCreate();
int webFetch(const char* name);
int webFitCanvas();
int webCanvasWidth();
int webCanvasHeight();
void webPresent(const void* rgba, int width, int height, int top, int bottom);
void webToggleFullscreen();
void webAudioAllow();
void webBeep(double hz, double seconds, double ramp, double volume);
void webState(const char* state, int status);
}

namespace {

// ---- the retrace clock, in milliseconds of performance.now()

double clockStart;
uint64_t ticksCounted;

uint64_t ticksBy(double t) { return uint64_t((t - clockStart) * PC_FRAME_HZ / 1000.0); }
double tickTime(uint64_t tick) { return clockStart + double(tick) * 1000.0 / PC_FRAME_HZ; }

// ---- the image: the display as last drawn, and the canvas

PcImage image;
std::vector<uint32_t> canvas;  // the canvas's pixels, RGBA bytes
bool mustPresent = true;       // the canvas needs drawing whatever the display

// Whether the program only polls the keyboard (then the page sleeps through
// frames).
PcQuiet quiet;

// 0x00RRGGBB as the canvas's bytes R, G, B, A.
inline uint32_t canvasPixel(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }

// Renders the display when it changed, scales the rows that changed to the
// canvas's size as the window scales them, and puts only those on it.
void present() {
    const int cw = webCanvasWidth(), ch = webCanvasHeight();
    bool all = mustPresent || canvas.size() != size_t(cw) * ch;
    int top, bottom;
    if (!pcImageUpdate(&image, &all, &top, &bottom)) return;
    mustPresent = false;
    canvas.resize(size_t(cw) * ch);
    const WindowRows rows = windowScale(image.shown.data(), image.width, image.height, canvas.data(), cw, ch, cw, top, bottom);
    for (size_t k = size_t(rows.top) * cw; k < size_t(rows.bottom) * cw; k++) canvas[k] = canvasPixel(canvas[k]);
    if (rows.bottom > rows.top) webPresent(canvas.data(), cw, ch, rows.top, rows.bottom);
}

// Gives the machine the ticks that have passed; returns whether there were any.
bool catchUp() {
    if (!pcAdvanceFramesTo(&ticksCounted, ticksBy(emscripten_get_now()))) return false;
    present();
    return true;
}

// ---- what the page shows of the program's state, told only when it changes

const char* stateShown = "";
void showState(const char* state) {
    if (std::strcmp(state, stateShown)) webState(state, 0);
    stateShown = state;
}

// ---- events

bool breakSeen;  // Ctrl+Break since the last idle
// A key event since the last idle: input for the program even when the
// keyboard trap takes it and nothing reaches the queue, so it ends a rest.
bool keySeen;

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) webAudioAllow();  // a gesture: from now on the bell may sound
    // Alt+Enter toggles full screen, as in the window; F11 stays the browser's.
    if (down && e->altKey && !std::strcmp(e->key, "Enter")) {
        if (!e->repeat) webToggleFullscreen();
        return EM_TRUE;
    }
    if (!std::strcmp(e->code, "F11") || e->metaKey) return EM_FALSE;
    const WebKeyEvent k{e->code, e->key, down, bool(e->shiftKey), bool(e->ctrlKey), bool(e->altKey)};
    const int r = webKeyEvent(k);
    if (r < 0) return EM_FALSE;
    if (r) breakSeen = true;
    keySeen = true;
    pcQuietKeyEvent(&quiet);  // the cursor blinks again at once
    webWake();
    return EM_TRUE;
}

EM_BOOL onPointer(int, const EmscriptenMouseEvent*, void*) {
    webAudioAllow();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    webFitCanvas();
    mustPresent = true;
    webWake();
    return EM_FALSE;
}

bool programHasInput() { return pcKeysQueued() > 0 || breakSeen || keySeen; }

// ---- the host

// Sleeps until tick `wake` or, for a key wait, until the program has input;
// returns whether it has.
bool sleepUntil(uint64_t wake, bool forKey) {
    for (;;) {
        const double t = emscripten_get_now();
        if (t >= tickTime(wake)) return false;
        webWait(int(std::ceil(tickTime(wake) - t)));
        if (mustPresent) present();  // the canvas was resized
        if (forKey && programHasInput()) return true;
    }
}

void idle(int reason) {
    if (reason == PC_IDLE_FRAME) {
        pcQuietFrameWait(&quiet);
        showState("running");
        sleepUntil(ticksBy(emscripten_get_now()) + 1, false);
        catchUp();
        return;
    }
    if (!programHasInput()) {
        // Show what the program drew since it last waited, now rather than
        // at the next tick. Then sleep to the next tick, or through the
        // frames of a rest while the program only polls (catchUp gives the
        // machine every tick that passed), waking for a key.
        present();
        if (catchUp()) return;
        showState("waiting");
        const uint32_t rest = pcQuietRestFrames(&quiet, 1);
        present();  // the cursor, when the rest holds it steady from now
        if (!sleepUntil(ticksBy(emscripten_get_now()) + (rest ? rest : 1), true)) {
            catchUp();
            return;
        }
    }
    catchUp();
    breakSeen = keySeen = false;
    showState("running");
}

void bell() { webBeep(PC_BELL_HZ, PC_BELL_SECONDS, PC_BELL_RAMP_SECONDS, PC_BELL_VOLUME); }

void shutdown(int status) {
    present();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    webState("ended", status);
}

const PcHost kHost = {idle, bell, nullptr, shutdown};

}  // namespace

void pcWebStart() {
    // The package's files, fetched from the page's folder on first open.
    webFilesCreate();
    chdir("/dos");
    pcSetFileFetch(webFetch);
    webFitCanvas();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_mousedown_callback("#screen", nullptr, EM_TRUE, onPointer);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    clockStart = emscripten_get_now();
    ticksCounted = 0;
    pcSetHost(&kHost);
}
