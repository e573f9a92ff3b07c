// SPDX-License-Identifier: MIT
// The window's sharp scaler: whole multiples replicate, other sizes blend
// only across the edges between source pixels, and a partial redraw equals
// a full one.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "pc/scale.h"

namespace {

using Image = std::vector<uint32_t>;

Image scaled(const Image& src, int sw, int sh, int dw, int dh) {
    Image out(size_t(dw) * dh, 0xDEADBEEF);
    WindowRows rows = windowScale(src.data(), sw, sh, out.data(), dw, dh, dw, 0, sh);
    EXPECT_EQ(rows.top, 0);
    EXPECT_EQ(rows.bottom, dh);
    return out;
}

// A few colours in blocks of varied size, like text cells and pictures.
Image pattern(int w, int h) {
    static const uint32_t colours[] = {0x000000, 0xFFFFFF, 0xAA5500, 0x55FFFF, 0x0000AA};
    Image img(size_t(w) * h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) img[size_t(y) * w + x] = colours[(x / (1 + y % 3) + y / 5) % 5];
    return img;
}

uint8_t channel(uint32_t p, int c) { return uint8_t(p >> (8 * c)); }

TEST(Scale, WholeMultiplesReplicatePixels) {
    const Image src = pattern(320, 200);
    for (auto [fx, fy] : {std::pair{1, 1}, {3, 3}, {4, 5}}) {
        const Image out = scaled(src, 320, 200, 320 * fx, 200 * fy);
        for (int y = 0; y < 200 * fy; y++)
            for (int x = 0; x < 320 * fx; x++)
                ASSERT_EQ(out[size_t(y) * 320 * fx + x], src[size_t(y / fy) * 320 + x / fx]) << fx << "x" << fy;
    }
}

// Every output pixel shows the source pixel under its centre, exactly where
// that pixel's neighbours are alike, and otherwise a colour between the
// neighbours': the scaler's edges and nothing else.
TEST(Scale, OtherSizesBlendOnlyAtEdges) {
    const struct {
        int sw, sh, dw, dh;
    } sizes[] = {{720, 400, 960, 720}, {720, 400, 1120, 840}, {320, 200, 1440, 1080}, {320, 200, 800, 600}};
    for (const auto& s : sizes) {
        const Image src = pattern(s.sw, s.sh);
        const Image out = scaled(src, s.sw, s.sh, s.dw, s.dh);
        for (int y = 0; y < s.dh; y++) {
            for (int x = 0; x < s.dw; x++) {
                const int sx = (2 * x + 1) * s.sw / (2 * s.dw), sy = (2 * y + 1) * s.sh / (2 * s.dh);
                const uint32_t centre = src[size_t(sy) * s.sw + sx], got = out[size_t(y) * s.dw + x];
                bool uniform = true;
                uint8_t lo[3] = {255, 255, 255}, hi[3] = {0, 0, 0};
                for (int ny = std::max(0, sy - 1); ny <= std::min(s.sh - 1, sy + 1); ny++) {
                    for (int nx = std::max(0, sx - 1); nx <= std::min(s.sw - 1, sx + 1); nx++) {
                        const uint32_t n = src[size_t(ny) * s.sw + nx];
                        uniform &= n == centre;
                        for (int c = 0; c < 3; c++) {
                            lo[c] = std::min(lo[c], channel(n, c));
                            hi[c] = std::max(hi[c], channel(n, c));
                        }
                    }
                }
                if (uniform) {
                    ASSERT_EQ(got, centre) << s.dw << "x" << s.dh << " at " << x << "," << y;
                    continue;
                }
                for (int c = 0; c < 3; c++) {
                    ASSERT_GE(channel(got, c), lo[c]) << x << "," << y;
                    ASSERT_LE(channel(got, c), hi[c]) << x << "," << y;
                }
            }
        }
    }
}

TEST(Scale, AnEdgeBlursIntoOnePixelAtMost) {
    // Black left half, white right half, scaled 4.5 times across.
    Image src(320 * 2);
    for (int k = 0; k < 640; k++) src[k] = k % 320 < 160 ? 0 : 0xFFFFFF;
    const Image out = scaled(src, 320, 2, 1440, 9);
    for (int y = 0; y < 9; y++) {
        int blended = 0;
        for (int x = 0; x < 1440; x++) {
            uint32_t p = out[size_t(y) * 1440 + x];
            blended += p != 0 && p != 0xFFFFFF;
        }
        EXPECT_LE(blended, 1) << y;
    }
}

TEST(Scale, PartialRedrawMatchesFullOne) {
    const int sw = 720, sh = 400, dw = 1120, dh = 840;
    Image before = pattern(sw, sh), after = before;
    for (int y = 214; y < 216; y++)  // a cursor's two rows
        for (int x = 45; x < 54; x++) after[size_t(y) * sw + x] = 0xFFFF55;
    Image out = scaled(before, sw, sh, dw, dh);
    const Image want = scaled(after, sw, sh, dw, dh);
    WindowRows rows = windowScale(after.data(), sw, sh, out.data(), dw, dh, dw, 214, 216);
    EXPECT_EQ(out, want);
    EXPECT_GT(rows.top, 0);
    EXPECT_LT(rows.bottom - rows.top, 8);
    // Nothing to redraw, nothing written.
    rows = windowScale(after.data(), sw, sh, out.data(), dw, dh, dw, 10, 10);
    EXPECT_EQ(rows.top, rows.bottom);
}

}  // namespace
