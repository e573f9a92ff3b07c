// SPDX-License-Identifier: MIT
// A small interactive program on vgl: the GIF its argument names (PICTURE.GIF
// without one) faded in, a marker the arrow keys move over it, a line in the
// package's ready font, and a fade out at Escape. Where the marker ended is
// printed once the screen is given back.
#include "pc/program.h"  // first: the machine starts before main and ends after it

#include <cstdio>
#include <cstring>

#include "pc/machine.h"
#include "vgl/vgl.h"

namespace {

constexpr int16_t kMarker = 8, kStep = 4;
uint8_t picture[64000], surface[64000];
int8_t palette[768];

// The brightest colour of the picture's palette, for the marker and the text.
int16_t brightest() {
    int16_t best = 0;
    for (int16_t c = 1; c < 256; c++) {
        const int8_t* p = palette + 3 * c;
        const int8_t* b = palette + 3 * best;
        if (p[0] + p[1] + p[2] > b[0] + b[1] + b[2]) best = c;
    }
    return best;
}

// The picture, the marker at (x, y) and the line of help, drawn off the
// screen and shown at the next retrace.
void draw(int16_t x, int16_t y, int16_t ink) {
    std::memcpy(surface, picture, sizeof surface);
    vglBox(x, y, kMarker, kMarker, ink);
    vglTextColor(ink);
    vglGotoXY(4, 194);
    vglPuts("Arrows move the marker; Escape ends.");
    vglUpdateW();
}

int16_t clamp(int v, int high) { return int16_t(v < 0 ? 0 : v > high ? high : v); }

}  // namespace

int main(int argc, char** argv) {
    const char* name = argc > 1 ? argv[1] : "PICTURE.GIF";
    int16_t width = 0, height = 0;
    if (!vglGif(name, picture, palette, &width, &height)) {
        std::fprintf(stderr, "%s: %s: %s\n", argv[0], name, vglGifError());
        return 1;
    }
    if (!vglLoadFont("TEXT16.FNT")) {
        std::fprintf(stderr, "%s: TEXT16.FNT: %s\n", argv[0], vglFontError());
        return 1;
    }
    vglInit();
    vglBlack();
    vglBuffer(surface);
    const int16_t ink = brightest();
    int16_t x = 156, y = 96;
    draw(x, y, ink);
    vglFadeIn(palette);
    for (uint16_t key; (key = pcReadKey()) != VGL_KEY_ESCAPE;) {
        if (key == VGL_KEY_LEFT) x = clamp(x - kStep, 320 - kMarker);
        else if (key == VGL_KEY_RIGHT) x = clamp(x + kStep, 320 - kMarker);
        else if (key == VGL_KEY_UP) y = clamp(y - kStep, 200 - kMarker);
        else if (key == VGL_KEY_DOWN) y = clamp(y + kStep, 200 - kMarker);
        draw(x, y, ink);
    }
    vglFadeOut(palette);
    vglTerm();
    std::printf("%s: the marker ended at %d,%d on the %dx%d picture\n", argv[0], x, y, width, height);
    return 0;
}
