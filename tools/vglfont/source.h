// SPDX-License-Identifier: MIT
// The fonts vglfont reads: PSF console fonts (versions 1 and 2) and BDF
// fonts, as glyph bitmaps by the character each one draws.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// One glyph as the source draws it.
struct Bitmap {
    int width = 0, height = 0;
    int baseline = 0;          // the row, from the top, that sits on the baseline
    std::vector<uint8_t> ink;  // width * height, row after row: 1 for ink
    bool at(int x, int y) const { return ink[size_t(y * width + x)] != 0; }
};

struct SourceFont {
    int cellWidth = 0, lineHeight = 0;
    std::map<char32_t, Bitmap> glyphs;
};

// Reads a PSF font, or a BDF font (the bytes begin with STARTFONT); false
// and a message when it is malformed.
bool readSourceFont(const std::vector<uint8_t>& bytes, SourceFont& font, std::string& error);
