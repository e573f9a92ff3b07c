// SPDX-License-Identifier: MIT
// An author's picture, of any size, made into one the reader shows: decoded
// from PNG, JPEG or GIF, fitted into the 320x200 screen as the screen is
// seen (at 4:3) on black, and quantised to 256 colours of the 6 bits the
// VGA's registers hold.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct Rgba {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;  // 4 bytes a pixel, red, green, blue, alpha
};

// Decodes the picture in `bytes`: a PNG, a JPEG (turned upright as its
// orientation tag says) or a GIF's first image. `kind` is set to "PNG",
// "JPEG" or "GIF" once known. Returns "" or what is wrong with it.
std::string decodePicture(const std::vector<uint8_t>& bytes, Rgba& image, std::string& kind);

// The screen area a width x height picture covers when fitted: all of it
// for a picture of the screen's own size, drawn in its pixels.
void fittedSize(int width, int height, int& w, int& h);

struct ScreenPicture {
    static constexpr int kWidth = 320, kHeight = 200;
    std::vector<uint8_t> pixels;  // kWidth x kHeight colour indices
    uint8_t palette[768];         // 6-bit red, green, blue
};

// Fits `source` to the screen over black and quantises it, with dithering
// or without. Returns "" or what went wrong.
std::string makeScreenPicture(const Rgba& source, bool dither, ScreenPicture& out);
