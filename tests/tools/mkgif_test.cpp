// SPDX-License-Identifier: MIT
// mkgif: pictures of any size come out as 320x200 VGA pictures in the
// decoder's subset of GIF, fitted at 4:3, in 6-bit colour.
#include <gif_lib.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "pc/render.h"

namespace {

std::string writePng(const std::string& name, int width, int height, uint32_t rgb) {
    std::string path = ::testing::TempDir() + "/" + name;
    std::vector<uint32_t> pixels(size_t(width) * height, rgb);
    EXPECT_EQ(pcWritePng(path.c_str(), pixels.data(), width, height), 0);
    return path;
}

struct Picture {
    int width = 0, height = 0;
    std::vector<uint32_t> rgb;  // through the colour table
};

Picture convert(const std::string& png) {
    std::string out = png + ".pic";
    EXPECT_EQ(std::system((std::string(MKGIF_TOOL) + " " + png + " " + out).c_str()), 0);
    int error = 0;
    GifFileType* gif = DGifOpenFileName(out.c_str(), &error);
    Picture p;
    if (!gif || DGifSlurp(gif) != GIF_OK) {
        ADD_FAILURE() << "giflib cannot read " << out;
        return p;
    }
    // The decoder's subset: a 256-entry global table, one image, nothing else.
    EXPECT_NE(gif->SColorMap, nullptr);
    EXPECT_EQ(gif->SColorMap->ColorCount, 256);
    EXPECT_EQ(gif->ImageCount, 1);
    EXPECT_EQ(gif->SavedImages[0].ExtensionBlockCount, 0);
    EXPECT_EQ(gif->ExtensionBlockCount, 0);
    EXPECT_FALSE(gif->SavedImages[0].ImageDesc.Interlace);
    EXPECT_EQ(gif->SavedImages[0].ImageDesc.ColorMap, nullptr);
    for (int k = 0; k < 256; k++) {
        for (GifByteType v : {gif->SColorMap->Colors[k].Red, gif->SColorMap->Colors[k].Green,
                              gif->SColorMap->Colors[k].Blue}) {
            EXPECT_EQ(v, ((v >> 2) << 2) | (v >> 6)) << "entry " << k << " is not a 6-bit colour";
        }
    }
    p.width = gif->SavedImages[0].ImageDesc.Width;
    p.height = gif->SavedImages[0].ImageDesc.Height;
    for (int k = 0; k < p.width * p.height; k++) {
        const GifColorType& c = gif->SColorMap->Colors[gif->SavedImages[0].RasterBits[k]];
        p.rgb.push_back(uint32_t(c.Red) << 16 | uint32_t(c.Green) << 8 | c.Blue);
    }
    DGifCloseFile(gif, &error);
    return p;
}

TEST(Mkgif, FitsAtFourToThreeWithBorders) {
    // A square is seen square: 240 of the 320 columns, borders left and right.
    Picture square = convert(writePng("square.png", 100, 100, 0xFF0000));
    ASSERT_EQ(square.width, 320);
    ASSERT_EQ(square.height, 200);
    EXPECT_EQ(square.rgb[100 * 320 + 39], 0x000000u);
    EXPECT_EQ(square.rgb[100 * 320 + 280], 0x000000u);
    EXPECT_EQ(square.rgb[100 * 320 + 40], 0xFF0000u);
    EXPECT_EQ(square.rgb[100 * 320 + 279], 0xFF0000u);
    EXPECT_EQ(square.rgb[0 * 320 + 160], 0xFF0000u);
    EXPECT_EQ(square.rgb[199 * 320 + 160], 0xFF0000u);

    // A 4:3 picture fills the screen; a wide one gets borders above and below.
    Picture full = convert(writePng("full.png", 800, 600, 0xFFFFFF));
    EXPECT_EQ(full.rgb[0], 0xFFFFFFu);
    EXPECT_EQ(full.rgb[199 * 320 + 319], 0xFFFFFFu);
    Picture wide = convert(writePng("wide.png", 800, 300, 0x00FF00));
    EXPECT_EQ(wide.rgb[0], 0x000000u);
    EXPECT_EQ(wide.rgb[100 * 320 + 160], 0x00FF00u);
}

TEST(Mkgif, RefusesWhatIsNotAPng) {
    std::string bad = ::testing::TempDir() + "/notapng.png";
    FILE* f = std::fopen(bad.c_str(), "w");
    std::fputs("hello", f);
    std::fclose(f);
    EXPECT_NE(std::system((std::string(MKGIF_TOOL) + " " + bad + " /dev/null 2>/dev/null").c_str()), 0);
    EXPECT_NE(std::system((std::string(MKGIF_TOOL) + " 2>/dev/null").c_str()), 0);
}

// A web server, or anyone the umask lets, can read the pictures; a picture
// that cannot be made leaves the one already there alone, and nothing else.
TEST(Mkgif, WritesWithTheUsersUmaskAndWholeOrNotAtAll) {
    std::string dir = ::testing::TempDir() + "/mkgif-modes";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directory(dir);
    std::string png = writePng("modes.png", 40, 30, 0x0000FF);
    for (unsigned mask : {022u, 027u, 002u}) {
        std::string out = dir + "/plate.pic";
        std::string command = "umask " + std::to_string(mask / 8) + std::to_string(mask % 8) + "; " + MKGIF_TOOL +
                              " " + png + " " + out;
        ASSERT_EQ(std::system(command.c_str()), 0);
        struct stat st;
        ASSERT_EQ(stat(out.c_str(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0666 & ~mask) << "umask " << mask;
    }
    const auto before = std::filesystem::file_size(dir + "/plate.pic");
    std::string junk = dir + "/junk.png";
    FILE* f = std::fopen(junk.c_str(), "w");
    std::fputs("not a picture", f);
    std::fclose(f);
    EXPECT_NE(std::system((std::string(MKGIF_TOOL) + " " + junk + " " + dir + "/plate.pic 2>/dev/null").c_str()), 0);
    EXPECT_EQ(std::filesystem::file_size(dir + "/plate.pic"), before);
    EXPECT_NE(std::system((std::string(MKGIF_TOOL) + " " + png + " " + dir + "/none/plate.pic 2>/dev/null").c_str()), 0);
    int files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) files += e.is_regular_file();
    EXPECT_EQ(files, 2);  // the picture and the junk, nothing half-made
}

}  // namespace
