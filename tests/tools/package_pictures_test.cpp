// SPDX-License-Identifier: MIT
// Every picture of the bundled package reads the same through the reader's
// decoder as through giflib: the plates keep to the decoder's subset.
#include <gif_lib.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "pc/host.h"
#include "vgl/vgl.h"

namespace {

TEST(PackagePictures, DecodeAlikeWithGiflib) {
    ASSERT_EQ(chdir(PACKAGE_DIR), 0);
    const char* names[] = {"splash.gif", "plate1.pic", "plate2.pic", "plate4.pic", "plate5.pic",
                           "plate6.pic", "plate7.pic", "plate8.pic", "plate9.pic", "plate10.pic"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        pcReset();
        std::vector<uint8_t> ours(65536, 0);
        int8_t pal[768];
        int16_t width = 0, height = 0;
        ASSERT_EQ(vglGif(name, ours.data(), pal, &width, &height), 1);
        EXPECT_EQ(width, 320);
        EXPECT_EQ(height, 200);

        int error = 0;
        GifFileType* gif = DGifOpenFileName(name, &error);
        ASSERT_NE(gif, nullptr);
        ASSERT_EQ(DGifSlurp(gif), GIF_OK);
        ASSERT_EQ(gif->ImageCount, 1);
        const SavedImage& image = gif->SavedImages[0];
        EXPECT_EQ(std::vector<uint8_t>(image.RasterBits, image.RasterBits + 64000),
                  std::vector<uint8_t>(ours.begin(), ours.begin() + 64000));
        for (int k = 0; k < 256; k++) {
            const GifColorType& c = gif->SColorMap->Colors[k];
            EXPECT_EQ(pal[k * 3], c.Red >> 2);
            EXPECT_EQ(pal[k * 3 + 1], c.Green >> 2);
            EXPECT_EQ(pal[k * 3 + 2], c.Blue >> 2);
        }
        DGifCloseFile(gif, &error);
    }
}

}  // namespace
