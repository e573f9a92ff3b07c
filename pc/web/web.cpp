// SPDX-License-Identifier: MIT
// The web front end: the program runs on the page's own thread, and every
// wait of the machine lands in idle(), which gives the browser back control
// (the build's asyncify turns the wait into a return to the event loop and a
// resumption later). The pacer (pc/pacer.h) runs the retrace clock on
// performance.now(): between frames the page does nothing but sleep, to the
// next tick or a key, and through frames while the program only polls.
#include "pc/web/web.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "pc/bell.h"
#include "pc/cp437.h"
#include "pc/host.h"
#include "pc/image.h"
#include "pc/pacer.h"
#include "pc/web/keyboard.h"
#include "pc/scale.h"

// The page's side, in page.js.
extern "C" {
void webWait(int ms);
void webWake();
void webFilesSettings();
int webFitCanvas();
int webCanvasWidth();
int webCanvasHeight();
void webPresent(const void* rgba, int width, int height, int top, int bottom);
void webToggleFullscreen();
void webAudioAllow();
void webBeep(double hz, double seconds, double ramp, double volume);
void webState(const char* state, int status);
void webPage(const char* text, int kind, int col, int row, int highlight, const char* labels, const char* file,
             int topLine, int lines, int firstRow, int lastRow, const char* caption);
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

// ---- what the page lays over the canvas: the text page as text, and the
// view, told only when one of them changed since last told

uint8_t textTold[PC_TEXT_SIZE];
int modeTold = -1;
uint32_t viewTold;

// Appends code page 437 bytes as UTF-8.
void appendUtf8(std::string& out, const char* s, size_t n) {
    char u[4];
    for (size_t k = 0; k < n; k++) out.append(u, pcCp437Utf8(uint8_t(s[k]), u));
}

// The text page as rows of UTF-8 joined by newlines, blanks at their ends cut.
std::string textPageLines() {
    std::string out;
    char row[PC_TEXT_COLS];
    for (int r = 0; r < PC_TEXT_ROWS; r++) {
        size_t n = 0;
        for (int c = 0; c < PC_TEXT_COLS; c++) row[c] = char(pcTextMem[(r * PC_TEXT_COLS + c) * 2]);
        for (int c = 0; c < PC_TEXT_COLS; c++) if (row[c] != ' ' && row[c] != 0) n = size_t(c) + 1;
        appendUtf8(out, row, n);
        if (r + 1 < PC_TEXT_ROWS) out += '\n';
    }
    return out;
}

void tellPage() {
    const PcView& v = pcView();
    const int mode = pcMode();
    const bool text = mode == PC_MODE_TEXT;
    if (v.serial == viewTold && mode == modeTold && (!text || !std::memcmp(textTold, pcTextMem, sizeof textTold))) return;
    viewTold = v.serial;
    modeTold = mode;
    std::memcpy(textTold, pcTextMem, sizeof textTold);
    std::string labels, caption;
    for (int k = 0; k < v.count; k++) {
        if (k) labels += '\n';
        appendUtf8(labels, v.labels[k], std::strlen(v.labels[k]));
    }
    appendUtf8(caption, v.caption, std::strlen(v.caption));
    webPage(text ? textPageLines().c_str() : "", v.kind, v.col, v.row, v.highlight, labels.c_str(), v.file, v.topLine,
            v.lines, v.firstRow, v.lastRow, caption.c_str());
}

// ---- events, which the page hands over while the program waits

// Input for the program: a key event, or what stands for keys (a tap, a
// scroll, an on-screen key). It ends a rest even when the keyboard trap
// takes it and nothing reaches the queue.
void inputGiven() {
    pcPacerKeyEvent(&pacer);
    webWake();
}

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void*) {
    const bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
    if (down) webAudioAllow();  // a gesture: from now on the bell may sound
    // Alt+Enter toggles full screen, as in the window; F11 and Ctrl+F stay
    // the browser's (its find goes through the page's text layer; the
    // program's find is F3, or the Find key on a touch screen).
    if (down && e->altKey && !std::strcmp(e->key, "Enter")) {
        if (!e->repeat) webToggleFullscreen();
        return EM_TRUE;
    }
    if (!std::strcmp(e->code, "F11") || e->metaKey || (e->ctrlKey && !std::strcmp(e->code, "KeyF"))) return EM_FALSE;
    const WebKeyEvent k{e->code, e->key, down, bool(e->shiftKey), bool(e->ctrlKey), bool(e->altKey)};
    if (webKeyEvent(k) < 0) return EM_FALSE;
    inputGiven();
    return EM_TRUE;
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
    if (forKey) {
        tellPage();  // the screen the program waits on, as text
        showState("waiting");
    }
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
    tellPage();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
    webState("ended", status);
}

const PcHost kHost = {idle, bell, nullptr, shutdown};

}  // namespace

// The page's pointer and on-screen keys (the page calls these from its event
// handlers, while the program sleeps).
extern "C" {
EMSCRIPTEN_KEEPALIVE void webPointerTap(int col, int row) {
    webAudioAllow();
    pcPointerTap(col, row);
    inputGiven();
}
EMSCRIPTEN_KEEPALIVE void webPointerScroll(int lines) {
    pcPointerScroll(lines);
    inputGiven();
}
// The page's script that lays the text over the canvas has come: it is told
// the text page and the view as they are now.
EMSCRIPTEN_KEEPALIVE void webTellPageAgain() {
    modeTold = -1;
    tellPage();
}
// A key of the page's own: its make code and the word the BIOS queues.
EMSCRIPTEN_KEEPALIVE void webPressKey(int scan, int word) {
    webAudioAllow();
    pcKeyDown(uint8_t(scan), 0, uint16_t(word));
    pcKeyUp(uint8_t(scan), 0);
    inputGiven();
}
}

void pcWebStart() {
    webFilesSettings();
    webFitCanvas();
    emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, onKey);
    emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, onResize);
    pcPacerStart(&pacer, PcPacerOps{now, wait, poll, present, 1, 0});
    pcSetHost(&kHost);
}
