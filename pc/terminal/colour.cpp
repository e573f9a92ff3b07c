// SPDX-License-Identifier: MIT
// OKLab after its published definition (linear sRGB -> LMS, cube root, a
// second matrix). Nearest-entry searches are remembered per 6-bit colour:
// the DAC has 6 bits a channel, and dithering asks for the same colours
// again and again.
#include "pc/terminal/colour.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

const std::array<float, 256>& linearTable() {
    static const std::array<float, 256> table = [] {
        std::array<float, 256> t{};
        for (int v = 0; v < 256; v++) {
            double c = v / 255.0;
            t[size_t(v)] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
        }
        return t;
    }();
    return table;
}

// 4096 steps of linear light are finer than 8-bit sRGB everywhere but in
// the darkest few levels, where the linear part of the curve is exact.
constexpr int kEncodeSteps = 4096;

const std::array<uint8_t, kEncodeSteps + 1>& encodeTable() {
    static const std::array<uint8_t, kEncodeSteps + 1> table = [] {
        std::array<uint8_t, kEncodeSteps + 1> t{};
        for (int k = 0; k <= kEncodeSteps; k++) {
            double l = double(k) / kEncodeSteps;
            double c = l <= 0.0031308 ? l * 12.92 : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
            t[size_t(k)] = uint8_t(std::lround(std::clamp(c, 0.0, 1.0) * 255));
        }
        return t;
    }();
    return table;
}

// The PC's 16 text colours in ANSI order (red and blue swapped).
const uint32_t kAnsi16[16] = {0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
                              0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF};

// The nearest of entries [first, last) of `rgbOf`, remembered per 6-bit
// colour (0xFF: not yet asked, or entry 255, white, asked again).
template <uint32_t (*rgbOf)(int)>
int nearestOf(uint32_t rgb, int first, int last, std::vector<uint8_t>& memo, std::vector<TermLab>& labs) {
    if (labs.empty()) {
        for (int k = first; k < last; k++) labs.push_back(termLab(rgbOf(k)));
        memo.assign(1 << 18, 0xFF);
    }
    // Keyed by the nearest 6-bit level of each channel, which stands for
    // the 4 8-bit values around it as the DAC expands it (exact for DAC
    // colours).
    auto level = [&](int shift) { return ((rgb >> shift & 0xFF) * 63 + 127) / 255; };
    auto expand = [](uint32_t v) { return v << 2 | v >> 4; };
    uint32_t r = level(16), g = level(8), b = level(0);
    uint8_t& m = memo[r << 12 | g << 6 | b];
    if (m == 0xFF) {
        uint32_t mid = expand(r) << 16 | expand(g) << 8 | expand(b);
        TermLab want = termLab(mid);
        int best = 0;
        for (size_t k = 1; k < labs.size(); k++) {
            if (termLabDistance2(want, labs[k]) < termLabDistance2(want, labs[size_t(best)])) best = int(k);
        }
        m = uint8_t(first + best);
    }
    return m;
}

}  // namespace

float termLinear(uint8_t v) { return linearTable()[v]; }

uint8_t termEncode(float linear) {
    int k = int(linear * kEncodeSteps + 0.5f);
    return encodeTable()[size_t(std::clamp(k, 0, kEncodeSteps))];
}

TermLab termLabOfLinear(float r, float g, float b) {
    float l = std::cbrt(0.4122214708f * r + 0.5363325363f * g + 0.0514459929f * b);
    float m = std::cbrt(0.2119034982f * r + 0.6806995451f * g + 0.1073969566f * b);
    float s = std::cbrt(0.0883024619f * r + 0.2817188376f * g + 0.6299787005f * b);
    return {0.2104542553f * l + 0.7936177850f * m - 0.0040720468f * s,
            1.9779984951f * l - 2.4285922050f * m + 0.4505937099f * s,
            0.0259040371f * l + 0.7827717662f * m - 0.8086757660f * s};
}

TermLab termLab(uint32_t rgb) {
    return termLabOfLinear(termLinear(uint8_t(rgb >> 16)), termLinear(uint8_t(rgb >> 8)), termLinear(uint8_t(rgb)));
}

uint32_t termXterm256Rgb(int index) {
    if (index < 16) return termAnsi16Rgb(index);
    if (index >= 232) return uint32_t(8 + 10 * (index - 232)) * 0x010101u;
    static const uint32_t levels[6] = {0, 95, 135, 175, 215, 255};
    int k = index - 16;
    return levels[k / 36] << 16 | levels[k / 6 % 6] << 8 | levels[k % 6];
}

uint32_t termAnsi16Rgb(int index) { return kAnsi16[index & 15]; }

int termNearest256(uint32_t rgb) {
    static std::vector<uint8_t> memo;
    static std::vector<TermLab> labs;
    return nearestOf<termXterm256Rgb>(rgb, 16, 256, memo, labs);
}

int termNearest16(uint32_t rgb) {
    static std::vector<uint8_t> memo;
    static std::vector<TermLab> labs;
    return nearestOf<termAnsi16Rgb>(rgb, 0, 16, memo, labs);
}
