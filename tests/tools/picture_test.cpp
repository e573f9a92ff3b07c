// SPDX-License-Identifier: MIT
// Authors' pictures decoded: PNG, JPEG (upright by its orientation tag, large
// ones at a reduced scale) and GIF, and what is broken refused.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstring>
#include <string>
#include <vector>

#include "tools/picture/picture.h"

namespace {

using Bytes = std::vector<uint8_t>;

// A picture of the given size, red in its left half and blue in its right.
Bytes halves(int width, int height, int channels) {
    Bytes rgb(size_t(width) * height * size_t(channels), 0);
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            uint8_t* p = &rgb[(size_t(y) * width + x) * size_t(channels)];
            p[x < width / 2 ? 0 : 2] = 255;
            if (channels == 4) p[3] = 255;
        }
    }
    return rgb;
}

Bytes png(int width, int height) {
    Bytes rgba = halves(width, height, 4);
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(width);
    image.height = png_uint_32(height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr);
    Bytes out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// A JPEG, with an Exif block holding `orientation` when it is not 0.
Bytes jpeg(int width, int height, int orientation = 0) {
    Bytes rgb = halves(width, height, 3);
    tjhandle tj = tjInitCompress();
    unsigned char* buf = nullptr;
    unsigned long size = 0;
    EXPECT_EQ(tjCompress2(tj, rgb.data(), width, 0, height, TJPF_RGB, &buf, &size, TJSAMP_444, 95, 0), 0);
    Bytes out(buf, buf + size);
    tjFree(buf);
    tjDestroy(tj);
    if (orientation) {
        // APP1: "Exif\0\0", a big-endian TIFF header, IFD0 with one entry.
        const uint8_t o = uint8_t(orientation);
        const Bytes app1 = {0xFF, 0xE1, 0, 34, 'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, 8,
                            0, 1, 0x01, 0x12, 0, 3, 0, 0, 0, 1, 0, o, 0, 0, 0, 0, 0, 0};
        out.insert(out.begin() + 2, app1.begin(), app1.end());
    }
    return out;
}

int appendBytes(GifFileType* gif, const GifByteType* data, int n) {
    static_cast<Bytes*>(gif->UserData)->insert(static_cast<Bytes*>(gif->UserData)->end(), data, data + n);
    return n;
}

// A 20x10 screen with a 10x10 image of colour 1 (red) at its left, of which
// colour 2 (green, the transparent one) covers the top row; or a screen
// that claims to be `wide` pixels wide.
Bytes gif(int wide = 20) {
    Bytes out;
    int error;
    GifFileType* g = EGifOpen(&out, appendBytes, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, wide, 10, 2, 3, map);
    GraphicsControlBlock control = {DISPOSAL_UNSPECIFIED, false, 0, 2};
    GifByteType block[4];
    EGifGCBToExtension(&control, block);
    EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, block);
    EGifPutImageDesc(g, 0, 0, 10, 10, false, nullptr);
    for (int y = 0; y < 10; y++) {
        GifPixelType line[10];
        std::memset(line, y == 0 ? 2 : 1, sizeof line);
        EGifPutLine(g, line, 10);
    }
    EGifCloseFile(g, &error);
    GifFreeMapObject(map);
    return out;
}

struct Decoded {
    std::string error, kind;
    Rgba image;
    uint32_t at(int x, int y) const {
        const uint8_t* p = &image.pixels[(size_t(y) * image.width + x) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }
};

Decoded decode(const Bytes& bytes) {
    Decoded d;
    d.error = decodePicture(bytes, d.image, d.kind);
    return d;
}

// JPEG colours come back near, not exact: the dominant channel is enough.
bool reddish(uint32_t c) { return (c >> 24) > 200 && ((c >> 8) & 255) < 60; }
bool bluish(uint32_t c) { return (c >> 24) < 60 && ((c >> 8) & 255) > 200; }

TEST(Picture, EachFormatDecodesToItsPixels) {
    Decoded p = decode(png(30, 20));
    ASSERT_EQ(p.error, "");
    EXPECT_EQ(p.kind, "PNG");
    EXPECT_EQ(p.image.width, 30);
    EXPECT_EQ(p.at(0, 0), 0xFF0000FFu);
    EXPECT_EQ(p.at(29, 19), 0x0000FFFFu);

    Decoded j = decode(jpeg(32, 16));
    ASSERT_EQ(j.error, "");
    EXPECT_EQ(j.kind, "JPEG");
    EXPECT_EQ(j.image.width, 32);
    EXPECT_EQ(j.image.height, 16);
    EXPECT_TRUE(reddish(j.at(2, 8)));
    EXPECT_TRUE(bluish(j.at(29, 8)));

    // The GIF's first image on its screen: uncovered and transparent pixels clear.
    Decoded g = decode(gif());
    ASSERT_EQ(g.error, "");
    EXPECT_EQ(g.kind, "GIF");
    EXPECT_EQ(g.image.width, 20);
    EXPECT_EQ(g.at(5, 5), 0xFF0000FFu);
    EXPECT_EQ(g.at(5, 0) & 255, 0u);
    EXPECT_EQ(g.at(15, 5) & 255, 0u);
}

TEST(Picture, JpegsAreTurnedUprightAsTheirTagSays) {
    struct Case {
        int orientation, width, height;
        bool redOnTop;  // else red on the left
    } cases[] = {{1, 32, 16, false}, {6, 16, 32, true}, {8, 16, 32, false}, {3, 32, 16, false}};
    for (const Case& c : cases) {
        Decoded d = decode(jpeg(32, 16, c.orientation));
        ASSERT_EQ(d.error, "") << c.orientation;
        EXPECT_EQ(d.image.width, c.width) << c.orientation;
        EXPECT_EQ(d.image.height, c.height) << c.orientation;
        const bool redLeft = reddish(d.at(1, d.image.height / 2)), redTop = reddish(d.at(d.image.width / 2, 1));
        if (c.orientation == 3) EXPECT_TRUE(bluish(d.at(1, 8))) << "turned half round";
        else EXPECT_EQ(c.redOnTop ? redTop : redLeft, true) << c.orientation;
    }
}

TEST(Picture, LargeJpegsAreDecodedAtAReducedScale) {
    // 2000x1500 fits the screen at 320x200: the scale kept still gives
    // two pixels for each, and keeps the shape.
    Decoded d = decode(jpeg(2000, 1500));
    ASSERT_EQ(d.error, "");
    EXPECT_LT(d.image.width, 1000);
    EXPECT_GE(d.image.width, 640);
    EXPECT_GE(d.image.height, 400);
    EXPECT_NEAR(double(d.image.width) / d.image.height, 4.0 / 3.0, 0.01);
}

TEST(Picture, BrokenOrHugePicturesAreRefused) {
    const Bytes good[] = {png(30, 20), jpeg(32, 16), gif()};
    for (const Bytes& bytes : good) {
        for (size_t cut : {size_t(6), bytes.size() / 2}) {
            Decoded d = decode(Bytes(bytes.begin(), bytes.begin() + long(cut)));
            EXPECT_NE(d.error, "") << "cut at " << cut << " of " << bytes.size();
        }
    }
    EXPECT_EQ(decode(Bytes{'h', 'e', 'l', 'l', 'o'}).error, "not a PNG, JPEG or GIF picture");
    EXPECT_EQ(decode(Bytes{}).error, "not a PNG, JPEG or GIF picture");
    // A GIF screen of 65535x10 is fine; 65535x65535 is refused before any of it is made.
    Bytes huge = gif(65535);
    huge[8] = huge[9] = 0xFF;
    EXPECT_NE(decode(huge).error.find("more than this tool takes"), std::string::npos);
}

TEST(Picture, FittedToTheScreenAtFourToThree) {
    struct Case {
        int width, height, w, h;
    } cases[] = {{100, 100, 240, 200}, {800, 600, 320, 200}, {800, 300, 320, 100}, {1, 5000, 1, 200}, {320, 200, 320, 200},
                 {640, 400, 320, 167}};
    for (const Case& c : cases) {
        int w, h;
        fittedSize(c.width, c.height, w, h);
        EXPECT_EQ(w, c.w) << c.width << "x" << c.height;
        EXPECT_EQ(h, c.h) << c.width << "x" << c.height;
    }
}

}  // namespace
