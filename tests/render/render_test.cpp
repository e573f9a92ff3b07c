// SPDX-License-Identifier: MIT
#include <png.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pc/host.h"
#include "pc/render.h"

namespace {

constexpr int kW = 720;

class Render : public ::testing::Test {
protected:
    void SetUp() override { pcReset(); }

    void render() { pcRender(pixels.data(), &width, &height); }

    void put(int col, int row, uint8_t ch, uint8_t attr) {
        pcTextMem[(row * 80 + col) * 2] = ch;
        pcTextMem[(row * 80 + col) * 2 + 1] = attr;
    }
    // Pixel (x, y) of the cell at (col, row).
    uint32_t at(int col, int row, int x, int y) const { return pixels[(row * 16 + y) * kW + col * 9 + x]; }

    void advanceTo(uint32_t frame) {
        while (pcFrame() < frame) pcAdvanceFrame();
    }

    std::vector<uint32_t> pixels = std::vector<uint32_t>(PC_RENDER_MAX_WIDTH * PC_RENDER_MAX_HEIGHT);
    int width = 0, height = 0;
};

int inkRows(uint8_t ch) {
    int n = 0;
    for (uint8_t row : pcFont[ch]) n += row != 0;
    return n;
}

// The converted font: blanks are blank, everything else has ink, and the
// shapes are the glyphs' own rather than a console font's stand-ins.
TEST(Font, EveryGlyphIsItsOwnShape) {
    for (int ch = 0; ch < 256; ch++) {
        bool blank = ch == 0x00 || ch == 0x20 || ch == 0xFF;
        EXPECT_EQ(inkRows(uint8_t(ch)) == 0, blank) << std::hex << ch;
    }
    // 10h and 11h, the two triangles the VGA console fonts lack.
    EXPECT_GT(inkRows(0x10), 2);
    EXPECT_GT(inkRows(0x11), 2);
    EXPECT_NE(std::memcmp(pcFont[0x10], pcFont[0x11], 16), 0);
    // Double-line box pieces differ from the single-line ones a font may
    // list as their stand-ins.
    EXPECT_NE(std::memcmp(pcFont[0xC9], pcFont[0xDA], 16), 0);  // double vs single top-left corner
    EXPECT_NE(std::memcmp(pcFont[0xCD], pcFont[0xC4], 16), 0);  // double vs single horizontal
    EXPECT_NE(std::memcmp(pcFont[0x1E], pcFont[0x18], 16), 0);  // triangle vs arrow up
    for (uint8_t row : pcFont[0xDB]) EXPECT_EQ(row, 0xFF);      // full block
}

TEST_F(Render, TextImageIs720x400AndCellFollowsItsGlyph) {
    put(3, 2, 'A', 0x1E);  // yellow on blue
    render();
    ASSERT_EQ(width, 720);
    ASSERT_EQ(height, 400);
    const uint32_t yellow = 0xFFFF55, blue = 0x0000AA;
    EXPECT_EQ(pcTextRgb(14), yellow);
    EXPECT_EQ(pcTextRgb(1), blue);
    for (int y = 0; y < 16; y++) {
        for (int x = 0; x < 8; x++) {
            bool ink = pcFont['A'][y] >> (7 - x) & 1;
            ASSERT_EQ(at(3, 2, x, y), ink ? yellow : blue) << x << "," << y;
        }
        ASSERT_EQ(at(3, 2, 8, y), blue);
    }
    // A blank mode-3 cell around it: black, and the neighbours untouched.
    EXPECT_EQ(at(4, 2, 0, 8), 0u);
    EXPECT_EQ(at(2, 2, 8, 8), 0u);
}

TEST_F(Render, NinthColumnRepeatsEighthOnlyForLineGraphics) {
    const uint8_t cases[] = {0xBF, 0xC0, 0xC4, 0xCD, 0xDB, 0xDF, 0xE0, 0xB3, 0x5F};
    for (int k = 0; k < int(sizeof cases); k++) put(k, 0, cases[k], 0x07);
    pcSetCursorShape(PC_CURSOR_HIDDEN);  // mode 3 homes it onto the first case
    render();
    const uint32_t grey = pcTextRgb(7);
    for (int k = 0; k < int(sizeof cases); k++) {
        bool extends = cases[k] >= 0xC0 && cases[k] <= 0xDF;
        int inkInNinth = 0;
        for (int y = 0; y < 16; y++) {
            uint32_t ninth = at(k, 0, 8, y);
            EXPECT_EQ(ninth, extends ? at(k, 0, 7, y) : 0u) << std::hex << int(cases[k]) << " row " << y;
            inkInNinth += ninth == grey;
        }
        // The test would prove nothing if the extending glyphs had no ink there.
        if (extends) {
            EXPECT_GT(inkInNinth, 0) << std::hex << int(cases[k]);
        }
    }
}

TEST_F(Render, AttributeGoesThroughPaletteAndDac) {
    put(0, 0, 0xDB, 0x06);  // brown: attribute palette 14h
    put(1, 0, 0xDB, 0x08);  // dark grey: 38h
    put(2, 0, ' ', 0xF0);   // background bits 4-6 only: 7, not 15
    render();
    EXPECT_EQ(at(0, 0, 0, 0), 0xAA5500u);
    EXPECT_EQ(at(1, 0, 0, 0), 0x555555u);
    EXPECT_EQ(at(2, 0, 0, 0), 0xAAAAAAu);

    const uint8_t green[3] = {0, 63, 0};
    pcLoadDac(0x14, 1, green);  // recolours text of nibble 6 only
    render();
    EXPECT_EQ(at(0, 0, 0, 0), 0x00FF00u);
    EXPECT_EQ(at(1, 0, 0, 0), 0x555555u);
    const uint8_t dark[3] = {32, 1, 16};
    pcLoadDac(0x38, 1, dark);
    render();
    EXPECT_EQ(at(1, 0, 0, 0), 0x820441u);  // 6 bits to 8: v << 2 | v >> 4
}

TEST_F(Render, BlinkAndCursorPhasesFollowTheFrameCounter) {
    put(0, 0, 0xDB, 0x9E);  // blinking yellow on blue
    put(5, 3, ' ', 0x0C);   // the cursor's cell: bright red on black
    pcSetCursor(5, 3);
    struct Phase {
        uint32_t frame;
        bool blinkOn, cursorShown;
    };
    const Phase phases[] = {{0, true, true},    {7, true, true},   {8, true, false},  {15, true, false},
                            {16, false, true},  {24, false, false}, {31, false, false}, {32, true, true}};
    for (const Phase& p : phases) {
        advanceTo(p.frame);
        render();
        EXPECT_EQ(at(0, 0, 4, 4), p.blinkOn ? 0xFFFF55u : 0x0000AAu) << p.frame;
        for (int y = 0; y < 16; y++) {
            bool underline = p.cursorShown && y >= 14;
            for (int x = 0; x < 9; x++) ASSERT_EQ(at(5, 3, x, y), underline ? 0xFF5555u : 0u) << p.frame;
        }
    }
    // Hidden shape, or a position off the page: no cursor anywhere.
    advanceTo(40);
    pcSetCursorShape(PC_CURSOR_HIDDEN);
    render();
    EXPECT_EQ(at(5, 3, 0, 15), 0u);
    pcSetCursorShape(PC_CURSOR_UNDERLINE);
    pcSetCursor(80, 3);
    render();
    for (int col = 0; col < 80; col++) EXPECT_EQ(at(col, 3, 0, 15), 0u);
}

TEST_F(Render, CursorOnBlinkingCellKeepsItsForeground) {
    put(0, 0, ' ', 0x8A);  // blinking bright green on black
    pcSetCursor(0, 0);
    advanceTo(16);  // blink dark, cursor visible
    render();
    EXPECT_EQ(at(0, 0, 0, 15), 0x55FF55u);
}

TEST_F(Render, Mode13hShowsVgaMemoryThroughTheDac) {
    pcSetMode(PC_MODE_VGA);
    pcVgaMem[0] = 1;
    pcVgaMem[199 * 320 + 319] = 200;
    pcVgaMem[64000] = 1;  // past the visible screen
    const uint8_t entry[3] = {63, 0, 32};
    pcLoadDac(200, 1, entry);
    render();
    ASSERT_EQ(width, 320);
    ASSERT_EQ(height, 200);
    EXPECT_EQ(pixels[0], 0x0000AAu);  // default palette entry 1
    EXPECT_EQ(pixels[1], 0u);
    EXPECT_EQ(pixels[199 * 320 + 319], 0xFF0082u);
    pcLoadDac(1, 1, entry);
    render();
    EXPECT_EQ(pixels[0], 0xFF0082u);  // a DAC load recolours the picture
}

std::vector<uint32_t> readPng(const std::string& path, int* width, int* height) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return {};
    image.format = PNG_FORMAT_RGB;
    std::vector<uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return {};
    *width = int(image.width);
    *height = int(image.height);
    std::vector<uint32_t> rgb(bytes.size() / 3);
    for (size_t k = 0; k < rgb.size(); k++)
        rgb[k] = uint32_t(bytes[3 * k] << 16 | bytes[3 * k + 1] << 8 | bytes[3 * k + 2]);
    return rgb;
}

TEST_F(Render, PngRoundTripKeepsEveryPixel) {
    for (int k = 0; k < 2000; k++) put(k % 80, k / 80, uint8_t(k * 7), uint8_t(k * 13));
    render();
    std::string path = ::testing::TempDir() + "render_test_" + std::to_string(getpid()) + ".png";
    ASSERT_EQ(pcWritePng(path.c_str(), pixels.data(), width, height), 0);
    int w = 0, h = 0;
    std::vector<uint32_t> back = readPng(path, &w, &h);
    unlink(path.c_str());
    ASSERT_EQ(w, 720);
    ASSERT_EQ(h, 400);
    EXPECT_TRUE(std::equal(back.begin(), back.end(), pixels.begin()));
    EXPECT_NE(pcWritePng("/nonexistent-dir/x.png", pixels.data(), width, height), 0);
}

}  // namespace
