// SPDX-License-Identifier: MIT
#include "tools/vglfont/source.h"

#include <cstring>
#include <sstream>
#include <stdexcept>

#include "pc/cp437.h"
#include "pc/font/psf.h"

namespace {

// A malformed font: readSourceFont returns its message.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

// A PSF cell has no baseline: take the bottom of the ink of H.
int psfBaseline(const std::vector<Bitmap>& cells, const std::vector<std::vector<char32_t>>& table, int height) {
    // Scans upwards from the bottom row of a glyph mapped to H, so the first ink met is the foot
    // of the letter. A blank H is passed over.
    for (size_t g = 0; g < cells.size(); g++) {
        for (char32_t u : table[g]) {
            if (u != U'H') continue;
            for (int y = cells[g].height - 1; y >= 0; y--)
                for (int x = 0; x < cells[g].width; x++)
                    if (cells[g].at(x, y)) return y;
        }
    }
    // With no usable H, about a quarter of the cell is left for descenders: a height of 16 gives
    // row 11.
    return height - 1 - height / 4;
}

SourceFont readPsf(const std::vector<uint8_t>& f) {
    PsfFont psf;
    std::string error;
    if (!psfParse(f, psf, error)) fail(error);
    std::vector<Bitmap> cells(psf.glyphs());
    // Rows are padded to whole bytes, so a width of 9 takes 2 bytes; the leftmost pixel is the
    // highest bit.
    const int pitch = (psf.width + 7) / 8;
    for (size_t g = 0; g < psf.glyphs(); g++) {
        Bitmap& b = cells[g];
        b.width = psf.width;
        b.height = psf.height;
        b.ink.resize(size_t(psf.width * psf.height));
        const uint8_t* rows = psf.glyph(g);
        for (int y = 0; y < psf.height; y++)
            for (int x = 0; x < psf.width; x++) b.ink[size_t(y * psf.width + x)] = rows[y * pitch + x / 8] >> (7 - x % 8) & 1;
    }
    std::vector<std::vector<char32_t>> table = psf.codePoints;
    if (!psf.hasTable) {
        // Without a table the glyph's index is its code page 437 code, so glyphs from 256 on are
        // given no character here.
        for (size_t g = 0; g < psf.glyphs() && g < 256; g++) table[g] = {pcCp437[g]};
    }
    SourceFont font;
    font.cellWidth = psf.width;
    font.lineHeight = psf.height;
    // One baseline serves all cells, since they share one height and the letters must line up.
    const int baseline = psfBaseline(cells, table, psf.height);
    for (size_t g = 0; g < psf.glyphs(); g++) {
        cells[g].baseline = baseline;
        for (char32_t u : table[g]) font.glyphs.emplace(u, cells[g]);  // the first glyph for a character wins
    }
    return font;
}

// ---- BDF

int hexDigit(char ch) {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
}

// Reads the rows that follow BITMAP. The caller has already limited width, height and yOffset,
// which keeps the products and the baseline small.
Bitmap bdfBitmap(std::istringstream& in, int width, int height, int yOffset, const std::string& name) {
    Bitmap b;
    b.width = width;
    b.height = height;
    // A height of 10 with yOffset -2 gives row 7, leaving rows 8 and 9 below the baseline.
    b.baseline = height + yOffset - 1;  // BDF rows count up from y = 0, the row on the baseline
    b.ink.resize(size_t(width * height));
    std::string row;
    for (int y = 0; y < height; y++) {
        // Rows are padded to whole bytes, two digits each: a width of 9 needs 4 digits. Extra
        // digits are ignored.
        if (!(in >> row) || int(row.size()) < (width + 7) / 8 * 2) fail("short bitmap in glyph " + name);
        for (int x = 0; x < width; x++) {
            int nibble = hexDigit(row[size_t(x / 4)]);
            if (nibble < 0) fail("bad bitmap in glyph " + name);
            // The highest bit of a digit is its leftmost pixel: x = 5 is bit 2 of the second
            // digit.
            b.ink[size_t(y * width + x)] = nibble >> (3 - x % 4) & 1;
        }
    }
    return b;
}

// Reads word by word, gathering a glyph's values until BITMAP completes it. Unknown keywords and
// their values match no branch and are passed over.
SourceFont readBdf(const std::vector<uint8_t>& f) {
    std::istringstream in(std::string(f.begin(), f.end()));
    SourceFont font;
    int ascent = -1, descent = -1, boxHeight = 0;
    std::string word, name;
    long encoding = -1;
    int width = 0, height = 0, yOffset = 0;
    while (in >> word) {
        if (word == "FONTBOUNDINGBOX") {
            int x, y;
            in >> font.cellWidth >> boxHeight >> x >> y;
        } else if (word == "FONT_ASCENT") {
            in >> ascent;
        } else if (word == "FONT_DESCENT") {
            in >> descent;
        } else if (word == "STARTCHAR") {
            in >> name;
            // Reset so that a glyph lacking ENCODING or BBX does not inherit the values of the one
            // before.
            encoding = -1;
            width = height = yOffset = 0;
        } else if (word == "ENCODING") {
            in >> encoding;
        } else if (word == "BBX") {
            int x;
            in >> width >> height >> x >> yOffset;
        } else if (word == "BITMAP") {
            // Checked before bdfBitmap allocates width * height bytes.
            if (width < 0 || height < 0 || width > 255 || height > 255) fail("glyph " + name + " is too large");
            // A font file's rows reach at most 255 from the baseline.
            if (yOffset < -255 || yOffset > 255) fail("glyph " + name + " lies too far from the baseline");
            Bitmap b = bdfBitmap(in, width, height, yOffset, name);
            // An unencoded glyph has a negative encoding and is dropped, but only after its rows
            // have been read past. For a repeated encoding the first glyph wins.
            if (encoding >= 0) font.glyphs.emplace(char32_t(encoding), std::move(b));
        } else if (word == "COMMENT") {
            // Free text could contain a keyword such as BITMAP, so the whole line is skipped.
            std::getline(in, word);
        }
        // A number that fails to parse would otherwise just end the loop, and a cut-off font would
        // pass as complete.
        if (!in) fail("malformed BDF near " + word);
    }
    // Lines more than 255 apart are refused later; the sum must not overflow first.
    if (ascent > 255 || descent > 255) fail("lines are too far apart");
    // Ascent 11 and descent 3 give 14; if either is missing or negative, the bounding box height
    // stands in.
    font.lineHeight = ascent >= 0 && descent >= 0 ? ascent + descent : boxHeight;
    // The cell width comes from FONTBOUNDINGBOX alone, so that line is required even when ascent
    // and descent are given.
    if (font.cellWidth <= 0 || font.lineHeight <= 0) fail("BDF font has no bounding box");
    return font;
}

}  // namespace

// Turns the exceptions thrown by fail into a message. The font is assigned only once a reader has
// returned, so a malformed file leaves the caller's font as it was.
bool readSourceFont(const std::vector<uint8_t>& bytes, SourceFont& font, std::string& error) {
    try {
        // Whatever lacks the BDF signature, including input too short to hold it, goes to the PSF
        // reader, whose error is then reported.
        const bool bdf = bytes.size() >= 9 && std::memcmp(bytes.data(), "STARTFONT", 9) == 0;
        font = bdf ? readBdf(bytes) : readPsf(bytes);
        return true;
    } catch (const std::runtime_error& e) {
        error = e.what();
        return false;
    }
}
