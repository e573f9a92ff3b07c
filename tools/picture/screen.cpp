// SPDX-License-Identifier: MIT
// Fitting a picture to the screen and quantising it.
#include <libimagequant.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "tools/picture/picture.h"

namespace {

// Turns a picture of another size into a 256-colour screen picture. makeScreenPicture runs the two
// stages in order: fitToScreen scales the source into a centred area of a full RGBA screen, its
// size set by fittedSize and its pixels by sample, and quantise reduces that screen to palette
// indices and 6-bit palette entries. Nothing is kept between calls.
constexpr int kWidth = ScreenPicture::kWidth, kHeight = ScreenPicture::kHeight;

// Samples the source over the footprint of one target pixel (a box filter of
// bilinear samples), composited over black.
void sample(const Rgba& src, double x0, double y0, double fx, double fy, uint8_t* out) {
    // One sample per source pixel covered: shrinking by 2 gives nx = 2 and averages two columns,
    // enlarging gives a single bilinear sample. At fx = 1 the sample falls exactly on a source
    // pixel, so an unscaled picture is copied unblurred.
    int nx = std::max(1, int(std::ceil(fx))), ny = std::max(1, int(std::ceil(fy)));
    double sum[3] = {0, 0, 0};
    for (int j = 0; j < ny; j++) {
        for (int i = 0; i < nx; i++) {
            double x = x0 + (i + 0.5) * fx / nx - 0.5, y = y0 + (j + 0.5) * fy / ny - 0.5;
            x = std::clamp(x, 0.0, src.width - 1.0);
            y = std::clamp(y, 0.0, src.height - 1.0);
            int xa = int(x), ya = int(y);
            int xb = std::min(xa + 1, src.width - 1), yb = std::min(ya + 1, src.height - 1);
            double tx = x - xa, ty = y - ya;
            // Colour is weighted by alpha before it is interpolated, so the hidden colour of a
            // transparent pixel cannot bleed into its neighbours.
            auto at = [&](int px, int py, int c) {
                const uint8_t* p = &src.pixels[(size_t(py) * size_t(src.width) + size_t(px)) * 4];
                return p[c] * (p[3] / 255.0);
            };
            for (int c = 0; c < 3; c++) {
                sum[c] += (at(xa, ya, c) * (1 - tx) + at(xb, ya, c) * tx) * (1 - ty) +
                          (at(xa, yb, c) * (1 - tx) + at(xb, yb, c) * tx) * ty;
            }
        }
    }
    for (int c = 0; c < 3; c++) out[c] = uint8_t(std::lround(sum[c] / (nx * ny)));
    out[3] = 255;
}

std::vector<uint8_t> fitToScreen(const Rgba& src) {
    std::vector<uint8_t> screen(size_t(kWidth) * kHeight * 4, 0);
    // The margins must be opaque black, as the quantiser takes alpha into account.
    for (size_t k = 3; k < screen.size(); k += 4) screen[k] = 255;
    int w, h;
    fittedSize(src.width, src.height, w, h);
    int left = (kWidth - w) / 2, top = (kHeight - h) / 2;
    double fx = double(src.width) / w, fy = double(src.height) / h;
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            sample(src, x * fx, y * fy, fx, fy, &screen[(size_t(top + y) * kWidth + size_t(left + x)) * 4]);
        }
    }
    return screen;
}

// Returns an empty string on success; on failure out is left untouched.
std::string quantise(const std::vector<uint8_t>& rgba, bool dither, ScreenPicture& out) {
    liq_attr* attr = liq_attr_create();
    liq_set_max_colors(attr, 256);
    liq_set_min_posterization(attr, 2);  // the VGA keeps 6 bits of each component
    liq_image* image = liq_image_create_rgba(attr, rgba.data(), kWidth, kHeight, 0);
    liq_result* result = nullptr;
    std::string error;
    if (!image || liq_image_quantize(image, attr, &result) != LIQ_OK) {
        error = "cannot quantise the picture";
    } else {
        liq_set_dithering_level(result, dither ? 1.0f : 0.0f);
        out.pixels.resize(size_t(kWidth) * kHeight);
        liq_write_remapped_image(result, image, out.pixels.data(), out.pixels.size());
        // Fetched after the remapping, which may still refine the palette.
        const liq_palette* pal = liq_get_palette(result);
        // The palette may have fewer than 256 entries; the rest stay black.
        std::memset(out.palette, 0, sizeof out.palette);
        for (unsigned k = 0; k < pal->count; k++) {
            out.palette[k * 3] = pal->entries[k].r >> 2;
            out.palette[k * 3 + 1] = pal->entries[k].g >> 2;
            out.palette[k * 3 + 2] = pal->entries[k].b >> 2;
        }
        liq_result_destroy(result);
    }
    if (image) liq_image_destroy(image);
    liq_attr_destroy(attr);
    return error;
}

}  // namespace

// 320x200 pixels are seen at 4:3, so a screen pixel is 5/6 as wide as it is
// tall. A picture of the screen's own size was drawn for it, in its pixels.
void fittedSize(int width, int height, int& w, int& h) {
    // Without this case a 320x200 source, of aspect 1.6, would be squeezed to 167 rows.
    if (width == kWidth && height == kHeight) {
        w = kWidth;
        h = kHeight;
        return;
    }
    double aspect = double(width) / height;
    if (aspect >= 4.0 / 3.0) {
        w = kWidth;
        // 1600x900 has aspect 1.78 and gets 320x150; a square picture takes the other branch and
        // gets 240x200.
        h = int(std::lround(kHeight * (4.0 / 3.0) / aspect));
    } else {
        h = kHeight;
        w = int(std::lround(kWidth * aspect / (4.0 / 3.0)));
    }
    // An extremely long or tall picture can round to 0, and fitToScreen divides by both sizes.
    w = w < 1 ? 1 : w;
    h = h < 1 ? 1 : h;
}

std::string makeScreenPicture(const Rgba& source, bool dither, ScreenPicture& out) {
    return quantise(fitToScreen(source), dither, out);
}
