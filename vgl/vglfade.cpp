// SPDX-License-Identifier: MIT
// Palette fades and cycles. Each step loads the DAC once, after a retrace, so
// a fade lasts 32 frames whatever the machine.
#include <cstring>

#include "vgl/vgl.h"

int8_t Pal[768];

namespace {

// Step k of 32: every component scaled by k/32, rounded down.
void scale(const int8_t* palette, int bytes, int k) {
    for (int j = 0; j < bytes; j++) Pal[j] = int8_t(int16_t(palette[j] * k) >> 5);
}

// The part of registers first to first + num - 1 that the DAC has, as the
// loads take it: a range that starts outside 0 to 255 or holds no register
// is empty, and one that runs past 255 stops there. False when empty.
bool inDac(int16_t first, int16_t& num) {
    if (first < 0 || first > 255 || num <= 0) return false;
    if (num > 256 - first) num = int16_t(256 - first);
    return true;
}

void fade(int16_t first, int16_t num, const int8_t* palette, bool in) {
    if (!inDac(first, num)) return;
    for (int step = 0; step < 32; step++) {
        scale(palette, num * 3, in ? step : 31 - step);
        vglSetPartPal(first, num, Pal);
    }
}

}  // namespace

int vglBlack() {
    std::memset(Pal, 0, sizeof Pal);
    vglSetPal(Pal);
    return 0;
}

int vglFadeIn(const int8_t* palette) {
    fade(0, 256, palette, true);
    return 0;
}

int vglFadeOut(const int8_t* palette) {
    fade(0, 256, palette, false);
    return 0;
}

int vglPartFadeIn(int16_t first, int16_t num, const int8_t* palette) {
    fade(first, num, palette, true);
    return 0;
}

int vglPartFadeOut(int16_t first, int16_t num, const int8_t* palette) {
    fade(first, num, palette, false);
    return 0;
}

int vglPartCycleL(int16_t first, int16_t num, int8_t* palette) {
    if (!inDac(first, num)) return 0;
    int8_t saved[3];
    std::memcpy(saved, palette, 3);
    std::memmove(palette, palette + 3, size_t(num - 1) * 3);
    std::memcpy(palette + (num - 1) * 3, saved, 3);
    vglSetPartPal(first, num, palette);
    return 0;
}

int vglPartCycleR(int16_t first, int16_t num, int8_t* palette) {
    if (!inDac(first, num)) return 0;
    int8_t saved[3];
    std::memcpy(saved, palette + (num - 1) * 3, 3);
    std::memmove(palette + 3, palette, size_t(num - 1) * 3);
    std::memcpy(palette, saved, 3);
    vglSetPartPal(first, num, palette);
    return 0;
}
