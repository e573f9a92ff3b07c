// SPDX-License-Identifier: MIT
// Half-block pictures: box means in light, then pattern dithering. In 256
// or 16 colours each half cell takes a mixture of 16 candidates whose mean
// is its colour (each candidate the nearest, by OKLab, to the colour plus
// the error so far), ordered by lightness and picked by a 4x4 threshold
// matrix; through the palette the candidates are the box's own pixels.
#include "pc/terminal/blocks.h"

#include <algorithm>
#include <array>

#include "pc/machine.h"
#include "pc/render.h"
#include "pc/terminal/colour.h"

namespace {

constexpr char32_t kUpperHalf = U'\u2580';
constexpr int kCandidates = 16;
const uint8_t kThreshold[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};

struct Linear {
    float r = 0, g = 0, b = 0;
};

Linear linearOf(uint32_t rgb) {
    return {termLinear(uint8_t(rgb >> 16)), termLinear(uint8_t(rgb >> 8)), termLinear(uint8_t(rgb))};
}

uint32_t encode(const Linear& c) {
    return uint32_t(termEncode(c.r)) << 16 | uint32_t(termEncode(c.g)) << 8 | termEncode(c.b);
}

float luma(const Linear& c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; }

// The source pixels of half cell (x, y) of a w x h cell picture.
struct Box {
    int x0, x1, y0, y1;
};

Box boxOf(int x, int y, int w, int h) {
    Box b;
    b.x0 = x * int(PC_GFX_WIDTH) / w;
    b.x1 = std::max(b.x0 + 1, (x + 1) * int(PC_GFX_WIDTH) / w);
    b.y0 = y * int(PC_GFX_HEIGHT) / (2 * h);
    b.y1 = std::max(b.y0 + 1, (y + 1) * int(PC_GFX_HEIGHT) / (2 * h));
    return b;
}

// The DAC entries a box holds, commonest first, and its mean colour.
struct Contents {
    int kinds = 0;
    uint8_t entry[64];
    int count[64];
    Linear mean;
};

void contentsOf(const Box& b, const Linear* dac, Contents* c) {
    c->kinds = 0;
    int n = 0;
    Linear sum;
    for (int sy = b.y0; sy < b.y1; sy++) {
        const uint8_t* row = pcVgaMem + sy * PC_GFX_WIDTH;
        for (int sx = b.x0; sx < b.x1; sx++, n++) {
            const Linear& p = dac[row[sx]];
            sum.r += p.r, sum.g += p.g, sum.b += p.b;
            int k = 0;
            while (k < c->kinds && c->entry[k] != row[sx]) k++;
            if (k == c->kinds) {
                if (k == 64) continue;  // boxes are far smaller than this
                c->entry[c->kinds] = row[sx], c->count[c->kinds++] = 0;
            }
            c->count[k]++;
        }
    }
    c->mean = {sum.r / float(n), sum.g / float(n), sum.b / float(n)};
    for (int k = 1; k < c->kinds; k++) {  // insertion sort, commonest first
        for (int j = k; j > 0 && c->count[j] > c->count[j - 1]; j--) {
            std::swap(c->count[j], c->count[j - 1]);
            std::swap(c->entry[j], c->entry[j - 1]);
        }
    }
}

// Through the palette the entries themselves mix: threshold t (0-15) shows
// the entry that covers the (t + 1/2)/16 point of the box's pixels, counted
// commonest first. The mixture is the box's own, whatever the DAC holds, so
// a fade changes no cell.
int entryByCount(const Contents& box, int t, int pixels) {
    int at = (2 * t + 1) * pixels / (2 * kCandidates), k = 0;
    for (int sum = box.count[0]; sum <= at && k + 1 < box.kinds; sum += box.count[++k]) {
    }
    return box.entry[k];
}

Linear rgbOfIndex(int index, int colours) {
    return linearOf(colours == TERM_COLOURS_16 ? termAnsi16Rgb(index) : termXterm256Rgb(index));
}

int nearest(int colours, const Linear& want, Linear* got) {
    uint32_t rgb = encode(want);
    int index = colours == TERM_COLOURS_16 ? termNearest16(rgb) : termNearest256(rgb);
    *got = rgbOfIndex(index, colours);
    return index;
}

// The candidate of a mixture of the terminal's standard colours for
// `colour` that threshold `t` (0-15) shows.
int dither(int colours, const Linear& colour, int t) {
    std::array<int, kCandidates> pick;
    std::array<float, kCandidates> light;
    Linear error;
    for (int k = 0; k < kCandidates; k++) {
        Linear want{std::clamp(colour.r + error.r, 0.f, 1.f), std::clamp(colour.g + error.g, 0.f, 1.f),
                    std::clamp(colour.b + error.b, 0.f, 1.f)};
        Linear got;
        pick[size_t(k)] = nearest(colours, want, &got);
        light[size_t(k)] = luma(got);
        error.r += colour.r - got.r, error.g += colour.g - got.g, error.b += colour.b - got.b;
    }
    // The t-th lightest; equal lightness keeps the order found.
    std::array<int, kCandidates> order;
    for (int k = 0; k < kCandidates; k++) order[size_t(k)] = k;
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return light[size_t(a)] < light[size_t(b)]; });
    return pick[size_t(order[size_t(t)])];
}

}  // namespace

void termPictureSize(int cols, int rows, int* width, int* height) {
    // A half-block pixel is about square, so 4:3 is width = rows * 2 * 4/3.
    int w = std::max(1, std::min({cols, rows * 8 / 3, int(PC_GFX_WIDTH)}));
    *width = w;
    *height = std::max(1, std::min(rows, (w * 3 + 7) / 8));
}

void termComposePicture(TermGrid* grid, int cols, int rows, int utf8, int palette, int colours) {
    int w, h;
    termPictureSize(cols, rows, &w, &h);
    grid->cols = w;
    grid->rows = h;
    grid->cells.resize(size_t(w * h));
    grid->cursorVisible = 0;
    Linear dac[256];
    for (int k = 0; k < 256; k++) {
        grid->palette[k] = pcDacRgb(k);
        dac[k] = linearOf(grid->palette[k]);
    }
    grid->paletteCount = palette ? 256 : 0;
    Contents box;
    auto halfCell = [&](int x, int y) {
        Box b = boxOf(x, y, w, h);
        contentsOf(b, dac, &box);
        int t = kThreshold[(y & 3) * 4 + (x & 3)];
        if (palette) return TERM_INDEXED | uint32_t(entryByCount(box, t, (b.x1 - b.x0) * (b.y1 - b.y0)));
        if (colours == TERM_COLOURS_RGB) return encode(box.mean);
        return TERM_INDEXED | uint32_t(dither(colours, box.mean, t));
    };
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            uint32_t top = halfCell(x, 2 * y), bottom = halfCell(x, 2 * y + 1);
            TermCell& c = grid->cells[size_t(y * w + x)];
            if (top == bottom || !utf8) {
                // A blank needs no foreground; without half blocks the
                // upper pixel stands for the cell.
                c = {U' ', top, top, 0};
            } else {
                c = {kUpperHalf, top, bottom, 0};
            }
        }
    }
}
