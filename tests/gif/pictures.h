// SPDX-License-Identifier: MIT
// Well-formed test pictures: 320x200 (or any size) 256-colour images drawn
// here and encoded by giflib, for comparisons and the benchmark.
#pragma once

#include <gif_lib.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "tests/gif/gif_writer.h"

namespace gif {

struct Picture {
    std::string name;
    int width, height;
    Bytes pixels;  // one colour index per pixel, row after row
};

// Escape times of the Mandelbrot set: smooth bands and a detailed boundary.
inline Picture mandelbrot(int width = 320, int height = 200) {
    Picture p{"mandel", width, height, Bytes(size_t(width) * height)};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double cr = -2.2 + 3.2 * x / width, ci = -1.2 + 2.4 * y / height, zr = 0, zi = 0;
            int n = 0;
            while (n < 255 && zr * zr + zi * zi < 4) {
                double t = zr * zr - zi * zi + cr;
                zi = 2 * zr * zi + ci;
                zr = t;
                n++;
            }
            p.pixels[size_t(y) * width + x] = uint8_t(n);
        }
    }
    return p;
}

// A plasma of overlapping waves: every colour, gradients in all directions.
inline Picture plasma(int width = 320, int height = 200) {
    Picture p{"waves", width, height, Bytes(size_t(width) * height)};
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            double v = std::sin(x / 16.0) + std::sin(y / 9.0) + std::sin((x + y) / 23.0) +
                       std::sin(std::sqrt(double(x * x + y * y)) / 11.0);
            p.pixels[size_t(y) * width + x] = uint8_t(int((v + 4) * 32) & 0xFF);
        }
    }
    return p;
}

// Points of an iterated function system on a black ground: long runs.
inline Picture fern(int width = 320, int height = 200) {
    Picture p{"fern", width, height, Bytes(size_t(width) * height)};
    double x = 0, y = 0;
    uint32_t seed = 1;
    for (int i = 0; i < 60000; i++) {
        seed = seed * 1103515245 + 12345;
        int r = int(seed >> 16) % 100;
        double nx, ny;
        if (r < 1) nx = 0, ny = 0.16 * y;
        else if (r < 86) nx = 0.85 * x + 0.04 * y, ny = -0.04 * x + 0.85 * y + 1.6;
        else if (r < 93) nx = 0.2 * x - 0.26 * y, ny = 0.23 * x + 0.22 * y + 1.6;
        else nx = -0.15 * x + 0.28 * y, ny = 0.26 * x + 0.24 * y + 0.44;
        x = nx, y = ny;
        int px = int(width / 2 + x * height / 11), py = int(height - 1 - y * height / 10.5);
        if (px >= 0 && px < width && py >= 0 && py < height) p.pixels[size_t(py) * width + px] = uint8_t(32 + i % 64);
    }
    return p;
}

// Independent random pixels: the shortest strings LZW can have.
inline Picture noise(int width = 320, int height = 200) {
    Picture p{"noise", width, height, Bytes(size_t(width) * height)};
    uint32_t seed = 7;
    for (auto& px : p.pixels) {
        seed = seed * 1664525 + 1013904223;
        px = uint8_t(seed >> 24);
    }
    return p;
}

inline std::vector<Picture> pictures() { return {mandelbrot(), plasma(), fern(), noise()}; }

// Encodes with giflib: a global table of 2^bits entries (see colour()), one
// image, no extensions. Pixels must be below 2^bits.
inline GifColorType colour(size_t k, int tint) {
    return {GifByteType(k * 7 + size_t(tint)), GifByteType(255 - k), GifByteType(k * 3 + 11)};
}

inline Bytes encode(const Picture& p, int bits = 8, int tint = 0) {
    struct Sink {
        static int write(GifFileType* f, const GifByteType* data, int n) {
            auto* out = static_cast<Bytes*>(f->UserData);
            out->insert(out->end(), data, data + n);
            return n;
        }
    };
    Bytes out;
    int error = 0;
    GifFileType* f = EGifOpen(&out, Sink::write, &error);
    if (!f) throw std::runtime_error("EGifOpen failed");
    std::vector<GifColorType> colours(size_t(1) << bits);
    for (size_t k = 0; k < colours.size(); k++) colours[k] = colour(k, tint);
    ColorMapObject* map = GifMakeMapObject(int(colours.size()), colours.data());
    Bytes row(size_t(p.width));
    bool ok = EGifPutScreenDesc(f, p.width, p.height, bits, 0, map) == GIF_OK &&
              EGifPutImageDesc(f, 0, 0, p.width, p.height, false, nullptr) == GIF_OK;
    for (int y = 0; ok && y < p.height; y++) {
        std::memcpy(row.data(), p.pixels.data() + size_t(y) * p.width, row.size());
        ok = EGifPutLine(f, row.data(), p.width) == GIF_OK;
    }
    GifFreeMapObject(map);
    if (EGifCloseFile(f, &error) != GIF_OK || !ok) throw std::runtime_error("giflib could not encode");
    return out;
}

// The same file with its colour table widened to 256 entries (the rest
// black), the form the decoder reads, whatever the code size.
inline Bytes widen_table(const Bytes& file) {
    int entries = 2 << (file[10] & 7);
    Bytes out(file.begin(), file.begin() + 13);
    out[10] = uint8_t((file[10] & 0xF8) | 7);
    out.insert(out.end(), file.begin() + 13, file.begin() + 13 + entries * 3);
    out.resize(13 + 768, 0);
    out.insert(out.end(), file.begin() + 13 + entries * 3, file.end());
    return out;
}

// A file in memory as giflib reads it: DGifOpen(&source, GiflibSource::read, ...).
struct GiflibSource {
    const Bytes* bytes;
    size_t at;
    static int read(GifFileType* f, GifByteType* dst, int n) {
        auto* s = static_cast<GiflibSource*>(f->UserData);
        size_t take = std::min(size_t(n), s->bytes->size() - s->at);
        std::memcpy(dst, s->bytes->data() + s->at, take);
        s->at += take;
        return int(take);
    }
};

// giflib's reading of a file: the first image's pixels, or empty on error.
inline Bytes giflib_decode(const Bytes& file) {
    GiflibSource source{&file, 0};
    int error = 0;
    GifFileType* f = DGifOpen(&source, GiflibSource::read, &error);
    if (!f) return {};
    Bytes pixels;
    if (DGifSlurp(f) == GIF_OK && f->ImageCount > 0) {
        const SavedImage& image = f->SavedImages[0];
        pixels.assign(image.RasterBits,
                      image.RasterBits + size_t(image.ImageDesc.Width) * size_t(image.ImageDesc.Height));
    }
    DGifCloseFile(f, &error);
    return pixels;
}

}  // namespace gif
