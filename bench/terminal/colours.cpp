// SPDX-License-Identifier: MIT
// How far the terminal's half-block pictures are from the true picture, by
// colour depth: each picture of the package is drawn as the terminal front
// end draws it (24-bit colour, 256 colours, 16 colours, and the DAC loaded
// into the terminal's palette), the bytes are played into a terminal
// emulator, and the colours it shows are compared with the picture's mean
// colours at the same size. The error is the mean OKLab distance (x100):
// "cell", half cell against half cell; "seen", both first blurred over 3x3
// half cells, as an eye at a normal distance merges a dither pattern.
//
// usage: bench_colours PACKAGE_DIR [COLSxROWS ...]   (default 80x25 160x50)
// With BENCH_COLOURS_SHOTS=DIR it also writes what the terminal shows, one
// half cell a pixel, as DIR/PICTURE.DEPTH.COLSxROWS.ppm, to look at.
#include <vterm.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/render.h"
#include "pc/terminal/colour.h"
#include "pc/terminal/picture.h"
#include "pc/terminal/screen.h"
#include "vgl/vgl.h"

namespace {

namespace fs = std::filesystem;

struct Rgb {
    float r, g, b;  // linear light
};

Rgb linear(uint32_t c) { return {termLinear(uint8_t(c >> 16)), termLinear(uint8_t(c >> 8)), termLinear(uint8_t(c))}; }

struct Depth {
    const char* name;
    int colours, palette;
};
const Depth kDepths[] = {{"24-bit", TERM_COLOURS_RGB, 0},
                         {"256", TERM_COLOURS_256, 0},
                         {"16", TERM_COLOURS_16, 0},
                         {"palette", TERM_COLOURS_RGB, 1}};

// The picture's mean colours in light over the half cells of w x h cells.
std::vector<Rgb> truth(int w, int h) {
    std::vector<Rgb> out;
    for (int y = 0; y < 2 * h; y++) {
        for (int x = 0; x < w; x++) {
            int x0 = x * 320 / w, x1 = std::max(x0 + 1, (x + 1) * 320 / w);
            int y0 = y * 200 / (2 * h), y1 = std::max(y0 + 1, (y + 1) * 200 / (2 * h));
            Rgb sum{0, 0, 0};
            for (int sy = y0; sy < y1; sy++) {
                for (int sx = x0; sx < x1; sx++) {
                    Rgb p = linear(pcDacRgb(pcVgaMem[sy * 320 + sx]));
                    sum.r += p.r, sum.g += p.g, sum.b += p.b;
                }
            }
            float n = float((x1 - x0) * (y1 - y0));
            out.push_back({sum.r / n, sum.g / n, sum.b / n});
        }
    }
    return out;
}

uint32_t rgbOf(const VTermColor& c) { return uint32_t(c.rgb.red) << 16 | uint32_t(c.rgb.green) << 8 | c.rgb.blue; }

// The emulator turns entries 16-255 into RGB colours of its own cube and
// ramp: the entry each of those stands for, found by showing them all.
const std::map<uint32_t, int>& emulatorEntries() {
    static const std::map<uint32_t, int> entries = [] {
        std::map<uint32_t, int> m;
        VTerm* vt = vterm_new(1, 240);
        VTermScreen* screen = vterm_obtain_screen(vt);
        vterm_screen_reset(screen, 1);
        std::string line;
        for (int k = 16; k < 256; k++) line += "\x1b[48;5;" + std::to_string(k) + "m ";
        vterm_input_write(vt, line.data(), line.size());
        for (int k = 16; k < 256; k++) {
            VTermScreenCell c;
            vterm_screen_get_cell(screen, VTermPos{0, k - 16}, &c);
            m.emplace(rgbOf(c.bg), k);
        }
        vterm_free(vt);
        return m;
    }();
    return entries;
}

// What a terminal with the standard 256 colours shows for a cell colour.
uint32_t shownRgb(const VTermColor& c, const Depth& d) {
    if (VTERM_COLOR_IS_INDEXED(&c)) {
        int k = c.indexed.idx;
        return d.palette ? pcDacRgb(k) : termXterm256Rgb(k);  // the palette mode loads the DAC
    }
    if (d.colours == TERM_COLOURS_RGB && !d.palette) return rgbOf(c);
    int k = emulatorEntries().at(rgbOf(c));
    return d.palette ? pcDacRgb(k) : termXterm256Rgb(k);
}

// What the terminal shows over the picture's half cells.
std::vector<Rgb> shown(const Depth& d, int cols, int rows, int* w, int* h) {
    TermScreen s;
    termScreenReset(&s, cols, rows);
    s.caps.colours = d.colours;
    TermPicture p;
    TermGrid f;
    std::string out;
    termPictureDraw(&p, &s, &f, 1, d.palette, out);
    *w = f.cols, *h = f.rows;
    VTerm* vt = vterm_new(rows, cols);
    vterm_set_utf8(vt, 1);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_reset(screen, 1);
    vterm_input_write(vt, out.data(), out.size());
    std::vector<Rgb> px(size_t(*w) * size_t(2 * *h));
    for (int y = 0; y < *h; y++) {
        for (int x = 0; x < *w; x++) {
            VTermScreenCell c;
            vterm_screen_get_cell(screen, VTermPos{s.top + y, s.left + x}, &c);
            Rgb bg = linear(shownRgb(c.bg, d));
            Rgb top = c.chars[0] == 0x2580 ? linear(shownRgb(c.fg, d)) : bg;
            px[size_t(2 * y * *w + x)] = top;
            px[size_t((2 * y + 1) * *w + x)] = bg;
        }
    }
    vterm_free(vt);
    return px;
}

std::vector<Rgb> blur(const std::vector<Rgb>& in, int w, int h) {
    std::vector<Rgb> out(in.size());
    for (int y = 0; y < h; y++) {
        for (int x = 0; x < w; x++) {
            Rgb sum{0, 0, 0};
            int n = 0;
            for (int dy = -1; dy <= 1; dy++) {
                for (int dx = -1; dx <= 1; dx++) {
                    int sx = x + dx, sy = y + dy;
                    if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
                    const Rgb& p = in[size_t(sy * w + sx)];
                    sum.r += p.r, sum.g += p.g, sum.b += p.b, n++;
                }
            }
            out[size_t(y * w + x)] = {sum.r / float(n), sum.g / float(n), sum.b / float(n)};
        }
    }
    return out;
}

double meanError(const std::vector<Rgb>& a, const std::vector<Rgb>& b) {
    double sum = 0;
    for (size_t k = 0; k < a.size(); k++) {
        TermLab x = termLabOfLinear(a[k].r, a[k].g, a[k].b), y = termLabOfLinear(b[k].r, b[k].g, b[k].b);
        sum += std::sqrt(double(termLabDistance2(x, y)));
    }
    return 100 * sum / double(a.size());
}

void writePpm(const std::string& name, const std::vector<Rgb>& px, int w, int h) {
    FILE* f = std::fopen(name.c_str(), "wb");
    if (!f) return;
    std::fprintf(f, "P6 %d %d 255\n", w, h);
    for (const Rgb& p : px) {
        uint8_t rgb[3] = {termEncode(p.r), termEncode(p.g), termEncode(p.b)};
        std::fwrite(rgb, 1, 3, f);
    }
    std::fclose(f);
}

bool load(const fs::path& file) {
    pcReset();
    pcSetMode(PC_MODE_VGA);
    int8_t pal[768];
    if (vglGif(file.filename().c_str(), pcVgaMem, pal, nullptr, nullptr) != 1) return false;
    pcLoadDac(0, 256, reinterpret_cast<const uint8_t*>(pal));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_colours PACKAGE_DIR [COLSxROWS ...]\n");
        return 1;
    }
    // The machine opens files by their DOS names in the current directory.
    std::error_code failed;
    fs::current_path(argv[1], failed);
    if (failed) {
        std::fprintf(stderr, "bench_colours: cannot enter %s: %s\n", argv[1], failed.message().c_str());
        return 1;
    }
    std::vector<fs::path> pictures;
    for (const auto& e : fs::directory_iterator(".")) {
        std::string name = e.path().filename().string();
        if ((name.rfind("plate", 0) == 0 && e.path().extension() == ".pic") || name == "splash.gif")
            pictures.push_back(e.path());
    }
    std::sort(pictures.begin(), pictures.end(), [](const fs::path& a, const fs::path& b) {
        auto number = [](const fs::path& p) { return std::atoi(p.stem().c_str() + 5); };
        bool sa = a.stem() == "splash", sb = b.stem() == "splash";
        return sa != sb ? sa : number(a) < number(b);
    });
    const char* shots = std::getenv("BENCH_COLOURS_SHOTS");
    std::vector<std::string> sizes;
    for (int k = 2; k < argc; k++) sizes.push_back(argv[k]);
    if (sizes.empty()) sizes = {"80x25", "160x50"};
    for (const std::string& size : sizes) {
        int cols = 0, rows = 0;
        if (std::sscanf(size.c_str(), "%dx%d", &cols, &rows) != 2 || cols < 1 || rows < 1) {
            std::fprintf(stderr, "bench_colours: not a size: %s\n", size.c_str());
            return 1;
        }
        std::printf("terminal %dx%d: mean OKLab error x100, cell / seen\n%-12s", cols, rows, "picture");
        for (const Depth& d : kDepths) std::printf(" %15s", d.name);
        std::printf("\n");
        std::vector<double> total(2 * std::size(kDepths));
        for (const fs::path& file : pictures) {
            if (!load(file)) {
                std::fprintf(stderr, "bench_colours: cannot read %s\n", file.c_str());
                return 1;
            }
            std::printf("%-12s", file.filename().c_str());
            for (size_t k = 0; k < std::size(kDepths); k++) {
                int w, h;
                std::vector<Rgb> got = shown(kDepths[k], cols, rows, &w, &h), want = truth(w, h);
                if (shots) writePpm(std::string(shots) + "/" + file.stem().string() + "." + kDepths[k].name + "." + size + ".ppm", got, w, 2 * h);
                double cell = meanError(got, want), seen = meanError(blur(got, w, 2 * h), blur(want, w, 2 * h));
                total[2 * k] += cell, total[2 * k + 1] += seen;
                std::printf("     %5.2f/%5.2f", cell, seen);
            }
            std::printf("\n");
        }
        std::printf("%-12s", "mean");
        for (size_t k = 0; k < std::size(kDepths); k++)
            std::printf("     %5.2f/%5.2f", total[2 * k] / double(pictures.size()), total[2 * k + 1] / double(pictures.size()));
        std::printf("\n\n");
    }
    return 0;
}
