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

// The view that fits points into the figure area with a margin, centred.
View fitted(const std::vector<std::complex<double>>& pts, double margin) {
    double x0 = pts[0].real(), x1 = x0, y0 = pts[0].imag(), y1 = y0;
    for (const auto& p : pts) {
        x0 = std::min(x0, p.real()), x1 = std::max(x1, p.real());
        y0 = std::min(y0, p.imag()), y1 = std::max(y1, p.imag());
    }
    double scale = std::min((kW - 2 * margin) / 1.2 / (x1 - x0), (kFigureRows - 2 * margin) / (y1 - y0));
    return {(x0 + x1) / 2, (y0 + y1) / 2, scale};
}

void line(const View& v, double x1, double y1, double x2, double y2, int colour) {
    vglLine(int16_t(std::lround(v.x(x1))), int16_t(std::lround(v.y(y1))), int16_t(std::lround(v.x(x2))),
            int16_t(std::lround(v.y(y2))), int16_t(colour));
}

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

// The snowflake: the Koch curve on each side of a triangle, filled by rows.
void snowflake(const View& v, int depth) {
    std::vector<std::complex<double>> pts = {{0, 1}, {std::sqrt(3.0) / 2, -0.5}, {-std::sqrt(3.0) / 2, -0.5}};
    const std::complex<double> turn = std::polar(1.0, std::numbers::pi / 3);
    for (int d = 0; d < depth; d++) {
        std::vector<std::complex<double>> next;
        for (size_t k = 0; k < pts.size(); k++) {
            std::complex<double> a = pts[k], b = pts[(k + 1) % pts.size()], s = (b - a) / 3.0;
            next.insert(next.end(), {a, a + s, a + s + s * turn, a + 2.0 * s});
        }
        pts = next;
    }
    // Even-odd fill: each row's crossings with the outline, paired.
    for (int py = 0; py < kFigureRows; py++) {
        double wy = v.wy(py);
        std::vector<double> xs;
        for (size_t k = 0; k < pts.size(); k++) {
            std::complex<double> a = pts[k], b = pts[(k + 1) % pts.size()];
            if ((a.imag() <= wy) != (b.imag() <= wy)) {
                xs.push_back(v.x(a.real() + (wy - a.imag()) / (b.imag() - a.imag()) * (b.real() - a.real())));
            }
        }
        std::sort(xs.begin(), xs.end());
        for (size_t k = 0; k + 1 < xs.size(); k += 2) {
            int x1 = int(std::ceil(xs[k])), x2 = int(std::floor(xs[k + 1]));
            if (x2 >= x1) vglHLine(int16_t(py), int16_t(x1), int16_t(x2 - x1 + 1), int16_t(1 + py * 100 / kFigureRows));
        }
    }
    for (size_t k = 0; k < pts.size(); k++) {
        std::complex<double> a = pts[k], b = pts[(k + 1) % pts.size()];
        line(v, a.real(), a.imag(), b.real(), b.imag(), 200);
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

// The fern of four affine maps; each point brightens the pixel it lands on.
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
        int px = int(v.x(x)), py = int(v.y(y));
        if (px >= 0 && px < kW && py >= 0 && py < kFigureRows) hits[size_t(py) * kW + size_t(px)]++;
    }
    for (int py = 0; py < kFigureRows; py++) {
        for (int px = 0; px < kW; px++) {
            int h = hits[size_t(py) * kW + size_t(px)];
            if (h) plot(px, py, 1 + std::min(199, int(std::log2(1.0 + h) * 28)));
        }
    }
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
    // Cells of 7 columns by 35/6 rows look square at 4:3.
    const double colStep = 7.0, rowStep = colStep * 5.0 / 6.0;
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

// Levy's C curve: each step replaces every segment by the two short sides
// of a right isosceles triangle standing on it, all turned the same way.
void levyCurve(int depth) {
    std::vector<std::complex<double>> pts = {{-1, 0}, {1, 0}};
    const std::complex<double> turn(0.5, -0.5);
    for (int d = 0; d < depth; d++) {
        std::vector<std::complex<double>> next = {pts[0]};
        for (size_t k = 0; k + 1 < pts.size(); k++) {
            next.push_back(pts[k] + (pts[k + 1] - pts[k]) * turn);
            next.push_back(pts[k + 1]);
        }
        pts = next;
    }
    const View v = fitted(pts, 6);
    for (size_t k = 0; k + 1 < pts.size(); k++) {
        line(v, pts[k].real(), pts[k].imag(), pts[k + 1].real(), pts[k + 1].imag(),
             1 + int(k * 200 / (pts.size() - 1)));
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
const std::vector<std::array<double, 3>> kSea = {{0.0, 0.05, 0.2}, {0.0, 0.5, 0.7}, {0.8, 1.0, 1.0},
                                                 {0.9, 0.6, 0.2}, {0.0, 0.05, 0.2}};
// From dark to bright, for escape counts shaded by their logarithm.
const std::vector<std::array<double, 3>> kGlow = {{0.05, 0.05, 0.3}, {0.45, 0.1, 0.6}, {1.0, 0.45, 0.1},
                                                  {1.0, 0.9, 0.35}, {1.0, 1.0, 1.0}};
const std::vector<std::array<double, 3>> kIce = {{0.05, 0.1, 0.35}, {0.1, 0.45, 0.85}, {0.55, 0.95, 1.0},
                                                 {1.0, 1.0, 0.75}, {1.0, 0.8, 0.3}};
const std::vector<std::array<double, 3>> kRainbow = {{1, 0.2, 0.2}, {1, 0.8, 0.2}, {0.3, 1, 0.3},
                                                     {0.2, 0.7, 1}, {0.8, 0.3, 1}};

// The gallery shows plates 1, 2, 4, 5, 7, 8, 10, 9 and 6, in that order:
// numbered so, the pictures run by the date of what they show.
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
        {"plate5.pic", "The Koch snowflake",
         [] {
             gradient(1, 101, {{0.2, 0.5, 1.0}, {0.8, 0.95, 1.0}});
             setColour(200, 1, 1, 1);
             snowflake({0, 0.05, 78}, 5);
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
             gradient(1, 201, kSea);
             levyCurve(14);
         }},
        {"plate9.pic", "The Mandelbrot set: z -> z*z + c",
         [] {
             gradient(1, 250, kGlow);
             mandelbrot({-0.6, 0, 80}, 200, logarithmic(200, 1, 250));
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
