// SPDX-License-Identifier: MIT
// The GIF decoder: header, LZW rules, stopping rules, heap, and agreement
// with giflib and with a plain model of the decoder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>

#include "pc/host.h"
#include "tests/gif/gif_model.h"
#include "tests/gif/gif_writer.h"
#include "tests/gif/pictures.h"
#include "tests/support/scratch.h"
#include "tools/gifkinds/kinds.h"
#include "vgl/vgl.h"

namespace {

using gif::Bytes;
using gif::Codes;
using gif::Header;

constexpr uint8_t kUntouched = 0xEE;

// Each test runs in a scratch directory of its own, the one files open from.
class Gif : public ::testing::Test {
protected:
    void SetUp() override {
        pcReset();
        ASSERT_FALSE(scratch.path.empty());
    }

    struct Out {
        int result;
        Bytes pixels;  // the whole buffer, kUntouched where nothing was stored
        Bytes palette;
        int16_t width, height;
    };
    // Decodes `bytes` into a buffer of `room` bytes.
    static Out decode(const Bytes& bytes, size_t room = 64) {
        gif::write("pic.gif", bytes);
        Out o{0, Bytes(room, kUntouched), Bytes(768, kUntouched), -7, -7};
        o.result = vglGif("pic.gif", o.pixels.data(), reinterpret_cast<int8_t*>(o.palette.data()), &o.width,
                          &o.height);
        return o;
    }
    // The pixels a code stream gives, up to the first untouched byte.
    static Bytes pixels_of(const Header& h, const Bytes& blocks) {
        Out o = decode(gif::file(h, blocks), size_t(h.width) * h.height + 16);
        EXPECT_EQ(o.result, 1);
        Bytes p = o.pixels;
        p.resize(size_t(std::find(p.begin(), p.end(), kUntouched) - p.begin()));
        return p;
    }
    static Bytes pixels_of(int size, const std::vector<int>& codes, uint16_t w = 8, uint16_t h = 8) {
        Header hd;
        hd.code_size = uint8_t(size);
        hd.width = w;
        hd.height = h;
        return pixels_of(hd, gif::blocks(gif::pack(size, codes)));
    }

    harness::ScratchCwd scratch{"gif"};
};

// ---------------------------------------------------------------- header

TEST_F(Gif, HeaderCases) {
    Header h;
    Bytes good = gif::file(h, gif::blocks(gif::pack(8, {256, 1, 2, 257})));
    auto with = [&](size_t at, std::initializer_list<uint8_t> bytes) {
        Bytes b = good;
        std::copy(bytes.begin(), bytes.end(), b.begin() + long(at));
        return b;
    };
    auto cut = [&](size_t n) { return Bytes(good.begin(), good.begin() + long(n)); };
    struct Case {
        const char* what;
        Bytes file;
        int result;
        bool palette_stored;  // width and height are written with a result of 1 only
        size_t pixels;
    } cases[] = {
        {"well formed", good, 1, true, 2},
        {"87a", with(3, {'8', '7', 'a'}), 1, true, 2},
        {"any version bytes", with(3, {0x00, 0xFF, '!'}), 1, true, 2},
        {"shorter than the signature", cut(5), 0, false, 0},
        {"only GIF", cut(3), 0, false, 0},
        {"signature case matters", with(0, {'g', 'i', 'f'}), 0, false, 0},
        {"wrong signature", with(0, {'G', 'I', 'T'}), 0, false, 0},
        {"code size 1", with(791, {1}), 0, true, 0},
        {"code size 10", with(791, {10}), 0, true, 0},
        {"code size 0", with(791, {0}), 0, true, 0},
        {"ends inside the palette", cut(400), 0, true, 0},
        {"ends before the code size", cut(791), 0, true, 0},
        {"ends after the code size", cut(792), 1, true, 0},
        {"ends inside the data", cut(796), 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Out o = decode(c.file);
        EXPECT_EQ(o.result, c.result);
        if (c.palette_stored) EXPECT_EQ(o.palette[4], 254 >> 2);  // green of colour 1
        else EXPECT_EQ(o.palette, Bytes(768, kUntouched));
        EXPECT_EQ(o.width, c.result ? 4 : -7);
        EXPECT_EQ(o.height, c.result ? 4 : -7);
        EXPECT_EQ(vglGifError() == nullptr, c.result == 1);
        EXPECT_EQ(size_t(std::count_if(o.pixels.begin(), o.pixels.end(), [](uint8_t p) { return p != kUntouched; })),
                  c.pixels);
    }
}

// Files the reader refuses, each with the reason it gives; the size is
// left as it was (a file laid out otherwise holds no size where it is read).
TEST_F(Gif, RefusedFilesSayWhy) {
    const Bytes good = gif::file(Header{}, gif::blocks(gif::pack(8, {256, 1, 2, 257})));
    auto with = [&](std::initializer_list<std::pair<size_t, uint8_t>> bytes) {
        Bytes b = good;
        for (auto [at, value] : bytes) b[at] = value;
        return b;
    };
    Bytes extension = good;  // a graphic control block before the image, as most tools write
    extension.insert(extension.begin() + 781, {0x21, 0xF9, 4, 0, 0, 0, 0, 0});
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    png.resize(900);
    struct Case {
        const char* what;
        Bytes file;  // empty: no file at all
        const char* reason;  // a part of it
    } cases[] = {
        {"no such file", {}, "cannot open"},
        {"a PNG", png, "not a GIF"},
        {"cut inside the colour table", Bytes(good.begin(), good.begin() + 400), "ends inside the header"},
        {"64 colours", gif::encode(gif::plasma(320, 200), 6), "a colour table of 64 entries"},
        {"2 colours", gif::encode(gif::plasma(64, 64), 1), "a colour table of 2 entries"},
        {"no global table", with({{10, 0x00}, {791, 0}}), "no global colour table"},
        {"an extension block", extension, "an extension block (label F9h)"},
        {"a local colour table", with({{790, 0x87}, {791, 0}}), "local colour table"},
        {"nothing after the table", with({{781, 0x3B}, {791, 0}}), "no image right after"},
        {"code size 12", with({{791, 12}}), "an LZW code size of 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::remove("pic.gif");
        if (!c.file.empty()) gif::write("pic.gif", c.file);
        Bytes pixels(64000, kUntouched);
        int16_t w = -7, h = -7;
        EXPECT_EQ(vglGif("pic.gif", pixels.data(), nullptr, &w, &h), 0);
        ASSERT_NE(vglGifError(), nullptr);
        EXPECT_NE(std::string(vglGifError()).find(c.reason), std::string::npos) << vglGifError();
        EXPECT_EQ(w, -7);
        EXPECT_EQ(h, -7);
        EXPECT_EQ(pixels, Bytes(64000, kUntouched));
    }
    gif::write("pic.gif", good);
    EXPECT_EQ(vglGif("pic.gif", nullptr, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(vglGifError(), nullptr);
}

TEST_F(Gif, PaletteIsEachByteShiftedRightByTwo) {
    Header h;
    for (int k = 0; k < 768; k++) h.colours.push_back(uint8_t(k * 5 + k / 3));
    Out o = decode(gif::file(h, gif::blocks(gif::pack(8, {256, 257}))));
    for (int k = 0; k < 768; k++) EXPECT_EQ(o.palette[size_t(k)], h.colours[size_t(k)] >> 2) << k;
}

TEST_F(Gif, WidthAndHeightComeFromTheImageAndLandWherePointed) {
    Header h;
    h.width = 0x1234;
    h.height = 0x8001;  // stored as the 16-bit word it is
    Bytes file = gif::file(h, gif::blocks(gif::pack(8, {256, 257})));
    file[6] = 99;  // the screen size is not what is read
    Out o = decode(file);
    EXPECT_EQ(o.width, 0x1234);
    EXPECT_EQ(o.height, int16_t(0x8001));
}

TEST_F(Gif, NullPointersAreSkippedOneByOne) {
    gif::Picture p = gif::mandelbrot(32, 16);
    gif::write("pic.gif", gif::encode(p));
    Bytes full(p.pixels.size()), pal(768);
    int16_t w = 0, h = 0;
    ASSERT_EQ(vglGif("pic.gif", full.data(), reinterpret_cast<int8_t*>(pal.data()), &w, &h), 1);
    EXPECT_EQ(full, p.pixels);

    Bytes pixels(p.pixels.size());
    int16_t only = 0;
    EXPECT_EQ(vglGif("pic.gif", pixels.data(), nullptr, nullptr, &only), 1);
    EXPECT_EQ(pixels, p.pixels);
    EXPECT_EQ(only, 16);
    EXPECT_EQ(vglGif("pic.gif", pixels.data(), nullptr, &only, nullptr), 1);
    EXPECT_EQ(only, 32);
}

TEST_F(Gif, HeaderOnlyCallTakesNoTablesAndRepeats) {
    gif::write("pic.gif", gif::encode(gif::plasma(20, 10)));
    pcSetHeapCapacity(2);  // no table would fit
    for (int k = 0; k < 3; k++) {
        Bytes pal(768, kUntouched);
        int16_t w = 0, h = 0;
        EXPECT_EQ(vglGif("pic.gif", nullptr, reinterpret_cast<int8_t*>(pal.data()), &w, &h), 1);
        EXPECT_EQ(w, 20);
        EXPECT_EQ(h, 10);
        EXPECT_EQ(pal[3], 7 >> 2);
    }
    EXPECT_EQ(pcHeapUsed(), 0u);
    // One byte short of the height word is not a header.
    Bytes cut = gif::encode(gif::plasma(20, 10));
    cut.resize(789);
    gif::write("cut.gif", cut);
    EXPECT_EQ(vglGif("cut.gif", nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(Gif, MissingFileWritesNothing) {
    Bytes pal(768, kUntouched);
    int16_t w = -7;
    EXPECT_EQ(vglGif("absent.gif", nullptr, reinterpret_cast<int8_t*>(pal.data()), &w, nullptr), 0);
    EXPECT_EQ(pal, Bytes(768, kUntouched));
    EXPECT_EQ(w, -7);
}

// ---------------------------------------------------------------- LZW rules

// Code size 2: roots 0-3, clear 4, end 5, table from 6, first width 3.
TEST_F(Gif, EndRightAfterClearStoresNothing) { EXPECT_EQ(pixels_of(2, {4, 5}), Bytes{}); }

TEST_F(Gif, RunOfClearsCountsAsOne) {
    EXPECT_EQ(pixels_of(2, {4, 4, 4, 1, 2, 6, 5}), (Bytes{1, 2, 1, 2}));
}

TEST_F(Gif, FirstCodeAfterClearAtOrAboveSlotIsPixelZero) {
    EXPECT_EQ(pixels_of(2, {4, 6, 2, 6, 5}), (Bytes{0, 2, 0, 2}));
    EXPECT_EQ(pixels_of(2, {4, 7, 5}), (Bytes{0}));
}

TEST_F(Gif, CodeEqualToSlotIsPreviousStringAndItsFirstPixel) {
    // 6 = "3 3" is being defined as it is used; then 7 = "3 3 3".
    EXPECT_EQ(pixels_of(2, {4, 3, 6, 7, 5}), (Bytes{3, 3, 3, 3, 3, 3}));
    EXPECT_EQ(pixels_of(2, {4, 1, 2, 7, 5}), (Bytes{1, 2, 2, 2}));  // 6 = "1 2", 7 = "2 2"
}

TEST_F(Gif, StreamWithoutClearStartsFromPreviousCodeZero) {
    EXPECT_EQ(pixels_of(2, {1, 6, 5}), (Bytes{1, 0, 1}));     // 6 = "0 1"
    EXPECT_EQ(pixels_of(2, {6, 7, 5}), (Bytes{0, 0, 0, 0, 0}));  // 6 = "0 0", 7 = "0 0 0"
    EXPECT_EQ(pixels_of(2, {3, 2, 6, 7, 5}), (Bytes{3, 2, 0, 3, 3, 2}));
}

TEST_F(Gif, WidthGrowsWhenSlotReachesTopAndRestartsAfterClear) {
    // Entries 6 and 7 fill the 3-bit table, so the code after "2" is 4 bits
    // (8 = "2 2", then 7 = "1 2"); after the clear, 3 bits again.
    Codes w;
    w.put(4, 3).put(0, 3).put(1, 3).put(2, 3).put(8, 4).put(7, 4).put(4, 4).put(3, 3).put(6, 3).put(5, 3);
    Header h;
    h.code_size = 2;
    h.width = 16;
    h.height = 1;
    EXPECT_EQ(pixels_of(h, gif::blocks(w.finish())), (Bytes{0, 1, 2, 2, 2, 1, 2, 3, 3, 3}));
}

TEST_F(Gif, CodesReadLeastSignificantBitFirstAcrossSubBlocks) {
    gif::Picture p = gif::plasma(40, 30);
    Bytes data = gif::encode(p);
    // Re-split giflib's data into sub-blocks of 1, 2, 3, ... bytes.
    Bytes joined;
    for (size_t at = 792; data[at];) {
        size_t n = data[at++];
        joined.insert(joined.end(), data.begin() + long(at), data.begin() + long(at + n));
        at += n;
    }
    Header h;
    h.width = 40;
    h.height = 30;
    for (std::vector<int> sizes : {std::vector<int>{1}, {1, 2, 3, 5, 7, 11, 13, 255}, {254}, {255}}) {
        Out o = decode(gif::file(h, gif::blocks(joined, sizes)), p.pixels.size());
        EXPECT_EQ(o.pixels, p.pixels) << sizes.size();
    }
}

TEST_F(Gif, CodeSizeNineKeepsTheLowByteOfRoots) {
    EXPECT_EQ(pixels_of(9, {512, 300, 511, 514, 513}), (Bytes{44, 255, 44, 255}));
}

TEST_F(Gif, FullTableFreezesAtTwelveBitsUntilClear) {
    // Code size 8: roots 0-255, clear 256, end 257, table from 258. Each root
    // after the first makes an entry: 3838 of them fill slots 258 to 4095.
    std::vector<int> codes = {256};
    for (int k = 0; k < 3839; k++) codes.push_back(k % 200);  // all below kUntouched
    Bytes expect(codes.begin() + 1, codes.end());
    // Entry 4095 was made from the last two roots; the width stays 12 bits
    // and nothing is added while the table is full.
    const uint8_t a = uint8_t(codes[codes.size() - 2]), b = uint8_t(codes[codes.size() - 1]);
    codes.insert(codes.end(), {4095, 4095, 300, 7});
    expect.insert(expect.end(), {a, b, a, b});
    expect.insert(expect.end(), {uint8_t(codes[43]), uint8_t(codes[44]), 7});  // 300 = entry from roots 42, 43
    codes.insert(codes.end(), {256, 9, 258, 257});
    expect.insert(expect.end(), {9, 9, 9});
    Header h;
    h.width = 4096;
    h.height = 1;
    Bytes data = gif::pack(8, codes);
    // After the clear the codes are 9 bits wide again: end = 257 is at the end.
    EXPECT_EQ(pixels_of(h, gif::blocks(data)), expect);
}

// ---------------------------------------------------------------- stopping

TEST_F(Gif, StopsAndKeepsThePixelsSoFar) {
    Header h;
    h.code_size = 2;
    Bytes codes = gif::pack(2, {4, 1, 2, 3, 6, 7, 5});  // 1 2 3 "1 2" "2 3"
    struct Case {
        const char* what;
        Bytes blocks;
        Bytes pixels;
    } cases[] = {
        {"well formed", gif::blocks(codes), {1, 2, 3, 1, 2, 2, 3}},
        {"no end code, data end at a zero block", gif::blocks(gif::pack(2, {4, 1, 2, 3, 6})), {1, 2, 3, 1, 2}},
        {"file ends after the data", gif::blocks(gif::pack(2, {4, 1, 2, 3, 6}), {255}, false), {1, 2, 3, 1, 2}},
        {"file ends inside a sub-block", {20, codes[0], codes[1]}, {1, 2, 3, 1, 2}},
        {"zero-length block before the end", {1, codes[0], 0, 1, codes[1]}, {1}},
        {"code above slot", gif::blocks(gif::pack(2, {4, 1, 2, 3, 9, 1, 5})), {1, 2, 3}},
        {"no data at all", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Bytes file = gif::header_bytes(h);
        file.insert(file.end(), c.blocks.begin(), c.blocks.end());
        Out o = decode(file);
        EXPECT_EQ(o.result, 1);
        Bytes expect = c.pixels;
        expect.resize(o.pixels.size(), kUntouched);
        EXPECT_EQ(o.pixels, expect);
    }
}

TEST_F(Gif, SurplusPixelsAreDroppedAtWidthTimesHeight) {
    gif::Picture p = gif::plasma(32, 32);
    Bytes file = gif::encode(p);
    file[786] = 5;  // 5 x 32: the data hold 1024 pixels, the buffer 160
    Out o = decode(file, 1024);
    EXPECT_EQ(o.result, 1);
    EXPECT_EQ(Bytes(o.pixels.begin(), o.pixels.begin() + 160), Bytes(p.pixels.begin(), p.pixels.begin() + 160));
    EXPECT_EQ(Bytes(o.pixels.begin() + 160, o.pixels.end()), Bytes(1024 - 160, kUntouched));
    // A long string cut at the end of the buffer, and no pixel at all.
    EXPECT_EQ(pixels_of(2, {4, 3, 6, 7, 8, 9, 5}, 3, 3), Bytes(9, 3));
    EXPECT_EQ(pixels_of(2, {4, 3, 6, 5}, 0, 100), Bytes{});
}

// A caller's block for vglBuffer holds one surface, and nothing shows past
// it in VGA memory.
TEST_F(Gif, BufferIsAtMostOneSurface) {
    gif::Picture p = gif::fern(320, 205);  // 65600 pixels
    Bytes file = gif::encode(p);
    Out o = decode(file, 65600);
    EXPECT_EQ(Bytes(o.pixels.begin(), o.pixels.begin() + 64000), Bytes(p.pixels.begin(), p.pixels.begin() + 64000));
    EXPECT_EQ(Bytes(o.pixels.begin() + 64000, o.pixels.end()), Bytes(1600, kUntouched));
    // 256x256 into the block vglBuffer asks for: the ASan build sees any
    // write past it.
    gif::write("square.gif", gif::encode(gif::plasma(256, 256)));
    std::vector<uint8_t> block(64000);
    EXPECT_EQ(vglGif("square.gif", block.data(), nullptr, nullptr, nullptr), 1);
}

// Strings of up to 16 pixels are moved 16 bytes at a time, over the pixels
// that come next. Near the end of the picture, of the caller's buffer, or of
// data that end early, nothing may show of that: pictures of every length
// over 33 consecutive sizes put strings of each kind at every offset from
// the end, whole and with their data cut at a range of points; each is
// decoded into a buffer of exactly the picture's size (the ASan build sees a
// write past it) and into a larger one that must be untouched after the last
// pixel the model stores.
TEST_F(Gif, ShortStringsAtTheEndOfThePictureOrOfTheData) {
    std::mt19937 rng(99);
    const struct {
        const char* what;
        std::function<uint8_t(int)> pixel;
    } patterns[] = {
        {"runs of 5", [](int i) { return uint8_t(i / 5 % 3); }},
        {"runs of 40", [](int i) { return uint8_t(i / 40 % 3); }},
        {"period 3", [](int i) { return uint8_t(i % 3); }},
        {"two colours at random", [&](int) { return uint8_t(rng() & 1); }},
        {"four colours at random", [&](int) { return uint8_t(rng() & 3); }},
    };
    for (const auto& pattern : patterns) {
        for (int length = 200; length <= 232; length++) {
            gif::Picture p{"edge", length, 1, Bytes(size_t(length))};
            for (int i = 0; i < length; i++) p.pixels[size_t(i)] = pattern.pixel(i);
            const Bytes whole = gif::encode(p);
            const size_t data_bytes = whole.size() - 792 - 3;  // one sub-block, its terminator, the trailer
            for (size_t cut : {0, 1, 2, 3, 5, 8, 13, 21, 34, 55}) {
                if (cut >= data_bytes) continue;
                SCOPED_TRACE(std::string(pattern.what) + ", " + std::to_string(length) + " pixels, " +
                             std::to_string(cut) + " data bytes cut");
                // Cut inside the one sub-block, whose length byte still
                // promises the bytes that are gone.
                Bytes file(whole.begin(), whole.end() - long(cut ? cut + 2 : 0));
                gif::Model m = gif::model_decode(file);
                ASSERT_EQ(m.result, 1);
                if (!cut) {
                    ASSERT_EQ(m.pixels, p.pixels);
                }
                Out exact = decode(file, size_t(length));
                Bytes expect = m.pixels;
                expect.resize(size_t(length), kUntouched);
                EXPECT_EQ(exact.pixels, expect);
                Out roomy = decode(file, size_t(length) + 32);
                expect.resize(size_t(length) + 32, kUntouched);
                EXPECT_EQ(roomy.pixels, expect);
            }
        }
    }
}

// ---------------------------------------------------------------- screen

TEST_F(Gif, PicturesLandInVgaMemoryFromItsFirstByte) {
    gif::Picture wide = gif::mandelbrot();
    Bytes file = gif::encode(wide);
    file[782] = 17;  // left and top are not used
    file[784] = 9;
    gif::write("wide.gif", file);
    std::memset(pcVgaMem, kUntouched, sizeof pcVgaMem);
    ASSERT_EQ(vglGif("wide.gif", pcVgaMem, nullptr, nullptr, nullptr), 1);
    for (int y = 0; y < 200; y++) {
        ASSERT_EQ(std::memcmp(pcVgaMem + 320 * y, wide.pixels.data() + 320 * y, 320), 0) << y;
    }
    EXPECT_EQ(Bytes(pcVgaMem + 64000, pcVgaMem + PC_VGA_SIZE), Bytes(PC_VGA_SIZE - 64000, kUntouched));

    // 160 wide: image rows 2r and 2r + 1 side by side on screen row r.
    gif::Picture narrow = gif::plasma(160, 200);
    gif::write("narrow.gif", gif::encode(narrow));
    std::memset(pcVgaMem, kUntouched, sizeof pcVgaMem);
    ASSERT_EQ(vglGif("narrow.gif", pcVgaMem, nullptr, nullptr, nullptr), 1);
    for (int r = 0; r < 100; r++) {
        ASSERT_EQ(std::memcmp(pcVgaMem + 320 * r, narrow.pixels.data() + 160 * (2 * r), 160), 0) << r;
        ASSERT_EQ(std::memcmp(pcVgaMem + 320 * r + 160, narrow.pixels.data() + 160 * (2 * r + 1), 160), 0) << r;
    }
    EXPECT_EQ(pcVgaMem[32000], kUntouched);
}

// ---------------------------------------------------------------- agreement

TEST_F(Gif, SameAsGiflibOnWellFormedFiles) {
    for (const gif::Picture& picture : gif::pictures()) {
        for (int bits = 1; bits <= 8; bits++) {
            SCOPED_TRACE(picture.name + " " + std::to_string(bits) + " bits");
            gif::Picture p = picture;
            for (auto& px : p.pixels) px &= uint8_t((1 << bits) - 1);
            Bytes file = gif::widen_table(gif::encode(p, bits));
            Bytes theirs = gif::giflib_decode(file);
            ASSERT_EQ(theirs, p.pixels);
            Out o = decode(file, p.pixels.size());
            EXPECT_EQ(o.result, 1);
            EXPECT_EQ(o.pixels, theirs);
        }
    }
}

// The benchmark's synthetic pictures are GIFs as giflib reads them.
TEST_F(Gif, BenchmarkKindsReadAsGiflibReadsThem) {
    for (const std::string& kind : gifkinds::names()) {
        SCOPED_TRACE(kind);
        Bytes file = gifkinds::make(kind);
        Bytes theirs = gif::giflib_decode(file);
        ASSERT_EQ(theirs.size(), 64000u);
        Out o = decode(file, 64000);
        EXPECT_EQ(o.result, 1);
        EXPECT_EQ(o.pixels, theirs);
    }
}

// Random code streams of every code size, with every kind of code (roots,
// clears, codes up to and past slot, end codes), random sub-block splits
// and early ends, one after another in one process.
TEST_F(Gif, SameAsModelOnRandomStreams) {
    std::mt19937 rng(12345);
    for (int round = 0; round < 3000; round++) {
        int size = 2 + int(rng() % 8);
        int clear = 1 << size;
        std::vector<int> codes;
        if (rng() % 4) codes.push_back(clear);
        int slot = clear + 2, n = int(rng() % 6000);
        for (int k = 0; k < n; k++) {
            uint32_t kind = rng() % 100;
            int c = kind < 40 ? int(rng() % uint32_t(clear))
                    : kind < 97 ? clear + 2 + int(rng() % uint32_t(std::max(1, slot - clear - 1)))
                    : kind < 99 ? clear
                                : int(rng() % 4096);
            codes.push_back(c);
            slot = c == clear ? clear + 2 : std::min(slot + 1, 4096);
        }
        if (rng() % 2) codes.push_back(clear + 1);
        Header h;
        h.code_size = uint8_t(size);
        h.width = uint16_t(1 + rng() % 400);
        h.height = uint16_t(1 + rng() % 200);
        Bytes data = gif::pack(size, codes);
        if (rng() % 8 == 0) data.resize(data.size() / 2);
        Bytes file = gif::file(h, gif::blocks(data, {int(1 + rng() % 255), int(1 + rng() % 255)}, rng() % 8 != 0));
        gif::Model m = gif::model_decode(file);
        size_t room = std::min<size_t>(size_t(h.width) * h.height, 64000) + 16;
        Out o = decode(file, room);
        ASSERT_EQ(o.result, m.result) << round;
        Bytes expect = m.pixels;
        expect.resize(room, kUntouched);
        ASSERT_EQ(o.pixels, expect) << "round " << round;
    }
}

// ---------------------------------------------------------------- heap

TEST_F(Gif, TablesAreFreedAfterEachPicture) {
    gif::write("pic.gif", gif::encode(gif::fern(64, 64)));
    Bytes pixels(4096);
    for (int k = 0; k < 3; k++) ASSERT_EQ(vglGif("pic.gif", pixels.data(), nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(pcHeapUsed(), 0u);
}

// The heap a picture takes is what the original's tables of 4097, 4097 and
// 8194 bytes cost, each block its size rounded up to even and 2 more: 16,396
// bytes in all, and not one byte less at any point on the way.
TEST_F(Gif, RunningOutOfHeapForAnyTableEndsWithStatusTwo) {
    gif::write("pic.gif", gif::encode(gif::fern(64, 64)));
    static Bytes pixels(4096);
    for (size_t capacity : {1u, 4099u, 4100u, 8199u, 8200u, 16395u}) {
        SCOPED_TRACE(capacity);
        EXPECT_EXIT(
            {
                pcSetHeapCapacity(capacity);
                vglGif("pic.gif", pixels.data(), nullptr, nullptr, nullptr);
                std::exit(0);
            },
            ::testing::ExitedWithCode(2), "");
    }
    pcSetHeapCapacity(16396);
    EXPECT_EQ(vglGif("pic.gif", pixels.data(), nullptr, nullptr, nullptr), 1);
    // A file that fails before the tables are needed does not need them.
    Bytes bad = gif::encode(gif::fern(8, 8));
    bad[791] = 1;
    gif::write("bad.gif", bad);
    pcSetHeapCapacity(1);
    EXPECT_EQ(vglGif("bad.gif", pixels.data(), nullptr, nullptr, nullptr), 0);
}

}  // namespace
