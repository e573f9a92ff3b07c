// SPDX-License-Identifier: MIT
#include "pc/font/psf.h"

#include <zlib.h>

namespace {

constexpr uint32_t kPsf2Magic = 0x864AB572;

uint32_t le32(const uint8_t* p) { return uint32_t(p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24); }

bool isPsf1(const std::vector<uint8_t>& f) { return f.size() >= 4 && f[0] == 0x36 && f[1] == 0x04; }
bool isPsf2(const std::vector<uint8_t>& f) { return f.size() >= 32 && le32(f.data()) == kPsf2Magic; }

// The table: for each glyph, code points until FFFFh (version 1, 16-bit
// words) or FFh (version 2, UTF-8); a sequence starts at FFFEh or FEh and
// runs to the glyph's end.
void readTable(const std::vector<uint8_t>& f, size_t p, bool utf8, PsfFont& font) {
    for (size_t g = 0; g < font.glyphs() && p < f.size(); g++) {
        bool inSequence = false;
        while (p < f.size()) {
            char32_t u;
            if (!utf8) {
                if (p + 1 >= f.size()) return;
                u = char32_t(f[p] | f[p + 1] << 8);
                p += 2;
                if (u == 0xFFFF) break;
                if (u == 0xFFFE) { inSequence = true; continue; }
            } else {
                uint8_t b = f[p++];
                if (b == 0xFF) break;
                if (b == 0xFE) { inSequence = true; continue; }
                int more = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
                u = more ? char32_t(b & (0x3F >> more)) : b;
                for (; more && p < f.size(); more--) u = u << 6 | (f[p++] & 0x3F);
            }
            if (!inSequence) font.codePoints[g].push_back(u);
        }
    }
}

}  // namespace

bool psfReadFile(const char* path, std::vector<uint8_t>& data, std::string& error) {
    gzFile f = gzopen(path, "rb");  // plain files pass through unchanged
    if (!f) {
        error = std::string("cannot open ") + path;
        return false;
    }
    data.clear();
    uint8_t chunk[65536];
    int got;
    while ((got = gzread(f, chunk, sizeof chunk)) > 0) data.insert(data.end(), chunk, chunk + got);
    gzclose(f);
    if (got < 0) error = std::string("cannot read ") + path;
    return got >= 0;
}

bool psfLooksLike(const std::vector<uint8_t>& data) { return isPsf1(data) || isPsf2(data); }

bool psfParse(const std::vector<uint8_t>& f, PsfFont& font, std::string& error) {
    size_t count, offset;
    bool utf8;
    if (isPsf1(f)) {
        count = f[2] & 1 ? 512 : 256;
        offset = 4;
        font.charSize = f[3];
        font.width = 8;
        font.height = f[3];
        font.hasTable = (f[2] & 6) != 0;
        utf8 = false;
    } else if (isPsf2(f)) {
        count = le32(&f[16]);
        offset = le32(&f[8]);
        font.charSize = le32(&f[20]);
        font.width = int(le32(&f[28]));
        font.height = int(le32(&f[24]));
        font.hasTable = (le32(&f[12]) & 1) != 0;
        utf8 = true;
    } else {
        error = "not a PSF font";
        return false;
    }
    size_t tableAt = offset + count * font.charSize;
    if (font.width <= 0 || font.height <= 0 || count > 65536 || font.charSize > 4096 ||
        font.charSize < (size_t(font.width) + 7) / 8 * size_t(font.height) || tableAt > f.size()) {
        error = "PSF font is truncated or malformed";
        return false;
    }
    font.bitmaps.assign(f.begin() + long(offset), f.begin() + long(tableAt));
    font.codePoints.assign(count, {});
    if (font.hasTable) readTable(f, tableAt, utf8, font);
    return true;
}
