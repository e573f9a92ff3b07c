// SPDX-License-Identifier: MIT
// The vglfont tool: the same glyphs as PSF 1 (with and without a Unicode
// table), PSF 2 and BDF come out as the same proportional font, which the
// library then draws.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/vgl/support.h"

namespace {

using Art = std::vector<std::string>;

// Three glyphs in an 8x8 cell whose baseline is row 5, the bottom of H.
const Art kA = {"........", "........", "..#.....", ".#.#....", ".###....", ".#.#....", "........", "........"};
const Art kG = {"........", "........", "........", "..##....", ".#.#....", "..##....", "...#....", "..#....."};
const Art kH = {"........", "........", ".#..#...", ".#..#...", ".####...", ".#..#...", "........", "........"};

std::string cellBytes(const Art& art) {  // PSF rows: bit 7 is the leftmost pixel
    std::string rows;
    for (const std::string& row : art) {
        int byte = 0;
        for (int x = 0; x < 8; x++) byte |= (row[size_t(x)] == '#') << (7 - x);
        rows += char(byte);
    }
    return rows;
}

std::string psf1(bool withTable) {
    std::string f = {0x36, 0x04, char(withTable ? 0x02 : 0x00), 8};
    std::string glyphs(256 * 8, '\0');
    const size_t at[3] = {withTable ? 0u : 'A', withTable ? 1u : 'g', withTable ? 2u : 'H'};
    glyphs.replace(at[0] * 8, 8, cellBytes(kA));
    glyphs.replace(at[1] * 8, 8, cellBytes(kG));
    glyphs.replace(at[2] * 8, 8, cellBytes(kH));
    f += glyphs;
    if (withTable) {
        for (char ch : {'A', 'g', 'H'}) f += {ch, 0, char(0xFF), char(0xFF)};
        for (int g = 3; g < 256; g++) f += {char(0xFF), char(0xFF)};
    }
    return f;
}

std::string psf2() {
    auto le32 = [](unsigned v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    std::string f = le32(0x864AB572) + le32(0) + le32(32) + le32(1) + le32(3) + le32(8) + le32(8) + le32(8);
    f += cellBytes(kA) + cellBytes(kG) + cellBytes(kH);
    f += "A\xFFg\xFFH\xFF";
    return f;
}

std::string bdf() {  // g with a tight box, A and H with the whole cell
    std::string cell = "BBX 8 8 0 -2\nBITMAP\n";
    auto hex = [](const Art& art) {
        std::string rows;
        char buf[8];
        for (char byte : cellBytes(art)) std::snprintf(buf, sizeof buf, "%02X\n", uint8_t(byte)), rows += buf;
        return rows;
    };
    return "STARTFONT 2.1\nCOMMENT a test font\nFONT test\nSIZE 8 75 75\nFONTBOUNDINGBOX 8 8 0 -2\n"
           "STARTPROPERTIES 2\nFONT_ASCENT 6\nFONT_DESCENT 2\nENDPROPERTIES\nCHARS 3\n"
           "STARTCHAR A\nENCODING 65\nDWIDTH 8 0\n" + cell + hex(kA) + "ENDCHAR\n"
           "STARTCHAR g\nENCODING 103\nDWIDTH 8 0\nBBX 3 5 1 -2\nBITMAP\n60\nA0\n60\n20\n40\nENDCHAR\n"
           "STARTCHAR H\nENCODING 72\nDWIDTH 8 0\n" + cell + hex(kH) + "ENDCHAR\nENDFONT\n";
}

void writeFile(const char* name, const std::string& bytes) {
    FILE* out = std::fopen(name, "wb");
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
}

int convert(const std::string& args) { return std::system((std::string(VGLFONT_TOOL) + " " + args + " 2>/dev/null").c_str()); }

class FontTool : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        vglInit();
        vglTextColor(INK);
    }
    ScratchDir dir;
};

TEST_F(FontTool, EverySourceFormatGivesTheSameProportionalFont) {
    const struct {
        const char* name;
        std::string bytes;
    } sources[] = {{"table.psf", psf1(true)}, {"plain.psf", psf1(false)}, {"v2.psf", psf2()}, {"test.bdf", bdf()}};
    for (const auto& source : sources) {
        SCOPED_TRACE(source.name);
        writeFile(source.name, source.bytes);
        ASSERT_EQ(convert(std::string(source.name) + " OUT.FNT"), 0);
        ASSERT_EQ(vglLoadFont("OUT.FNT"), 1);
        vglClear(0);
        vglGotoXY(10, 20);
        vglPuts("AgH");
        EXPECT_EQ(region(10, 17, 12, 6), Art({
                                             ".#......#..#",
                                             "#.#..##.#..#",
                                             "###.#.#.####",
                                             "#.#..##.#..#",
                                             "......#.....",
                                             ".....#......",
                                         }));
        EXPECT_EQ(vglGetX(), 23);  // each glyph its own width and a 1-pixel gap
        vglPuts(" \n");
        EXPECT_EQ(vglGetX(), 27);  // a space is half the cell
        EXPECT_EQ(vglGetY(), 28);  // lines are a cell apart
    }
}

TEST_F(FontTool, OptionsSetTheSpaceTheGapAndUpperCase) {
    writeFile("test.psf", psf1(true));
    ASSERT_EQ(convert("--space 6 --gap 2 --upper test.psf OUT.FNT"), 0);
    ASSERT_EQ(vglLoadFont("OUT.FNT"), 1);
    vglGotoXY(10, 20);
    vglPuts("a h");
    EXPECT_EQ(vglGetPel(11, 17), INK);  // A
    EXPECT_EQ(vglGetPel(21, 17), INK);  // H after 3 + 2, then 6
    EXPECT_EQ(vglGetX(), 27);
}

TEST_F(FontTool, RefusesWhatItCannotRead) {
    writeFile("junk.psf", "not a font at all");
    EXPECT_NE(convert("junk.psf OUT.FNT"), 0);
    EXPECT_NE(convert("missing.psf OUT.FNT"), 0);
    EXPECT_NE(convert("--gap 300 junk.psf OUT.FNT"), 0);
    EXPECT_EQ(vglLoadFont("OUT.FNT"), 0);  // nothing written
}

TEST_F(FontTool, HelpPrintsTheUsageAndSucceeds) {
    std::string out;
    FILE* p = popen((std::string(VGLFONT_TOOL) + " --help").c_str(), "r");
    ASSERT_NE(p, nullptr);
    for (int c; (c = std::fgetc(p)) != EOF;) out += char(c);
    EXPECT_EQ(pclose(p), 0);
    EXPECT_EQ(out.rfind("usage: vglfont [--space N] [--gap N] [--upper] INPUT OUTPUT\n", 0), 0u) << out;
    EXPECT_NE(convert(""), 0);  // no arguments is still a mistake
}

}  // namespace
