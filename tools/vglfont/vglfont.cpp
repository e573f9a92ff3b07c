// SPDX-License-Identifier: MIT
// vglfont: turns a bitmap font into a font file of the vgl library.
//
//   vglfont [--space N] [--gap N] [--upper] INPUT OUTPUT
//
// INPUT is a PSF console font (version 1 or 2, gzipped or not) or a BDF font.
// Codes 21h to FFh get the glyphs of the characters they show in code page
// 437, looked up in the PSF's Unicode table (a PSF without one is taken to be
// in code page 437 already) or by the BDF's encodings. Each glyph is trimmed
// to its ink, so a fixed-cell font comes out proportional: a glyph advances by
// its own width plus --gap pixels (default 1), a space by --space pixels
// (default half the cell width). --upper sets the flag that draws a to z with
// the glyphs of A to Z. Lines are the source's cell height (PSF) or ascent
// plus descent (BDF) apart.
//
// The file: a 1288-byte header (first and last code, flags, space advance,
// line height, gap, then per code the width, height, rows down to the
// baseline and the offset of the bitmap; then the length of the bitmaps), and
// the bitmaps, at most 4096 bytes: rows of (width + 7) / 8 bytes, pixel 0 in
// bit 0. All numbers little-endian.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "pc/cp437.h"
#include "pc/font/psf.h"
#include "tools/vglfont/source.h"

namespace {

[[noreturn]] void fail(const std::string& what) {
    std::fprintf(stderr, "vglfont: %s\n", what.c_str());
    std::exit(1);
}

// ---- the vgl font

struct Options {
    int space = -1, gap = 1;
    bool upper = false;
    const char *input = nullptr, *output = nullptr;
};

struct Header {
    uint8_t first = 0, last = 0, flags = 0, wswid = 0, vspace = 0, hspace = 0;
    uint8_t chwid[256] = {}, chhit[256] = {};
    int8_t chbas[256] = {};
    uint16_t choff[256] = {};
};

// Appends the glyph trimmed to its ink and fills in its metrics; a glyph
// without ink stays out (width 0).
void addGlyph(const Bitmap& b, int code, Header& h, std::vector<uint8_t>& data) {
    int left = b.width, right = -1, top = b.height, bottom = -1;
    for (int y = 0; y < b.height; y++)
        for (int x = 0; x < b.width; x++)
            if (b.at(x, y)) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    if (right < 0) return;
    const int width = right - left + 1, height = bottom - top + 1, base = b.baseline - top + 1;
    if (base < -128 || base > 127) fail("glyph " + std::to_string(code) + " lies too far from the baseline");
    h.chwid[code] = uint8_t(width);
    h.chhit[code] = uint8_t(height);
    h.chbas[code] = int8_t(base);
    h.choff[code] = uint16_t(data.size());
    const int pitch = (width + 7) / 8;
    for (int y = top; y <= bottom; y++) {
        size_t row = data.size();
        data.resize(row + size_t(pitch));
        for (int x = 0; x < width; x++)
            if (b.at(left + x, y)) data[row + size_t(x / 8)] |= uint8_t(1 << x % 8);
    }
    if (data.size() > 4096) fail("the glyphs need more than the 4096 bytes a font may hold");
}

std::vector<uint8_t> buildFont(const SourceFont& font, const Options& o) {
    if (font.lineHeight > 255) fail("lines are too far apart");
    Header h;
    std::vector<uint8_t> data;
    for (int code = 0x21; code <= 0xFF; code++) {
        auto g = font.glyphs.find(pcCp437[code]);
        if (g == font.glyphs.end()) continue;
        addGlyph(g->second, code, h, data);
        if (!h.chwid[code]) continue;
        if (!h.first) h.first = uint8_t(code);
        h.last = uint8_t(code);
    }
    h.flags = o.upper ? 1 : 0;
    h.wswid = uint8_t(o.space >= 0 ? o.space : (font.cellWidth + 1) / 2);
    h.vspace = uint8_t(font.lineHeight);
    h.hspace = uint8_t(o.gap);

    std::vector<uint8_t> out = {h.first, h.last, h.flags, h.wswid, h.vspace, h.hspace};
    out.insert(out.end(), h.chwid, h.chwid + 256);
    out.insert(out.end(), h.chhit, h.chhit + 256);
    for (int8_t base : h.chbas) out.push_back(uint8_t(base));
    auto put16 = [&out](size_t v) {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    };
    for (uint16_t off : h.choff) put16(off);
    put16(data.size());
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

int number(const char* text, int max, const char* option) {
    char* end;
    long v = std::strtol(text, &end, 10);
    if (!*text || *end || v < 0 || v > max) fail(std::string(option) + " wants a number from 0 to " + std::to_string(max));
    return int(v);
}

const char kUsage[] =
    "usage: vglfont [--space N] [--gap N] [--upper] INPUT OUTPUT\n"
    "Turns a PSF console font or a BDF font into a font file of the vgl library:\n"
    "codes 21h to FFh get the glyphs of code page 437, each trimmed to its ink.\n"
    "  --space N   the advance of a space, in pixels (default: half the cell)\n"
    "  --gap N     pixels between glyphs (default 1)\n"
    "  --upper     draw a to z with the glyphs of A to Z\n";

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; i++) {
        std::string a = argv[i];
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        }
        if ((a == "--space" || a == "--gap") && i + 1 < argc) {
            (a == "--space" ? o.space : o.gap) = number(argv[i + 1], 255, argv[i]);
            i++;
        } else if (a == "--upper") {
            o.upper = true;
        } else if (a.size() > 1 && a[0] == '-') {
            fail("unknown option " + a);
        } else if (!o.input) {
            o.input = argv[i];
        } else if (!o.output) {
            o.output = argv[i];
        } else {
            fail("too many arguments");
        }
    }
    if (!o.output) {
        std::fputs(kUsage, stderr);
        std::exit(1);
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    Options o = parse(argc, argv);
    std::vector<uint8_t> source;
    std::string error;
    if (!psfReadFile(o.input, source, error)) fail(error);
    SourceFont sourceFont;
    if (!readSourceFont(source, sourceFont, error)) fail(error);
    std::vector<uint8_t> font = buildFont(sourceFont, o);
    FILE* out = std::fopen(o.output, "wb");
    if (!out) fail(std::string("cannot create ") + o.output);
    bool ok = std::fwrite(font.data(), 1, font.size(), out) == font.size();
    if (std::fclose(out) != 0 || !ok) fail(std::string("cannot write ") + o.output);
    return 0;
}
