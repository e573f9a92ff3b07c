// SPDX-License-Identifier: MIT
// PSF console fonts, versions 1 and 2, gzipped or not: the glyphs and the
// code points each one serves. Read by the build's glyph converter and by
// the vglfont tool.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct PsfFont {
    int width = 0, height = 0;
    size_t charSize = 0;          // bytes a glyph: rows of (width + 7) / 8 bytes, bit 7 leftmost
    std::vector<uint8_t> bitmaps;  // every glyph, one after another
    bool hasTable = false;
    // For each glyph the code points of the Unicode table, first the one it
    // is drawn for, then its stand-ins; sequences are left out.
    std::vector<std::vector<char32_t>> codePoints;

    size_t glyphs() const { return codePoints.size(); }
    const uint8_t* glyph(size_t g) const { return bitmaps.data() + g * charSize; }
};

// A whole file, gunzipped when it is compressed; false and a message if it
// cannot be read.
bool psfReadFile(const char* path, std::vector<uint8_t>& data, std::string& error);

// Whether the bytes begin like a PSF font.
bool psfLooksLike(const std::vector<uint8_t>& data);

// Parses a PSF font; false and a message when it is malformed.
bool psfParse(const std::vector<uint8_t>& data, PsfFont& font, std::string& error);
