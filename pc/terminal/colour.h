// SPDX-License-Identifier: MIT
// Colours as the eye compares them: RGB to OKLab, the nearest entry of the
// terminal palettes a program can count on, and light-linear arithmetic for
// averaging and dithering.
#pragma once

#include <cstdint>

// OKLab: L is lightness 0-1; equal distances look about equally different.
struct TermLab {
    float L, a, b;
};

// Linear light 0-1 of an 8-bit sRGB channel, and back (rounded, clamped).
float termLinear(uint8_t v);
uint8_t termEncode(float linear);

TermLab termLabOfLinear(float r, float g, float b);
TermLab termLab(uint32_t rgb);
inline float termLabDistance2(const TermLab& x, const TermLab& y) {
    float dl = x.L - y.L, da = x.a - y.a, db = x.b - y.b;
    return dl * dl + da * da + db * db;
}

// The standard colours of a 256-colour terminal beyond its first 16: the
// 6x6x6 cube (16-231) and the grey ramp (232-255).
uint32_t termXterm256Rgb(int index);
// The 16 colours, taken to be the PC's text colours in ANSI order.
uint32_t termAnsi16Rgb(int index);

// The perceptually nearest entry: of 16-255 (the first 16 are the
// terminal's own and so unknown), or of the 16 colours.
int termNearest256(uint32_t rgb);
int termNearest16(uint32_t rgb);
