// SPDX-License-Identifier: MIT
// Bitmap-font text: loading, the cursor and its wraps, the control codes and
// every style, rendered into the surface and compared pixel by pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/vgl/support.h"

namespace {

using Art = std::vector<std::string>;  // '#' for ink

struct Glyph {
    int code, base;  // base: rows from the top down to the one on the baseline
    Art rows;
    int offset = -1;  // where in the glyph data; -1: after the previous one
};

struct Font {
    uint8_t flags = 0, wswid = 6, vspace = 12, hspace = 1;
    std::vector<Glyph> glyphs;
    int data = -1;  // the data field and data length; -1: just enough
};

// A font file: the 1288-byte header, then the glyph data.
std::string fontFile(const Font& f) {
    std::string header(1288, '\0'), data;
    header[0] = 0x21, header[1] = char(0xFF), header[2] = char(f.flags);
    header[3] = char(f.wswid), header[4] = char(f.vspace), header[5] = char(f.hspace);
    for (const Glyph& g : f.glyphs) {
        const int width = int(g.rows[0].size()), pitch = (width + 7) / 8;
        const size_t at = g.offset < 0 ? data.size() : size_t(g.offset);
        data.resize(std::max(data.size(), at + g.rows.size() * size_t(pitch)));
        for (size_t y = 0; y < g.rows.size(); y++)
            for (int x = 0; x < width; x++)
                if (g.rows[y][size_t(x)] == '#') data[at + y * size_t(pitch) + size_t(x / 8)] |= char(1 << x % 8);
        header[size_t(6 + g.code)] = char(width);
        header[size_t(262 + g.code)] = char(g.rows.size());
        header[size_t(518 + g.code)] = char(g.base);
        header[size_t(774 + 2 * g.code)] = char(at & 0xFF);
        header[size_t(775 + 2 * g.code)] = char(at >> 8);
    }
    if (f.data >= 0) data.resize(size_t(f.data));
    header[1286] = char(data.size() & 0xFF);
    header[1287] = char(data.size() >> 8);
    return header + data;
}

void writeFile(const char* name, const std::string& bytes) {
    FILE* out = std::fopen(name, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

const Glyph kA = {'A', 4, {".#.", "#.#", "###", "#.#"}};
const Glyph kZ = {'Z', 4, {"###", "..#", ".#.", "###"}};
const Glyph kH = {'H', 3, {"#..#", "####", "#..#"}};
const Glyph kBlock = {'B', 10, Art(10, "########")};
const Glyph kDescender = {'g', 1, {"##", "#.", ".#"}};
const Glyph kBrace = {'{', 3, {"##", "#.", "##"}};
const Glyph kDot = {0xC8, 1, {"#"}};
const Glyph kTall = {'T', 20, {"#"}};      // reaches 19 rows above the baseline
const Glyph kWide = {'W', 30, Art(30, std::string(100, '#'))};  // a 3000-byte raster

Font testFont() { return {0, 6, 12, 1, {kA, kZ, kH, kBlock, kDescender, kBrace, kDot, kTall, kWide}}; }

// Runs before any test below loads a font (each test runs in a fresh process
// under CTest, and this is the first one in the file).
TEST(FontBeforeLoading, DrawsNothingAndKeepsTheCursor) {
    pcReset();
    vglInit();
    vglGotoXY(10, 20);
    vglPuts("AB");
    EXPECT_EQ(inked(), 0);
    EXPECT_EQ(vglGetX(), 10);
    EXPECT_EQ(vglGetY(), 20);
}

class Text : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        vglInit();
        load(testFont());
        vglTextColor(INK);
        vglShadowColor(SHADE);
        vglUnderlineColor(UNDER);
        vglBoldOff();
        vglItalicsOff();
        vglShadowOff();
        vglUnderlineOff();
    }
    static void load(const Font& f) {
        writeFile("TEST.FNT", fontFile(f));
        ASSERT_EQ(vglLoadFont("TEST.FNT"), 1);
    }
    static void at(int x, int y, const char* s) {
        vglGotoXY(int16_t(x), int16_t(y));
        vglPuts(s);
    }
    static void expectCursor(int x, int y) {
        EXPECT_EQ(vglGetX(), x);
        EXPECT_EQ(vglGetY(), y);
    }
    ScratchDir dir;
};

TEST_F(Text, GlyphSitsOnTheBaselineAndAdvancesByWidthAndGap) {
    at(10, 20, "A");
    EXPECT_EQ(region(10, 17, 4, 5), Art({".#..", "#.#.", "###.", "#.#.", "...."}));
    expectCursor(14, 20);
    vglPuts("\xC8");  // codes above 127 are glyphs like any other
    EXPECT_EQ(vglGetPel(14, 20), INK);
    expectCursor(16, 20);
}

TEST_F(Text, ItalicShiftsEachPairOfRowsOneLessToTheRight) {
    vglItalicsOn();
    at(20, 30, "B");
    EXPECT_EQ(region(20, 21, 14, 10), Art({
                                          ".....########.",
                                          ".....########.",
                                          "....########..",
                                          "....########..",
                                          "...########...",
                                          "...########...",
                                          "..########....",
                                          "..########....",
                                          ".########.....",
                                          ".########.....",
                                      }));
    expectCursor(29, 30);  // the slant does not add to the advance
}

TEST_F(Text, BoldDoublesEachInkPixelToTheRight) {
    vglBoldOn();
    at(10, 20, "HH");
    EXPECT_EQ(region(10, 18, 12, 3), Art({"##.##.##.##.", "#####.#####.", "##.##.##.##."}));
    expectCursor(22, 20);
}

TEST_F(Text, ShadowShowsOnlyWhereTheGlyphHasNoInk) {
    struct Case {
        char glyph;
        int colour, bold;
        Art want;
    } cases[] = {
        {'A', INK, 0, {".#...", "#.#..", "###s.", "#s#s.", ".s.s."}},
        {'A', 0, 0, {".....", ".....", "...s.", ".s.s.", ".s.s."}},  // invisible ink still covers
        {'H', INK, 1, {"##.##.", "#####s", "##s##s", ".ss.ss"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.glyph);
        vglClear(0);
        vglTextColor(int16_t(c.colour));
        c.bold ? vglBoldOn() : vglBoldOff();
        vglShadowOn(1);
        const char s[] = {c.glyph, 0};
        at(10, 20, s);
        const int height = int(c.want.size()), width = int(c.want[0].size());
        EXPECT_EQ(region(10, 21 - height + 1, width, height), c.want);
        expectCursor(10 + (c.glyph == 'A' ? 3 : 4) + c.bold + 1, 20);
    }
}

TEST_F(Text, UnderlineRunsUnderGlyphAndGapAndUnderSpaces) {
    vglUnderlineOn(2);
    at(10, 20, "A");
    EXPECT_EQ(region(10, 17, 5, 6), Art({".#...", "#.#..", "###..", "#.#..", "uuuu.", "uuuu."}));

    at(50, 40, " ");
    EXPECT_EQ(region(49, 40, 8, 4), Art({"........", ".uuuuuu.", ".uuuuuu.", "........"}));
    expectCursor(56, 40);

    vglUnderlineOn(1);
    at(80, 40, "g");  // the glyph goes on over its underline
    EXPECT_EQ(region(80, 40, 4, 3), Art({"##..", "#uu.", ".#.."}));
}

TEST_F(Text, UpperCaseFlagDrawsLettersWithCapitals) {
    at(10, 20, "az");
    EXPECT_EQ(inked(), 0);
    expectCursor(10, 20);

    Font upper = testFont();
    upper.flags = 1;
    load(upper);
    at(10, 20, "az{");
    EXPECT_EQ(region(10, 17, 10, 4), Art({".#..###...", "#.#...#.##", "###..#..#.", "#.#.###.##"}));
    expectCursor(21, 20);
}

TEST_F(Text, ControlCodes) {
    at(30, 40, "\r\n");
    expectCursor(0, 52);
    at(30, 40, "\n");
    expectCursor(30, 52);
    at(30, 40, "\x07\x1B");
    expectCursor(30, 40);
    EXPECT_EQ(inked(), 0);
}

TEST_F(Text, GlyphsWrapBeforeColumn319AndBelowRow199) {
    struct Case {
        int x, y, glyphX, baseline, cursorX;
    } cases[] = {
        {316, 40, 316, 40, 320},  // ends on column 318: fits
        {317, 40, 0, 52, 4},      // would reach 319: next line
        {317, 195, 0, 12, 4},     // the next line is off the bottom: the top line
        {10, 200, 0, 12, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x * 1000 + c.y);
        vglClear(0);
        at(c.x, c.y, "A");
        EXPECT_EQ(inked(), 8);
        EXPECT_EQ(vglGetPel(int16_t(c.glyphX + 1), int16_t(c.baseline - 3)), INK);
        expectCursor(c.cursorX, c.baseline);
    }
}

TEST_F(Text, CursorStaysAtOrBelowTheTopBaseline) {
    vglGotoXY(5, 3);
    expectCursor(5, 12);
    vglGotoXY(-5, 30);
    expectCursor(-5, 30);
}

TEST_F(Text, ShadowAndUnderlineSizesAreKeptWithinOneToTen) {
    const int sizes[][2] = {{0, 1}, {-3, 1}, {4, 4}, {15, 10}};
    for (const auto& s : sizes) {
        SCOPED_TRACE(s[0]);
        vglClear(0);
        vglShadowOn(int16_t(s[0]));
        at(20, 50, "\xC8");
        EXPECT_EQ(inked(), 2);
        EXPECT_EQ(vglGetPel(int16_t(20 + s[1]), int16_t(50 + s[1])), SHADE);
        vglShadowOff();

        vglClear(0);
        vglUnderlineOn(int16_t(s[0]));
        at(20, 50, " ");
        EXPECT_EQ(inked(), 6 * s[1]);
        EXPECT_EQ(vglGetPel(20, int16_t(50 + s[1])), UNDER);
        vglUnderlineOff();
    }
}

// A glyph that cannot be drawn where it stands is left out whole, underline
// included, and the cursor still moves past it.
TEST_F(Text, GlyphsThatDoNotFitAreLeftOutAndAdvance) {
    vglUnderlineOn(1);
    struct Case {
        const char* text;
        int x, y, shadow, cursorX;
    } cases[] = {
        {"W", 10, 40, 0, 111},  // its raster would need 3000 bytes
        {"T", 10, 12, 0, 12},   // rows above row 0
        {"g", 10, 198, 0, 13},  // rows below row 199
        {"A", 10, 199, 1, 14},  // its shadow below row 199
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        vglShadowOn(int16_t(c.shadow));
        if (!c.shadow) vglShadowOff();
        at(c.x, c.y, c.text);
        EXPECT_EQ(inked(), 0);
        expectCursor(c.cursorX, c.y);
    }
    vglShadowOff();
    vglUnderlineOff();
    at(10, 199, "A");  // on the last row without the shadow: drawn
    EXPECT_EQ(inked(), 8);
    EXPECT_EQ(vglPutc(-1) + vglPutc(256), 0);
    EXPECT_EQ(inked(), 8);
    expectCursor(14, 199);
}

TEST_F(Text, GlyphDataPast4096BytesIsNotLoaded) {
    Glyph a = kA, z = kZ;
    a.offset = 4092;  // ends at byte 4096: loaded
    z.offset = 4097;
    load({0, 6, 12, 1, {a, z}, 5000});
    at(10, 20, "AZ");
    EXPECT_EQ(region(10, 17, 8, 4), Art({".#......", "#.#.....", "###.....", "#.#....."}));
    expectCursor(18, 20);
}

TEST_F(Text, FailedLoadKeepsTheFontAndShortFileReadsAsZero) {
    EXPECT_EQ(vglLoadFont("NONE.FNT"), 0);
    ASSERT_NE(vglFontError(), nullptr);
    EXPECT_NE(std::string(vglFontError()).find("cannot open"), std::string::npos);
    at(10, 20, "A");
    EXPECT_EQ(inked(), 8);

    vglClear(0);
    writeFile("SHORT.FNT", fontFile(testFont()).substr(0, 10));
    EXPECT_EQ(vglLoadFont("SHORT.FNT"), 1);
    EXPECT_EQ(vglFontError(), nullptr);
    at(10, 20, "A");
    EXPECT_EQ(inked(), 0);
    expectCursor(10, 20);
}

}  // namespace
