// SPDX-License-Identifier: MIT
// Picture encoders: the kitty image carries the pixels exactly; a sixel
// image of a known pattern; half blocks scaled to 4:3.
#include <gtest/gtest.h>
#include <zlib.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pc/host.h"
#include "pc/render.h"
#include "pc/terminal/blocks.h"
#include "pc/terminal/colour.h"
#include "pc/terminal/compose.h"
#include "pc/terminal/picture.h"

namespace {

std::vector<uint8_t> unbase64(const std::string& s) {
    static const std::string digits = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::vector<uint8_t> out;
    uint32_t acc = 0;
    int bits = 0;
    for (char c : s) {
        if (c == '=') break;
        acc = acc << 6 | uint32_t(digits.find(c));
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            out.push_back(uint8_t(acc >> bits));
        }
    }
    return out;
}

TEST(TerminalPicture, KittyImageCarriesThePixelsInChunks) {
    const int w = 320, h = 200;
    std::vector<uint8_t> rgb(w * h * 3);
    for (size_t k = 0; k < rgb.size(); k++) rgb[k] = uint8_t(k * 2654435761u >> 13);  // hard to compress
    std::string out;
    termKittyImage(rgb.data(), w, h, 66, 25, out);

    // Every chunk is an APC; all but the last say more follows.
    std::string data;
    size_t at = 0, chunks = 0;
    bool last = false;
    while ((at = out.find("\x1b_G", at)) != std::string::npos) {
        ASSERT_FALSE(last) << "a chunk after the last";
        size_t semi = out.find(';', at), end = out.find("\x1b\\", at);
        std::string keys = out.substr(at + 3, semi - at - 3);
        if (chunks == 0) {
            EXPECT_NE(keys.find("s=320,v=200"), std::string::npos);
            EXPECT_NE(keys.find("c=66,r=25"), std::string::npos);
            EXPECT_NE(keys.find("o=z"), std::string::npos);
        }
        last = keys.find("m=0") != std::string::npos;
        EXPECT_LE(end - semi - 1, 4096u);
        data += out.substr(semi + 1, end - semi - 1);
        at = end;
        chunks++;
    }
    EXPECT_TRUE(last);
    EXPECT_GT(chunks, 1u);
    std::vector<uint8_t> packed = unbase64(data);
    std::vector<uint8_t> back(rgb.size());
    uLongf size = back.size();
    ASSERT_EQ(uncompress(back.data(), &size, packed.data(), packed.size()), Z_OK);
    EXPECT_EQ(size, rgb.size());
    EXPECT_EQ(back, rgb);
}

TEST(TerminalPicture, SixelBandsColoursAndRuns) {
    // 6 wide, 7 high: colour 1 on the top row, colour 2 elsewhere; the
    // seventh row starts a second band.
    std::vector<uint8_t> px(6 * 7, 2);
    for (int x = 0; x < 6; x++) px[size_t(x)] = 1;
    uint32_t palette[256] = {};
    palette[1] = 0xFF0000;
    palette[2] = 0x0000FF;
    std::string out;
    termSixel(px.data(), 6, 7, palette, out);
    // Band 1: colour 1 sets bit 0 (char 64 '@') in all six columns, colour
    // 2 bits 1-5 (char 63+62 '}'); band 2: colour 2, bit 0.
    EXPECT_EQ(out, "\x1bPq\"1;1;6;7#1;2;100;0;0#2;2;0;0;100#1!6@$#2!6}-#2!6@-\x1b\\");
}

TEST(TerminalPicture, SixelSizeAndPlaceFromTheAnswers) {
    // Where the image goes (1-based row, column) and its size, from what
    // the terminal answered; answers no font can mean count as none.
    struct Case {
        const char* what;
        int cols, rows;
        TermPixelAnswers a;
        int row, col, width, height;
    } cases[] = {
        {"window size told", 80, 25, {800, 500, 0, 0}, 1, 9, 640, 480},
        {"only the sixel geometry (xterm)", 80, 25, {0, 0, 480, 325}, 1, 6, 416, 312},
        {"geometry smaller than the window", 80, 25, {800, 500, 400, 300}, 6, 21, 400, 300},
        {"nothing told: a VT340's cells", 80, 25, {0, 0, 0, 0}, 1, 9, 640, 480},
        {"absurd window size", 80, 25, {9999999, 9999999, 0, 0}, 1, 9, 640, 480},
        {"cells too tall", 80, 25, {20000, 30000, 0, 0}, 1, 9, 640, 480},
        {"absurd geometry", 80, 25, {0, 0, 9999999, 9999999}, 1, 9, 640, 480},
        {"a huge terminal: 4 pixels a picture pixel", 300, 100, {3000, 2000, 0, 0}, 27, 87, 1280, 960},
    };
    for (const Case& c : cases) {
        pcReset();
        pcSetMode(PC_MODE_VGA);
        TermPicture p;
        termPictureSetup(&p, TERM_PICTURE_SIXEL, c.cols, c.rows, c.a);
        TermScreen s;
        termScreenReset(&s, c.cols, c.rows);
        TermGrid grid;
        std::string out;
        ASSERT_EQ(termPictureDraw(&p, &s, &grid, 1, 0, out), 1) << c.what;
        std::string place = "\x1b[" + std::to_string(c.row) + ';' + std::to_string(c.col) + "H\x1bPq\"1;1;" +
                            std::to_string(c.width) + ';' + std::to_string(c.height) + '#';
        EXPECT_NE(out.find(place), std::string::npos) << c.what << ": " << out.substr(0, 60);
    }
}

TEST(TerminalPicture, FadesArePacedByBytes) {
    // A fade-in over 32 frames, as sixel images and as 24-bit half blocks
    // in a big terminal, of a picture in broad bands of 256 colours (as the
    // plates are) and of one in fine stripes (the worst case): some of its
    // steps show, the last state arrives within half a second of its end,
    // and a fade costs a few hundred KB, or no more than three updates
    // where one update alone costs more.
    struct Case {
        int kind, cols, rows, stripes;
        size_t minUpdates;
    } cases[] = {{TERM_PICTURE_SIXEL, 100, 40, 0, 5},
                 {TERM_PICTURE_BLOCKS, 160, 60, 0, 5},
                 {TERM_PICTURE_SIXEL, 100, 40, 1, 3},
                 {TERM_PICTURE_BLOCKS, 400, 150, 1, 3}};
    for (const Case& c : cases) {
        pcReset();
        pcSetMode(PC_MODE_VGA);
        for (int k = 0; k < 64000; k++) {
            int x = k % 320, y = k / 320;
            pcVgaMem[k] = uint8_t(c.stripes ? x + y : (x * x + y * y) / 400);
        }
        uint8_t full[768];
        for (int k = 0; k < 768; k++) full[k] = uint8_t((k / 3) * (k % 3 + 1) / 4 % 64);
        TermPicture p;
        termPictureSetup(&p, c.kind, c.cols, c.rows, {1000, 800, 0, 0});
        TermScreen s;
        termScreenReset(&s, c.cols, c.rows);
        TermGrid grid;
        size_t bytes = 0, largest = 0, updates = 0;
        int lastAt = -1;
        for (int frame = 0; frame < 32 + 35 && lastAt < 0; frame++) {
            uint8_t dac[768];
            for (int k = 0; k < 768; k++) dac[k] = uint8_t(full[k] * std::min(frame, 32) / 32);
            pcLoadDac(0, 256, dac);
            std::string out;
            if (termPictureDraw(&p, &s, &grid, 1, 0, out)) {
                bytes += out.size(), updates++;
                largest = std::max(largest, out.size());
                if (frame >= 32) lastAt = frame;
            }
            pcAdvanceFrame();
        }
        std::string what = std::to_string(c.kind) + (c.stripes ? " stripes" : " bands");
        EXPECT_GE(lastAt, 32) << what;
        EXPECT_GE(updates, c.minUpdates) << what;
        EXPECT_LT(bytes, std::max<size_t>(500'000, 3 * largest)) << what << ": " << updates << " updates";
    }
}

TEST(TerminalPicture, SixelEntriesOfOneColourShareARegister) {
    // Entries 3 and 5 are both black, as in a fade's first steps: one
    // register (3) paints both.
    std::vector<uint8_t> px = {3, 5, 5, 3, 7, 7};
    uint32_t palette[256] = {};
    palette[7] = 0xFFFFFF;
    std::string out;
    termSixel(px.data(), 6, 1, palette, out);
    EXPECT_EQ(out, "\x1bPq\"1;1;6;1#3;2;0;0;0#7;2;100;100;100#3!4@$#7!4?@@-\x1b\\");
}

TEST(TerminalPicture, HalfBlocksFitAtFourToThree) {
    struct Case {
        int cols, rows, w, h;
    } cases[] = {{80, 25, 66, 25}, {80, 24, 64, 24}, {200, 60, 160, 60}, {40, 50, 40, 15}, {3000, 1000, 320, 120}};
    for (const Case& c : cases) {
        int w, h;
        termPictureSize(c.cols, c.rows, &w, &h);
        EXPECT_EQ(w, c.w) << c.cols << "x" << c.rows;
        EXPECT_EQ(h, c.h) << c.cols << "x" << c.rows;
    }
    // Top half white, bottom half of each cell black: upper half blocks.
    pcReset();
    pcSetMode(PC_MODE_VGA);
    for (int y = 0; y < 200; y++) {
        for (int x = 0; x < 320; x++) pcVgaMem[y * 320 + x] = (y * 50 / 200) % 2 ? 0 : 15;
    }
    TermGrid grid;
    termComposePicture(&grid, 80, 25, 1, 0, TERM_COLOURS_RGB);
    ASSERT_EQ(grid.cols, 66);
    EXPECT_EQ(grid.cells[0].ch, U'\u2580');
    EXPECT_EQ(grid.cells[0].fg, 0xFFFFFFu);
    EXPECT_EQ(grid.cells[0].bg, 0x000000u);
    EXPECT_EQ(grid.paletteCount, 0);

    // Through the palette: the cells keep their DAC entries while the DAC
    // fades, so a fade step changes the palette and no cell.
    termComposePicture(&grid, 80, 25, 1, 1, TERM_COLOURS_RGB);
    EXPECT_EQ(grid.cells[0].fg, TERM_INDEXED | 15);
    EXPECT_EQ(grid.cells[0].bg, TERM_INDEXED | 0);
    EXPECT_EQ(grid.paletteCount, 256);
    std::vector<TermCell> before = grid.cells;
    uint8_t dim[3] = {30, 30, 30};
    pcLoadDac(15, 1, dim);
    termComposePicture(&grid, 80, 25, 1, 1, TERM_COLOURS_RGB);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), grid.cells.begin(), [](const TermCell& a, const TermCell& b) {
        return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
    }));
    EXPECT_EQ(grid.palette[15], 0x797979u);
}

// The mean colour, in light, of the half cells of a page.
struct Mean {
    float r = 0, g = 0, b = 0;
};

Mean meanShown(const TermGrid& grid, int colours) {
    Mean m;
    int n = 0;
    for (const TermCell& c : grid.cells) {
        for (uint32_t v : {c.fg, c.bg}) {
            uint32_t rgb = colours == TERM_COLOURS_16 ? termAnsi16Rgb(int(v & 0xFF)) : termXterm256Rgb(int(v & 0xFF));
            m.r += termLinear(uint8_t(rgb >> 16)), m.g += termLinear(uint8_t(rgb >> 8)), m.b += termLinear(uint8_t(rgb));
            n++;
        }
    }
    return {m.r / float(n), m.g / float(n), m.b / float(n)};
}

TEST(TerminalPicture, DitheredAreasKeepTheirColour) {
    // Flat areas of colours that no standard colour matches: the dark blue
    // of the fractal plates, a mid grey-green, a pale orange. In 256 and 16
    // colours the pattern's mean, in light, is the colour's (the nearest
    // colour alone would make the blues black or grey).
    struct Case {
        uint8_t dac[3];
    } cases[] = {{{0, 0, 20}}, {{8, 10, 30}}, {{30, 36, 30}}, {{63, 48, 30}}};
    for (int colours : {TERM_COLOURS_256, TERM_COLOURS_16}) {
        for (const Case& c : cases) {
            pcReset();
            pcSetMode(PC_MODE_VGA);
            pcLoadDac(1, 1, c.dac);
            std::fill(pcVgaMem, pcVgaMem + 64000, 1);
            TermGrid grid;
            termComposePicture(&grid, 80, 25, 1, 0, colours);
            uint32_t want = pcDacRgb(1);
            Mean m = meanShown(grid, colours);
            // A pattern of 16 mixes in steps of 1/16 of the gap between
            // the colours it mixes.
            float tolerance = 0.02f + 0.1f * termLinear(uint8_t(want >> 8));
            EXPECT_NEAR(m.r, termLinear(uint8_t(want >> 16)), tolerance) << colours << " " << std::hex << want;
            EXPECT_NEAR(m.g, termLinear(uint8_t(want >> 8)), tolerance) << colours << " " << std::hex << want;
            EXPECT_NEAR(m.b, termLinear(uint8_t(want)), tolerance) << colours << " " << std::hex << want;
        }
    }
}

TEST(TerminalPicture, NearestColoursByEye) {
    // Dark blues stay blue, dark greys grey (in 16 colours closer by eye to
    // dark grey than to black), a brown is a brown.
    struct Case {
        uint32_t rgb;
        int in256, in16;
    } cases[] = {{0x000050, 17, 4}, {0x00003C, 17, 0}, {0x262626, 235, 8}, {0xFFFFFF, 231, 15}, {0xA05000, 130, 3}};
    for (const Case& c : cases) {
        EXPECT_EQ(termNearest256(c.rgb), c.in256) << std::hex << c.rgb;
        EXPECT_EQ(termNearest16(c.rgb), c.in16) << std::hex << c.rgb;
    }
}

TEST(TerminalPicture, ThinLinesSurviveThroughThePalette) {
    // A white line one pixel wide on black, far thinner than a half cell:
    // through the palette it still shows, in part of the half cells it
    // crosses, in white.
    pcReset();
    pcSetMode(PC_MODE_VGA);
    std::fill(pcVgaMem, pcVgaMem + 64000, 0);
    for (int x = 0; x < 320; x++) pcVgaMem[101 * 320 + x] = 15;
    TermGrid grid;
    termComposePicture(&grid, 80, 25, 1, 1, TERM_COLOURS_RGB);
    int white = 0;
    for (const TermCell& c : grid.cells) white += (c.fg == (TERM_INDEXED | 15)) + (c.bg == (TERM_INDEXED | 15));
    EXPECT_GT(white, grid.cols / 8);
    EXPECT_LT(white, grid.cols);

    // The mixture is the pixels', not the colours': a fade step, which
    // dims entry 15 and brightens entry 0, changes no cell.
    std::vector<TermCell> before = grid.cells;
    uint8_t step[6] = {5, 5, 5, 20, 20, 20};
    pcLoadDac(0, 1, step);
    pcLoadDac(15, 1, step + 3);
    termComposePicture(&grid, 80, 25, 1, 1, TERM_COLOURS_RGB);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), grid.cells.begin(), [](const TermCell& a, const TermCell& b) {
        return a.ch == b.ch && a.fg == b.fg && a.bg == b.bg;
    }));
}

TEST(TerminalPicture, AsciiStandInsForTheGraphicGlyphs) {
    // The pager's status bar arrows, box drawing, shades, accented letters.
    const char* want = "^v><+-|#eC ";
    const uint8_t bytes[] = {0x18, 0x19, 0x1A, 0x1B, 0xC5, 0xC4, 0xB3, 0xB1, 0x82, 0x80, 0xFF};
    for (size_t k = 0; k < sizeof bytes; k++) EXPECT_EQ(termGlyph(bytes[k], 0), char32_t(want[k])) << k;
    EXPECT_EQ(termGlyph(0x18, 1), U'\u2191');
    EXPECT_EQ(termGlyph(0x00, 1), U' ');
}

}  // namespace
