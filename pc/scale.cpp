// SPDX-License-Identifier: MIT
#include "pc/scale.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Where output pixel k of an axis takes its colour: source pixel `a`, blended
// with `a + 1` by weight/256 (0 for most pixels: a plain copy).
struct Tap {
    int a;
    int weight;
};

struct Axis {
    int source = 0, output = 0;
    std::vector<Tap> taps;
};

void plan(Axis& axis, int source, int output) {
    if (axis.source == source && axis.output == output) return;
    axis.source = source;
    axis.output = output;
    axis.taps.resize(output);
    const int factor = std::max(1, (output + source - 1) / source);
    const int whole = source * factor;  // the nearest-neighbour size
    for (int k = 0; k < output; k++) {
        double u = std::clamp((k + 0.5) * whole / output - 0.5, 0.0, double(whole - 1));
        int i = int(u);
        int weight = int(std::lround((u - i) * 256));
        int a = i / factor, b = std::min(i + 1, whole - 1) / factor;
        if (weight == 256) a = b;
        axis.taps[k] = {a, a == b ? 0 : weight};
    }
}

inline uint32_t blend(uint32_t p, uint32_t q, int w) {
    const uint32_t v = 256 - w;
    const uint32_t rb = ((p & 0xFF00FF) * v + (q & 0xFF00FF) * w) >> 8 & 0xFF00FF;
    const uint32_t g = ((p & 0x00FF00) * v + (q & 0x00FF00) * w) >> 8 & 0x00FF00;
    return rb | g;
}

Axis across, down;
std::vector<uint32_t> rows;  // every source row scaled across

}  // namespace

WindowRows windowScale(const uint32_t* src, int sw, int sh, uint32_t* dst, int dw, int dh, int dstPitch, int top,
                       int bottom) {
    plan(across, sw, dw);
    plan(down, sh, dh);
    // The output rows that take a colour from source rows top..bottom-1.
    WindowRows out{0, dh};
    while (out.top < dh && down.taps[out.top].a + (down.taps[out.top].weight ? 1 : 0) < top) out.top++;
    while (out.bottom > out.top && down.taps[out.bottom - 1].a >= bottom) out.bottom--;
    if (out.top == out.bottom) return out;
    // Those rows read source rows from the first one's `a` to the last one's `a + 1`.
    const int first = down.taps[out.top].a, last = std::min(sh - 1, down.taps[out.bottom - 1].a + 1);
    rows.resize(size_t(dw) * sh);
    for (int y = first; y <= last; y++) {
        const uint32_t* in = src + size_t(y) * sw;
        uint32_t* row = rows.data() + size_t(y) * dw;
        for (int x = 0; x < dw; x++) {
            const Tap t = across.taps[x];
            row[x] = t.weight ? blend(in[t.a], in[t.a + 1], t.weight) : in[t.a];
        }
    }
    for (int y = out.top; y < out.bottom; y++) {
        const Tap t = down.taps[y];
        const uint32_t* p = rows.data() + size_t(t.a) * dw;
        uint32_t* line = dst + size_t(y) * dstPitch;
        if (!t.weight) {
            std::memcpy(line, p, size_t(dw) * sizeof *line);
            continue;
        }
        const uint32_t* q = p + dw;
        for (int x = 0; x < dw; x++) line[x] = blend(p[x], q[x], t.weight);
    }
    return out;
}
