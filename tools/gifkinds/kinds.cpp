// SPDX-License-Identifier: MIT
#include "tools/gifkinds/kinds.h"

#include <algorithm>
#include <cmath>

namespace gifkinds {

namespace {

constexpr int kWidth = 320, kHeight = 200;

// A small deterministic generator, so that every build makes the same files.
struct Random {
    uint32_t state;
    uint32_t next() {
        state = state * 1664525u + 1013904223u;
        return state >> 8;
    }
    double unit() { return double(next() & 0xFFFF) / 65536.0; }  // 0 to 1
};

struct Picture {
    Bytes pixels = Bytes(size_t(kWidth) * kHeight);
    uint8_t palette[768] = {};  // 6-bit components
};

// LZW codes packed least significant bit first into sub-blocks.
struct CodeWriter {
    Bytes data;
    uint32_t bits = 0;
    int count = 0;
    void put(int code, int width) {
        bits |= uint32_t(code) << count;
        for (count += width; count >= 8; count -= 8, bits >>= 8) data.push_back(uint8_t(bits));
    }
    Bytes finish() {
        if (count > 0) data.push_back(uint8_t(bits));
        Bytes blocks;
        for (size_t at = 0; at < data.size(); at += 255) {
            size_t n = std::min<size_t>(255, data.size() - at);
            blocks.push_back(uint8_t(n));
            blocks.insert(blocks.end(), data.begin() + long(at), data.begin() + long(at + n));
        }
        blocks.push_back(0);
        return blocks;
    }
};

// An LZW encoder of code size 8 that starts afresh with a clear code once
// `clear_at` codes are in use (4095 is the usual full table; 511 keeps every
// code 9 bits wide).
Bytes compress(const Bytes& pixels, int clear_at) {
    constexpr int kClear = 256, kEnd = 257, kFirst = 258;
    std::vector<int16_t> next(4096 * 256);
    int width = 9, slot = kFirst;
    auto restart = [&] {
        std::fill(next.begin(), next.end(), int16_t(-1));
        width = 9;
        slot = kFirst;
    };
    CodeWriter out;
    restart();
    out.put(kClear, width);
    int current = pixels[0];
    auto emit = [&](int code) {
        out.put(code, width);
        if (slot >= 1 << width && width < 12) width++;
    };
    for (size_t k = 1; k < pixels.size(); k++) {
        int p = pixels[k];
        int16_t& entry = next[size_t(current) * 256 + size_t(p)];
        if (entry >= 0) {
            current = entry;
            continue;
        }
        emit(current);
        if (slot >= clear_at) {
            out.put(kClear, width);
            restart();
        } else {
            entry = int16_t(slot++);
        }
        current = p;
    }
    emit(current);
    out.put(kEnd, width);
    return out.finish();
}

Bytes file(const Picture& p, int clear_at) {
    Bytes f = {'G', 'I', 'F', '8', '9', 'a', uint8_t(kWidth), uint8_t(kWidth >> 8), uint8_t(kHeight),
               uint8_t(kHeight >> 8), 0xF7, 0, 0};
    for (uint8_t v : p.palette) f.push_back(uint8_t(v << 2 | v >> 4));
    const uint8_t descriptor[] = {',', 0, 0, 0, 0, uint8_t(kWidth), uint8_t(kWidth >> 8), uint8_t(kHeight),
                                  uint8_t(kHeight >> 8), 0, 8};
    f.insert(f.end(), descriptor, descriptor + sizeof descriptor);
    Bytes data = compress(p.pixels, clear_at);
    f.insert(f.end(), data.begin(), data.end());
    f.push_back(';');
    return f;
}

// A landscape with soft light and fine texture, reduced to a 6x7x6 colour
// cube with Floyd-Steinberg error diffusion: neighbouring pixels rarely
// repeat, as in a dithered photograph.
Picture dithered() {
    Picture p;
    for (int k = 0; k < 252; k++) {
        p.palette[3 * k] = uint8_t(k / 42 * 63 / 5);
        p.palette[3 * k + 1] = uint8_t(k / 6 % 7 * 63 / 6);
        p.palette[3 * k + 2] = uint8_t(k % 6 * 63 / 5);
    }
    std::vector<double> rgb(size_t(kWidth) * kHeight * 3);
    Random r{11};
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            double* c = &rgb[(size_t(y) * kWidth + x) * 3];
            double ridge = 118 + 22 * std::sin(x / 37.0) + 9 * std::sin(x / 11.0 + 1.3);
            double sun = std::hypot(x - 236.0, y - 52.0);
            double grain = r.unit() * 0.08 - 0.04;
            if (y < ridge) {  // sky, brighter towards the sun
                double glow = std::max(0.0, 1 - sun / 120);
                c[0] = 0.35 + 0.6 * glow + 0.2 * y / ridge;
                c[1] = 0.45 + 0.45 * glow + 0.15 * y / ridge;
                c[2] = 0.85 - 0.3 * glow;
                if (sun < 22) c[0] = c[1] = 1, c[2] = 0.8;
            } else {  // fields with furrows
                double shade = 0.5 + 0.25 * std::sin(x / 5.0 + y * 0.7) + 0.2 * std::sin(y / 13.0);
                c[0] = 0.25 + 0.3 * shade;
                c[1] = 0.35 + 0.4 * shade;
                c[2] = 0.1 + 0.15 * shade;
            }
            for (int k = 0; k < 3; k++) c[k] = std::clamp(c[k] + grain, 0.0, 1.0);
        }
    }
    const int levels[3] = {6, 7, 6};
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            double* c = &rgb[(size_t(y) * kWidth + x) * 3];
            int q[3];
            for (int k = 0; k < 3; k++) {
                q[k] = std::clamp(int(std::lround(c[k] * (levels[k] - 1))), 0, levels[k] - 1);
                double error = c[k] - double(q[k]) / (levels[k] - 1);
                auto spread = [&](int dx, int dy, double share) {
                    int nx = x + dx, ny = y + dy;
                    if (nx >= 0 && nx < kWidth && ny < kHeight) rgb[(size_t(ny) * kWidth + nx) * 3 + k] += error * share;
                };
                spread(1, 0, 7 / 16.0), spread(-1, 1, 3 / 16.0), spread(0, 1, 5 / 16.0), spread(1, 1, 1 / 16.0);
            }
            p.pixels[size_t(y) * kWidth + x] = uint8_t(q[0] * 42 + q[1] * 6 + q[2]);
        }
    }
    return p;
}

// A cloud made by midpoint displacement (diamond and square steps) on a
// 513x513 grid, of which the top left 320x200 is kept; heights become
// indices into a smooth ramp of colours.
Picture plasma() {
    constexpr int n = 512;
    std::vector<double> h(size_t(n + 1) * (n + 1));
    auto at = [&](int x, int y) -> double& { return h[size_t(y) * (n + 1) + size_t(x)]; };
    Random r{5};
    at(0, 0) = at(n, 0) = at(0, n) = at(n, n) = 0.5;
    double spread = 0.5;
    for (int step = n; step > 1; step /= 2, spread *= 0.58) {
        int half = step / 2;
        for (int y = half; y < n; y += step) {
            for (int x = half; x < n; x += step) {
                at(x, y) = (at(x - half, y - half) + at(x + half, y - half) + at(x - half, y + half) +
                            at(x + half, y + half)) / 4 + (r.unit() - 0.5) * spread;
            }
        }
        for (int y = 0; y <= n; y += half) {
            for (int x = (y / half % 2) ? 0 : half; x <= n; x += step) {
                double sum = 0;
                int count = 0;
                auto add = [&](int xx, int yy) {
                    if (xx >= 0 && xx <= n && yy >= 0 && yy <= n) sum += at(xx, yy), count++;
                };
                add(x - half, y), add(x + half, y), add(x, y - half), add(x, y + half);
                at(x, y) = sum / count + (r.unit() - 0.5) * spread;
            }
        }
    }
    Picture p;
    for (int k = 0; k < 256; k++) {
        double t = k / 256.0 * 2 * 3.14159265358979;
        p.palette[3 * k] = uint8_t(std::lround(31.5 + 31.5 * std::sin(t)));
        p.palette[3 * k + 1] = uint8_t(std::lround(31.5 + 31.5 * std::sin(t + 2.1)));
        p.palette[3 * k + 2] = uint8_t(std::lround(31.5 + 31.5 * std::sin(t + 4.2)));
    }
    for (int y = 0; y < kHeight; y++) {
        for (int x = 0; x < kWidth; x++) {
            p.pixels[size_t(y) * kWidth + x] = uint8_t(int(std::floor(at(x, y) * 256 * 2)) & 0xFF);
        }
    }
    return p;
}

Picture noise() {
    Picture p;
    for (int k = 0; k < 768; k++) p.palette[k] = uint8_t(k * 37 % 64);
    Random r{3};
    for (auto& px : p.pixels) px = uint8_t(r.next() >> 16);
    return p;
}

}  // namespace

const std::vector<std::string>& names() {
    static const std::vector<std::string> all = {"dithered", "plasma", "noiseclr"};
    return all;
}

Bytes make(const std::string& kind) {
    if (kind == "dithered") return file(dithered(), 4095);
    if (kind == "plasma") return file(plasma(), 4095);
    if (kind == "noiseclr") return file(noise(), 511);
    return {};
}

}  // namespace gifkinds
