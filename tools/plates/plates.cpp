// SPDX-License-Identifier: MIT
// plates: draws the bundled package's pictures, the classic figures of the
// history of fractal geometry, through the graphics library on an off-screen
// surface, and writes them as the reader's GIF pictures.
//
//   plates --font FILE --out DIR
//
// The package's pictures are made with the demo's font: plates --font
// demo/DEMO.FNT --out package.
// Every picture is computed, so the same program always writes the same bytes.
#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstring>
#include <functional>
#include <numbers>
#include <iostream>
#include <string>
#include <vector>

#include "pc/machine.h"
#include "tools/gif/gifwrite.h"
#include "vgl/vgl.h"

namespace {

constexpr int kW = 320, kH = 200;
constexpr int kFigureRows = 182;  // the caption band lies below
constexpr int kCaption = 255, kShadow = 254;

uint8_t surface[kW * kH];
uint8_t palette[768];

// ---- palettes

void setColour(int k, double r, double g, double b) {
    palette[k * 3] = uint8_t(std::lround(std::clamp(r, 0.0, 1.0) * 63));
    palette[k * 3 + 1] = uint8_t(std::lround(std::clamp(g, 0.0, 1.0) * 63));
    palette[k * 3 + 2] = uint8_t(std::lround(std::clamp(b, 0.0, 1.0) * 63));
}

// Entries first..last run smoothly through the given colours; black stays
// at 0 and the caption colours at the top, so every picture fades from and
// to the same dark background.
void gradient(int first, int last, const std::vector<std::array<double, 3>>& stops) {
    for (int k = first; k <= last; k++) {
        double t = last == first ? 0 : double(k - first) / (last - first) * double(stops.size() - 1);
        size_t i = std::min(size_t(t), stops.size() - 2);
        double f = t - double(i);
        setColour(k, stops[i][0] * (1 - f) + stops[i + 1][0] * f, stops[i][1] * (1 - f) + stops[i + 1][1] * f,
                  stops[i][2] * (1 - f) + stops[i + 1][2] * f);
    }
}

void basePalette() {
    std::memset(palette, 0, sizeof palette);
    setColour(kCaption, 1.0, 1.0, 0.9);
    setColour(kShadow, 0.15, 0.15, 0.25);
}

// ---- drawing helpers

// World coordinates to screen pixels. 320x200 is seen at 4:3, so a pixel is
// 5/6 as wide as it is tall: a world unit spans 6/5 as many columns as rows.
struct View {
    double cx, cy, rowsPerUnit;
    double x(double wx) const { return kW / 2.0 + (wx - cx) * rowsPerUnit * 1.2; }
    double y(double wy) const { return kFigureRows / 2.0 - (wy - cy) * rowsPerUnit; }
    double wx(int px) const { return cx + (px + 0.5 - kW / 2.0) / (rowsPerUnit * 1.2); }
    double wy(int py) const { return cy - (py + 0.5 - kFigureRows / 2.0) / rowsPerUnit; }
};

void plot(int x, int y, int colour) {
    if (x >= 0 && x < kW && y >= 0 && y < kFigureRows) vglPutPel(int16_t(x), int16_t(y), int16_t(colour));
}

// The caption, centred in the band below the figure, with a shadow. Its
// width is measured by drawing it once on a scratch surface.
void caption(const std::string& text) {
    static uint8_t scratch[kW * kH];
    vglBuffer(scratch);
    vglGotoXY(0, kH - 5);
    vglPuts(text.c_str());
    int width = vglGetX();
    vglBuffer(surface);
    vglBox(0, kFigureRows, kW, kH - kFigureRows, 0);
    vglTextColor(kCaption);
    vglShadowColor(kShadow);
    vglShadowOn(1);
    vglGotoXY(int16_t(std::max(0, (kW - width) / 2)), kH - 5);
    vglPuts(text.c_str());
    vglShadowOff();
}

// Palette indices for escape counts. Cycling suits a deep zoom, where every
// count is high; a whole set wants the logarithm of the count spread over
// the palette, so the wide bands far from the set keep distinct colours and
// the slow points of the filaments close to it reach the bright end.
using Shade = std::function<int(int)>;
Shade cycling(int first, int last) {
    return [=](int n) { return first + n % (last - first + 1); };
}
Shade logarithmic(int maxIter, int first, int last) {
    return [=](int n) { return first + int(std::log(1.0 + n) / std::log(1.0 + maxIter) * (last - first)); };
}

// ---- the figures

void mandelbrot(const View& v, int maxIter, const Shade& shade) {
    for (int py = 0; py < kFigureRows; py++) {
        for (int px = 0; px < kW; px++) {
            std::complex<double> c(v.wx(px), v.wy(py)), z = 0;
            int n = 0;
            while (n < maxIter && std::norm(z) <= 4.0) z = z * z + c, n++;
            plot(px, py, n == maxIter ? 0 : shade(n));
        }
    }
}

void julia(const View& v, std::complex<double> c, int maxIter, const Shade& shade) {
    for (int py = 0; py < kFigureRows; py++) {
        for (int px = 0; px < kW; px++) {
            std::complex<double> z(v.wx(px), v.wy(py));
            int n = 0;
            while (n < maxIter && std::norm(z) <= 4.0) z = z * z + c, n++;
            plot(px, py, n == maxIter ? 0 : shade(n));
        }
    }
}

// Weierstrass's function of 1872, the sum of a^n cos(b^n pi x) with his
// conditions b odd and ab > 1 + 3 pi / 2: here a = 1/2, b = 13, over one
// period. Each column is the band the graph sweeps over its width, drawn
// from many samples, in a colour by height.
void weierstrass() {
    constexpr int kSamples = 64, kTerms = 12;
    const double x0 = -1.0, x1 = 1.0, top = 2.0, bottom = -2.0;
    auto w = [](double x) {
        double sum = 0, height = 1, frequency = 1;
        for (int n = 0; n < kTerms; n++, height /= 2, frequency *= 13) {
            sum += height * std::cos(frequency * std::numbers::pi * x);
        }
        return sum;
    };
    auto row = [&](double y) { return int(std::lround((top - y) / (top - bottom) * (kFigureRows - 1))); };
    vglHLine(int16_t(row(0)), 0, kW, 230);
    for (int px = 0; px < kW; px++) {
        double lo = 1e9, hi = -1e9;
        for (int s = 0; s <= kSamples; s++) {
            double y = w(x0 + (x1 - x0) * (px + double(s) / kSamples) / kW);
            lo = std::min(lo, y), hi = std::max(hi, y);
        }
        for (int py = row(hi); py <= row(lo); py++) plot(px, py, 1 + (kFigureRows - 1 - py) * 200 / kFigureRows);
    }
}

// Newton's method for z^3 = 1: each root has 64 shades, darker the slower.
void newton(const View& v) {
    const std::complex<double> roots[3] = {{1, 0}, {-0.5, std::sqrt(3.0) / 2}, {-0.5, -std::sqrt(3.0) / 2}};
    for (int py = 0; py < kFigureRows; py++) {
        for (int px = 0; px < kW; px++) {
            std::complex<double> z(v.wx(px), v.wy(py));
            int colour = 0;
            for (int n = 0; n < 48 && !colour; n++) {
                if (std::norm(z) < 1e-12) break;
                z -= (z * z * z - 1.0) / (3.0 * z * z);
                for (int r = 0; r < 3; r++) {
                    if (std::norm(z - roots[r]) < 1e-6) colour = 1 + r * 64 + std::min(n * 3, 63);
                }
            }
            plot(px, py, colour);
        }
    }
}

// A fixed generator, so the pictures come out the same on every run.
uint32_t nextRandom(uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

// The chaos game: jump halfway to a random corner; colour by the corner.
void sierpinski(const View& v) {
    const double cx[3] = {0, 1, -1}, cy[3] = {1, -0.732, -0.732};
    uint32_t seed = 1915;
    double x = 0, y = 0;
    for (int k = 0; k < 400000; k++) {
        int r = int(nextRandom(seed) % 3);
        x = (x + cx[r]) / 2, y = (y + cy[r]) / 2;
        if (k > 20) plot(int(v.x(x)), int(v.y(y)), 1 + r * 80 + int((y + 0.732) / 1.732 * 79));
    }
}

// Pictures of where an orbit goes: each point adds one to the pixel it
// lands on, and a pixel is the brighter the more points it got.
void count(std::vector<int>& hits, const View& v, double x, double y) {
    int px = int(v.x(x)), py = int(v.y(y));
    if (px >= 0 && px < kW && py >= 0 && py < kFigureRows) hits[size_t(py) * kW + size_t(px)]++;
}

void plotDensity(const std::vector<int>& hits) {
    for (int py = 0; py < kFigureRows; py++) {
        for (int px = 0; px < kW; px++) {
            int h = hits[size_t(py) * kW + size_t(px)];
            if (h) plot(px, py, 1 + std::min(199, int(std::log2(1.0 + h) * 28)));
        }
    }
}

// The fern of four affine maps.
void fern(const View& v) {
    struct Map {
        double a, b, c, d, e, f, p;
    };
    const Map maps[4] = {{0, 0, 0, 0.16, 0, 0, 0.01},
                         {0.85, 0.04, -0.04, 0.85, 0, 1.6, 0.85},
                         {0.2, -0.26, 0.23, 0.22, 0, 1.6, 0.07},
                         {-0.15, 0.28, 0.26, 0.24, 0, 0.44, 0.07}};
    std::vector<int> hits(size_t(kW) * kFigureRows, 0);
    uint32_t seed = 1988;
    double x = 0, y = 0;
    for (int k = 0; k < 600000; k++) {
        double r = (nextRandom(seed) % 10000) / 10000.0, sum = 0;
        const Map* m = &maps[3];
        for (const Map& cand : maps) {
            if (r < (sum += cand.p)) {
                m = &cand;
                break;
            }
        }
        double nx = m->a * x + m->b * y + m->e, ny = m->c * x + m->d * y + m->f;
        x = nx, y = ny;
        count(hits, v, x, y);
    }
    plotDensity(hits);
}

// Hénon's map of 1976, (x, y) -> (1 - a x^2 + y, b x) with a = 1.4 and
// b = 0.3: the orbit of one point traces the attractor, brighter where it
// passes more often. The first hundred points, still on their way in, are
// left out.
void henon(const View& v) {
    std::vector<int> hits(size_t(kW) * kFigureRows, 0);
    double x = 0, y = 0;
    for (int k = 0; k < 40000; k++) {
        double nx = 1 - 1.4 * x * x + y;
        y = 0.3 * x, x = nx;
        if (k >= 100) count(hits, v, x, y);
    }
    plotDensity(hits);
}

// Hilbert's curve: cell index -> position, drawn in a colour running along it.
void hilbert(int order) {
    int n = 1 << order, cells = n * n;
    auto position = [n](int d, int& x, int& y) {
        x = y = 0;
        for (int s = 1, t = d; s < n; s *= 2, t /= 4) {
            int rx = 1 & (t / 2), ry = 1 & (t ^ rx);
            if (ry == 0) {
                if (rx == 1) x = s - 1 - x, y = s - 1 - y;
                std::swap(x, y);
            }
            x += s * rx, y += s * ry;
        }
    };
    // Cells of 6 columns by 5 rows look square at 4:3, and leave a margin
    // above and below.
    const double colStep = 6.0, rowStep = colStep * 5.0 / 6.0;
    const double left = (kW - colStep * (n - 1)) / 2, top = (kFigureRows - rowStep * (n - 1)) / 2;
    int px = 0, py = 0;
    position(0, px, py);
    for (int d = 1; d < cells; d++) {
        int x, y;
        position(d, x, y);
        vglLine(int16_t(std::lround(left + px * colStep)), int16_t(std::lround(top + py * rowStep)),
                int16_t(std::lround(left + x * colStep)), int16_t(std::lround(top + y * rowStep)),
                int16_t(1 + d * 200 / cells));
        px = x, py = y;
    }
}

// Levy's C curve as the region it fills: the attractor of the two maps
// that shrink the segment from 0 to 1 onto the short sides of the right
// isosceles triangle standing on it, played as a chaos game. A point's
// colour is its place along the curve, read from the maps that made it:
// the latest map says which half, the one before which quarter, and so on.
void levyCurve(const View& v) {
    const std::complex<double> turn(0.5, -0.5);
    uint32_t seed = 1938;
    std::complex<double> z = 0;
    double along = 0;
    for (int k = 0; k < 1500000; k++) {
        int half = int(nextRandom(seed) >> 12 & 1);
        z = half ? turn + (1.0 - turn) * z : turn * z;
        along = (half + along) / 2;
        if (k > 20) plot(int(v.x(z.real())), int(v.y(z.imag())), 1 + int(along * 200));
    }
}

struct Plate {
    const char* file;
    const char* caption;
    std::function<void()> draw;
};

std::string writePlate(const Plate& p, const std::string& dir) {
    basePalette();
    std::memset(surface, 0, sizeof surface);
    p.draw();
    caption(p.caption);
    return writeGif(dir + "/" + p.file, surface, kW, kH, palette);
}

const std::vector<std::array<double, 3>> kFire = {{0.05, 0.0, 0.2}, {0.6, 0.0, 0.4}, {1.0, 0.5, 0.0},
                                                  {1.0, 1.0, 0.5}, {0.2, 0.4, 1.0}, {0.05, 0.0, 0.2}};
// Bright all the way along, for a filled region on black.
const std::vector<std::array<double, 3>> kDawn = {{0.3, 0.6, 1.0}, {0.55, 1.0, 0.9}, {1.0, 1.0, 0.55},
                                                  {1.0, 0.6, 0.3}, {1.0, 0.45, 0.7}};
// From dark to bright, for escape counts shaded by their logarithm.
const std::vector<std::array<double, 3>> kGlow = {{0.05, 0.05, 0.3}, {0.45, 0.1, 0.6}, {1.0, 0.45, 0.1},
                                                  {1.0, 0.9, 0.35}, {1.0, 1.0, 1.0}};
const std::vector<std::array<double, 3>> kIce = {{0.05, 0.1, 0.35}, {0.1, 0.45, 0.85}, {0.55, 0.95, 1.0},
                                                 {1.0, 1.0, 0.75}, {1.0, 0.8, 0.3}};
const std::vector<std::array<double, 3>> kRainbow = {{1, 0.2, 0.2}, {1, 0.8, 0.2}, {0.3, 1, 0.3},
                                                     {0.2, 0.7, 1}, {0.8, 0.3, 1}};

// The gallery shows plates 1, 2, 4, 7, 8, 10, 5, 9 and 6, in that order:
// so the pictures run by the date of what they show.
std::vector<Plate> plates() {
    return {
        {"splash.gif", "A History of Fractal Geometry, 1872-1990",
         [] {
             gradient(1, 250, kFire);
             mandelbrot({-0.7463, 0.1102, 30000}, 600, cycling(1, 250));
         }},
        {"plate1.pic", "Weierstrass's function, a = 1/2, b = 13",
         [] {
             gradient(1, 201, {{0.1, 0.2, 0.6}, {0.3, 0.8, 1.0}, {1.0, 1.0, 0.8}});
             setColour(230, 0.25, 0.25, 0.35);
             weierstrass();
         }},
        {"plate2.pic", "Newton's method for z^3 = 1",
         [] {
             gradient(1, 64, {{1, 0.7, 0.3}, {0.3, 0.05, 0.0}});
             gradient(65, 128, {{0.5, 1, 0.6}, {0.0, 0.25, 0.05}});
             gradient(129, 192, {{0.5, 0.7, 1}, {0.0, 0.05, 0.3}});
             newton({0, 0, 60});
         }},
        {"plate4.pic", "Hilbert's space-filling curve",
         [] {
             gradient(1, 201, kRainbow);
             hilbert(5);
         }},
        {"plate7.pic", "Sierpinski's triangle by the chaos game",
         [] {
             gradient(1, 80, {{1, 0.3, 0.2}, {1, 0.8, 0.4}});
             gradient(81, 160, {{0.2, 0.9, 0.3}, {0.7, 1, 0.6}});
             gradient(161, 240, {{0.2, 0.4, 1}, {0.6, 0.8, 1}});
             sierpinski({0, 0.134, 95});
         }},
        {"plate8.pic", "Douady's rabbit: c = -0.123 + 0.745i",
         [] {
             gradient(1, 250, kIce);
             julia({0, 0, 60}, {-0.123, 0.745}, 250, logarithmic(250, 1, 250));
         }},
        {"plate10.pic", "L\x82vy's C curve",
         [] {
             gradient(1, 201, kDawn);
             levyCurve({0.5, -0.375, 120});
         }},
        {"plate5.pic", "H\x82non's attractor: a = 1.4, b = 0.3",
         [] {
             gradient(1, 200, {{0.25, 0.05, 0.35}, {0.85, 0.2, 0.3}, {1.0, 0.75, 0.3}, {1.0, 1.0, 0.85}});
             henon({-0.006, 0, 95});
         }},
        {"plate9.pic", "The Mandelbrot set: z -> z*z + c",
         [] {
             gradient(1, 250, kGlow);
             mandelbrot({-0.75, 0, 72}, 200, logarithmic(200, 1, 250));
         }},
        {"plate6.pic", "Barnsley's fern",
         [] {
             gradient(1, 200, {{0.0, 0.25, 0.05}, {0.2, 0.8, 0.2}, {0.85, 1.0, 0.6}});
             fern({0, 5, 17});
         }},
    };
}

}  // namespace

int main(int argc, char** argv) {
    std::string font, out;
    for (int k = 1; k + 1 < argc; k += 2) {
        if (!std::strcmp(argv[k], "--font")) font = argv[k + 1];
        else if (!std::strcmp(argv[k], "--out")) out = argv[k + 1];
    }
    if (font.empty() || out.empty()) {
        std::cerr << "usage: plates --font FILE --out DIR\n"
                     "Draws the package's splash picture and plates into DIR.\n";
        return argc > 1 && !std::strcmp(argv[1], "--help") ? 0 : 1;
    }
    // The library opens files as DOS did, by a short name in the machine's
    // folder: make that the font's, leaving this process's own alone.
    size_t slash = font.rfind('/');
    if (slash != std::string::npos) {
        if (pcSetDosDirectory(font.substr(0, slash + 1).c_str()) != 0) {
            std::cerr << "plates: cannot open the font's folder " << font.substr(0, slash + 1) << ": "
                      << std::strerror(errno) << "\n";
            return 1;
        }
        font = font.substr(slash + 1);
    }
    if (!vglLoadFont(font.c_str())) {
        std::cerr << "plates: cannot open the font " << font << "\n";
        return 1;
    }
    vglBuffer(surface);
    for (const Plate& p : plates()) {
        std::string error = writePlate(p, out);
        if (!error.empty()) {
            std::cerr << "plates: " << error << "\n";
            return 1;
        }
    }
    return 0;
}
