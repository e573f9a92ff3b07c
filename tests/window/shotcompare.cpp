// SPDX-License-Identifier: MIT
// Compares a screenshot of the window with the harness's picture of the same
// moment:
//
//   shotcompare SHOT.png REF.png [ATTRS DAC]
//
// The picture must sit at 4:3, centred, in the screenshot. Each pixel of REF
// is looked up at its centre in the screenshot: where REF is uniform around
// it the colours must be equal, elsewhere (an edge, which the scaler may
// blend) the colour must lie between the neighbours' colours. In text mode,
// ATTRS and DAC (the harness's dumps) let the clock-driven phases differ: a
// blinking cell may show its background, and the cursor's underline may be
// on or off in one cell.
#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"

namespace {

struct Image {
    int w = 0, h = 0;
    std::vector<uint32_t> px;
    uint32_t at(int x, int y) const { return px[size_t(y) * w + x]; }
};

bool readPng(const char* path, Image& img) {
    png_image png;
    std::memset(&png, 0, sizeof png);
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path)) return false;
    png.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, bytes.data(), 0, nullptr)) return false;
    img.w = int(png.width);
    img.h = int(png.height);
    img.px.resize(size_t(img.w) * img.h);
    for (size_t k = 0; k < img.px.size(); k++)
        img.px[k] = uint32_t(bytes[3 * k] << 16 | bytes[3 * k + 1] << 8 | bytes[3 * k + 2]);
    return true;
}

// The attribute of every cell, from the harness's hex dump.
bool readAttrs(const char* path, uint8_t attrs[25][80]) {
    std::ifstream in(path);
    std::string line;
    for (int row = 0; row < 25; row++) {
        if (!std::getline(in, line) || line.size() != 160) return false;
        for (int col = 0; col < 80; col++) attrs[row][col] = uint8_t(std::stoul(line.substr(col * 2, 2), nullptr, 16));
    }
    return true;
}

bool readDac(const char* path) {
    std::ifstream in(path, std::ios::binary);
    in.read(reinterpret_cast<char*>(pcDac), sizeof pcDac);
    return in.gcount() == sizeof pcDac;
}

uint8_t channel(uint32_t p, int c) { return uint8_t(p >> (8 * c)); }

// Colours a text pixel may show besides REF's own, for the phases of the clock.
struct Phases {
    bool text = false;
    uint8_t attrs[25][80];
    uint8_t attr(int x, int y) const { return attrs[y / 16][x / 9]; }
    // A blinking cell shows its glyph or, in the other half, its background only.
    std::vector<uint32_t> blink(int x, int y) const {
        if (!text || !(attr(x, y) & 0x80)) return {};
        return {pcTextRgb(attr(x, y) & 15), pcTextRgb(attr(x, y) >> 4 & 7)};
    }
    // The cursor's underline, on or off, in the cell's foreground.
    std::vector<uint32_t> cursor(int x, int y) const {
        if (!text || y % 16 < 14) return {};
        return {pcTextRgb(attr(x, y) & 15), pcTextRgb(attr(x, y) >> 4 & 7)};
    }
};

bool within(uint32_t got, const std::vector<uint32_t>& colours) {
    for (int c = 0; c < 3; c++) {
        uint8_t lo = 255, hi = 0;
        for (uint32_t n : colours) {
            lo = std::min(lo, channel(n, c));
            hi = std::max(hi, channel(n, c));
        }
        if (channel(got, c) < lo || channel(got, c) > hi) return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr, "usage: shotcompare SHOT.png REF.png [ATTRS DAC]\n");
        return 2;
    }
    Image shot, ref;
    if (!readPng(argv[1], shot) || !readPng(argv[2], ref)) {
        std::fprintf(stderr, "shotcompare: cannot read %s or %s\n", argv[1], argv[2]);
        return 2;
    }
    Phases phases;
    if (argc == 5 && ref.w == 720) {
        if (!readAttrs(argv[3], phases.attrs) || !readDac(argv[4])) {
            std::fprintf(stderr, "shotcompare: cannot read %s or %s\n", argv[3], argv[4]);
            return 2;
        }
        phases.text = true;
    }
    // The picture's place: the largest 4:3 rectangle, centred.
    int pw = shot.w, ph = shot.w * 3 / 4;
    if (ph > shot.h) {
        ph = shot.h;
        pw = shot.h * 4 / 3;
    }
    const int px = (shot.w - pw) / 2, py = (shot.h - ph) / 2;

    long bad = 0;
    std::set<int> blinkCells, cursorCells;
    for (int y = 0; y < ref.h; y++) {
        for (int x = 0; x < ref.w; x++) {
            const uint32_t want = ref.at(x, y);
            const uint32_t got = shot.at(px + (2 * x + 1) * pw / (2 * ref.w), py + (2 * y + 1) * ph / (2 * ref.h));
            std::vector<uint32_t> near;
            for (int ny = std::max(0, y - 1); ny <= std::min(ref.h - 1, y + 1); ny++)
                for (int nx = std::max(0, x - 1); nx <= std::min(ref.w - 1, x + 1); nx++) near.push_back(ref.at(nx, ny));
            const bool uniform = std::all_of(near.begin(), near.end(), [&](uint32_t n) { return n == want; });
            if (got == want || (!uniform && within(got, near))) continue;
            // The other phase of a blinking cell or of the cursor.
            auto inPhase = [&](const std::vector<uint32_t>& alt) {
                if (alt.empty()) return false;
                if (std::find(alt.begin(), alt.end(), got) != alt.end()) return true;
                std::vector<uint32_t> span = near;
                span.insert(span.end(), alt.begin(), alt.end());
                return !uniform && within(got, span);
            };
            const int cell = (y / 16) * 80 + x / 9;
            if (inPhase(phases.blink(x, y))) {
                blinkCells.insert(cell);
                continue;
            }
            if (inPhase(phases.cursor(x, y))) {
                cursorCells.insert(cell);
                continue;
            }
            if (bad++ < 10)
                std::fprintf(stderr, "pixel %d,%d: want %06X, window shows %06X\n", x, y, unsigned(want), unsigned(got));
        }
    }
    std::printf("%ld pixels differ; %zu blinking cells and %zu cursor cells in the other phase\n", bad,
                blinkCells.size(), cursorCells.size());
    if (cursorCells.size() > 1) {
        std::fprintf(stderr, "shotcompare: underline rows differ in %zu cells, but there is one cursor\n",
                     cursorCells.size());
        return 1;
    }
    return bad ? 1 : 0;
}
