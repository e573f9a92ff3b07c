// SPDX-License-Identifier: MIT
// Draws the program's icon from its splash picture, at build time: a square
// of the picture as a 4:3 monitor shows it, centred, as tall as the picture
// less its bottom tenth (where a splash has its caption, unreadable at an
// icon's size), filtered down to the icon's size.
//
//   makeicon SPLASH.GIF SIZE OUT.png     the icon as a PNG
//   makeicon SPLASH.GIF SIZE OUT.cpp     the same pixels as a C++ table
//                                        (windowIcon, for the window)
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "pc/render.h"
#include "vgl/vgl.h"

namespace {

std::vector<uint32_t> drawIcon(const uint8_t* pixels, const int8_t* pal, int w, int h, int size) {
    // In a monitor's coordinates the picture spans 4 by 3; the icon is the
    // square kSide by kSide at its top, centred. Each icon pixel averages
    // 4x4 samples.
    constexpr int kSamples = 4;
    constexpr double kSide = 2.7;
    std::vector<uint32_t> icon(size_t(size) * size);
    for (int j = 0; j < size; j++) {
        for (int i = 0; i < size; i++) {
            unsigned sum[3] = {0, 0, 0};
            for (int sj = 0; sj < kSamples; sj++) {
                for (int si = 0; si < kSamples; si++) {
                    const double x = (4 - kSide) / 2 + kSide * (i + (si + 0.5) / kSamples) / size;  // 0 to 4
                    const double y = kSide * (j + (sj + 0.5) / kSamples) / size;                    // 0 to 3
                    const int px = int(x / 4 * w), py = int(y / 3 * h);
                    const int index = pixels[size_t(py) * w + px];
                    for (int c = 0; c < 3; c++) sum[c] += unsigned(pal[index * 3 + c] & 63) * 255 / 63;
                }
            }
            constexpr unsigned n = kSamples * kSamples;
            icon[size_t(j) * size + i] = (sum[0] / n) << 16 | (sum[1] / n) << 8 | (sum[2] / n);
        }
    }
    return icon;
}

int writeTable(const char* path, const std::vector<uint32_t>& icon, int size) {
    FILE* out = std::fopen(path, "w");
    if (!out) return 1;
    std::fprintf(out, "// Drawn by dist/makeicon from the splash picture.\n#include \"pc/window/icon.h\"\n\n");
    std::fprintf(out, "const int windowIconSize = %d;\nconst uint32_t windowIcon[%zu] = {", size, icon.size());
    for (size_t k = 0; k < icon.size(); k++) std::fprintf(out, "%s0x%06X,", k % 8 ? " " : "\n    ", icon[k]);
    std::fprintf(out, "\n};\n");
    return std::fclose(out) != 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 || std::atoi(argv[2]) < 16) {
        std::fprintf(stderr, "usage: makeicon SPLASH.GIF SIZE OUT.png|OUT.cpp\n");
        return 64;
    }
    const std::string splash = argv[1];
    const size_t slash = splash.rfind('/');
    if (slash != std::string::npos && pcSetDosDirectory(splash.substr(0, slash + 1).c_str()) != 0) {
        std::perror(argv[1]);
        return 1;
    }
    static uint8_t pixels[PC_GFX_WIDTH * PC_GFX_HEIGHT];
    int8_t pal[768];
    int16_t w = 0, h = 0;
    const char* name = splash.c_str() + (slash == std::string::npos ? 0 : slash + 1);
    if (!vglGif(name, nullptr, pal, &w, &h) || w != PC_GFX_WIDTH || h != PC_GFX_HEIGHT ||
        !vglGif(name, pixels, pal, &w, &h)) {
        std::fprintf(stderr, "makeicon: %s is not a %dx%d GIF\n", argv[1], PC_GFX_WIDTH, PC_GFX_HEIGHT);
        return 1;
    }
    const int size = std::atoi(argv[2]);
    const std::vector<uint32_t> icon = drawIcon(pixels, pal, w, h, size);
    const std::string out = argv[3];
    const bool png = out.size() > 4 && out.compare(out.size() - 4, 4, ".png") == 0;
    if (png ? pcWritePng(argv[3], icon.data(), size, size) != 0 : writeTable(argv[3], icon, size) != 0) {
        std::fprintf(stderr, "makeicon: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
