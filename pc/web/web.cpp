// The web front end: the program runs on the page's own thread, and every
// wait of the machine lands in idle(), which gives the browser back control
// (the build's asyncify turns the wait into a return to the event loop and a
// resumption later). The pacer (pc/pacer.h) runs the retrace clock on
// performance.now(): between frames the page does nothing but sleep, to the
// next tick or a key, and through frames while the program only polls.
#include "pc/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "pc/bell.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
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

// ---- the image, the canvas and the pacer

PcImage image;                 // the display as last drawn
std::vector<uint32_t> canvas;  // the canvas's pixels, RGBA bytes
PcPacer pacer;

int64_t now() { return int64_t(emscripten_get_now() * 1000.0); }

// 0x00RRGGBB as the canvas's bytes R, G, B, A.
inline uint32_t canvasPixel(uint32_t p) { return 0xFF000000u | (p & 0xFF) << 16 | (p & 0xFF00) | (p >> 16 & 0xFF); }

// Renders the display when it changed, scales the rows that changed to the
// canvas's size as the window scales them, and puts only those on it.
int present(int all) {
    const int cw = webCanvasWidth(), ch = webCanvasHeight();
    bool whole = all || canvas.size() != size_t(cw) * ch;
    int top, bottom;
    if (!pcImageUpdate(&image, &whole, &top, &bottom)) return 1;
    canvas.resize(size_t(cw) * ch);
    const WindowRows rows = windowScale(image.shown.data(), image.width, image.height, canvas.data(), cw, ch, cw, top, bottom);
    for (size_t k = size_t(rows.top) * cw; k < size_t(rows.bottom) * cw; k++) canvas[k] = canvasPixel(canvas[k]);
    if (rows.bottom > rows.top) webPresent(canvas.data(), cw, ch, rows.top, rows.bottom);
    return 1;
}

// ---- what the page shows of the program's state, told only when it changes

const char* stateShown = "";
void showState(const char* state) {
    if (std::strcmp(state, stateShown)) webState(state, 0);
    stateShown = state;
}

// ---- events, which the page hands over while the program waits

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
    if (webKeyEvent(k) < 0) return EM_FALSE;
    // Input for the program even when the keyboard trap takes it and
    // nothing reaches the queue, so it ends a rest.
    pcPacerKeyEvent(&pacer);
    webWake();
    return EM_TRUE;
}

EM_BOOL onPointer(int, const EmscriptenMouseEvent*, void*) {
    webAudioAllow();
    return EM_FALSE;
}

EM_BOOL onResize(int, const EmscriptenUiEvent*, void*) {
    webFitCanvas();
    pcPacerPresentAll(&pacer);
    webWake();
    return EM_FALSE;
}

// The page's events come in through the callbacks above, during a wait.
void poll() {}

// Gives the browser back control until `until` or an event's webWake().
void wait(int64_t until, int forKey) {
    if (forKey) showState("waiting");
    const int64_t left = until - now();
    webWait(left > 0 ? int((left + 999) / 1000) : 0);
}

// ---- the host

void idle(int reason) {
    if (pcPacerIdle(&pacer, reason) || reason == PC_IDLE_FRAME) showState("running");
}

void bell() { webBeep(PC_BELL_HZ, PC_BELL_SECONDS, PC_BELL_RAMP_SECONDS, PC_BELL_VOLUME); }

void shutdown(int status) {
    present(0);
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
    pcPacerStart(&pacer, PcPacerOps{now, wait, poll, present, 1, 0});
    pcSetHost(&kHost);
}
